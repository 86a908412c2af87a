/*
 * Feeds a child card's model with family data and checks the view it computes: readiness, the
 * chosen session, the rows, the bar, the multiplier, warnings and pending mode changes. Data is
 * pushed straight into the rig's streams, where a new list takes the place of the last one, except
 * in the cancel test, which writes documents to a store and waits for the hub to deliver them. The
 * rig is made anew for each test row, while the texts are shared by the whole run. Models are
 * locals of the tests, so they are gone before cleanup takes the rig down.
 */
#include "foundation/loc_key.h"
#include "foundation/string_extensions.h"
#include "model/mobile_data.h"
#include "support/foundation/scoped_localisations.h"
#include "support/widgets/card_rig.h"
#include "widgets/cards/child_card_model.h"

#include <QSignalSpy>
#include <QtTest>

using namespace zentavo;
using Rows = ChildCardModel::Rows;

// The data tables below have columns of these types, and QTest::addColumn needs types known to
// Qt's meta-type system.
Q_DECLARE_METATYPE(ChildCardModel::Rows)
Q_DECLARE_METATYPE(DeviceHealth)

namespace {

// The cancel test spells this id out in a document path, avatars/c1, so the two must be changed
// together.
const QString cardKid = QStringLiteral("c1");

// Looks the text up at the time of the call, so it must run after initTestCase has installed the
// table. Data functions may use it, since QtTest calls them after initTestCase.
QString cardTextOf(const char* key)
{
    return LocKey(QStringLiteral("child_style_card"), QString::fromLatin1(key)).text();
}

} // namespace

class TestChildCardModel : public QObject {
    Q_OBJECT

    std::unique_ptr<testing::ScopedLocalisations> texts_;
    // Replaced before each test and each data row, so no list published in one row reaches the
    // next.
    std::unique_ptr<CardRig> rig_;

private Q_SLOTS:
    // Installs a small table of templates, so the expected texts depend on this list and not on
    // the bundled translations. Each {} is a place for one value: on_device takes the device's
    // name, multiplier_explainer takes two numbers. The table stays until cleanupTestCase drops
    // it.
    void initTestCase()
    {
        const QString page = QStringLiteral("child_style_card");
        texts_ = std::make_unique<testing::ScopedLocalisations>(testing::ScopedLocalisations::Rows {
            { QStringLiteral("global"), QStringLiteral("on_device"), QStringLiteral("on {}") },
            { page, QStringLiteral("last_active"), QStringLiteral("Last active {}{}") },
            { page, QStringLiteral("token_time"), QStringLiteral("{} token time") },
            { page, QStringLiteral("no_token_time"), QStringLiteral("No token time") },
            { page, QStringLiteral("free_time"), QStringLiteral("{} free time") },
            { page, QStringLiteral("no_free_time"), QStringLiteral("No free time") },
            { page, QStringLiteral("fix_location_permission_new"), QStringLiteral("Allow location on {}") },
            { QStringLiteral("page_modes_view"), QStringLiteral("multiplier_explainer"),
                QStringLiteral("{} minutes count as {} minutes") },
        });
    }
    void cleanupTestCase() { texts_.reset(); }
    void init() { rig_ = std::make_unique<CardRig>(); }
    void cleanup() { rig_.reset(); }

