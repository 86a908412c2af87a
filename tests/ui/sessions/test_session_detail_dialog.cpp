/*
 * Checks the dialog that follows one session live: its texts, its stop button, its illegal notice
 * and its history of multipliers. A test puts a session, open() shows the dialog for that id and
 * waits for the first answer from the store, and later puts under the same id must change the open
 * dialog. For the stop, the tests read the resulting command and the finished mark straight from
 * the store through actions() and finished(). Widgets are found by object name, so those names are
 * part of what is tested.
 */
#include "cloud/fault_injector.h"
#include "foundation/int_extensions.h"
#include "foundation/loc_key.h"
#include "foundation/string_extensions.h"
#include "foundation/tz_date_time_extensions.h"
#include "hub/hub_streams.h"
#include "hub/selected_dependencies_service.h"
#include "model/action.h"
#include "support/ui/sessions_rig.h"
#include "ui/sessions/session_detail_dialog.h"
#include "widgets/buttons/ink_well_t.h"
#include "widgets/buttons/zt_icon_button.h"
#include "widgets/layout/swapping_expandable_panel.h"
#include "widgets/sessions/device_status_icon.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>

using namespace zentavo;

namespace {

QString text(const char* page, const char* key)
{
    return LocKey(QString::fromLatin1(page), QString::fromLatin1(key)).text();
}

} // namespace

// One session, live, with its stop.
class TestSessionDetailDialog : public QObject {
    Q_OBJECT

    std::unique_ptr<SessionsRig> rig_;
    SessionDetailDialog* dialog_ = nullptr;

    // The session need not exist: the dialog also counts as ready once it knows that there is
    // none.
    void open(const QString& id)
    {
        dialog_ = new SessionDetailDialog(*rig_->services, id);
        rig_->show(dialog_, 640);
        // session() has two levels. The outer optional is empty until the store has answered, and
        // the inner one is empty when no document has the id. Only the outer one is awaited here.
        QVERIFY(rig_->settle([this] { return dialog_->session().has_value(); }));
    }

    QString shown(const char* name) const
    {
        auto* label = dialog_->findChild<QLabel*>(QString::fromLatin1(name));
        return label ? label->text() : QStringLiteral("<none>");
    }

    // All commands in the account, so a test can check that exactly one was sent.
    QList<Action> actions() const
    {
        QList<Action> found;
        for (const DocumentSnapshot& doc :
            rig_->pins.hub.store.readAll(rig_->accountPath(QStringLiteral("actions"))))
            found.append(Action::fromDocumentSnapshot(doc.id(), doc.data()));
        return found;
    }

    // Reads the stored field and not the dialog's view of it. A missing document counts as not
    // finished.
    bool finished(const QString& id) const
    {
        const auto doc = rig_->pins.hub.store.read(rig_->accountPath(QStringLiteral("sessions")), id);
        return doc && doc->value(QStringLiteral("finished")).toBool();
    }

private Q_SLOTS:
    void init()
    {
        rig_ = std::make_unique<SessionsRig>();
        rig_->start();
    }
    void cleanup()
    {
        // The dialog goes first, since it works on the rig's services.
        delete dialog_;
        dialog_ = nullptr;
        rig_.reset();
    }

    void aMissingSessionShowsNotFoundUntilItIsCreated()
    {
        open(QStringLiteral("later"));
        // The store has answered, but with no document: the outer level is set and the inner one
        // is empty.
        QVERIFY(!dialog_->session()->has_value());
        QVERIFY(dialog_->findChild<QWidget*>(QStringLiteral("session_not_found")));
        QVERIFY(dialog_->findChild<QWidget*>(QStringLiteral("global::btn_big_ok")));
        // Creating the document under the awaited id must turn the open dialog from "not found" to
        // the session, without opening it again.
        rig_->put(rig_->session(QStringLiteral("later"), rig_->nowMs() - 3'600'000));
        QVERIFY(rig_->settle([this] { return dialog_->session()->has_value(); }));
        // The widgets follow the data with a delay, so the title is awaited on its own after the
        // session has arrived.
        QVERIFY(rig_->settle([this] { return shown("session_detail_title") != QStringLiteral("<none>"); }));
        QCOMPARE(shown("session_detail_title"),
            QStringLiteral("Games ")
                + StringExtensions::inject(text("global", "on_device"), QStringLiteral("Family PC")));
    }

