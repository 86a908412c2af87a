#include "cloud/claim_names.h"
#include "cloud/field_value.h"
#include "model/device.h"
#include "support/cloud/store_fixture.h"
#include "support/foundation/fake_clock.h"

#include <QtTest>

using namespace zentavo;

namespace {

enum class Caller { SignedOut, Parent, OtherParent, Staff, Admin };
// A write to the board's shared collections, on the fixture's report "r1" (under review, two
// votes, filed by family A), family A's vote for it, survey "s1" and family A's answer.
enum class BoardWrite {
    FileReport,
    FileOpenReport,
    VoteUp,
    VoteDown,
    VoteByTwo,
    VoteAndRetitle,
    Retitle,
    DeleteReport,
    CastOwnVote,
    CastOwnReleasedVote,
    CastVoteForOtherFamily,
    RemoveOwnVote,
    ReleaseOwnVote,
    AnswerSurvey,
    AnswerForOtherFamily,
    SwitchSurveyOff,
    AddSurvey,
    DeleteSurvey,
};
enum class Action { Get, Query, Create, Set, Merge, Delete };

constexpr qint64 kNow = 1'700'000'000'000;

Principal principalOf(Caller caller)
{
    switch (caller) {
    case Caller::SignedOut:
        return Principal::signedOut();
    case Caller::Parent:
        return Principal::user(
            "u1", DocumentMap { { ClaimNames::accountId, "A" }, { ClaimNames::email, "p@example.com" } });
    case Caller::OtherParent:
        return Principal::user(
            "u3", DocumentMap { { ClaimNames::accountId, "B" }, { ClaimNames::email, "q@example.com" } });
    case Caller::Staff:
        return Principal::user("staff", DocumentMap { { ClaimNames::role, ClaimNames::superAdminRole } });
    case Caller::Admin:
        return Principal::admin();
    }
    return {};
}

} // namespace

Q_DECLARE_METATYPE(Caller)
Q_DECLARE_METATYPE(Action)
Q_DECLARE_METATYPE(BoardWrite)

class TestAccessRules : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase_data() { StoreFixture::addEngineRows(); }
    void init();
    void cleanup();
    void rules_data();
    void rules();
    void queryReturningForbiddenDocumentFails();
    void expiredHandOffReadsMissingAndIsPurged();
    void parentsChangeOnlyWhenASharedPictureWasChosen();
    void onlyTheSetupFormTakesOverAnotherFamilysDevice_data();
    void onlyTheSetupFormTakesOverAnotherFamilysDevice();
    void familiesWriteTheSharedBoardOnlyAsFamilies_data();
    void familiesWriteTheSharedBoardOnlyAsFamilies();

private:
    std::unique_ptr<FakeClock> clock_;
    std::unique_ptr<StoreFixture> fixture_;
};