    // Readiness needs both the child's avatar and a balance under the same id. A balance for
    // another child does not count, and until both are there the view has no rows.
    void emptyUntilTheChildAndItsBalanceArrive()
    {
        ChildCardModel model(rig_->services(), cardKid);
        QVERIFY(!model.isReady());
        HubStreams& s = rig_->streams();
        s.listOfAvatars.add(QList<Avatar> { CardRig::child(cardKid, QStringLiteral("Mia")) });
        QVERIFY(!model.isReady());
        s.avatarsBalances.add(
            QHash<QString, ActivityReward> { { QStringLiteral("other"), ActivityReward() } });
        QVERIFY(!model.isReady());
        QCOMPARE(model.view().rows, Rows::none);
        s.avatarsBalances.add(QHash<QString, ActivityReward> { { cardKid, ActivityReward(0, 0, 0, 40) } });
        QVERIFY(model.isReady());
        // A record that could not be read is no child to show.
        s.listOfAvatars.add(QList<Avatar> {
            Avatar::fromDocumentSnapshot(cardKid, DocumentMap { { QStringLiteral("name"), 5 } }) });
        // The name is the number 5 and not a text, so the record cannot be read, and a model that
        // was ready falls back to not ready.
        QVERIFY(!model.isReady());
    }

    // In these rows s-old started 50 minutes ago on d1 and s-new 5 minutes ago on d2. The selected
    // device wins only while its session still runs; a finished one, or no selection, leaves the
    // newest session.
    void theSessionFollowsTheSelectedDevice_data()
    {
        QTest::addColumn<QString>("selectedDevice");
        QTest::addColumn<bool>("olderFinished");
        QTest::addColumn<QString>("chosen");
        QTest::newRow("the selected device's running session") << "d1" << false << "s-old";
        QTest::newRow("no selected device: the newest") << QString() << false << "s-new";
        QTest::newRow("the selected device's session finished: the newest") << "d1" << true << "s-new";
    }
    void theSessionFollowsTheSelectedDevice()
    {
        QFETCH(QString, selectedDevice);
        QFETCH(bool, olderFinished);
        QFETCH(QString, chosen);
        HubStreams& s = rig_->streams();
        rig_->publishFamily();
        if (!selectedDevice.isEmpty())
            s.selectedDevice.add(CardRig::device(selectedDevice, QStringLiteral("Mia's PC")));
        ChildCardModel model(rig_->services(), cardKid);
        // The sister's session is the newest of the three and on d1, so it could be chosen if the
        // model did not filter by child. It is missing from todaysSessions as well, which leaves
        // two, sorted newest first although s-old comes first in this list.
        s.listOfTodaysAccountSessions.add(QList<Session> {
            CardRig::session(QStringLiteral("s-old"), cardKid, QStringLiteral("d1"), QStringLiteral("m1"), 50,
                olderFinished),
            CardRig::session(QStringLiteral("s-new"), cardKid, QStringLiteral("d2"), QStringLiteral("m1"), 5),
            CardRig::session(QStringLiteral("s-sister"), QStringLiteral("c2"), QStringLiteral("d1"),
                QStringLiteral("m1"), 1),
        });
        QCOMPARE(model.session()->id(), chosen);
        QCOMPARE(model.todaysSessions().size(), 2);
        QCOMPARE(model.todaysSessions().first().id(), QStringLiteral("s-new"));
    }

    // An empty list for today makes the model ask once for the child's last session. After a
    // session has been chosen, a later list without one for this child brings no second query.
    void theLastSessionIsAskedOnlyWhileNoneWasChosen()
    {
        rig_->publishFamily();
        ChildCardModel model(rig_->services(), cardKid);
        HubStreams& s = rig_->streams();
        s.listOfTodaysAccountSessions.add(QList<Session>());
        rig_->rig.pump(3);
        QCOMPARE(model.lastSessionQueries(), 1);
        QVERIFY(!model.session());
        // A failing or empty answer keeps the card at "no previous usage".
        QCOMPARE(model.view().state, UserCardHeaderType::NO_PREVIOUS_USAGE);
        s.listOfTodaysAccountSessions.add(QList<Session> {
            CardRig::session(QStringLiteral("s1"), cardKid, QStringLiteral("d1"), QStringLiteral("m1"), 5) });
        QCOMPARE(model.session()->id(), QStringLiteral("s1"));
        // An empty list later keeps the choice and asks nothing.
        s.listOfTodaysAccountSessions.add(QList<Session> { CardRig::session(
            QStringLiteral("other"), QStringLiteral("c2"), QStringLiteral("d1"), QStringLiteral("m1"), 5) });
        // The list just sent is not empty, but its one session belongs to c2, so for this child it
        // counts as empty.
        rig_->rig.pump(3);
        QCOMPARE(model.session()->id(), QStringLiteral("s1"));
        QCOMPARE(model.lastSessionQueries(), 1);
    }