    // The command as the session's device reads it, then the finished mark; the next event
    // shows the session finished and the stop button gone.
    void stopSignsTheChildOutOnItsDeviceAndFinishes()
    {
        rig_->put(rig_->session(QStringLiteral("live"), rig_->nowMs() - 600'000, 10, [](Session::Fields& f) {
            f.finished = false;
            f.deviceId = SessionsRig::studyPc;
        }));
        // Clears the selected child, so the command cannot take its user from the selection and
        // falls back to the signed-in parent.
        rig_->hub().streams().selectedAvatar.add(std::nullopt);
        open(QStringLiteral("live"));
        QCOMPARE(shown("session_status_line").endsWith(text("session_status", "live")), true);
        auto* stop = dialog_->findChild<ZtIconButton*>(QStringLiteral("session_detail_dialog::stop_session"));
        QVERIFY(stop);
        QSignalSpy stopped(dialog_, &SessionDetailDialog::stopped);
        QTest::mouseClick(stop, Qt::LeftButton);
        QVERIFY(rig_->settle([&stopped] { return stopped.size() == 1; }));
        // The signal's argument tells whether the stop succeeded. The failing test below expects
        // the same signal with false.
        QCOMPARE(stopped.first().first().toBool(), true);
        const QList<Action> sent = actions();
        QCOMPARE(sent.size(), 1);
        const Action& logout = sent.first();
        QCOMPARE(logout.action(), QStringLiteral("Avatar logout"));
        // Nobody selected (a parent's console): in the signed-in parent's name, which the
        // session's device checks; a command in nobody's name it would refuse.
        QCOMPARE(logout.userId(), PinFamily::parentUser);
        QCOMPARE(logout.targetUserId(), std::optional<QString>(QStringLiteral("SYSTEM_USER")));
        QCOMPARE(logout.reason(), std::optional<QString>(QStringLiteral("User logout requested")));
        // The command names two devices: the target is the one the session runs on, and deviceId()
        // is a different one, PinFamily::pc.
        QCOMPARE(logout.targetDeviceId(), std::optional<QString>(SessionsRig::studyPc));
        QCOMPARE(logout.deviceId(), std::optional<QString>(PinFamily::pc));
        // The ttl is a point in time, 90 days after creation, and not a length. 90 * 86'400'000 =
        // 7'776'000'000 does not fit in 32 bits, hence the LL.
        QCOMPARE(logout.ttl().toMillisecondsSinceEpoch() - logout.createdAt().toMillisecondsSinceEpoch(),
            90LL * 86'400'000);
        QVERIFY(finished(QStringLiteral("live")));
        // The button goes once the finished mark has come back through the live session, which can
        // be later than the stopped signal.
        QVERIFY(rig_->settle([this] {
            return !dialog_->findChild<ZtIconButton*>(QStringLiteral("session_detail_dialog::stop_session"));
        }));
    }

    void aFailedStopShowsAnError()
    {
        rig_->put(rig_->session(QStringLiteral("live"), rig_->nowMs() - 600'000, 10,
            [](Session::Fields& f) { f.finished = false; }));
        open(QStringLiteral("live"));
        // Only the write to this session's document fails, not the one that sends the command. The
        // fault is set after the fixture has put its own session there.
        rig_->pins.hub.store.store->faults().failNext(FaultInjector::Operation::Write,
            rig_->accountPath(QStringLiteral("sessions/live")), QStringLiteral("unavailable"));
        QSignalSpy stopped(dialog_, &SessionDetailDialog::stopped);
        QTest::mouseClick(
            dialog_->findChild<ZtIconButton*>(QStringLiteral("session_detail_dialog::stop_session")),
            Qt::LeftButton);
        QVERIFY(rig_->settle([&stopped] { return stopped.size() == 1; }));
        QCOMPARE(stopped.first().first().toBool(), false);
        QCOMPARE(rig_->toasts.shown.size(), 1);
        QVERIFY(rig_->toasts.shown.first().startsWith(QStringLiteral("ERROR ")));
        // After the failed write the session in the store is still running, in line with the error
        // toast.
        QVERIFY(!finished(QStringLiteral("live")));
    }

    // Zero shows as a dash and not as 0.0. Other amounts are rounded to one decimal, so 1.27
    // becomes 1.3.
    void tokensUsed_data()
    {
        QTest::addColumn<double>("tokens");
        QTest::addColumn<QString>("shown");
        QTest::newRow("none") << 0.0 << QStringLiteral("—");
        QTest::newRow("one decimal") << 1.27 << QStringLiteral("1.3");
    }
    void tokensUsed()
    {
        QFETCH(double, tokens);
        QFETCH(QString, shown);
        rig_->put(rig_->session(QStringLiteral("s"), rig_->nowMs() - 3'600'000, 600,
            [tokens](Session::Fields& f) { f.timeInTokens = tokens; }));
        open(QStringLiteral("s"));
        // QFETCH declares a local variable named after its column, which hides the method shown(),
        // so the call needs this->.
        QCOMPARE(this->shown("cell_token_used"), shown);
    }

    // Entered by hand: no time between start and end, no device.
    void aManualSessionShowsNoDurationAndNoDevicePart()
    {
        // The empty device id marks the session as entered by hand. The duration cell then shows a
        // dash although the fixture is given 3600 s, while the counted cell shows the 900 s of
        // secondsOffline.
        rig_->put(rig_->session(QStringLiteral("m"), rig_->nowMs() - 3'600'000, 3600, [](Session::Fields& f) {
            f.deviceId = QString();
            f.secondsOnPoints = 0;
            f.secondsOnline = 0;
            f.secondsOffline = 900;
        }));
        open(QStringLiteral("m"));
        QCOMPARE(shown("cell_duration"), QStringLiteral("—"));
        QCOMPARE(shown("cell_counted"), IntExtensions::formatSecondsToHm(900));
        // The title is the mode's name alone, without the "on device" part that other sessions
        // have.
        QCOMPARE(shown("session_detail_title"), QStringLiteral("Games"));
        QVERIFY(dialog_->findChild<QLabel*>(QStringLiteral("no_device")));
    }

    void anIllegalSessionShowsItsReasonAndTheIconOnceFinished()
    {
        // While the session is still running, the panel is there but its icon is not.
        rig_->put(rig_->session(QStringLiteral("i"), rig_->nowMs() - 3'600'000, 10, [](Session::Fields& f) {
            f.illegally = true;
            f.finished = false;
            f.illegallyReason = QStringLiteral("Outside the allowed hours");
        }));
        open(QStringLiteral("i"));
        QVERIFY(dialog_->findChild<QWidget*>(QStringLiteral("illegal_panel")));
        QVERIFY(!dialog_->findChild<QWidget*>(QStringLiteral("illegal_panel_icon")));
        // Replaces the document under the same id. finished is left at the fixture's default this
        // time, which ends the session and brings the icon.
        rig_->put(rig_->session(QStringLiteral("i"), rig_->nowMs() - 3'600'000, 10, [](Session::Fields& f) {
            f.illegally = true;
            f.illegallyReason = QStringLiteral("Outside the allowed hours");
        }));
        QVERIFY(rig_->settle([this] {
            return dialog_->findChild<QWidget*>(QStringLiteral("illegal_panel_icon")) != nullptr;
        }));
    }

    // Newest first; each ends where the next newer one starts, the newest at the last update.
    void multipliersRunNewestFirstWithTheirRanges()
    {
        // All times are whole hours from today's midnight, which keeps the expected ranges easy to
        // read.
        const qint64 base = rig_->todayStartMs();
        const auto at
            = [base](qint64 seconds) { return Timestamp::fromMillisecondsSinceEpoch(base + seconds * 1000); };
        // The multipliers are given in the order 8, 10, 9 on purpose, so the dialog has to sort
        // them and cannot rely on the stored order.
        rig_->put(rig_->session(QStringLiteral("h"), base + 8 * 3'600'000, 0, [&at](Session::Fields& f) {
            f.historicalMultipliers = { HistoricalMultiplier(8 * 3600, 1.0, QString(), at(8 * 3600)),
                HistoricalMultiplier(10 * 3600, 2.0, QStringLiteral("Weekend"), at(10 * 3600)),
                HistoricalMultiplier(9 * 3600, 0.5, QString(), at(9 * 3600)) };
            // Sets where the newest range ends: the multiplier from 10:00 runs until 11:00.
            f.updatedAt = at(11 * 3600);
        }));
        open(QStringLiteral("h"));
        // The two stars open the two levels of session(), which open() and the stored document
        // guarantee here. The current time is passed in too, yet the newest range ends at the last
        // update.
        const QStringList ranges = SessionDetailDialog::multiplierRanges(
            **dialog_->session(), Timestamp::fromMillisecondsSinceEpoch(rig_->nowMs()));
        // Only the hour matters, so the date is arbitrary.
        const auto time = [](int hour) {
            return TZDateTimeExtensions::toFriendlyTime(QDateTime(QDate(2026, 1, 2), QTime(hour, 0)));
        };
        QCOMPARE(ranges,
            (QStringList {
                time(10) + " - " + time(11), time(9) + " - " + time(10), time(8) + " - " + time(9) }));
        auto* panel = dialog_->findChild<SwappingExpandablePanel*>(QStringLiteral("tid_history_multipliers"));
        QVERIFY(panel);
        QVERIFY(!panel->isExpanded());
        // Counts just the labels visible within the panel, since collapsed rows may exist as
        // hidden widgets.
        const auto shownRanges = [panel] {
            QStringList seen;
            for (QLabel* label : panel->findChildren<QLabel*>(QStringLiteral("multiplier_range"))) {
                if (label->isVisibleTo(panel))
                    seen.append(label->text());
            }
            return seen;
        };
        // While collapsed, the panel shows the newest range alone. After the click on its header
        // it must show all three in the same order.
        QCOMPARE(shownRanges(), QStringList { ranges.first() });
        QTest::mouseClick(panel->header(), Qt::LeftButton);
        // Opening takes time on the rig's clock, so first the state and then the rows are awaited.
        QVERIFY(rig_->advanceUntil([panel] { return panel->isExpanded(); }));
        QVERIFY(rig_->advanceUntil([&] { return shownRanges() == ranges; }));
    }
};

QTEST_MAIN(TestSessionDetailDialog)
#include "test_session_detail_dialog.moc"
