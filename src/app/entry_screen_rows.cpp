/*
 * Adds the registry rows for the service structs used before the main screen: signing in, setting
 * up, and choosing or switching the user. Each factory fills its struct from the scope, so the
 * screens share one set of services, including one sign-in object taken from the auth provider.
 * Some fields are functions or pointers, either to be asked later or to be handed on as found. The
 * mode switch row differs from the rest: it also publishes its struct as a process-wide shared
 * pointer and withdraws it in a clean-up function.
 */
#include "app/entry_screen_rows.h"

#include "app/service_registry.h"
#include "cloud/firebase_auth.h"
#include "cloud/firebase_auth_provider.h"
#include "cloud/function_client.h"
#include "cloud/localisation_service_new.h"
#include "cloud/server_endpoint.h"
#include "foundation/app_shared_preferences.h"
#include "foundation/log_service.h"
#include "foundation/time_service.h"
#include "foundation/url_opener.h"
#include "hub/desktop_native_methods.h"
#include "hub/global_data_holder.h"
#include "hub/selected_dependencies_service.h"
#include "services/account_service.h"
#include "services/action_service.h"
#include "services/activity_template_service.h"
#include "services/auth_service.h"
#include "services/device_service.h"
#include "services/mode_rule_service.h"
#include "services/pairing_code_service.h"
#include "services/profile_service.h"
#include "services/time_bar_service.h"
#include "services/user_service.h"
#include "services/uuid_service.h"
#include "ui/auth/auth_services.h"
#include "ui/email_link/email_link_services.h"
#include "ui/onboarding/onboarding_services.h"
#include "ui/select_user/select_user_services.h"
#include "ui/settings_redirect/settings_redirect_services.h"
#include "ui/setup_device/setup_device_services.h"
#include "ui/switch_user/switch_user_services.h"
#include "ui/web_get_started/web_get_started_services.h"
#include "widgets/mode/switch_profile_services.h"
#include "widgets/pin/pin_services.h"

#include <QLocale>

