/*
 * Runs the hub that follows the selected account, user, avatar, mode and device against an
 * embedded document store, and checks what it publishes on its streams. A test first fills the
 * store through HubRig, then starts the hub and waits with `settle` until the streams show the
 * expected state. Later writes to the store or to the holder's ids drive the changes under test.
 * Effects outside the streams are read from fakes of the session engine, shell, native calls and
 * log uploader. The selected language is shared by the whole process, so the test that changes it
 * restores it.
 */
#include "cloud/firestore_provider_impl.h"
#include "cloud/function_client.h"
#include "cloud/localisation_service_new.h"
#include "cloud/public_ip_lookup.h"
#include "foundation/async_preferences.h"
#include "foundation/cached_preferences.h"
#include "foundation/log_service.h"
#include "foundation/preference_store.h"
#include "foundation/secure_platform.h"
#include "hub/global_data_holder.h"
#include "hub/selected_dependencies_service.h"
#include "services/account_service.h"
#include "services/action_service.h"
#include "services/activity_service.h"
#include "services/activity_template_service.h"
#include "services/app_category_service.h"
#include "services/avatar_service.h"
#include "services/bonus_service.h"
#include "services/calendar_service.h"
#include "services/device_id_source.h"
#include "services/device_service.h"
#include "services/goal_service.h"
#include "services/mode_rule_service.h"
#include "services/profile_service.h"
#include "services/reward_service.h"
#include "services/session_service.h"
#include "services/transaction_service.h"
#include "services/unlocked_goal_service.h"
#include "services/user_service.h"
#include "support/cloud/fake_http_client.h"
#include "support/cloud/store_fixture.h"
#include "support/foundation/clocked_preferences.h"
#include "support/foundation/fake_file_chooser.h"
#include "support/foundation/gate.h"
#include "support/hub/fake_desktop_native_methods.h"
#include "support/hub/fake_hub_shell.h"
#include "support/hub/fake_session_control.h"
#include "support/hub/hub_services_rig.h"
#include "support/model/captured_log.h"
#include "support/services/fixed_device_id.h"
#include "support/services/recording_ids_writer.h"

#include <QCoreApplication>
#include <QTest>

#include <functional>
#include <memory>

using namespace zentavo;

namespace {

constexpr qint64 kNow = 1'741'000'000'000;
// The ids below also appear spelled out in document paths such as accounts/a1/profiles/m1, so
// changing one here means changing those paths as well.
const QString kAccount = QStringLiteral("a1");
const QString kPc = QStringLiteral("pc");
const QString kKid = QStringLiteral("av-kid");
const QString kParent = QStringLiteral("av-parent");
const QString kKidUser = QStringLiteral("u-kid");
const QString kParentUser = QStringLiteral("u-parent");
const QString kMode = QStringLiteral("m1");

// Stands in for the log storage and can hold an upload open. `gate` is borrowed, not owned; when
// it is null the answer comes at once. `answer` is success unless a test replaces it.
class RecordingUploader final : public LogUploader {
public:
    int puts = 0;
    Gate* gate = nullptr;
    Outcome<void> answer = Outcome<void>::success();
    QCoro::Task<Outcome<void>> putBytes(QString, QString, QByteArray, QString) override
    {
        // Counted before waiting at the gate, so a test can see that an upload has begun while it
        // is still held.
        ++puts;
        if (gate)
            co_await gate->passage();
        co_return answer;
    }
};

// The shared default name matters to the twin test, which needs two children that differ only by
// id.
Avatar avatar(
    const QString& id, const QString& userId, UserType type, const QString& name = QStringLiteral("Sam"))
{
    Avatar::Fields fields;
    fields.userType = type;
    fields.name = name;
    fields.userId = userId;
    return Avatar(id, fields);
}

// Starts from the child defaults for parents too; what makes a parent here is the avatar's user
// type. Every user is entered as a member of the test account.
User user(const QString& id, std::optional<QString> pin = std::nullopt,
    std::optional<QString> googleId = std::nullopt)
{
    User::Fields fields = User::getInstance(id, UserType::CHILD).fields();
    fields.name = id;
    fields.accountsMap = DocumentMap { { kAccount, QStringLiteral("member") } };
    fields.pin = std::move(pin);
    fields.googleId = std::move(googleId);
    return User(id, fields);
}

Profile mode(const QString& id, const QString& name = QStringLiteral("School"))
{
    Profile::Fields fields;
    fields.name = name;
    return Profile(id, fields);
}

// One family on the embedded store with every service the hub follows, the holder as the
// selection, recording fakes of the shell, the engine and the native calls, and the hub.
struct HubRig : HubServicesRig {
    // `storedIds` fills the preferences with the ids a previous run would have left. Without it
    // the hub starts with no stored selection.
    explicit HubRig(std::function<void(CachedPreferences&)> storedIds = {})
        : HubServicesRig(kNow, std::move(storedIds))
    {
    }