    // An untracked device limits a live session to the details, but a finished session reads as no
    // active session whether the device is tracked or not. The mode gone is not among the family's
    // modes, so a live session in it stays PENDING with no rows.
    void theStateDecidesTheRows_data()
    {
        QTest::addColumn<bool>("hasSession");
        QTest::addColumn<bool>("tracked");
        QTest::addColumn<bool>("finished");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<UserCardHeaderType>("state");
        QTest::addColumn<Rows>("rows");
        QTest::newRow("never used") << false << true << false << "m1" << UserCardHeaderType::NO_PREVIOUS_USAGE
                                    << Rows::noPreviousUsage;
        QTest::newRow("untracked, live")
            << true << false << false << "m1" << UserCardHeaderType::UNTRACKED << Rows::detailsOnly;
        QTest::newRow("untracked, finished reads as no active session")
            << true << false << true << "m1" << UserCardHeaderType::NO_ACTIVE_SESSION
            << Rows::noActiveSession;
        QTest::newRow("live without a known mode")
            << true << true << false << "gone" << UserCardHeaderType::PENDING << Rows::none;
        QTest::newRow("finished") << true << true << true << "m1" << UserCardHeaderType::NO_ACTIVE_SESSION
                                  << Rows::noActiveSession;
    }
    void theStateDecidesTheRows()
    {
        QFETCH(bool, hasSession);
        QFETCH(bool, tracked);
        QFETCH(bool, finished);
        QFETCH(QString, mode);
        QFETCH(UserCardHeaderType, state);
        QFETCH(Rows, rows);
        rig_->publishFamily(100);
        HubStreams& s = rig_->streams();
        s.listOfDevices.add(QList<Device> { CardRig::device(
            QStringLiteral("d1"), QStringLiteral("Mia's PC"), QStringLiteral("win32"), tracked) });
        ChildCardModel model(rig_->services(), cardKid);
        QList<Session> sessions;
        if (hasSession)
            sessions << CardRig::session(
                QStringLiteral("s1"), cardKid, QStringLiteral("d1"), mode, 90, finished);
        // Sent even when it is empty: an empty list tells the model that there is no session
        // today, which leads to NO_PREVIOUS_USAGE when the last-session query brings nothing.
        s.listOfTodaysAccountSessions.add(sessions);
        rig_->rig.pump(3);
        const ChildCardModel::CardView view = model.view();
        QCOMPARE(view.state, state);
        QCOMPARE(view.rows, rows);
        if (rows == Rows::noActiveSession) {
            QVERIFY(view.lastActive.contains(QStringLiteral("Mia's PC")));
            QVERIFY(!view.lastActive.contains(QStringLiteral("{}")));
        }
    }

    void aLiveSessionShowsItsModeOnItsDevice()
    {
        rig_->publishFamily(100);
        rig_->rig.holder->isManager().add(true);
        ChildCardModel model(rig_->services(), cardKid);
        rig_->streams().listOfTodaysAccountSessions.add(QList<Session> {
            CardRig::session(QStringLiteral("s1"), cardKid, QStringLiteral("d1"), QStringLiteral("m1"), 2) });
        const ChildCardModel::CardView view = model.view();
        QCOMPARE(view.rows, Rows::modeHeader);
        QVERIFY(view.modeHeaderText.startsWith(QStringLiteral("Homework ")));
        QVERIFY(view.modeHeaderText.contains(QStringLiteral("Mia's PC")));
        QVERIFY(view.allowance.has_value());
        QCOMPARE(view.rightEnd, ChildCardModel::RightEnd::switchMode);
        QVERIFY(model.isLiveToday());
    }

