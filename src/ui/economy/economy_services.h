#pragma once

namespace zentavo {

class GlobalDataHolder;
class SelectedDependenciesService;
class TimeService;
class TransactionService;

// What the balance header and the balance dialogs read and write, filled by the app's page
// makers (tests fill it from their rigs). The header reads only the hub.
struct EconomyServices {
    SelectedDependenciesService& hub;
    GlobalDataHolder& holder;
    TransactionService& transactions;
    const TimeService& time;
};

} // namespace zentavo
