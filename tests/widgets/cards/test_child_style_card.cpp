/*
 * Shows a child card in a test window and checks the widgets it draws, the taps it answers and the
 * screens it asks for. A test publishes data through the rig's streams, lets pending work and
 * events run, and then looks widgets up by their ids. Several expected values come from the card's
 * own model, which tests the drawing apart from the computing. Screens are not opened but recorded
 * as text lines with their arguments. The window, the recorder and the rig are new for each test
 * row, while the bundled English texts are installed once.
 */
#include "foundation/language_state.h"
#include "foundation/loc_key.h"
#include "foundation/localisation_payload.h"
#include "foundation/string_extensions.h"
#include "model/device_health.h"
#include "model/user.h"
#include "support/widgets/card_rig.h"
#include "support/widgets/recording_screen_openers.h"
#include "support/widgets/widget_test_window.h"
#include "widgets/cards/child_card_bar.h"
#include "widgets/cards/child_style_card.h"
#include "widgets/overlay/dismissible_toast.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>
#include <QtTest>

using namespace zentavo;
using zentavo::testing::WidgetTestWindow;

namespace {

const QString styleCardKid = QStringLiteral("c1");

QString styleCardText(const char* page, const char* key)
{
    return LocKey(QString::fromLatin1(page), QString::fromLatin1(key)).text();
}

// A running session of the child on d1 in mode m1. The id s1 stays the same between calls, so a
// test that passes other minutes or multipliers updates the same session instead of starting
// another.
Session styleCardLiveSession(qint64 minutesAgo = 2, const QList<std::pair<qint64, double>>& multipliers = {})
{
    return CardRig::session(QStringLiteral("s1"), styleCardKid, QStringLiteral("d1"), QStringLiteral("m1"),
        minutesAgo, false, multipliers);
}

} // namespace

class TestChildStyleCard : public QObject {
    Q_OBJECT

    std::unique_ptr<CardRig> rig_;
    // Writes down the calls for opening a screen as text and answers the PIN pad with pinAnswer.
    std::unique_ptr<RecordingScreenOpeners> openers_;
    std::unique_ptr<WidgetTestWindow> window_;
    // The page owns the card once the layout has taken it in, not this field. The QPointer turns
    // null when the card is deleted, which the last test relies on.
    QPointer<ChildStyleCard> card_;

