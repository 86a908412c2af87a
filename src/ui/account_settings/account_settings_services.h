#pragma once

namespace zentavo {

class AccountService;
class GlobalDataHolder;
class SelectedDependenciesService;
class TimeService;

// What the account settings read and write: the account, its avatars and users from the hub,
// the holder's selection and sign-out, the corrected clock and the account's writes.
struct AccountSettingsServices {
    SelectedDependenciesService& hub;
    GlobalDataHolder& holder;
    TimeService& time;
    AccountService& accounts;
};

} // namespace zentavo