    void remove(const QString& path) { QVERIFY(StoreFixture::await(store.admin->doc(path).remove()).ok()); }
    // The put helpers write a model in its own request form under its collection path. Writing the
    // same id again replaces the document, which is how tests imitate an edit made elsewhere.
    void putAvatar(const Avatar& a) { put(QStringLiteral("accounts/a1/avatars/") + a.id(), a.forRequest()); }
    void putUser(const User& u) { put(QStringLiteral("users/") + u.id(), u.forRequest()); }
    void putMode(const Profile& p) { put(QStringLiteral("accounts/a1/profiles/") + p.id(), p.forRequest()); }
    void putDevice(const Device& d) { put(QStringLiteral("devices/") + d.id(), d.forRequest()); }
    // Account, platform, id and name are fixed here and override what the caller passes in
    // `fields`; other fields, such as a blacklist or the upload flag, come through. Each call thus
    // describes the same PC in another state.
    Device pc(Device::Fields fields = {}) const
    {
        fields.accountIds = QStringList { kAccount };
        fields.platform = QStringLiteral("windows");
        return Device(kPc, QStringLiteral("Family PC"), std::move(fields));
    }

    // One child with a mode, one parent, and this PC.
    void putFamily()
    {
        putAvatar(avatar(kKid, kKidUser, UserType::CHILD));
        putAvatar(avatar(kParent, kParentUser, UserType::ACCOUNT_MANAGER, QStringLiteral("Alex")));
        putUser(user(kKidUser));
        // Only the parent has a PIN and a Google id. The admin PIN test relies on the first, the
        // sign-in test on the second.
        putUser(user(kParentUser, QStringLiteral("pin-verifier"), QStringLiteral("g-parent")));
        putMode(mode(kMode));
        putDevice(pc());
    }

    // Reads the account's actions straight from the store and counts those of one kind, so
    // commands are judged by what was really written.
    int actionCount(const QString& kind)
    {
        int count = 0;
        for (const DocumentSnapshot& doc : store.readAll(QStringLiteral("accounts/a1/actions"))) {
            if (doc.data().value(QStringLiteral("action")).toString() == kind)
                ++count;
        }
        return count;
    }
};

// Leaves a child signed in on this PC, with every id pointing at a document that `putFamily`
// writes.
void storeSelection(CachedPreferences& prefs)
{
    prefs.setString(QStringLiteral("account_id"), kAccount);
    prefs.setString(QStringLiteral("user_id"), kKidUser);
    prefs.setString(QStringLiteral("avatar_id"), kKid);
    prefs.setString(QStringLiteral("profile_id"), kMode);
    prefs.setString(QStringLiteral("device_id"), kPc);
}

} // namespace

