/*
 * Drives an embedded backend through the sign-in and function calls, then reads its store,
 * identity registry and outbox directly to check the results. Each test starts with an empty
 * temporary folder and a fake clock. signUp creates a parent and runs the event loop until
 * background work has set the family claim, from which the tests build their document paths.
 * Function calls go out as whoever is signed in at that moment, so the order of signOut and
 * sign-in decides whose rights a check exercises.
 */
#include "backend/background_worker.h"
#include "backend/email_action_function_handler.h"
#include "backend/embedded_default.h"
#include "backend/identity_registry.h"
#include "backend/identity_setup.h"
#include "backend/local_backend.h"
#include "backend/outbox.h"
#include "cloud/claim_names.h"
#include "cloud/collection_reference.h"
#include "cloud/document_database.h"
#include "cloud/document_reference.h"
#include "cloud/firebase_auth.h"
#include "cloud/firebase_auth_provider_impl.h"
#include "cloud/function_client.h"
#include "cloud/query.h"
#include "cloud/query_snapshot.h"
#include "foundation/json_codec.h"
#include "foundation/language_state.h"
#include "foundation/localisation_payload.h"
#include "foundation/slow_digest.h"
#include "model/activity.h"
#include "model/activity_template.h"
#include "model/app_category.h"
#include "model/avatar.h"
#include "model/notification_entity.h"
#include "model/onboarding_entity.h"
#include "model/profile.h"
#include "model/rate_options.h"
#include "support/foundation/fake_clock.h"
#include "support/foundation/finish_task.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

using namespace zentavo;

namespace {

// The flag takes effect when a cloud is opened with these settings, so a test changes it by
// calling open again.
DocumentMap settingsMap(bool automationReset)
{
    const DocumentMap buckets { { "storageBucket", "main-bucket" }, { "storageBucketLogs", "logs-bucket" },
        { "storageBucketShareDrive", "share-bucket" } };
    return DocumentMap { { "baseUrl", "http://127.0.0.1:8782/web" },
        { "functionsBaseUrl", "http://127.0.0.1:8782/functions" },
        { "storageEndpoint", "http://127.0.0.1:8782/storage" }, { "publicIpAddress", "127.0.0.1" },
        { "firebase", buckets }, { "backendAutomationReset", automationReset } };
}

// The automation test varies only the name: "AT smoke" marks a family that is reset, while "Smith"
// is one that must stay as it is.
DocumentMap accountDocument(const QString& name)
{
    return DocumentMap { { "accountManagers", DocumentList() }, { "activityTemplatesMap", DocumentMap() },
        { "featuresEnabled", DocumentList() }, { "googleIds", DocumentList() },
        { "groupsMap", DocumentMap { { "g", "Family" } } }, { "name", name },
        { "rateOptions", RateOptions(10, 3).toJson() }, { "releaseGroup", DocumentList() },
        { "verified", true } };
}

} // namespace

