#pragma once

namespace zentavo {

class AccountService;
class AppSharedPreferences;
class FileChooser;
class GlobalDataHolder;
class TimeService;
class UserService;

// What the staff console's frame, the families table and the family dialogs read and write,
// filled by the app's registry (tests fill it from their rigs). The other console pages are
// placed by name.
struct SuperAdminServices {
    GlobalDataHolder& holder;
    TimeService& time;
    AccountService& accounts;
    UserService& users;
    // The build note's version.
    AppSharedPreferences& preferences;
    // Where the families' CSV export is saved; none leaves the export off.
    FileChooser* files = nullptr;
};

} // namespace zentavo