class TestSelectedDependenciesService : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Stored ids alone publish nothing; a selection appears once the lists holding its documents
    // have arrived.
    void restartPublishesTheStoredSelectionOnceTheListsDeliver()
    {
        HubRig rig(storeSelection);
        rig.putFamily();
        HubStreams& s = rig.start().streams();
        // Nothing before the lists delivered.
        QVERIFY(!s.selectedUser.currentValue() && !s.selectedAvatar.currentValue());
        // Waits for all four selections together, since the lists may arrive in any order. The
        // reads below depend on all four being set.
        QVERIFY(rig.settle([&] {
            return s.selectedUser.currentValue() && s.selectedAvatar.currentValue()
                && s.selectedProfile.currentValue() && s.selectedDevice.currentValue();
        }));
        QCOMPARE(s.selectedUser.currentValue()->id(), kKidUser);
        QCOMPARE(s.selectedAvatar.currentValue()->id(), kKid);
        QCOMPARE(s.selectedProfile.currentValue()->id(), kMode);
        QCOMPARE(rig.hub->selectedDevice()->id(), kPc);
        QCOMPARE(s.lastAvatar->id(), kKid);
    }

    // Both rows change the list of modes, but only the first changes the selected mode m1. The
    // second adds m2, so m1 arrives again with the same content and must not be published.
    void modeRepublishedOnlyWhenItChanged_data()
    {
        QTest::addColumn<bool>("edit");
        QTest::addColumn<int>("publications");
        QTest::newRow("edited elsewhere") << true << 1;
        QTest::newRow("identical delivery") << false << 0;
    }
    void modeRepublishedOnlyWhenItChanged()
    {
        QFETCH(bool, edit);
        QFETCH(int, publications);
        HubRig rig(storeSelection);
        rig.putFamily();
        HubStreams& s = rig.start().streams();
        QVERIFY(rig.settle([&] { return s.selectedProfile.currentValue().has_value(); }));
        int heard = 0;
        s.selectedProfile.listen([&heard](const std::optional<Profile>&) { ++heard; });
        // Listening may hand over the current value at once. Resetting the counter leaves only
        // publications caused by the write below.
        heard = 0;
        // Keeps a copy of the list as it was, to tell when the new delivery has arrived.
        const auto deliveries = s.listOfProfiles.currentValue();
        if (edit)
            rig.putMode(mode(kMode, QStringLiteral("Homework")));
        else
            rig.putMode(mode(QStringLiteral("m2"), QStringLiteral("Weekend")));
        // Waiting for a changed list proves that the delivery came through, so a count of zero
        // means it was held back and not merely late.
        QVERIFY(rig.settle([&] { return !streamEquals(*s.listOfProfiles.currentValue(), *deliveries); }));
        QCOMPARE(heard, publications);
    }

    // Both children share name, type and user. Comparing them without the id would treat the
    // switch as no change and leave the old child selected.
    void twinChildrenSwitchAlthoughEqualButForTheId()
    {
        HubRig rig(storeSelection);
        rig.putFamily();
        rig.putAvatar(avatar(QStringLiteral("av-twin"), kKidUser, UserType::CHILD));
        HubStreams& s = rig.start().streams();
        QVERIFY(rig.settle([&] { return s.selectedAvatar.currentValue().has_value(); }));
        rig.holder->avatarId().add(QStringLiteral("av-twin"));
        // Checked without waiting: both avatars are already in the list, so the new selection must
        // be published as soon as the id changes.
        QCOMPARE(s.selectedAvatar.currentValue()->id(), QStringLiteral("av-twin"));
    }

    // A device document that cannot be read shows up in the list as a placeholder. The selection
    // must keep the last readable version instead.
    void unreadableDeviceNeverReplacesTheSelectedOne()
    {
        HubRig rig(storeSelection);
        rig.putFamily();
        HubStreams& s = rig.start().streams();
        QVERIFY(rig.settle([&] { return s.selectedDevice.currentValue().has_value(); }));
        testing::CapturedLog log;
        DocumentMap broken = rig.pc().forRequest();
        // A number where the name should be text makes the document unreadable, while its id stays
        // "pc".
        broken.insert(QStringLiteral("name"), 42);
        rig.put(QStringLiteral("devices/pc"), broken);
        QVERIFY(rig.settle([&] {
            const auto& list = s.listOfDevices.currentValue();
            return list && !list->isEmpty() && list->first().isPlaceholder();
        }));
        // A second device forces another delivery of the list with the broken PC still in it. The
        // old selection has to survive that one too.
        rig.putDevice(Device(
            QStringLiteral("phone"), QStringLiteral("Phone"), Device::Fields { .accountIds = { kAccount } }));
        QVERIFY(rig.settle([&] { return s.listOfDevices.currentValue()->size() == 2; }));
        QVERIFY(!s.selectedDevice.currentValue()->isPlaceholder());
        QCOMPARE(s.selectedDevice.currentValue()->name(), QStringLiteral("Family PC"));
        // The unreadable device was delivered at least twice by now, yet it is logged a single
        // time.
        QCOMPARE(log.count(QStringLiteral("Unreadable device pc not selected")), 1);
    }

    // The reason is compared character for character, spacing included, so these texts must match
    // the hub's exactly.
    void deletedSelectedModeOrChildSignsTheChildOut_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("reason");
        QTest::newRow("mode") << QStringLiteral("accounts/a1/profiles/m1")
                              << QStringLiteral("The  mode 'm1' was removed from the account.");
        QTest::newRow("child") << QStringLiteral("accounts/a1/avatars/av-kid")
                               << QStringLiteral("The avatar 'av-kid' was removed from the account.");
    }
    // Removing either document stops the session with a reason, leads to the post-login route and
    // clears the avatar id. The account stays selected, so another child can be chosen without
    // signing in to the account again.
    void deletedSelectedModeOrChildSignsTheChildOut()
    {
        QFETCH(QString, path);
        QFETCH(QString, reason);
        HubRig rig(storeSelection);
        rig.putFamily();
        HubStreams& s = rig.start().streams();
        QVERIFY(
            rig.settle([&] { return s.selectedProfile.currentValue() && s.selectedAvatar.currentValue(); }));
        // The removal comes only after both were selected; a document missing from the start would
        // be a different case.
        rig.remove(path);
        QVERIFY(rig.settle([&] { return !rig.session.stopReasons().isEmpty(); }));
        QCOMPARE(rig.session.stopReasons().first(), std::optional<QString>(reason));
        QVERIFY(rig.settle([&] { return rig.shell.route() == HubShell::postLoginRoute; }));
        QCOMPARE(rig.holder->accountId().currentValue(), std::optional<QString>(kAccount));
        QVERIFY(!rig.holder->avatarId().currentValue());
    }

    // A child on the device's blacklist gets one logout command, while a parent listed in the same
    // way gets none.
    void blockedChildOnThisDeviceIsSignedOutByCommand_data()
    {
        QTest::addColumn<QString>("userId");
        QTest::addColumn<QString>("avatarId");
        QTest::addColumn<int>("commands");
        QTest::newRow("child") << kKidUser << kKid << 1;
        QTest::newRow("parent") << kParentUser << kParent << 0;
    }
    void blockedChildOnThisDeviceIsSignedOutByCommand()
    {
        QFETCH(QString, userId);
        QFETCH(QString, avatarId);
        QFETCH(int, commands);
        HubRig rig([&](CachedPreferences& prefs) {
            // The common selection goes in first and the row's user and avatar then overwrite two
            // of its ids. In the other order the child would win in both rows.
            storeSelection(prefs);
            prefs.setString(QStringLiteral("user_id"), userId);
            prefs.setString(QStringLiteral("avatar_id"), avatarId);
        });
        rig.putFamily();
        HubStreams& s = rig.start().streams();
        QVERIFY(
            rig.settle([&] { return s.selectedDevice.currentValue() && s.selectedAvatar.currentValue(); }));
        // Blocks whichever user the row selected, by replacing the PC's document with one whose
        // blacklist holds that user id.
        rig.putDevice(rig.pc(Device::Fields { .usersBlackList = DocumentList { DocumentValue(userId) } }));
        QVERIFY(
            rig.settle([&] { return !s.selectedDevice.currentValue()->fields().usersBlackList.isEmpty(); }));
        // Gives the hub time to write a command after the blacklist has arrived. For the parent
        // there is no event to wait for, since the expected result is that nothing happens.
        rig.pump();
        QCOMPARE(rig.actionCount(QStringLiteral("Avatar logout")), commands);
    }

    // Protection and manager rights are opposites. With no avatar selected the device counts as
    // protected, just as for a child.
    void rolesFollowTheSelectedProfile_data()
    {
        QTest::addColumn<QString>("avatarId");
        QTest::addColumn<bool>("protection");
        QTest::addColumn<bool>("manager");
        QTest::newRow("no avatar") << QString() << true << false;
        QTest::newRow("child") << kKid << true << false;
        QTest::newRow("parent") << kParent << false << true;
    }
    void rolesFollowTheSelectedProfile()
    {
        QFETCH(QString, avatarId);
        QFETCH(bool, protection);
        QFETCH(bool, manager);
        HubRig rig([&](CachedPreferences& prefs) {
            prefs.setString(QStringLiteral("account_id"), kAccount);
            // The "no avatar" row leaves the key out of the preferences altogether.
            if (!avatarId.isEmpty())
                prefs.setString(QStringLiteral("avatar_id"), avatarId);
        });
        rig.putFamily();
        HubStreams& s = rig.start().streams();
        // The avatar's type comes from the list, so roles are asked for only after it has arrived.
        QVERIFY(rig.settle([&] { return s.listOfAvatars.currentValue().has_value(); }));
        // Asked for directly, so the test does not depend on when the hub would settle the roles
        // by itself.
        rig.hub->updateManagerPermission();
        rig.pump();
        QCOMPARE(rig.native.protection(), std::optional<bool>(protection));
        QCOMPARE(rig.holder->isManager().currentValue(), std::optional<bool>(manager));
    }

    void signedInParentSettlesRolesOnce()
    {
        // Only the account is stored. User, avatar and role have to be found from the sign-in
        // alone.
        HubRig rig([](CachedPreferences& prefs) { prefs.setString(QStringLiteral("account_id"), kAccount); });
        rig.putFamily();
        // The parent's user names its avatar first.
        User parent = user(kParentUser, QStringLiteral("pin-verifier"), QStringLiteral("g-parent"));
        // The avatar map is added to the finished document, which then replaces the parent's
        // document written by `putFamily`.
        DocumentMap parentDoc = parent.forRequest();
        parentDoc.insert(QStringLiteral("avatarsMap"), DocumentMap { { kParent, true } });
        rig.put(QStringLiteral("users/") + kParentUser, parentDoc);
        HubStreams& s = rig.start().streams();
        // This id equals the Google id on the parent's user, and that is what links the sign-in to
        // the user, then to avatar av-parent and the manager role.
        rig.holder->publishAuthUid(QStringLiteral("g-parent"));
        QVERIFY(rig.settle([&] { return rig.holder->loggedUser().currentValue().has_value(); }));
        QCOMPARE(rig.holder->loggedUser().currentValue()->id(), kParentUser);
        QCOMPARE(rig.holder->loggedAvatar().currentValue()->id(), kParent);
        QCOMPARE(rig.holder->isManager().currentValue(), std::optional<bool>(true));
        QVERIFY(s.listOfUsers.currentValue().has_value());
    }

    // The account has two parent avatars, but the second names no user. It must be passed over,
    // without an empty entry in the result. The child's user is in the list as well but adds no
    // PIN.
    void adminPinsSkipParentsWithoutAUser()
    {
        HubRig rig([](CachedPreferences& prefs) { prefs.setString(QStringLiteral("account_id"), kAccount); });
        rig.putFamily();
        rig.putAvatar(avatar(QStringLiteral("av-parent2"), QString(), UserType::ACCOUNT_MANAGER));
        HubStreams& s = rig.start().streams();
        // Waits for all three avatars and both users; with a partial list the PINs could look
        // right by chance.
        QVERIFY(rig.settle([&] {
            return s.listOfAvatars.currentValue() && s.listOfAvatars.currentValue()->size() == 3
                && s.listOfUsers.currentValue() && s.listOfUsers.currentValue()->size() == 2;
        }));
        QCOMPARE(rig.hub->adminPins(), QStringList { QStringLiteral("pin-verifier") });
    }

    // Choosing the language already shown must change nothing, while another one leads back to the
    // start route and drops the open desktop section.
    void languageSwitch_data()
    {
        QTest::addColumn<bool>("other");
        QTest::newRow("language shown") << false;
        QTest::newRow("another language") << true;
    }
    void languageSwitch()
    {
        QFETCH(bool, other);
        HubRig rig;
        SelectedDependenciesService& hub = rig.start();
        // The language is static state, so it is set explicitly and does not depend on which test
        // ran before.
        LocalisationServiceNew::setSelectedLanguage(LangEnum::EN);
        rig.holder->desktopSection().add(
            GlobalDataHolder::DesktopSection(QStringLiteral("dashboard"), DocumentMap {}));
        int sectionHeard = 0;
        rig.holder->desktopSection().listen([&sectionHeard](const auto&) { ++sectionHeard; });
        // Drops whatever was heard on registering, so that only the switch itself is counted.
        sectionHeard = 0;

        hub.updateLocalisation(other ? LangEnum::DE : LangEnum::EN);
        rig.pump(5);
        QCOMPARE(rig.shell.route(), other ? QStringLiteral("/") : QString());
        QCOMPARE(rig.holder->desktopSection().currentValue().has_value(), !other);
        // For another language the section is emptied, yet its listeners hear nothing: the value
        // is cleared without being announced.
        QCOMPARE(sectionHeard, 0);
        // The choice must reach both the stored preferences, for the next start, and the locale in
        // use now.
        QCOMPARE(rig.clocked.prefs.getSelectedLanguage(), other ? LangEnum::DE : LangEnum::EN);
        QCOMPARE(LocalisationServiceNew::selectedAppLocale(), other ? LangEnum::DE : LangEnum::EN);
        // Puts English back, since the static language outlives this rig. A check that fails
        // earlier returns before reaching this line.
        LocalisationServiceNew::setSelectedLanguage(LangEnum::EN);
    }

    // Covers three fates when the account goes away: lists and selections lose their value, goals,
    // categories and balances keep theirs, and the last-session maps become empty but stay
    // present.
    void disposeClearsTheAccountButKeepsOutsideListeners()
    {
        HubRig rig(storeSelection);
        rig.putFamily();
        HubStreams& s = rig.start().streams();
        QVERIFY(rig.settle([&] { return s.selectedUser.currentValue() && s.listOfDevices.currentValue(); }));
        // These three streams get a value by hand, so that the checks further down can tell "kept"
        // from "never set".
        s.listOfGoals.add(QList<Goal> {});
        s.listOfAppCategories.add(QList<AppCategory> {});
        s.avatarsBalances.add(QHash<QString, ActivityReward> {});
        QStringList heardUsers;
        s.selectedUser.listen([&heardUsers](const std::optional<User>& u) {
            // Cleared selections also reach this listener; only real users are noted.
            if (u)
                heardUsers.append(u->id());
        });
        heardUsers.clear();

        // Taking the account away clears the streams within this call, so the checks follow
        // without waiting.
        rig.holder->accountId().add(std::nullopt);
        QVERIFY(!s.listOfUsers.currentValue() && !s.listOfAvatars.currentValue()
            && !s.listOfProfiles.currentValue());
        QVERIFY(!s.listOfDevices.currentValue() && !s.selectedDevice.currentValue()
            && !s.selectedUser.currentValue());
        QVERIFY(!s.selectedAvatar.currentValue() && !s.selectedProfile.currentValue());
        QVERIFY(s.listOfGoals.currentValue() && s.listOfAppCategories.currentValue()
            && s.avatarsBalances.currentValue());
        // An empty map is expected here, not a missing one: readers find a value even with no
        // account.
        QVERIFY(s.lastSessionByAvatarAndDevice.currentValue()
            && s.lastSessionByAvatarAndDevice.currentValue()->isEmpty());
        QVERIFY(s.lastSessionByAvatarAndMode.currentValue()
            && s.lastSessionByAvatarAndMode.currentValue()->isEmpty());

        // The next sign-in: the listener registered before still hears the account's user.
        rig.holder->accountId().add(kAccount);
        // Exactly one entry is expected: the listener outlived the clearing and hears the
        // returning user once.
        QVERIFY(rig.settle([&] { return !heardUsers.isEmpty(); }));
        QCOMPARE(heardUsers, QStringList { kKidUser });
    }

    // After success the request flag is taken back and the uploaded log removed. After a failure
    // both stay, so nothing is lost and the request still stands.
    void requestedLogUpload_data()
    {
        QTest::addColumn<bool>("succeeds");
        QTest::newRow("upload succeeds") << true;
        QTest::newRow("upload fails") << false;
    }
    void requestedLogUpload()
    {
        QFETCH(bool, succeeds);
        QTemporaryDir dir;
        PreferenceStore store(dir.path());
        AsyncPreferences prefs(store);
        // The log reads its preferences through this function and holds them by reference, so
        // `store` and `prefs` are declared first and live longer. The log in turn outlives the rig
        // that uses it.
        LogService log([&prefs] { return &prefs; });
        log.setSink([](const QString&) {});
        log.info(QStringLiteral("before the request"));
        // Flushing turns the buffered line into a stored entry with its own key, the one entry the
        // upload is to take.
        QVERIFY(StoreFixture::await(log.flushLogBuffer()));
        // Reads the list of keys afresh on each call, with an empty list when none is stored.
        auto keptKeys = [&prefs] {
            return StoreFixture::await(prefs.getStringList(LogService::logKeysKey)).value_or(QStringList());
        };
        const QStringList uploaded = keptKeys();
        QCOMPARE(uploaded.size(), 1);

        HubRig rig(storeSelection);
        rig.putFamily();
        RecordingUploader uploader;
        Gate gate;
        // Holds the upload open, so the test can act in the middle of it.
        uploader.gate = &gate;
        if (!succeeds)
            uploader.answer
                = Error(QStringLiteral("storage/unavailable"), QStringLiteral("bucket unreachable"));
        // Replaces the PC written by `putFamily` before the hub starts, so the upload request is
        // there from the first delivery.
        rig.putDevice(rig.pc(Device::Fields { .uploadLog = true }));
        HubStreams& s = rig.start(&log, &uploader).streams();
        // One call has entered the uploader and now waits at the gate, so the hub must report that
        // it is uploading.
        QVERIFY(rig.settle([&] { return uploader.puts == 1; }));
        QVERIFY(rig.hub->isUploadingLogs());
        // Written while the upload runs: must survive the clearing.
        log.info(QStringLiteral("during the upload"));
        // Stores the new line under a second key while the first is still being uploaded; `last()`
        // below picks that key.
        QVERIFY(StoreFixture::await(log.flushLogBuffer()));
        const QString during = keptKeys().last();
        // Another delivery of the device while the upload runs starts no second one.
        rig.putDevice(rig.pc(Device::Fields { .platformVersion = QStringLiteral("11"), .uploadLog = true }));
        // Seeing version 11 on the selected device proves that the second delivery, again with the
        // upload flag set, was handled. Only then does a count of one mean that no second upload
        // started.
        QVERIFY(
            rig.settle([&] { return s.selectedDevice.currentValue()->fields().platformVersion == "11"; }));
        QCOMPARE(uploader.puts, 1);
        // Lets the held upload return its answer, success or the error set above.
        gate.open();
        QVERIFY(rig.settle([&] { return !rig.hub->isUploadingLogs(); }));
        rig.pump();

        // Read from the store and not from the stream, to show that the flag was really written
        // back: cleared after success, still set after failure.
        const auto stored = rig.store.read(QStringLiteral("devices"), kPc);
        QCOMPARE(stored->value(QStringLiteral("uploadLog")).toBool(), !succeeds);
        const QStringList keys = keptKeys();
        // Only keys that were part of the upload may go. The key stored during it must remain in
        // both rows, so the whole list cannot simply be emptied.
        QCOMPARE(keys.contains(uploaded.first()), !succeeds);
        QVERIFY(keys.contains(during));
    }
};

QTEST_GUILESS_MAIN(TestSelectedDependenciesService)
#include "test_selected_dependencies_service.moc"