namespace zentavo {

namespace {

using Scope = ServiceRegistry::Scope;

void addSignInAndSetUpRows(ServiceRegistry& r)
{
    // The sign-in screen; the desktop root binds the sign-in state's follower once it has one.
    r.add<AuthServices>([](const Scope& s) {
        // auth() returns a pointer that is dereferenced at once, so the provider must already have
        // its auth object when this struct is made. The get-started and e-mail link rows have the
        // same precondition.
        return std::make_unique<AuthServices>(AuthServices {
            .localisation = s.get<LocalisationServiceNew>(),
            .auth = *s.get<FirebaseAuthProvider>().auth(),
            .authService = s.get<AuthService>(),
            .holder = s.get<GlobalDataHolder>(),
            .hub = s.get<SelectedDependenciesService>(),
            .preferences = s.get<AppSharedPreferences>(),
            .uuids = s.get<UUIDService>(),
            .log = s.get<LogService>(),
            .pairing = &s.get<PairingCodeService>(),
        });
    });
    r.add<OnboardingServices>([](const Scope& s) {
        // The region code is a function, so the system locale is read when onboarding asks for it.
        // A system set to German as used in Austria gives "AT"; a locale without a territory gives
        // an empty string.
        return std::make_unique<OnboardingServices>(OnboardingServices {
            .authService = s.get<AuthService>(),
            .accounts = s.get<AccountService>(),
            .templates = s.get<ActivityTemplateService>(),
            .hub = s.get<SelectedDependenciesService>(),
            .holder = s.get<GlobalDataHolder>(),
            .preferences = s.get<AppSharedPreferences>(),
            .localisation = s.get<LocalisationServiceNew>(),
            .time = s.get<TimeService>(),
            .log = s.get<LogService>(),
            .urls = s.get<UrlOpener>(),
            .regionCode = [] { return QLocale::territoryToCode(QLocale::system().territory()); },
        });
    });
    r.add<WebGetStartedServices>([](const Scope& s) {
        // Uses the same auth object as the sign-in row, so a sign-in completed on this page is
        // seen by whoever else watches that object.
        return std::make_unique<WebGetStartedServices>(WebGetStartedServices {
            .authService = s.get<AuthService>(),
            .localisation = s.get<LocalisationServiceNew>(),
            .auth = *s.get<FirebaseAuthProvider>().auth(),
            .holder = s.get<GlobalDataHolder>(),
            .hub = s.get<SelectedDependenciesService>(),
            .preferences = s.get<AppSharedPreferences>(),
            .time = s.get<TimeService>(),
            .urls = s.get<UrlOpener>(),
            .log = s.get<LogService>(),
        });
    });
    r.add<EmailLinkServices>([](const Scope& s) {
        // Takes no data holder and no hub, so the page that gets this struct has to act on the
        // link's own values and the auth and function calls.
        return std::make_unique<EmailLinkServices>(EmailLinkServices {
            .authService = s.get<AuthService>(),
            .auth = *s.get<FirebaseAuthProvider>().auth(),
            .functions = s.get<FunctionClient>(),
            .localisation = s.get<LocalisationServiceNew>(),
            .log = s.get<LogService>(),
        });
    });
    r.add<SetupDeviceServices>([](const Scope& s) {
        // The server endpoint is looked up with find, not get, and the result is passed on without
        // a check here. It is a pointer, so code that reads this field should test it before use.
        return std::make_unique<SetupDeviceServices>(SetupDeviceServices {
            .holder = s.get<GlobalDataHolder>(),
            .hub = s.get<SelectedDependenciesService>(),
            .devices = s.get<DeviceService>(),
            .log = s.get<LogService>(),
            .server = s.find<ServerEndpoint>(),
        });
    });
}

void addUserChoiceRows(ServiceRegistry& r)
{
    // The choice of user and mode on a shared PC.
    r.add<SelectUserServices>([](const Scope& s) {
        // The native methods come from find and are handed on as found, so they need a null test
        // where they are used. The PIN services are themselves a struct with a row of its own, and
        // making this struct fetches that one.
        return std::make_unique<SelectUserServices>(SelectUserServices {
            .holder = s.get<GlobalDataHolder>(),
            .hub = s.get<SelectedDependenciesService>(),
            .profiles = s.get<ProfileService>(),
            .modeRules = s.get<ModeRuleService>(),
            .time = s.get<TimeService>(),
            .timeBar = s.get<TimeBarService>(),
            .actions = s.get<ActionService>(),
            .users = s.get<UserService>(),
            .log = s.get<LogService>(),
            .native = s.find<DesktopNativeMethods>(),
            .localisation = &s.get<LocalisationServiceNew>(),
            .pins = &s.get<PinServices>(),
        });
    });
    // The mode switch sheet, opened from kit widgets and screens alike.
    r.add<SwitchProfileServices>(
        [](const Scope& s) {
            // Held in a local first because its address is needed before it is handed over.
            auto services = std::make_unique<SwitchProfileServices>(SwitchProfileServices {
                .holder = s.get<GlobalDataHolder>(),
                .hub = s.get<SelectedDependenciesService>(),
                .profiles = s.get<ProfileService>(),
                .modeRules = s.get<ModeRuleService>(),
                .actions = s.get<ActionService>(),
                .timeBar = s.get<TimeBarService>(),
                .time = s.get<TimeService>(),
                .log = s.get<LogService>(),
            });
            // The shared pointer owns nothing. Returning the unique_ptr moves the ownership but
            // not the object, so the address published here stays valid until the registry
            // destroys the struct.
            SwitchProfileServices::setShared(services.get());
            return services;
        },
        [](SwitchProfileServices& services) {
            // Clears the pointer only if it still names this struct. If registry A publishes its
            // struct and B then publishes another, taking A down finds B's address here and leaves
            // it in place; an unconditional reset would take the mode switch away from B.
            if (SwitchProfileServices::shared() == &services)
                SwitchProfileServices::setShared(nullptr);
        });
    r.add<SwitchUserServices>([](const Scope& s) {
        // Fetches the same PIN services struct as the choice of user, so both screens check PINs
        // through one set of services.
        return std::make_unique<SwitchUserServices>(SwitchUserServices {
            .holder = s.get<GlobalDataHolder>(),
            .hub = s.get<SelectedDependenciesService>(),
            .users = s.get<UserService>(),
            .log = s.get<LogService>(),
            .pins = &s.get<PinServices>(),
        });
    });
    r.add<SettingsRedirectServices>([](const Scope& s) {
        // The redirect needs just the holder, the stored preferences and the log, so it can be
        // made without the hub or any of the family services.
        return std::make_unique<SettingsRedirectServices>(SettingsRedirectServices {
            .holder = s.get<GlobalDataHolder>(),
            .preferences = s.get<AppSharedPreferences>(),
            .log = s.get<LogService>(),
        });
    });
}

} // namespace

void registerEntryScreenRows(ServiceRegistry& r)
{
    // Neither group fetches a struct that the other one registers, so these two calls do not
    // depend on their order.
    addSignInAndSetUpRows(r);
    addUserChoiceRows(r);
}

} // namespace zentavo