void TestAccessRules::init()
{
    if (const QString reason = StoreFixture::engineUnavailable(); !reason.isEmpty()) {
        QSKIP(qPrintable(reason));
    }
    clock_ = std::make_unique<FakeClock>(kNow);
    fixture_ = std::make_unique<StoreFixture>();
    QVERIFY(fixture_
                ->seed({ { "accounts/A", { { "name", "Family A" } } },
                    { "accounts/B", { { "name", "Family B" } } },
                    { "accounts/A/sessions/s1", { { "open", true } } },
                    { "accounts/B/sessions/s1", { { "open", true } } },
                    { "users/u1", { { "accountsMap", DocumentMap { { "A", "Family A" } } } } },
                    { "users/u2", { { "accountsMap", DocumentMap { { "A", "Family A" } } } } },
                    { "users/u3", { { "accountsMap", DocumentMap { { "B", "Family B" } } } } },
                    { "devices/d1", { { "accountIds", DocumentList { "A" } }, { "name", "Desk" } } },
                    { "devices/d2", { { "accountIds", DocumentList { "B" } }, { "name", "Other desk" } } },
                    { "devices/d2/applications/app", { { "name", "Game" } } },
                    { "authentication/h1",
                        { { "customToken", "token" },
                            { "ttl", Timestamp::fromMillisecondsSinceEpoch(kNow + 600'000) } } },
                    { "localisations_en/page", { { "hello", "Hello" } } },
                    { "account_reports/r1", { { "n", 1 } } }, { "release_notes/n1", { { "text", "New" } } },
                    { "notifications/x1", { { "deviceId", "d1" } } } })
                .ok());
}

void TestAccessRules::cleanup()
{
    fixture_.reset();
    clock_.reset();
}

void TestAccessRules::rules_data()
{
    QTest::addColumn<Caller>("caller");
    QTest::addColumn<Action>("action");
    QTest::addColumn<QString>("path"); // a document, or a collection for queries
    QTest::addColumn<bool>("allowed");

    auto row = [](const char* name, Caller caller, Action action, const char* path, bool allowed) {
        QTest::newRow(name) << caller << action << QString::fromLatin1(path) << allowed;
    };
    row("signed out reads a hand-off", Caller::SignedOut, Action::Get, "authentication/h1", true);
    row("signed out creates a hand-off", Caller::SignedOut, Action::Create, "authentication/h2", true);
    row("signed out merges into a hand-off", Caller::SignedOut, Action::Merge, "authentication/h1", true);
    row("signed out deletes a hand-off", Caller::SignedOut, Action::Delete, "authentication/h1", true);
    row("signed out replaces a hand-off", Caller::SignedOut, Action::Set, "authentication/h1", false);
    row("signed out queries hand-offs", Caller::SignedOut, Action::Query, "authentication", false);
    row("parent queries hand-offs", Caller::Parent, Action::Query, "authentication", false);
    row("signed out reads localisations", Caller::SignedOut, Action::Query, "localisations_en", true);
    row("signed out writes localisations", Caller::SignedOut, Action::Set, "localisations_en/page", false);
    row("signed out reads an account", Caller::SignedOut, Action::Get, "accounts/A", false);
    row("signed out reads notifications", Caller::SignedOut, Action::Query, "notifications", false);
    row("parent reads own account", Caller::Parent, Action::Get, "accounts/A", true);
    row("parent reads another account", Caller::Parent, Action::Get, "accounts/B", false);
    row("parent queries accounts", Caller::Parent, Action::Query, "accounts", false);
    row("parent queries own sessions", Caller::Parent, Action::Query, "accounts/A/sessions", true);
    row("parent queries another family's sessions", Caller::Parent, Action::Query, "accounts/B/sessions",
        false);
    row("parent writes own sessions", Caller::Parent, Action::Set, "accounts/A/sessions/s2", true);
    row("parent writes another family's sessions", Caller::Parent, Action::Merge, "accounts/B/sessions/s1",
        false);
    row("parent reads a user of the family", Caller::Parent, Action::Get, "users/u2", true);
    row("parent reads a user of another family", Caller::Parent, Action::Get, "users/u3", false);
    row("parent queries all users", Caller::Parent, Action::Query, "users", false);
    row("parent reads own device", Caller::Parent, Action::Get, "devices/d1", true);
    row("parent reads another family's device", Caller::Parent, Action::Get, "devices/d2", false);
    row("parent reads another family's device apps", Caller::Parent, Action::Query, "devices/d2/applications",
        false);
    row("replacing another family's device", Caller::Parent, Action::Set, "devices/d2", false);
    row("deleting another family's device", Caller::Parent, Action::Delete, "devices/d2", false);
    row("merge into a missing device", Caller::Parent, Action::Merge, "devices/d9", false);
    row("parent reads account reports", Caller::Parent, Action::Get, "account_reports/r1", false);
    row("parent reads release notes", Caller::Parent, Action::Get, "release_notes/n1", true);
    row("parent writes release notes", Caller::Parent, Action::Set, "release_notes/n2", false);
    row("parent writes notifications", Caller::Parent, Action::Set, "notifications/x2", true);
    row("staff reads account reports", Caller::Staff, Action::Get, "account_reports/r1", true);
    row("staff queries all users", Caller::Staff, Action::Query, "users", true);
    row("staff writes release notes", Caller::Staff, Action::Set, "release_notes/n2", true);
    row("staff queries hand-offs", Caller::Staff, Action::Query, "authentication", false);
    row("backend admin queries all accounts", Caller::Admin, Action::Query, "accounts", true);
}

void TestAccessRules::rules()
{
    QFETCH(Caller, caller);
    QFETCH(Action, action);
    QFETCH(QString, path);
    QFETCH(bool, allowed);

    const std::shared_ptr<DocumentDatabase> handle = fixture_->handle(principalOf(caller));
    Outcome<void> outcome = Outcome<void>::success();
    const DocumentMap data { { "name", "x" }, { "accountIds", DocumentList { "A" } } };
    switch (action) {
    case Action::Get: {
        const Outcome<DocumentSnapshot> read = StoreFixture::await(handle->doc(path).get());
        outcome = read.ok() ? Outcome<void>::success() : Outcome<void>(read.error());
        break;
    }
    case Action::Query: {
        const Outcome<QuerySnapshot> read = StoreFixture::await(handle->collection(path).get());
        outcome = read.ok() ? Outcome<void>::success() : Outcome<void>(read.error());
        break;
    }
    case Action::Create:
        outcome = StoreFixture::await(handle->doc(path).create(data));
        break;
    case Action::Set:
        outcome = StoreFixture::await(handle->doc(path).set(data));
        break;
    case Action::Merge:
        outcome = StoreFixture::await(handle->doc(path).set({ { "name", "x" } }, SetOptions::Merge));
        break;
    case Action::Delete:
        outcome = StoreFixture::await(handle->doc(path).remove());
        break;
    }
    QCOMPARE(outcome.ok(), allowed);
    if (!allowed) {
        QCOMPARE(outcome.error().code(), QStringLiteral("permission-denied"));
        QVERIFY(outcome.error().message().startsWith(QLatin1String(permissionDeniedMarker)));
    }
}

void TestAccessRules::queryReturningForbiddenDocumentFails()
{
    const std::shared_ptr<DocumentDatabase> parent = fixture_->handle(principalOf(Caller::Parent));
    const CollectionReference devices = parent->collection("devices");
    const Outcome<QuerySnapshot> own
        = StoreFixture::await(devices.where("accountIds", QueryOperator::ArrayContains, "A").get());
    QVERIFY(own.ok());
    QCOMPARE(own.value().size(), 1);
    const Outcome<QuerySnapshot> users = StoreFixture::await(
        parent->collection("users").where("accountsMap.A", QueryOperator::GreaterOrEqual, "").get());
    QVERIFY(users.ok());
    QCOMPARE(users.value().size(), 2);
    // Rules are not filters: the whole query fails.
    const Outcome<QuerySnapshot> all
        = StoreFixture::await(devices.where("name", QueryOperator::NotEqual, "").get());
    QCOMPARE(all.error().code(), QStringLiteral("permission-denied"));
}

void TestAccessRules::expiredHandOffReadsMissingAndIsPurged()
{
    const std::shared_ptr<DocumentDatabase> signedOut = fixture_->handle(Principal::signedOut());
    QVERIFY(StoreFixture::await(signedOut->doc("authentication/h1").get()).value().exists());
    clock_->setNow(kNow + 600'001);
    QVERIFY(!StoreFixture::await(signedOut->doc("authentication/h1").get()).value().exists());
    clock_->setNow(kNow);
    // Purged, not hidden: going back in time does not bring it back.
    QVERIFY(!StoreFixture::await(fixture_->admin->doc("authentication/h1").get()).value().exists());
    QCOMPARE(StoreFixture::await(fixture_->admin->collection("authentication").get()).value().size(), 0);
}

void TestAccessRules::parentsChangeOnlyWhenASharedPictureWasChosen()
{
    const DocumentMap picture { { "url", "https://img.test/a.png" }, { "stems", DocumentList { "read" } },
        { "lastUsedAt", DocumentValue() } };
    QVERIFY(StoreFixture::await(fixture_->admin->doc("image_gallery/p1").set(picture)).ok());
    const std::shared_ptr<DocumentDatabase> parent = fixture_->handle(principalOf(Caller::Parent));
    const DocumentReference shared = parent->doc("image_gallery/p1");

    DocumentMap stamped = picture;
    stamped.insert("lastUsedAt", Timestamp::fromMillisecondsSinceEpoch(kNow));
    QVERIFY(StoreFixture::await(shared.update(stamped)).ok());
    DocumentMap renamed = stamped;
    renamed.insert("url", "https://img.test/b.png");
    QVERIFY(!StoreFixture::await(shared.update(renamed)).ok());
    QVERIFY(!StoreFixture::await(shared.set(stamped)).ok());
    QVERIFY(!StoreFixture::await(shared.remove()).ok());
    QVERIFY(!StoreFixture::await(parent->doc("image_gallery/p2").set(picture)).ok());
    QCOMPARE(fixture_->read("image_gallery", "p1")->value("url"), DocumentValue("https://img.test/a.png"));
}

void TestAccessRules::onlyTheSetupFormTakesOverAnotherFamilysDevice_data()
{
    QTest::addColumn<QString>("device");
    QTest::addColumn<bool>("asUpdate");
    QTest::addColumn<DocumentMap>("data");
    QTest::addColumn<bool>("allowed");

    // The form this PC's set-up writes, naming the parent's family.
    const auto form = [](const QString& id, const QStringList& accounts) {
        return Device(id, "Family PC",
            Device::Fields { .accountIds = accounts, .platform = "Win32", .platformVersion = "6.1.0" })
            .forSetupRequest();
    };
    const DocumentMap own = form("d2", { "A" });
    DocumentMap withSetting = own;
    withSetting.insert("enableAppBlocking", false);
    DocumentMap withExtra = own;
    withExtra.insert("note", "mine now");
    DocumentMap lacking = own;
    lacking.remove("unlockPin");
    DocumentMap signedInElsewhere = own;
    signedInElsewhere.insert("lastSignedAccountId", "B");
    DocumentMap signedInHere = own;
    signedInHere.insert("lastSignedAccountId", "A");
    DocumentMap withSentinel = own;
    withSentinel.insert("accountIds", FieldValue::arrayUnion({ "A" }));

    QTest::newRow("the form's own merge") << "d2" << false << own << true;
    QTest::newRow("the form's own update") << "d2" << true << own << true;
    QTest::newRow("signed in to the caller's family") << "d2" << false << signedInHere << true;
    QTest::newRow("signed in to another family") << "d2" << false << signedInElsewhere << false;
    QTest::newRow("a setting alone") << "d2" << false << DocumentMap { { "enableAppBlocking", false } }
                                     << false;
    QTest::newRow("the form with a setting") << "d2" << false << withSetting << false;
    QTest::newRow("the form with an extra field") << "d2" << false << withExtra << false;
    QTest::newRow("part of the form") << "d2" << false << lacking << false;
    QTest::newRow("the family fields alone")
        << "d2" << false << DocumentMap { { "accountIds", DocumentList { "A" } } } << false;
    QTest::newRow("handed to another family") << "d2" << false << form("d2", { "Z" }) << false;
    QTest::newRow("handed to no family") << "d2" << false << form("d2", {}) << false;
    QTest::newRow("kept by both families") << "d2" << false << withSentinel << false;
    QTest::newRow("another device's form") << "d2" << false << form("d9", { "A" }) << false;
    QTest::newRow("a setting of the family's own device")
        << "d1" << false << DocumentMap { { "enableAppBlocking", false } } << true;
}

void TestAccessRules::onlyTheSetupFormTakesOverAnotherFamilysDevice()
{
    QFETCH(QString, device);
    QFETCH(bool, asUpdate);
    QFETCH(DocumentMap, data);
    QFETCH(bool, allowed);

    const std::optional<DocumentMap> before = fixture_->read("devices", device);
    const std::shared_ptr<DocumentDatabase> parent = fixture_->handle(principalOf(Caller::Parent));
    const DocumentReference target = parent->doc("devices/" + device);
    const Outcome<void> outcome
        = StoreFixture::await(asUpdate ? target.update(data) : target.set(data, SetOptions::Merge));
    QCOMPARE(outcome.ok(), allowed);
    if (!allowed) {
        QCOMPARE(outcome.error().code(), QStringLiteral("permission-denied"));
        QVERIFY(fixture_->read("devices", device)->identical(*before));
    } else if (device == QLatin1String("d2")) {
        QCOMPARE(fixture_->read("devices", device)->value("accountIds"), DocumentValue(DocumentList { "A" }));
        // The parent may read it now: it is the family's.
        QVERIFY(StoreFixture::await(target.get()).ok());
    }
}

void TestAccessRules::familiesWriteTheSharedBoardOnlyAsFamilies_data()
{
    QTest::addColumn<Caller>("caller");
    QTest::addColumn<BoardWrite>("write");
    QTest::addColumn<bool>("allowed");

    struct Case {
        const char* name;
        BoardWrite write;
        // Family A's parent, family B's parent, staff.
        bool own, other, staff;
    };
    const Case cases[] = {
        { "files a report", BoardWrite::FileReport, true, true, true },
        { "files a report open for voting", BoardWrite::FileOpenReport, false, false, true },
        { "votes up", BoardWrite::VoteUp, true, true, true },
        { "votes down", BoardWrite::VoteDown, true, true, true },
        { "moves the votes by two", BoardWrite::VoteByTwo, false, false, true },
        { "votes and retitles", BoardWrite::VoteAndRetitle, false, false, true },
        { "retitles a report", BoardWrite::Retitle, false, false, true },
        { "deletes a report", BoardWrite::DeleteReport, false, false, true },
        { "casts the family's vote", BoardWrite::CastOwnVote, true, false, true },
        { "casts a released vote", BoardWrite::CastOwnReleasedVote, false, false, true },
        { "casts a vote for another family", BoardWrite::CastVoteForOtherFamily, false, true, true },
        { "removes the family's vote", BoardWrite::RemoveOwnVote, true, false, true },
        { "releases the family's vote", BoardWrite::ReleaseOwnVote, false, false, true },
        { "answers a survey", BoardWrite::AnswerSurvey, true, false, true },
        { "answers for another family", BoardWrite::AnswerForOtherFamily, false, true, true },
        { "switches a survey off", BoardWrite::SwitchSurveyOff, false, false, true },
        { "adds a survey", BoardWrite::AddSurvey, false, false, true },
        { "deletes a survey", BoardWrite::DeleteSurvey, false, false, true },
    };
    for (const Case& c : cases) {
        QTest::addRow("family's parent %s", c.name) << Caller::Parent << c.write << c.own;
        QTest::addRow("other family's parent %s", c.name) << Caller::OtherParent << c.write << c.other;
        QTest::addRow("staff %s", c.name) << Caller::Staff << c.write << c.staff;
    }
}

void TestAccessRules::familiesWriteTheSharedBoardOnlyAsFamilies()
{
    QFETCH(Caller, caller);
    QFETCH(BoardWrite, write);
    QFETCH(bool, allowed);

    const DocumentMap report { { "title", "Crash" }, { "status", "UNDER_REVIEW" }, { "votes", 2 },
        { "accountId", "A" } };
    const DocumentMap vote { { "issueId", "r1" }, { "accountId", "A" }, { "released", false } };
    const DocumentMap answer { { "surveyId", "s1" }, { "accountId", "A" }, { "optionIndex", 0 } };
    WriteBatch seed = fixture_->admin->batch();
    seed.set(fixture_->admin->doc("report_issue/r1"), report);
    seed.set(fixture_->admin->doc("report_votes/r1_A"), vote);
    seed.set(fixture_->admin->doc("surveys/s1"), { { "mapKey", "surveys::q" }, { "enabled", true } });
    seed.set(fixture_->admin->doc("survey_votes/s1_k1"), answer);
    QVERIFY(StoreFixture::await(seed.commit()).ok());

    const std::shared_ptr<DocumentDatabase> handle = fixture_->handle(principalOf(caller));
    const DocumentReference issue = handle->doc("report_issue/r1");
    DocumentMap newReport = report;
    newReport.insert("votes", 0);
    DocumentMap openReport = newReport;
    openReport.insert("status", "OPEN_FOR_VOTING");
    DocumentMap released = vote;
    released.insert("released", true);
    DocumentMap otherAnswer = answer;
    otherAnswer.insert("accountId", "B");
    DocumentMap otherVote = vote;
    otherVote.insert("accountId", "B");
    Outcome<void> outcome = Outcome<void>::success();
    switch (write) {
    case BoardWrite::FileReport:
        outcome = StoreFixture::await(handle->doc("report_issue/r2").set(newReport));
        break;
    case BoardWrite::FileOpenReport:
        outcome = StoreFixture::await(handle->doc("report_issue/r2").set(openReport));
        break;
    case BoardWrite::VoteUp:
        outcome = StoreFixture::await(issue.update({ { "votes", FieldValue::increment(1) } }));
        break;
    case BoardWrite::VoteDown:
        outcome = StoreFixture::await(issue.update({ { "votes", FieldValue::increment(-1) } }));
        break;
    case BoardWrite::VoteByTwo:
        outcome = StoreFixture::await(issue.update({ { "votes", FieldValue::increment(2) } }));
        break;
    case BoardWrite::VoteAndRetitle:
        outcome = StoreFixture::await(issue.update({ { "votes", 3 }, { "title", "Mine" } }));
        break;
    case BoardWrite::Retitle:
        outcome = StoreFixture::await(issue.update({ { "title", "Mine" } }));
        break;
    case BoardWrite::DeleteReport:
        outcome = StoreFixture::await(issue.remove());
        break;
    case BoardWrite::CastOwnVote:
        outcome = StoreFixture::await(handle->doc("report_votes/r2_A").set(vote));
        break;
    case BoardWrite::CastOwnReleasedVote:
        outcome = StoreFixture::await(handle->doc("report_votes/r2_A").set(released));
        break;
    case BoardWrite::CastVoteForOtherFamily:
        outcome = StoreFixture::await(handle->doc("report_votes/r2_B").set(otherVote));
        break;
    case BoardWrite::RemoveOwnVote:
        outcome = StoreFixture::await(handle->doc("report_votes/r1_A").remove());
        break;
    case BoardWrite::ReleaseOwnVote:
        outcome = StoreFixture::await(handle->doc("report_votes/r1_A").update({ { "released", true } }));
        break;
    case BoardWrite::AnswerSurvey:
        outcome = StoreFixture::await(handle->doc("survey_votes/s1_k2").set(answer));
        break;
    case BoardWrite::AnswerForOtherFamily:
        outcome = StoreFixture::await(handle->doc("survey_votes/s1_k3").set(otherAnswer));
        break;
    case BoardWrite::SwitchSurveyOff:
        outcome = StoreFixture::await(handle->doc("surveys/s1").update({ { "enabled", false } }));
        break;
    case BoardWrite::AddSurvey:
        outcome = StoreFixture::await(handle->doc("surveys/s2").set({ { "mapKey", "surveys::p" } }));
        break;
    case BoardWrite::DeleteSurvey:
        outcome = StoreFixture::await(handle->doc("surveys/s1").remove());
        break;
    }
    QCOMPARE(outcome.ok(), allowed);
    if (!allowed)
        QCOMPARE(outcome.error().code(), QStringLiteral("permission-denied"));
}

QTEST_GUILESS_MAIN(TestAccessRules)
#include "test_access_rules.moc"