    // The card may be shown before or after data is published: it takes the streams' present
    // values when it is made and later ones as updates. It lives in the window made here, so a
    // second call would remove the first card along with its window.
    ChildStyleCard* showCard(bool isChildView = false)
    {
        window_ = std::make_unique<WidgetTestWindow>(QSize(520, 700));
        card_ = new ChildStyleCard(rig_->services(), styleCardKid, isChildView);
        auto* column = new QVBoxLayout(window_->page());
        column->addWidget(card_);
        column->addStretch();
        WidgetTestWindow::settle();
        return card_;
    }
    template <class T = QWidget> T* shown(const QString& name) const { return window_->find<T>(name); }
    // A missing label gives a text of its own, so a comparison fails with a readable message
    // instead of reading through a null pointer.
    QString labelText(const QString& name) const
    {
        auto* label = shown<QLabel>(name);
        return label ? label->text() : QStringLiteral("<none>");
    }
    QStringList toasts(ToastType type) const
    {
        QStringList texts;
        for (DismissibleToast* toast : window_->window()->findChildren<DismissibleToast*>()) {
            if (toast->type() == type)
                texts << toast->text();
        }
        return texts;
    }
    // The order matters: the pump lets asynchronous answers come in after the list was sent, and
    // settling then lets the card draw the result. A check made before both could still see the
    // old widgets.
    void publishSessions(const QList<Session>& sessions)
    {
        rig_->streams().listOfTodaysAccountSessions.add(sessions);
        rig_->rig.pump(3);
        WidgetTestWindow::settle();
    }
    // Two parents, one of them with a stored PIN.
    void publishParents(bool withPin)
    {
        // The new avatar list replaces the family's, so the child has to be in it again next to
        // Dad. The PIN is not on the avatar but on the user record; the id u-dad joins the two and
        // must be the same in both.
        HubStreams& s = rig_->streams();
        Avatar::Fields parent { .userType = UserType::ACCOUNT_MANAGER };
        parent.name = QStringLiteral("Dad");
        parent.userId = QStringLiteral("u-dad");
        s.listOfAvatars.add(QList<Avatar> {
            CardRig::child(styleCardKid, QStringLiteral("Mia")), Avatar(QStringLiteral("p1"), parent) });
        User::Fields user = User::getInstance(QStringLiteral("u-dad"), UserType::ACCOUNT_MANAGER).fields();
        user.name = QStringLiteral("Dad");
        if (withPin)
            user.pin = QStringLiteral("stored-pin");
        s.listOfUsers.add(QList<User> { User(QStringLiteral("u-dad"), user) });
    }

private Q_SLOTS:
    void initTestCase()
    {
        // If the bundled payload does not parse, the default texts stay as they were, and tests
        // that expect English words, such as Homework on Mia's PC, would fail.
        if (std::optional<LocalisationTable> english
            = LocalisationPayload::parse(LocalisationPayload::bundledEnglishPayload(), LangEnum::EN))
            LanguageState::replaceDefaultLocalisations(*english);
    }
    void init()
    {
        rig_ = std::make_unique<CardRig>();
        openers_ = std::make_unique<RecordingScreenOpeners>();
        // The id of the device the card runs on; the recorded switcher calls show it as
        // from=this-pc.
        rig_->rig.holder->deviceId().add(QStringLiteral("this-pc"));
    }
    void cleanup()
    {
        // The card goes first, with its window, because it works with services taken from the rig.
        window_.reset();
        openers_.reset();
        rig_.reset();
    }

    void emptyUntilTheChildAndItsBalance()
    {
        showCard();
        HubStreams& s = rig_->streams();
        s.listOfAvatars.add(QList<Avatar> { CardRig::child(styleCardKid, QStringLiteral("Mia")) });
        WidgetTestWindow::settle();
        QVERIFY(!shown(QStringLiteral("tid_sessions")));
        rig_->publishFamily(40);
        WidgetTestWindow::settle();
        QVERIFY(shown(QStringLiteral("tid_sessions")));
    }

    // The count is taken after showCard has settled, so the drawing of the family's data is behind
    // it. What is left is the session update, which changes several parts of the view and must
    // still cost a single drawing.
    void oneUpdateIsDrawnOnce()
    {
        rig_->publishFamily(40);
        ChildStyleCard* card = showCard();
        const int before = card->renderCount();
        publishSessions({ styleCardLiveSession() });
        // The session, its mode and device and the header all changed: one drawing.
        QCOMPARE(card->renderCount(), before + 1);
    }