    // Both parts are cut to whole numbers and held at 100. So 30.7 + 40.2 = 70.9 gives a total of
    // 70 with 30 of it tokens, and 80 + 50 = 130 gives 100 with 80 of it tokens.
    void theBarCutsItsParts_data()
    {
        QTest::addColumn<double>("tokens");
        QTest::addColumn<double>("base");
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("tokenPart");
        QTest::newRow("no token time") << 0.0 << 50.0 << 50 << 0;
        QTest::newRow("fractions cut off") << 30.7 << 40.2 << 70 << 30;
        QTest::newRow("above 100") << 80.0 << 50.0 << 100 << 80;
        QTest::newRow("tokens alone above 100") << 120.0 << 0.0 << 100 << 100;
    }
    void theBarCutsItsParts()
    {
        QFETCH(double, tokens);
        QFETCH(double, base);
        QFETCH(int, total);
        QFETCH(int, tokenPart);
        const ChildCardModel::Bar bar = ChildCardModel::barOf(tokens, base);
        QCOMPARE(bar.total, total);
        QCOMPARE(bar.tokenPart, tokenPart);
    }

    void noTokenTimeReadsAsSuch()
    {
        rig_->publishFamily(0);
        ChildCardModel model(rig_->services(), cardKid);
        rig_->streams().listOfTodaysAccountSessions.add(QList<Session> {
            CardRig::session(QStringLiteral("s1"), cardKid, QStringLiteral("d1"), QStringLiteral("m1"), 2) });
        const ChildCardModel::CardView view = model.view();
        QCOMPARE(view.tokenLine, cardTextOf("no_token_time"));
        QCOMPARE(view.bar.tokenPart, 0);
    }

