/*
 * Assembles the services behind pin entry, quit codes and sign-in over the test hub's store, HTTP
 * layer and clock, and fills the store with a small family. The constructor makes what can exist
 * before the hub runs; startHub() then starts the hub and publishes the whole set as the shared
 * PinServices. Tests put documents first, start the hub, and then select a user and device, as
 * startWithChildOnPc() does. advanceUntil() drives the outcome by moving the fake clock in steps,
 * waiting for real thread pool work in between.
 */
#include "support/widgets/pin_services_rig.h"

#include "cloud/principal.h"
#include "foundation/log_service.h"
#include "foundation/slow_digest.h"
#include "model/profile.h"
#include "model/rate_options.h"
#include "model/user.h"
#include "services/auth_service.h"
#include "services/notification_service.h"
#include "services/quit_shortcut_service.h"
#include "services/unlock_pin_code_service.h"
#include "services/uuid_service.h"
#include "services/wrong_attempt_lockout.h"
#include "support/cloud/store_fixture.h"
#include "support/foundation/wait_until.h"

#include <QCoreApplication>
#include <QThreadPool>

namespace zentavo {

namespace {

constexpr int cheapDigestIterations = 1000;

} // namespace

PinServicesRig::PinServicesRig(
    qint64 nowMs, std::function<void(CachedPreferences&)> storedIds, QByteArray quitCodeSecret)
    : hub(nowMs, std::move(storedIds))
    , authServer(FakeAuthServer { .http = hub.http, .nowMs = nowMs })
    // The sign-in moves a handle of its own: the services read as the admin.
    , auth(hub.http, FirebaseAuth::Settings { authServer.endpoint, QString() },
          hub.store.handle(Principal::signedOut()))
{
    // Static state, so it affects every digest in the process; set before the put methods hash
    // their pins, and changed again in the destructor.
    SlowDigest::setIterations(cheapDigestIterations);
    authServer.install();
    GlobalDataHolder& ids = *hub.holder;
    LogService& log = LogService::instance();
    authService = std::make_unique<AuthService>(AuthService::Dependencies {
        .database = hub.store.admin,
        .auth = auth,
        .ids = ids,
        .writer = ids,
        .log = log,
        .time = hub.clocked.time,
        .preferences = hub.clocked.prefs,
        .uuids = UUIDService::instance(),
        .urls = urls,
        .functions = hub.functions,
        .users = *hub.users,
        .accounts = *hub.accounts,
        .networkSwitch = [](bool) -> QCoro::Task<Outcome<void>> { co_return Outcome<void>::success(); },
    });
    notifications = std::make_unique<NotificationService>(ids, hub.provider, hub.clocked.time, log);
    // Both services below are given this one lockout, so it has to exist before them.
    lockout = std::make_unique<WrongAttemptLockout>(
        hub.clocked.time, hub.clocked.prefs.asyncPrefs(), log, QStringLiteral("quit_guard"));
    unlockPins = std::make_unique<UnlockPinCodeService>(*lockout);
    quitCodes
        = std::make_unique<QuitShortcutService>(hub.clocked.time, *lockout, log, std::move(quitCodeSecret));
    window = std::make_unique<testing::WidgetTestWindow>(QSize(1280, 800));
    // The lambda captures this, which is why the destructor takes the binding away first.
    hub.holder->signOutSequences().bindAuthSignOut([this] { return auth.signOut(); });
}

PinServicesRig::~PinServicesRig()
{
    hub.holder->signOutSequences().bindAuthSignOut({});
    // Without startHub() services is null; the test then holds only when nothing is shared, and
    // clearing changes nothing.
    if (PinServices::shared() == services.get())
        PinServices::setShared(nullptr);
    // The window goes before the services, so its widgets are gone while what they may use still
    // exists.
    window.reset();
    services.reset();
    SlowDigest::setIterations(0);
}

SelectedDependenciesService& PinServicesRig::startHub(DesktopService* desktop)
{
    SelectedDependenciesService& started = hub.start(nullptr, nullptr, desktop);
    services = std::make_unique<PinServices>(PinServices {
        .holder = *hub.holder,
        .hub = started,
        .time = hub.clocked.time,
        .preferences = hub.clocked.prefs,
        .log = LogService::instance(),
        .notifications = *notifications,
        .users = *hub.users,
        .auth = *authService,
        .unlockPins = *unlockPins,
        .quitCodes = *quitCodes,
    });
    PinServices::setShared(services.get());
    return started;
}

namespace {

Avatar familyAvatar(const QString& id, const QString& userId, UserType type, const QString& name)
{
    Avatar::Fields fields;
    fields.userType = type;
    fields.name = name;
    fields.userId = userId;
    return Avatar(id, fields);
}

} // namespace

Avatar PinFamily::parentAvatar()
{
    return familyAvatar(parent, parentUser, UserType::ACCOUNT_MANAGER, QStringLiteral("Alex Parent"));
}

Avatar PinFamily::kidAvatar()
{
    return familyAvatar(kid, kidUser, UserType::CHILD, QStringLiteral("Sam"));
}

Avatar PinFamily::secondKidAvatar()
{
    return familyAvatar(secondKid, secondKidUser, UserType::CHILD, QStringLiteral("Robin"));
}

Device PinFamily::pcRecord()
{
    Device::Fields fields;
    fields.accountIds = QStringList { account };
    fields.platform = QStringLiteral("Win32");
    fields.platformVersion = QStringLiteral("6.1.0");
    // Hashed anew on each call with the iterations set at that moment, so the cheap count applies
    // only while a rig lives.
    fields.unlockPin = SlowDigest::hashNow(unlockPin);
    fields.childDevice = false;
    return Device(pc, QStringLiteral("Family PC"), fields);
}

void PinServicesRig::putMember(const QString& id, const QString& avatarId, UserType type, const QString& pin,
    std::optional<QString> email)
{
    // Starts from the defaults for the type and overwrites what the tests rely on. Everyone is a
    // plain "member" here, the parent too; it is putAccount() that lists the parent under
    // accountManagers.
    User::Fields fields = User::getInstance(id, type).fields();
    fields.name = id;
    fields.accountsMap = DocumentMap { { PinFamily::account, QStringLiteral("member") } };
    fields.avatarsMap = DocumentMap { { avatarId, true } };
    // The sign-in's uid is the user's id.
    fields.googleId = id;
    fields.pin = SlowDigest::hashNow(pin);
    fields.email = std::move(email);
    hub.put(QStringLiteral("users/") + id, User(id, fields).forRequest());
}

void PinServicesRig::putSecondChild()
{
    putMember(PinFamily::secondKidUser, PinFamily::secondKid, UserType::CHILD, PinFamily::secondKidPin,
        std::nullopt);
    hub.put(
        QStringLiteral("accounts/") + PinFamily::account + QStringLiteral("/avatars/") + PinFamily::secondKid,
        PinFamily::secondKidAvatar().forRequest());
}

void PinServicesRig::putFamily(bool withPc)
{
    putAccount(false);
    putMember(PinFamily::parentUser, PinFamily::parent, UserType::ACCOUNT_MANAGER, PinFamily::parentPin,
        PinFamily::parentEmail);
    putMember(PinFamily::kidUser, PinFamily::kid, UserType::CHILD, PinFamily::kidPin, std::nullopt);
    const QString avatars = QStringLiteral("accounts/") + PinFamily::account + QStringLiteral("/avatars/");
    hub.put(avatars + PinFamily::parent, PinFamily::parentAvatar().forRequest());
    hub.put(avatars + PinFamily::kid, PinFamily::kidAvatar().forRequest());
    // selectOnPc() publishes this profile's id, so the selection points at a record that exists.
    Profile::Fields mode;
    mode.name = QStringLiteral("School");
    hub.put(QStringLiteral("accounts/") + PinFamily::account + QStringLiteral("/profiles/") + PinFamily::mode,
        Profile(PinFamily::mode, mode).forRequest());
    // Without the record, selectOnPc() still publishes the PC's id, which then leads to no device
    // document.
    if (withPc)
        hub.put(QStringLiteral("devices/") + PinFamily::pc, PinFamily::pcRecord().forRequest());
}

void PinServicesRig::putAccount(bool autoGenerated)
{
    hub.put(QStringLiteral("accounts/") + PinFamily::account,
        DocumentMap {
            { "name", QStringLiteral("Family") },
            { "accountManagers", DocumentList { PinFamily::parentUser } },
            { "featuresEnabled", DocumentList {} },
            { "googleIds", DocumentList {} },
            { "activityTemplatesMap", DocumentMap {} },
            { "groupsMap", DocumentMap {} },
            { "rateOptions", RateOptions(10, 3).toJson() },
            { "releaseGroup", DocumentList {} },
            { "verified", true },
            { "autoGenerated", autoGenerated },
        });
}

SelectedDependenciesService& PinServicesRig::startWithChildOnPc()
{
    // The documents are in place before the hub starts, and the selection is published only once
    // it runs.
    putFamily();
    SelectedDependenciesService& started = startHub();
    selectChildOnPc();
    return started;
}

void PinServicesRig::selectChildOnPc()
{
    selectOnPc(PinFamily::kidUser, PinFamily::kid);
}

void PinServicesRig::selectOnPc(const QString& userId, const QString& avatarId)
{
    GlobalDataHolder& ids = *hub.holder;
    // The ids go out one by one, so a listener passes through mixed selections, such as the new
    // account with the former user, until the device id comes last.
    ids.publishAccountId(PinFamily::account);
    ids.userId().add(userId);
    ids.avatarId().add(avatarId);
    ids.profileId().add(PinFamily::mode);
    ids.publishDeviceId(PinFamily::pc);
}

void PinServicesRig::signIn()
{
    const Outcome<AuthUser> signedIn = StoreFixture::await(
        auth.signInWithEmailAndPassword(PinFamily::parentEmail, FakeAuthServer::password));
    // A test cannot go on meaningfully without the sign-in, so the process is ended here with the
    // reason.
    if (!signedIn.ok())
        qFatal("sign-in failed: %s", qPrintable(signedIn.error().toString()));
}

QUrl PinServicesRig::functionUrl(const QString& name) const
{
    return QUrl(QStringLiteral("https://functions.test/") + name);
}

namespace {
// Real milliseconds, 60 seconds for each step at most; the wait ends as soon as the pool is idle.
constexpr int poolWaitMs = 60000;
}

// Moves the fake clock by at most steps times stepMs: 50 steps of 100 cover 5000 ms. With 0 steps
// the condition is checked once and the clock stays.
bool PinServicesRig::advanceUntil(const std::function<bool()>& condition, qint64 stepMs, int steps)
{
    QThreadPool* pool = QThreadPool::globalInstance();
    for (int i = 0; i < steps; ++i) {
        if (condition())
            return true;
        // A first pass lets pending events start their pool work, so the wait below can see it.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // A slow digest runs on the pool in real time: on a busy machine the clock's budget
        // would run out before it ends. Wait for it without moving the clock.
        (void)waitUntil([pool] { return pool->activeThreadCount() == 0; }, poolWaitMs);
        // Results finished on the pool are delivered at the current time, before the clock moves
        // on.
        QCoreApplication::processEvents();
        clock().advance(stepMs);
    }
    // The last advance may have met the condition, so it gets one more check.
    return condition();
}

} // namespace zentavo