    // An update that leaves the header as it was keeps its widgets and updates the bar, its
    // texts and the details in place; a header that changes is drawn anew.
    void anUpdateKeepsTheWidgetsOfWhatStayedTheSame()
    {
        rig_->publishFamily(40);
        ChildStyleCard* card = showCard();
        publishSessions({ styleCardLiveSession(2) });
        // Guarded pointers serve two checks: the same address means that the widget was kept, and
        // null means that it was deleted.
        const QPointer<QWidget> header = shown(QStringLiteral("tid_mode_header"));
        const QPointer<ChildCardBar> bar = shown<ChildCardBar>(QStringLiteral("tid_sessions_bar"));
        QVERIFY(header && bar);

        const int before = card->renderCount();
        // Nothing but the start time differs, now 50 minutes ago instead of 2. Mode and device
        // stay, so the card draws once more into the same header and bar.
        publishSessions({ styleCardLiveSession(50) });
        QCOMPARE(card->renderCount(), before + 1);
        QCOMPARE(shown(QStringLiteral("tid_mode_header")), header.data());
        QCOMPARE(shown<ChildCardBar>(QStringLiteral("tid_sessions_bar")), bar.data());
        const ChildCardModel::CardView view = card->model().view();
        QCOMPARE(bar->total(), view.bar.total);
        QCOMPARE(labelText(QStringLiteral("tid_free_time")), view.freeLine);

        // The child in another mode: the same header in the mode's name and colour.
        rig_->streams().listOfProfiles.add(
            QList<Profile> { CardRig::mode(QStringLiteral("m1"), QStringLiteral("Homework")),
                CardRig::mode(QStringLiteral("m2"), QStringLiteral("Games"), 0xFF3366FF) });
        publishSessions({ CardRig::session(
            QStringLiteral("s2"), styleCardKid, QStringLiteral("d1"), QStringLiteral("m2"), 1, false, {}) });
        // Widgets handed to deleteLater go when this event is delivered. Without it a replaced
        // header could still be in the window, and the comparison could meet a widget on its way
        // out.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(shown(QStringLiteral("tid_mode_header")), header.data());
        QCOMPARE(labelText(QStringLiteral("tid_mode_header")), card->model().view().modeHeaderText);
        QVERIFY(labelText(QStringLiteral("tid_mode_header")).contains(QStringLiteral("Games")));
        QCOMPARE(shown<QLabel>(QStringLiteral("tid_mode_header"))->palette().color(QPalette::WindowText),
            QColor::fromRgba(0xFF3366FF));

        // The child renamed: the header (whose taps name the child) is drawn anew.
        rig_->streams().listOfAvatars.add(
            QList<Avatar> { CardRig::child(styleCardKid, QStringLiteral("Noa")) });
        rig_->rig.pump(3);
        WidgetTestWindow::settle();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!header);
        QVERIFY(shown(QStringLiteral("tid_mode_header")));
        QCOMPARE(shown<ChildCardBar>(QStringLiteral("tid_sessions_bar")), bar.data());
    }

    // Each row names ids that must be absent as well as those that must be there, so a state that
    // leaves another state's rows standing fails too. The details row tid_sessions is expected in
    // every state and is therefore checked in the test and not in the table.
    void theRowsFollowTheState_data()
    {
        QTest::addColumn<bool>("hasSession");
        QTest::addColumn<bool>("tracked");
        QTest::addColumn<bool>("finished");
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("absent");
        QTest::newRow("never used") << false << true << false
                                    << QStringList { "tid_no_previous_usage", "tid_view_modes_Mia" }
                                    << QStringList { "tid_mode_header", "tid_last_active" };
        QTest::newRow("finished: last active, its device and the view-modes button")
            << true << true << true
            << QStringList { "tid_no_active_session", "tid_last_active", "tid_view_modes_Mia" }
            << QStringList { "tid_mode_header", "tid_switch_mode_Mia" };
        QTest::newRow("live: the mode header and the switch button")
            << true << true << false << QStringList { "tid_mode_header", "tid_switch_mode_Mia" }
            << QStringList { "tid_no_active_session", "tid_view_modes_Mia", "tid_cancel_switch_mode_Mia" };
        QTest::newRow("untracked and live: only the details row")
            << true << false << false << QStringList {}
            << QStringList { "tid_mode_header", "tid_no_active_session", "tid_no_previous_usage" };
    }
    void theRowsFollowTheState()
    {
        QFETCH(bool, hasSession);
        QFETCH(bool, tracked);
        QFETCH(bool, finished);
        QFETCH(QStringList, present);
        QFETCH(QStringList, absent);
        rig_->publishFamily(100);
        rig_->streams().listOfDevices.add(QList<Device> { CardRig::device(
            QStringLiteral("d1"), QStringLiteral("Mia's PC"), QStringLiteral("win32"), tracked) });
        showCard();
        QList<Session> sessions;
        if (hasSession)
            sessions << CardRig::session(
                QStringLiteral("s1"), styleCardKid, QStringLiteral("d1"), QStringLiteral("m1"), 90, finished);
        publishSessions(sessions);
        for (const QString& name : present)
            QVERIFY2(shown(name), qPrintable(name));
        for (const QString& name : absent)
            QVERIFY2(!shown(name), qPrintable(name));
        QVERIFY(shown(QStringLiteral("tid_sessions")));
        if (present.contains(QStringLiteral("tid_last_active"))) {
            QVERIFY2(labelText(QStringLiteral("tid_last_active")).endsWith(QStringLiteral(" on Mia's PC")),
                qPrintable(labelText(QStringLiteral("tid_last_active"))));
        }
        if (present.contains(QStringLiteral("tid_mode_header"))) {
            QVERIFY2(labelText(QStringLiteral("tid_mode_header"))
                         .startsWith(QStringLiteral("Homework on Mia's PC")),
                qPrintable(labelText(QStringLiteral("tid_mode_header"))));
        }
    }

    void theBarAndItsTexts_data()
    {
        QTest::addColumn<double>("tokens");
        QTest::addColumn<bool>("tokenLine");
        QTest::newRow("no tokens: no token time, no green") << 0.0 << false;
        QTest::newRow("tokens: token time and green") << 120.0 << true;
    }
    void theBarAndItsTexts()
    {
        QFETCH(double, tokens);
        QFETCH(bool, tokenLine);
        rig_->publishFamily(tokens);
        showCard();
        publishSessions({ styleCardLiveSession() });
        auto* bar = shown<ChildCardBar>(QStringLiteral("tid_sessions_bar"));
        QVERIFY(bar);
        const ChildCardModel::CardView view = card_->model().view();
        QCOMPARE(bar->total(), view.bar.total);
        QCOMPARE(bar->tokenPart(), view.bar.tokenPart);
        if (tokenLine) {
            QVERIFY(bar->tokenPart() > 0);
            QVERIFY(labelText(QStringLiteral("tid_token_time"))
                != styleCardText("child_style_card", "no_token_time"));
        } else {
            QCOMPARE(bar->tokenPart(), 0);
            QCOMPARE(labelText(QStringLiteral("tid_token_time")),
                styleCardText("child_style_card", "no_token_time"));
        }
        QCOMPARE(labelText(QStringLiteral("tid_free_time")), view.freeLine);
        QCOMPARE(shown(QStringLiteral("tid_sessions"))->toolTip(),
            StringExtensions::inject(
                styleCardText("child_style_sessions", "someone_sessions"), QStringLiteral("Mia")));
    }

    // 30 minutes at 1.5 count as 45, so both numbers must be in the explainer. An update with the
    // multiplier 1.0 then has to take the widget away from a card that already shows it.
    void theMultiplierExplainsItself()
    {
        rig_->publishFamily(100);
        showCard();
        publishSessions({ styleCardLiveSession(2, { { 10, 1.5 } }) });
        QWidget* multiplier = shown(QStringLiteral("tid_multiplier"));
        QVERIFY(multiplier);
        const QString explainer = multiplier->property("explainer").toString();
        QVERIFY2(explainer.contains(QStringLiteral("30")) && explainer.contains(QStringLiteral("45")),
            qPrintable(explainer));
        publishSessions({ styleCardLiveSession(2, { { 10, 1.0 } }) });
        QVERIFY(!shown(QStringLiteral("tid_multiplier")));
    }

    // The recorded lines must come in the order of the taps. For the live session the switcher
    // gets the session's device d1 and may change the mode; for the finished one it gets this-pc
    // as its device and opens as view only.
    void theOpenersGetTheirArguments()
    {
        rig_->publishFamily(100);
        // Without the manager flag the header would have no tid_mode_header_session to tap, as the
        // next test shows.
        rig_->rig.holder->isManager().add(true);
        showCard();
        publishSessions({ styleCardLiveSession() });
        WidgetTestWindow::click(shown(QStringLiteral("tid_sessions")), QPoint(4, 4));
        WidgetTestWindow::click(shown(QStringLiteral("tid_switch_mode_Mia")));
        WidgetTestWindow::click(shown(QStringLiteral("tid_mode_header_session")));
        QCOMPARE(openers_->calls,
            (QStringList { "MobileAvatarSessionsOverlay c1",
                "SwitchProfileView avatar=c1 current=c1 device=d1 from=this-pc close=false viewOnly=false",
                "SessionDetailDialog s1" }));

        // A finished session: the view-only switcher on this PC.
        openers_->calls.clear();
        publishSessions({ CardRig::session(
            QStringLiteral("s1"), styleCardKid, QStringLiteral("d1"), QStringLiteral("m1"), 90, true) });
        WidgetTestWindow::click(shown(QStringLiteral("tid_view_modes_Mia")));
        QCOMPARE(openers_->calls,
            QStringList { "SwitchProfileView avatar=c1 current=c1 device=this-pc from=this-pc close=true "
                          "viewOnly=true" });
    }

    // The manager flag is not set here: the mode header is still drawn, but the part that opens
    // the session is missing.
    void aChildCannotOpenTheSessionFromTheHeader()
    {
        rig_->publishFamily(100);
        showCard();
        publishSessions({ styleCardLiveSession() });
        QVERIFY(shown(QStringLiteral("tid_mode_header")));
        QVERIFY(!shown(QStringLiteral("tid_mode_header_session")));
    }

    // The turning icon follows the hub's list of unhandled actions and not the tap. The test feeds
    // that list itself, so after the cancel tap a1 is still in it and the icon goes on; the empty
    // list is what stops it and brings the switch button back.
    void aPendingChangeTurnsUntilTheHubDropsIt()
    {
        rig_->publishFamily(100);
        ChildStyleCard* card = showCard();
        publishSessions({ styleCardLiveSession() });
        HubStreams& s = rig_->streams();
        // A change for another device is not this session's.
        s.listOfUnhandledActions.add(
            QList<Action> { CardRig::modeChange(QStringLiteral("a0"), QStringLiteral("d2")) });
        WidgetTestWindow::settle();
        QVERIFY(!card->isTurning());
        QVERIFY(shown(QStringLiteral("tid_switch_mode_Mia")));

        s.listOfUnhandledActions.add(
            QList<Action> { CardRig::modeChange(QStringLiteral("a1"), QStringLiteral("d1")) });
        WidgetTestWindow::settle();
        QVERIFY(card->isTurning());
        QVERIFY(!shown(QStringLiteral("tid_switch_mode_Mia")));
        WidgetTestWindow::click(shown(QStringLiteral("tid_cancel_switch_mode_Mia")));
        rig_->rig.pump(3);
        WidgetTestWindow::settle();
        // The tap alone does not stop it: the hub still lists the command.
        QVERIFY(card->isTurning());
        s.listOfUnhandledActions.add(QList<Action> {});
        WidgetTestWindow::settle();
        QVERIFY(!card->isTurning());
        QVERIFY(shown(QStringLiteral("tid_switch_mode_Mia")));
    }

    // An untracked device gives a warning even when the session on it has finished. The manager
    // flag spares the tap the PIN step, so one recorded call is expected.
    void theDeviceWarningOpensTheDevice()
    {
        rig_->publishFamily(100);
        rig_->rig.holder->isManager().add(true);
        rig_->streams().listOfDevices.add(QList<Device> { CardRig::device(
            QStringLiteral("d1"), QStringLiteral("Mia's PC"), QStringLiteral("win32"), false) });
        showCard();
        publishSessions({ CardRig::session(
            QStringLiteral("s1"), styleCardKid, QStringLiteral("d1"), QStringLiteral("m1"), 90, true) });
        const QString id = QStringLiteral("tid_device_status_Mia_")
            + title(DeviceHealth::UNTRACKED, QStringLiteral("Mia's PC"));
        QVERIFY2(shown(id), qPrintable(id));
        WidgetTestWindow::click(shown(id));
        QCOMPARE(openers_->calls, QStringList { "MobileDeviceDetailScreen d1 false" });
    }

    // A manager needs no PIN even where a parent has one. A child is asked for the parent's stored
    // PIN and gets no further if the pad is not passed; with no stored PIN there is nothing to
    // check against, so the opening is refused with an error toast. A missing device is reported
    // by a warning toast.
    void openingTheDeviceDetails_data()
    {
        QTest::addColumn<bool>("manager");
        QTest::addColumn<int>("parentPins"); // -1: no parent at all, 0: a parent without a PIN, 1: with
        QTest::addColumn<bool>("pinAnswer");
        QTest::addColumn<QString>("deviceId");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<QString>("errorToast");
        QTest::addColumn<QString>("warningToast");
        const QString refused = styleCardText("page_user", "parent_pin_not_set_cannot_open_device_settings");
        const QString notFound = styleCardText("page_device_view", "device_not_found");
        QTest::newRow("a manager goes straight in")
            << true << 1 << false << "d1" << QStringList { "MobileDeviceDetailScreen d1 false" } << QString()
            << QString();
        QTest::newRow("a child with a parent's PIN typed")
            << false << 1 << true << "d1"
            << QStringList { "MobilePinVerifyView stored-pin c1", "MobileDeviceDetailScreen d1 false" }
            << QString() << QString();
        QTest::newRow("a child who does not pass the pad")
            << false << 1 << false << "d1" << QStringList { "MobilePinVerifyView stored-pin c1" } << QString()
            << QString();
        // The pad would answer yes in this row and the next, but the empty call list shows that it
        // is not even asked.
        QTest::newRow("a child when no parent has a PIN is refused")
            << false << 0 << true << "d1" << QStringList {} << refused << QString();
        QTest::newRow("a child in a family without parents is refused")
            << false << -1 << true << "d1" << QStringList {} << refused << QString();
        QTest::newRow("no device") << true << 1 << false << QString() << QStringList {} << QString()
                                   << notFound;
    }
    void openingTheDeviceDetails()
    {
        QFETCH(bool, manager);
        QFETCH(int, parentPins);
        QFETCH(bool, pinAnswer);
        QFETCH(QString, deviceId);
        QFETCH(QStringList, calls);
        QFETCH(QString, errorToast);
        QFETCH(QString, warningToast);
        rig_->publishFamily(100);
        if (parentPins >= 0)
            publishParents(parentPins > 0);
        rig_->rig.holder->isManager().add(manager);
        openers_->pinAnswer = pinAnswer;
        ChildStyleCard* card = showCard();
        // An empty id in the table becomes no id at all. The continuation does nothing, and the
        // checks read the effects after settling.
        card->openDeviceDetail(deviceId.isEmpty() ? std::nullopt : std::optional<QString>(deviceId)).then([] {
        });
        WidgetTestWindow::settle();
        QCOMPARE(openers_->calls, calls);
        // Both kinds of toast are compared in each row, so an unexpected toast fails even a row
        // that opens the right screen.
        QCOMPARE(toasts(ToastType::ERROR), errorToast.isEmpty() ? QStringList() : QStringList { errorToast });
        QCOMPARE(toasts(ToastType::WARNING),
            warningToast.isEmpty() ? QStringList() : QStringList { warningToast });
    }

    void aDestroyedCardHearsNothing()
    {
        rig_->publishFamily(100);
        showCard();
        publishSessions({ styleCardLiveSession() });
        // Deletes the card while its window and the rig live on. The lists published afterwards
        // reach whatever still listens, so a callback left bound to the dead card would run on
        // freed memory.
        delete card_.data();
        WidgetTestWindow::settle();
        rig_->publishFamily(50);
        publishSessions({ styleCardLiveSession(1) });
        rig_->streams().listOfUnhandledActions.add(
            QList<Action> { CardRig::modeChange(QStringLiteral("a1"), QStringLiteral("d1")) });
        WidgetTestWindow::settle();
        QVERIFY(!card_);
    }
};

QTEST_MAIN(TestChildStyleCard)
#include "test_child_style_card.moc"