    // The row explains what 30 minutes are worth: 30 * 1.5 = 45, while 30 * 0.333 = 9.99 is cut to
    // 9 and not rounded to 10. A -1 in the last column means that no row is expected, as with a
    // multiplier of 1 or a finished session.
    void theMultiplierRow_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<bool>("finished");
        QTest::addColumn<int>("multiplied");
        QTest::newRow("1.5") << 1.5 << false << 45;
        QTest::newRow("0.333") << 0.333 << false << 9;
        QTest::newRow("1 shows nothing") << 1.0 << false << -1;
        QTest::newRow("finished shows nothing") << 1.5 << true << -1;
    }
    void theMultiplierRow()
    {
        QFETCH(double, value);
        QFETCH(bool, finished);
        QFETCH(int, multiplied);
        rig_->publishFamily(100);
        ChildCardModel model(rig_->services(), cardKid);
        // The newest entry counts, whatever the list order.
        rig_->streams().listOfTodaysAccountSessions.add(
            QList<Session> { CardRig::session(QStringLiteral("s1"), cardKid, QStringLiteral("d1"),
                QStringLiteral("m1"), 2, finished, { { 3, value }, { 20, 2.0 } }) });
        const ChildCardModel::CardView view = model.view();
        QCOMPARE(view.multiplier.has_value(), multiplied >= 0);
        if (multiplied >= 0) {
            const QString template_
                = LocKey(QStringLiteral("page_modes_view"), QStringLiteral("multiplier_explainer")).text();
            QCOMPARE(view.multiplier->explainer,
                StringExtensions::inject(StringExtensions::inject(template_, 30), multiplied));
        }
    }

    // A mode change belongs to the card if it is addressed to the device of the chosen session,
    // here d1. With changes for d2 and d1 in the list, a2 is picked although it comes second.
    void aChangeForAnotherDeviceIsNotPending()
    {
        rig_->publishFamily(100);
        ChildCardModel model(rig_->services(), cardKid);
        QSignalSpy pending(&model, &ChildCardModel::pendingChanged);
        HubStreams& s = rig_->streams();
        s.listOfTodaysAccountSessions.add(QList<Session> {
            CardRig::session(QStringLiteral("s1"), cardKid, QStringLiteral("d1"), QStringLiteral("m1"), 2) });
        s.listOfUnhandledActions.add(
            QList<Action> { CardRig::modeChange(QStringLiteral("a1"), QStringLiteral("d2")) });
        QVERIFY(!model.pendingModeChange());
        QCOMPARE(model.view().rightEnd, ChildCardModel::RightEnd::switchMode);
        s.listOfUnhandledActions.add(
            QList<Action> { CardRig::modeChange(QStringLiteral("a1"), QStringLiteral("d2")),
                CardRig::modeChange(QStringLiteral("a2"), QStringLiteral("d1")) });
        QCOMPARE(model.pendingModeChange()->id(), std::optional<QString>("a2"));
        QCOMPARE(model.view().rightEnd, ChildCardModel::RightEnd::pending);
        // One signal in all: the list with just the change for d2 sent none, since nothing became
        // pending for this card.
        QCOMPARE(pending.size(), 1);
        QCOMPARE(pending.first().first().toBool(), true);
    }

    // HEALTHY and NOT_LOGGED_IN give no warning, which the empty text in the table stands for.
    // NEED_FIXING has two texts: an iOS device without location permission gets the one that asks
    // for it, and with the permission granted the general title is used.
    void theWarningFollowsTheDevicesHealth_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<bool>("location");
        QTest::addColumn<DeviceHealth>("health");
        QTest::addColumn<QString>("text");
        QTest::newRow("healthy") << "win32" << false << DeviceHealth::HEALTHY << QString();
        QTest::newRow("not logged in") << "ios" << false << DeviceHealth::NOT_LOGGED_IN << QString();
        QTest::newRow("offline") << "win32" << false << DeviceHealth::OFFLINE
                                 << title(DeviceHealth::OFFLINE, QStringLiteral("Mia's PC"));
        QTest::newRow("untracked") << "win32" << false << DeviceHealth::UNTRACKED
                                   << title(DeviceHealth::UNTRACKED, QStringLiteral("Mia's PC"));
        QTest::newRow("iOS without location")
            << "ios" << false << DeviceHealth::NEED_FIXING
            << StringExtensions::inject(
                   cardTextOf("fix_location_permission_new"), QStringLiteral("Mia's PC"));
        QTest::newRow("iOS needing another fix")
            << "ios" << true << DeviceHealth::NEED_FIXING
            << title(DeviceHealth::NEED_FIXING, QStringLiteral("Mia's PC"));
    }
    void theWarningFollowsTheDevicesHealth()
    {
        QFETCH(QString, platform);
        QFETCH(bool, location);
        QFETCH(DeviceHealth, health);
        QFETCH(QString, text);
        rig_->publishFamily(100);
        Device::Fields fields
            = CardRig::device(QStringLiteral("d1"), QStringLiteral("Mia's PC"), platform).fields();
        MobileData::Fields mobile;
        mobile.iosLocationPermission = location;
        fields.mobileData = MobileData(mobile);
        rig_->streams().listOfDevices.add(
            QList<Device> { Device(QStringLiteral("d1"), QStringLiteral("Mia's PC"), fields) });
        ChildCardModel model(rig_->services(), cardKid);
        rig_->streams().listOfTodaysAccountSessions.add(QList<Session> {
            CardRig::session(QStringLiteral("s1"), cardKid, QStringLiteral("d1"), QStringLiteral("m1"), 2) });
        const std::optional<ChildCardModel::Warning> warning = model.warningOf(health);
        QCOMPARE(warning ? warning->text : QString(), text);
        if (warning)
            QCOMPARE(warning->id, QStringLiteral("tid_device_status_Mia_") + text);
    }

    // Sums the listeners on seven streams before the model exists and after it is gone; equal sums
    // mean that it took its subscriptions back.
    void aDestroyedCardHearsNothing()
    {
        HubStreams& s = rig_->streams();
        const int before = s.listOfAvatars.listenerCount() + s.listOfDevices.listenerCount()
            + s.listOfTodaysAccountSessions.listenerCount() + s.listOfUnhandledActions.listenerCount()
            + s.listOfModeRules.listenerCount() + s.listOfProfiles.listenerCount()
            + s.avatarsBalances.listenerCount();
        auto model = std::make_unique<ChildCardModel>(rig_->services(), cardKid);
        QSignalSpy changes(model.get(), &ChildCardModel::changed);
        rig_->publishFamily();
        // Shows that the model was listening at all; without this the equal sums below would prove
        // nothing.
        QVERIFY(changes.size() > 0);
        model.reset();
        const int after = s.listOfAvatars.listenerCount() + s.listOfDevices.listenerCount()
            + s.listOfTodaysAccountSessions.listenerCount() + s.listOfUnhandledActions.listenerCount()
            + s.listOfModeRules.listenerCount() + s.listOfProfiles.listenerCount()
            + s.avatarsBalances.listenerCount();
        QCOMPARE(after, before);
        // A callback still bound to the destroyed model would run here.
        s.listOfAvatars.add(QList<Avatar>());
    }

    // Goes the whole way through the store: cancelling writes a failure reason and time into the
    // action's document and keeps the document, the hub then drops it from the unhandled actions,
    // and the model reports that nothing is pending.
    void cancelWritesTheCommandBackAndTheIconStopsWhenTheHubDropsIt()
    {
        rig_.reset();
        // This rig fills its streams from the documents put into the store, so the test adds
        // nothing to them by hand. The first rig is taken down before this one is made.
        rig_ = std::make_unique<CardRig>(true);
        CardRig& rig = *rig_;
        const QString base = QStringLiteral("accounts/") + CardRig::account;
        rig.rig.put(base, DocumentMap { { QStringLiteral("name"), QStringLiteral("Family") } });
        rig.rig.put(base + QStringLiteral("/avatars/c1"),
            CardRig::child(cardKid, QStringLiteral("Mia")).forRequest());
        rig.rig.put(base + QStringLiteral("/sessions/s1"),
            CardRig::session(QStringLiteral("s1"), cardKid, QStringLiteral("d1"), QStringLiteral("m1"), 2)
                .forRequest());
        rig.rig.put(base + QStringLiteral("/actions/a1"),
            CardRig::modeChange(QStringLiteral("a1"), QStringLiteral("d1")).forRequest());
        ChildCardModel model(rig.services(), cardKid);
        // The hub may hold the command already when the model is made: what counts is that
        // the model shows it, and says so when it goes.
        QVERIFY(rig.rig.settle([&] { return model.pendingModeChange().has_value(); }));
        // Attached when the change is already pending, so the one signal counted at the end is the
        // one for its going.
        QSignalSpy pending(&model, &ChildCardModel::pendingChanged);
        const Outcome<void> canceled = StoreFixture::await(model.cancelPendingModeChange());
        QVERIFY(canceled.ok());
        const std::optional<DocumentMap> stored
            = rig.rig.store.read(base + QStringLiteral("/actions"), QStringLiteral("a1"));
        QVERIFY(stored);
        QCOMPARE(stored->value(QStringLiteral("failureReason")).toText(),
            QStringLiteral("The action was canceled"));
        QCOMPARE(stored->value(QStringLiteral("failedAt")), DocumentValue(rig.rig.clocked.time.now()));
        QVERIFY(rig.rig.settle([&] { return !model.pendingModeChange().has_value(); }));
        QCOMPARE(pending.size(), 1);
    }
};

QTEST_MAIN(TestChildCardModel)
#include "test_child_card_model.moc"
