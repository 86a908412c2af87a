#pragma once

namespace zentavo {

struct EconomyServices;
class FileChooser;
class TimeService;

// What the transactions screen and the child's history read: the balance dialogs' services
// (the screen opens those dialogs), the clock the tables' date filters and timers run on, and
// where the CSV export is saved. Filled by the app's page makers (tests fill it from their rigs).
struct TransactionsServices {
    const EconomyServices& economy;
    TimeService& time;
    // Where the tables' CSV export is saved; none offers no export.
    FileChooser* files = nullptr;
};

} // namespace zentavo