// The functions a parent calls about family members, the one-off mail actions, the
// automation reset, and the background work on identities, accounts and notifications.
class TestFamilyFunctions : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<FakeClock> m_clock;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<EmbeddedDefault> m_cloud;

    // Goes straight to the backend's store, so it works with nobody signed in. Tests use it to lay
    // out records and to read results without depending on the current user's rights.
    std::shared_ptr<DocumentDatabase> admin() const { return m_cloud->backend().store(); }
    FirebaseAuth& auth() const { return *m_cloud->auth().auth(); }
    IdentityRegistry& identities() const { return m_cloud->backend().identities(); }

    void open(bool automationReset)
    {
        // The running cloud is released before another opens the same folder, so two backends
        // never share it. The folder itself stays, and with it the stored data.
        m_cloud.reset();
        auto opened = EmbeddedDefault::open({ m_dir->path(), settingsMap(automationReset), false });
        QVERIFY2(opened.ok(), opened.ok() ? "" : qPrintable(opened.error().toString()));
        m_cloud = opened.takeValue();
    }

    QString familyOf(const QString& uid) const
    {
        // Empty until the backend has made the family and set the claim.
        const auto identity = identities().byUid(uid);
        // An unknown uid, a missing claim and a claim that is not text all end as an empty string,
        // so signUp can poll without telling them apart.
        const DocumentValue claim
            = identity ? identity->claims.value(QLatin1String(ClaimNames::accountId)) : DocumentValue();
        return claim.isText() ? claim.toText() : QString();
    }

    // A new parent, signed in, with the family the backend made for it.
    QString signUp(const QString& email)
    {
        // The token from this sign-up is older than the family claim. That is why a forced refresh
        // follows the wait below.
        const auto made = finish(auth().createUserWithEmailAndPassword(email, "Secret-123"));
        if (!made.ok()) {
            return {};
        }
        const QString uid = made.value().uid;
        // QDeadlineTimer follows the system's clock, not m_clock, so the wait ends after ten real
        // seconds whatever the fake time is.
        const QDeadlineTimer deadline(10'000);
        while (familyOf(uid).isEmpty() && !deadline.hasExpired()) {
            // Work queued on this thread moves on only while events are processed. A plain sleep
            // here would hold it up until the deadline.
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        (void)finish(auth().getIdToken(true));
        // The uid is returned even when the deadline passed without a claim, so a test that
        // depends on the family has to look at familyOf as well.
        return uid;
    }

    // Writes the user document, then one avatar in each account of the map: uid "kid" in account
    // "acc-1" gives accounts/acc-1/avatars/av-kid. No identity is made, so such a person cannot
    // sign in until createCredentials has run.
    void addMember(const QString& uid, const QString& email, const DocumentMap& accounts, UserType type)
    {
        QVERIFY(finish(admin()
                           ->doc("users/" + uid)
                           .set(DocumentMap { { "accountsMap", accounts }, { "avatarsMap", DocumentMap() },
                               { "email", email }, { "name", uid } }))
                    .ok());
        // Only the keys count here, as account ids. An empty map leaves a user document without
        // avatars.
        for (const QString& accountId : accounts.keys()) {
            Avatar::Fields fields;
            fields.userType = type;
            fields.userId = uid;
            fields.name = uid;
            QVERIFY(finish(admin()
                               ->doc("accounts/" + accountId + "/avatars/av-" + uid)
                               .set(Avatar("av-" + uid, fields).forRequest()))
                        .ok());
        }
    }

    // {status, "result" or the body}.
    QPair<int, DocumentValue> call(const QString& name, const DocumentMap& fields)
    {
        // A call that brings no reply gives -1 and a null value, a status other than 200 gives the
        // body as text, and 200 gives the "result" field. A refused call therefore cannot pass a
        // check that compares the second part with true or false.
        const auto reply = finish(m_cloud->functions().callEnvelope(name, fields));
        if (!reply.ok()) {
            return { -1, DocumentValue() };
        }
        const int status = reply.value().status;
        if (status != 200) {
            return { status, DocumentValue(QString::fromUtf8(reply.value().body)) };
        }
        return { status, JsonCodec::parse(reply.value().body).toMap().value("result") };
    }

    int count(const QString& collection)
    {
        return static_cast<int>(finish(admin()->collection(collection).get()).value().size());
    }

private Q_SLOTS:
    // Set before the first password is digested, so digests made and digests checked use one
    // iteration count throughout the class.
    void initTestCase() { SlowDigest::setIterations(1000); }

    void init()
    {
        // The clock is in place before the backend opens, so its times start from this fixed point
        // and tests can compute exact timestamps from nowMs.
        m_clock = std::make_unique<FakeClock>(1'767'358'245'000);
        m_dir = std::make_unique<QTemporaryDir>();
        open(false);
    }

    void cleanup()
    {
        // The cloud goes first because it works on files in m_dir, and the clock goes last so that
        // the backend still has its time source while it shuts down.
        m_cloud.reset();
        m_dir.reset();
        m_clock.reset();
    }

    void aNewIdentityGetsAFamilyThenItsClaim()
    {
        const QString uid = signUp("parent@example.com");
        QVERIFY(!uid.isEmpty());
        const QString family = familyOf(uid);
        // The account id is computed from the uid, so a repeated setup arrives at the same account
        // instead of making a second one.
        QCOMPARE(family, IdentitySetup::accountIdFor(uid));
        const DocumentMap account = finish(admin()->doc("accounts/" + family).get()).value().data();
        QCOMPARE(account.value("autoGenerated"), DocumentValue(true));
        QVERIFY(account.value("createdAt").isTimestamp());
        // Its referral link has a code to end with.
        QVERIFY2(QRegularExpression("^[A-HJ-NP-Z2-9]{8}$")
                     .match(account.value("referralCode").toText())
                     .hasMatch(),
            qPrintable(account.value("referralCode").toText()));
        const DocumentMap user = finish(admin()->doc("users/" + uid).get()).value().data();
        QVERIFY(user.value("accountsMap").toMap().contains(family));
        QCOMPARE(user.value("email"), DocumentValue("parent@example.com"));
        // The program recognises the signed-in person by it.
        QCOMPARE(user.value("googleId"), DocumentValue(uid));
        const auto avatars = finish(admin()->collection("accounts/" + family + "/avatars").get()).value();
        // Must come before first() below, which may not be called on an empty list. With exactly
        // one avatar, the first is surely the parent's.
        QCOMPARE(avatars.size(), 1);
        const Avatar parent = Avatar::fromDocumentSnapshot(
            avatars.documents().first().id(), avatars.documents().first().data());
        QVERIFY(parent.isAdmin());
        QCOMPARE(parent.userId(), uid);
        const DocumentSnapshot category = finish(
            admin()->doc("accounts/" + family + "/app_categories/" + AppCategory::alwaysAllowed).get())
                                              .value();
        const AppCategory alwaysAllowed = AppCategory::fromDocumentSnapshot(category.id(), category.data());
        QVERIFY(alwaysAllowed.isAlwaysAllowedCategory());
        // Its name is one of the program's texts, shown where the category is listed.
        const std::optional<LocalisationTable> english
            = LocalisationPayload::parse(LocalisationPayload::bundledEnglishPayload(), LangEnum::EN);
        QVERIFY(english);
        // displayName takes its text from this shared table, so the English texts have to be
        // loaded before the name is compared. The table is not put back afterwards.
        LanguageState::replaceDefaultLocalisations(*english);
        QCOMPARE(alwaysAllowed.displayName(), QStringLiteral("Always allowed"));
        QCOMPARE(count("accounts/" + family + "/profiles"), 1);
        // The parent can start the starter mode on a PC: a link of the whole family alone would
        // list the mode but never let anybody use it.
        const DocumentSnapshot starter
            = finish(admin()->doc("accounts/" + family + "/profiles/" + IdentitySetup::starterModeId).get())
                  .value();
        // Registration goes by the avatar's id, not by the user's uid, which is why parent.id() is
        // passed and not uid.
        QVERIFY(Profile::fromDocumentSnapshot(starter.id(), starter.data()).isAvatarRegistered(parent.id()));
        QCOMPARE(count("accounts/" + family + "/activity_templates"), 4);
        // The starter activities are offered to a child of any age the sign-up asks about.
        const auto starterTemplates
            = finish(admin()->collection("accounts/" + family + "/activity_templates").get()).value();
        for (const DocumentSnapshot& entry : starterTemplates.documents()) {
            // Ages are stored among the tags as text, so they are looked up as strings. A failure
            // prints the id of the template that lacks one.
            const QStringList tags
                = ActivityTemplate::fromDocumentSnapshot(entry.id(), entry.data()).fields().tags;
            QVERIFY2(
                tags.contains("2") && tags.contains("10") && tags.contains("18"), qPrintable(entry.id()));
        }
        // The signed-in user's token carries the family now.
        const auto token = finish(auth().getIdTokenResult());
        QVERIFY(token.ok());

        // Set up once: a second run changes nothing.
        QCOMPARE(finish(IdentitySetup::run(admin(), identities(), uid)).value(), false);
    }

    void credentialsAreForManagersOfThePerson()
    {
        const QString parent = signUp("parent@example.com");
        const QString family = familyOf(parent);
        // The kid now has a user document and a child avatar but no identity, the state in which a
        // parent would give it a sign-in.
        addMember("kid", "kid@example.com", DocumentMap { { family, "" } }, UserType::CHILD);

        // Signed out: no bearer, no answer.
        QVERIFY(finish(auth().signOut()).ok());
        QCOMPARE(call("isEmailAlreadyUsed", { { "email", "kid@example.com" } }).first, 401);
        QVERIFY(finish(auth().signInWithEmailAndPassword("parent@example.com", "Secret-123")).ok());

        // No identity has this address yet, so the match comes from the user document, and it
        // ignores case. An empty currentUserId exempts nobody, whereas naming "kid" below exempts
        // the kid's own address but not the parent's.
        QCOMPARE(
            call("isEmailAlreadyUsed", { { "email", "Kid@Example.com" }, { "currentUserId", "" } }).second,
            DocumentValue(true));
        QCOMPARE(
            call("isEmailAlreadyUsed", { { "email", "kid@example.com" }, { "currentUserId", "kid" } }).second,
            DocumentValue(false));
        QCOMPARE(call("isEmailAlreadyUsed", { { "email", "parent@example.com" }, { "currentUserId", "kid" } })
                     .second,
            DocumentValue(true));
        QCOMPARE(call("isEmailAlreadyUsed", { { "email", "new@example.com" } }).second, DocumentValue(false));

        const DocumentMap credentials { { "googleId", DocumentValue() }, { "email", "kid@example.com" },
            { "password", "Kid-pass-1" } };
        QCOMPARE(call("createCredentials", credentials).second, DocumentValue(true));
        // The identity takes the uid of the user document with this address instead of a new one,
        // so the kid's existing records stay attached. The family claim is there as soon as the
        // call returns, with no wait as in signUp.
        QCOMPARE(identities().byEmail("kid@example.com")->uid, QString("kid"));
        QCOMPARE(familyOf("kid"), family);
        // An address that no user document has is answered with false and status 200, not with an
        // error status.
        QCOMPARE(
            call("createCredentials",
                { { "googleId", DocumentValue() }, { "email", "nobody@example.com" }, { "password", "x" } })
                .second,
            DocumentValue(false));

        // Another family's parent may neither make nor remove the kid's sign-in.
        QVERIFY(finish(auth().signOut()).ok());
        // signUp leaves the stranger signed in, so the three refusals below are answers to a
        // parent who does not manage the kid.
        const QString stranger = signUp("stranger@example.com");
        QVERIFY(!stranger.isEmpty());
        QCOMPARE(call("createCredentials", credentials).first, 403);
        QCOMPARE(call("unlinkUser", { { "userId", "kid" } }).first, 403);
        QCOMPARE(
            call("isEmailAlreadyUsed", { { "email", "kid@example.com" }, { "currentUserId", "kid" } }).first,
            403);

        QVERIFY(finish(auth().signOut()).ok());
        // Signing in as the kid proves that the refused calls changed neither its identity nor its
        // password.
        QVERIFY(finish(auth().signInWithEmailAndPassword("kid@example.com", "Kid-pass-1")).ok());
        QVERIFY(finish(auth().signOut()).ok());
        QVERIFY(finish(auth().signInWithEmailAndPassword("parent@example.com", "Secret-123")).ok());
        // Managing the family is not enough here: a parent is refused when the person to unlink is
        // the parent.
        QCOMPARE(call("unlinkUser", { { "userId", parent } }).first, 403);
        QCOMPARE(call("unlinkUser", { { "userId", "kid" } }).second, DocumentValue(true));
        QVERIFY(!identities().byUid("kid"));
        QVERIFY(finish(auth().signOut()).ok());
        QVERIFY(!finish(auth().signInWithEmailAndPassword("kid@example.com", "Kid-pass-1")).ok());
    }

    void oneOffMailActions_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<qint64>("ageMs");
        QTest::addColumn<bool>("goodHash");
        // Zero marks a row that must be refused, and the test chooses its checks by it. Otherwise
        // it is the length of the silence: "dnd2" stands for 5 * 3,600,000 = 18,000,000 ms.
        QTest::addColumn<qint64>("silencedMs");
        QTest::addRow("snooze an hour") << "snooze1" << qint64(60'000) << true << qint64(3'600'000);
        QTest::addRow("do not disturb five hours") << "dnd2" << qint64(0) << true << qint64(5 * 3'600'000);
        QTest::addRow("changed hash") << "snooze1" << qint64(0) << false << qint64(0);
        // One millisecond beyond the lifetime. The hash is correct for this timestamp, so age is
        // the only ground for refusal.
        QTest::addRow("old link") << "dnd1" << EmailActionFunctionHandler::linkLifetimeMs + 1 << true
                                  << qint64(0);
        // The hash is made for "mute" itself and matches, so the refusal has to come from the
        // action's name.
        QTest::addRow("unknown action") << "mute" << qint64(0) << true << qint64(0);
    }

    void oneOffMailActions()
    {
        QFETCH(QString, action);
        QFETCH(qint64, ageMs);
        QFETCH(bool, goodHash);
        QFETCH(qint64, silencedMs);
        // The user document starts without notification settings, so a suppression time found
        // later can only come from the mail action.
        addMember("u-1", "parent@example.com", DocumentMap { { "acc-1", "" } }, UserType::ACCOUNT_MANAGER);
        // The same string goes into the hash and into the body. Formatting it differently in one
        // of the two would make a good hash fail.
        const QString timeStamp = QString::number(m_clock->nowMs() - ageMs);
        QString hash = EmailActionFunctionHandler::hash(
            m_cloud->backend().tokens(), action, "parent@example.com", "pc-1", timeStamp);
        if (!goodHash) {
            // This hash is genuine but belongs to "dnd2", while the body asks for "snooze1". It
            // shows that a hash cannot be carried over from one action to another.
            hash = EmailActionFunctionHandler::hash(
                m_cloud->backend().tokens(), "dnd2", "parent@example.com", "pc-1", timeStamp);
        }
        const DocumentMap body { { "action", action }, { "hash", hash },
            { "content",
                DocumentMap { { "email", "parent@example.com" }, { "deviceId", "pc-1" },
                    { "timeStamp", timeStamp } } } };
        // Nobody is signed in during this test: a link from a mail has to work on its hash alone.
        const auto reply = finish(m_cloud->functions().callPlain("groupA-email_action", body));
        QCOMPARE(reply.value().status, 200);
        const DocumentMap answer = JsonCodec::parse(reply.value().body).toMap();
        // Refused actions also come back with status 200, so the outcome is told by these two
        // fields: success is true without an error, or false with one.
        QCOMPARE(answer.value("success"), DocumentValue(silencedMs > 0));
        QCOMPARE(answer.contains("error"), silencedMs == 0);
        const DocumentValue settings
            = finish(admin()->doc("users/u-1").get()).value().data().value("notificationsToReceive");
        const DocumentValue until
            = settings.isMap() ? settings.toMap().value("suppressNotificationsUntil") : DocumentValue();
        if (silencedMs > 0) {
            // The silence counts from the moment of the call, not from the link's timestamp. The
            // "snooze1" link is one minute old and still gives a full hour from now.
            QCOMPARE(
                until, DocumentValue(Timestamp::fromMillisecondsSinceEpoch(m_clock->nowMs() + silencedMs)));
        } else {
            QVERIFY(until.isNull());
        }
    }

    void automationResetIsOffUnlessEnabledAndTouchesOnlyAutomationFamilies()
    {
        // init opened the cloud with the setting off, so the call is refused before any family
        // exists.
        QCOMPARE(finish(m_cloud->functions().callPlain("resetAutomation", { { "suite", "smoke" } }))
                     .value()
                     .status,
            403);
        open(true);
        // The two families get the same records and differ only in id and name, so different
        // results below come from how the reset picks families.
        for (const QString& id : { QStringLiteral("acc-at"), QStringLiteral("acc-real") }) {
            QVERIFY(finish(
                admin()->doc("accounts/" + id).set(accountDocument(id == "acc-at" ? "AT smoke" : "Smith")))
                        .ok());
            Avatar::Fields kid;
            // Points that differ from a default ActivityReward, so that a reset can be seen.
            kid.pointsObj = ActivityReward(0, 2, 1, 30);
            QVERIFY(
                finish(admin()->doc("accounts/" + id + "/avatars/kid").set(Avatar("kid", kid).forRequest()))
                    .ok());
            QVERIFY(
                finish(admin()->doc("accounts/" + id + "/sessions/s1").set(DocumentMap { { "paid", true } }))
                    .ok());
            QVERIFY(finish(
                admin()->doc("accounts/" + id + "/profiles/m1").set(DocumentMap { { "name", "Mode" } }))
                        .ok());
        }
        const auto reply
            = finish(m_cloud->functions().callPlain("resetAutomation", { { "suite", "smoke" } }));
        QCOMPARE(reply.value().status, 200);
        // In the automation family the sessions are removed and the points go back to the default,
        // while the profile stays. The other family keeps its session and its points.
        QCOMPARE(count("accounts/acc-at/sessions"), 0);
        QCOMPARE(count("accounts/acc-at/profiles"), 1);
        QCOMPARE(count("accounts/acc-real/sessions"), 1);
        const auto points = [this](const QString& id) {
            const DocumentSnapshot kid
                = finish(admin()->doc("accounts/" + id + "/avatars/kid").get()).value();
            return Avatar::fromDocumentSnapshot("kid", kid.data()).pointsObj();
        };
        QCOMPARE(points("acc-at"), ActivityReward());
        QCOMPARE(points("acc-real"), ActivityReward(0, 2, 1, 30));
    }

    void aDeletedAccountTakesItsRecordsAndOnlyMembers()
    {
        const QString parent = signUp("parent@example.com");
        const QString family = familyOf(parent);
        QVERIFY(finish(admin()->doc("accounts/acc-other").set(accountDocument("Other"))).ok());
        // This member belongs to both families and gets an avatar in each, so the deletion has to
        // tell one membership from the other.
        addMember("shared", "shared@example.com", DocumentMap { { family, "" }, { "acc-other", "" } },
            UserType::ACCOUNT_MANAGER);
        // One pass is completed while the account still exists, so that the effects of the next
        // one can be put down to the removal.
        QVERIFY(finish(m_cloud->backend().worker()->runOnce()).ok());

        // Only the account document is removed here. Its avatars and templates, the user and the
        // identity are left for the worker's pass to clear.
        QVERIFY(finish(admin()->doc("accounts/" + family).remove()).ok());
        QVERIFY(finish(m_cloud->backend().worker()->runOnce()).ok());
        // The parent had no other family, so both the user document and the identity go. The
        // shared member still has "acc-other" and loses just the one key from its map.
        QVERIFY(!finish(admin()->doc("users/" + parent).get()).value().exists());
        QVERIFY(!identities().byUid(parent));
        QCOMPARE(count("accounts/" + family + "/avatars"), 0);
        QCOMPARE(count("accounts/" + family + "/activity_templates"), 0);
        const DocumentMap shared = finish(admin()->doc("users/shared").get()).value().data();
        QCOMPARE(shared.value("accountsMap").toMap().keys(), QStringList { "acc-other" });
        QCOMPARE(count("accounts/acc-other/avatars"), 1);
    }

    void onboardingAnswersBecomeTheFamily()
    {
        const QString parent = signUp("parent@example.com");
        const QString family = familyOf(parent);
        OnboardingChildEntity::Fields ann;
        ann.name = "Ann";
        ann.weekdayLimit = 3600;
        ann.weekdayTokenLimit = 1800;
        ann.weekendLimit = 7200;
        ann.weekendTokenLimit = 3600;
        // The second id matches no template. It is passed over without failing the call, which is
        // why exactly one activity is expected below.
        ann.activityTemplateIds = { "starter-homework", "no-such-template" };
        DocumentMap answers = OnboardingEntity(
            "Pat", "Smith", "parent@example.com", true, QList { OnboardingChildEntity(ann) })
                                  .toJson();
        answers.insert("lang", "uk");
        answers.insert("currency", "EUR");
        answers.insert("appVersion", "1.0.0");

        const auto applied = finish(m_cloud->functions().applyOnBoardDataNew(family, answers));
        QVERIFY(applied.ok());
        // The result has three forms: an empty optional when the answers were applied, a text when
        // they could not be used, and a failed outcome when the caller is turned away. The end of
        // this test checks the other two.
        QCOMPARE(applied.value(), std::optional<QString>());
        const DocumentMap account = finish(admin()->doc("accounts/" + family).get()).value().data();
        QCOMPARE(account.value("name"), DocumentValue("Smith"));
        // The sign-up had set this to true. Applying the answers marks the family as no longer
        // generated.
        QCOMPARE(account.value("autoGenerated"), DocumentValue(false));
        QCOMPARE(account.value("lang"), DocumentValue("uk"));
        QCOMPARE(account.value("currency"), DocumentValue("EUR"));
        QCOMPARE(
            finish(admin()->doc("users/" + parent).get()).value().data().value("name"), DocumentValue("Pat"));

        const auto avatars
            = finish(admin()->collection("accounts/" + family + "/avatars").get()).value().documents();
        std::optional<Avatar> child;
        // No order of the avatars is assumed: the admin is recognised by its rights and the other
        // one is taken as the child. Without a child the optional stays empty, and the check after
        // the loop stops the test before it is dereferenced.
        for (const DocumentSnapshot& avatar : avatars) {
            const Avatar read = Avatar::fromDocumentSnapshot(avatar.id(), avatar.data());
            if (read.isAdmin()) {
                QCOMPARE(read.name(), QString("Pat"));
            } else {
                child = read;
            }
        }
        QVERIFY(child);
        QCOMPARE(child->name(), QString("Ann"));
        QCOMPARE(child->allowances().mon().limitSeconds(), 3600);
        // The daily maximum is the limit plus the token limit: 3600 + 1800 = 5400 seconds on
        // weekdays, and 7200 + 3600 = 10800 at the weekend.
        QCOMPARE(child->allowances().mon().maxSeconds(), 5400);
        QCOMPARE(child->allowances().sun().maxSeconds(), 10800);
        QVERIFY(finish(admin()->doc("users/" + child->userId()).get()).value().exists());
        const auto activities
            = finish(admin()->collection("accounts/" + family + "/activities").get()).value();
        QCOMPARE(activities.size(), 1);
        const Activity homework = Activity::fromDocumentSnapshot(
            activities.documents().first().id(), activities.documents().first().data());
        // The activity is assigned by avatar id, and to the child alone: the parent's avatar must
        // not appear among the keys.
        QCOMPARE(homework.fields().avatarMap.keys(), QStringList { child->id() });
        QCOMPARE(homework.totalTokens(), 10.0);

        // Reads the profile from the store at each call, so the check after the second sending
        // sees the current record and not a copy from before.
        const auto starterMode = [&] {
            const DocumentSnapshot read = finish(
                admin()->doc("accounts/" + family + "/profiles/" + IdentitySetup::starterModeId).get())
                                              .value();
            return Profile::fromDocumentSnapshot(read.id(), read.data());
        };
        // The child can use the starter mode on a PC, beside the parent.
        QVERIFY(starterMode().isAvatarRegistered(child->id()));
        // One link for the parent and one for the child. The same count after the second sending
        // shows that links are not doubled.
        QCOMPARE(starterMode().fields().linkedSmartIds.size(), 2);

        // Sent again: the same records, nothing added.
        QVERIFY(finish(m_cloud->functions().applyOnBoardDataNew(family, answers)).ok());
        QCOMPARE(count("accounts/" + family + "/avatars"), 2);
        QCOMPARE(starterMode().fields().linkedSmartIds.size(), 2);

        DocumentMap unreadable = answers;
        // Text in place of the list of children. The call itself succeeds and the refusal is
        // carried in its value.
        unreadable.insert("children", "none");
        const auto refused = finish(m_cloud->functions().applyOnBoardDataNew(family, unreadable));
        QVERIFY(refused.ok() && refused.value().has_value());

        QVERIFY(finish(auth().signOut()).ok());
        QVERIFY(!signUp("stranger@example.com").isEmpty());
        // The stranger is signed in now and sends well-formed answers for a family that is not
        // theirs, so the outcome itself must fail.
        QVERIFY(!finish(m_cloud->functions().applyOnBoardDataNew(family, answers)).ok());
    }

    void notificationsGoToTheOutboxUnlessStale()
    {
        const QString parent = signUp("parent@example.com");
        const QString family = familyOf(parent);
        // Files a request addressed to the family's id, not to a person. ageMs moves sentAt back
        // from the fake time, which decides whether the request counts as stale.
        const auto request = [&](const QString& message, qint64 ageMs) {
            NotificationEntity::Fields fields;
            fields.deviceId = "pc-1";
            fields.destination = family;
            fields.message = message;
            fields.sentAt = Timestamp::fromMillisecondsSinceEpoch(m_clock->nowMs() - ageMs);
            QVERIFY(
                finish(admin()->collection("notifications").add(NotificationEntity(fields).toMap())).ok());
        };
        request("Too old", 61'000);
        request("The PC was closed", 1'000);
        // Both requests leave the collection, the stale one too, so an empty collection means they
        // were handled and not that they were mailed. The macro keeps the event loop running while
        // it waits.
        QTRY_COMPARE(count("notifications"), 0);
        const QList<Outbox::Mail> mails = m_cloud->backend().outbox().all();
        QStringList texts;
        for (const Outbox::Mail& mail : mails) {
            // Mails to other addresses are passed over, and only the first line of each text is
            // compared, since more text may follow the message.
            if (mail.to == "parent@example.com") {
                texts.append(mail.text.section('\n', 0, 0));
            }
        }
        QCOMPARE(texts, QStringList { "The PC was closed" });

        // Its snooze link works.
        const auto mail = m_cloud->backend().outbox().latestTo("parent@example.com");
        QCOMPARE(mail->links.size(), 2);
        // The action's fields are taken back out of the mailed link, so the hash is the one the
        // backend made, not one computed by the test. The address is read fully decoded because
        // the default form may leave percent codes such as %2B in it, and the hash would then not
        // match.
        const QUrlQuery link(QUrl(mail->links.first()));
        const DocumentMap body {
            { "action", link.queryItemValue("act") }, { "hash", link.queryItemValue("h") },
            { "content",
                DocumentMap { { "email", link.queryItemValue("e", QUrl::FullyDecoded) },
                    { "deviceId", link.queryItemValue("did") }, { "timeStamp", link.queryItemValue("ts") } } }
        };
        const auto reply = finish(m_cloud->functions().callPlain("groupA-email_action", body));
        QCOMPARE(JsonCodec::parse(reply.value().body).toMap().value("success"), DocumentValue(true));
    }
};

QTEST_GUILESS_MAIN(TestFamilyFunctions)
#include "test_family_functions.moc"
