/*
 * Checks the model that groups sessions by day and the list view that shows it, both fed by
 * setSessions(). The model sorts what it is given and compares it with what it had; the view
 * follows and should touch as little as it can. The tests therefore watch card pointers, fill
 * counts, model resets and the scroll position as well as the data. The current time is fixed and
 * given to the model as an argument, while the fake clock starts at the same instant.
 */
#include "foundation/app_shared_preferences.h"
#include "foundation/int_extensions.h"
#include "foundation/time_service.h"
#include "support/foundation/fake_clock.h"
#include "widgets/layout/pinned_sections_view.h"
#include "widgets/sessions/device_status_icon.h"
#include "widgets/sessions/session_day_header.h"
#include "widgets/sessions/session_day_list_view.h"
#include "widgets/sessions/session_day_model.h"

#include <QAbstractItemModelTester>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

#include <memory>

using namespace zentavo;

namespace {

// Friday 2 January 2026, 12:50:45 UTC.
const qint64 nowMs = 1'767'358'245'000;

// Midnight in the machine's own time zone, because fromMSecsSinceEpoch() gives local time. Offsets
// from it stay inside the intended day wherever the test runs.
qint64 todayStart()
{
    const QDateTime now = QDateTime::fromMSecsSinceEpoch(nowMs);
    return QDateTime(now.date(), QTime(0, 0)).toMSecsSinceEpoch();
}

// A live session is unfinished and was updated 5 seconds before now. The others are finished and
// were updated 10 minutes after they were made. The offline time is the same for all, so only the
// tokens tell the sums apart.
Session session(const QString& id, qint64 createdMs, bool live = false, double tokens = 600)
{
    Session::Fields fields;
    fields.createdAt = Timestamp::fromMillisecondsSinceEpoch(createdMs);
    fields.updatedAt = Timestamp::fromMillisecondsSinceEpoch(live ? nowMs - 5000 : createdMs + 600'000);
    fields.finished = !live;
    fields.secondsOnPoints = tokens;
    fields.secondsOffline = 1200;
    return Session(id, fields);
}

} // namespace

// The model and view the sessions sheets share.
class TestSessionDayListView : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    std::unique_ptr<AppSharedPreferences> prefs_;
    std::unique_ptr<FakeClock> clock_;
    std::unique_ptr<TimeService> time_;

    QDateTime now() const { return QDateTime::fromMSecsSinceEpoch(nowMs); }

private Q_SLOTS:
    void init()
    {
        // TimeService keeps to the order used here: preferences first, as it is built from them,
        // and the clock already in place. cleanup() takes them down in reverse.
        prefs_ = std::make_unique<AppSharedPreferences>();
        prefs_->initialize(dir_.path());
        clock_ = std::make_unique<FakeClock>(nowMs);
        time_ = std::make_unique<TimeService>(*prefs_);
    }
    void cleanup()
    {
        time_.reset();
        clock_.reset();
        prefs_.reset();
    }

    void daysRunNewestFirst()
    {
        const qint64 today = todayStart();
        SessionDayModel model;
        // Checks the model's signals and indexes while setSessions() changes it, and fails the
        // test on a broken rule.
        QAbstractItemModelTester tester(&model);
        // Given out of order on purpose: a and d belong to yesterday, b and c to today.
        model.setSessions({ session("a", today - 86'400'000 + 1000), session("b", today + 1000),
                              session("c", today + 5000), session("d", today - 86'400'000 + 9000) },
            now());
        QCOMPARE(model.days().size(), 2);
        QStringList order;
        for (const Session& s : model.sessions())
            order.append(s.id());
        QCOMPARE(order, (QStringList { "c", "b", "d", "a" }));
        // Two sessions of 600 token seconds make 1200. The free time is 1200 - 600 for each, so it
        // also comes to 1200.
        QCOMPARE(model.days().first().tokenSeconds, qint64(1200));
        QCOMPARE(model.days().first().freeSeconds, qint64(1200));
        // Rows are counted through all days: c and b are rows 0 and 1, so row 2 is the first of
        // the second day.
        QCOMPARE(model.dayOfRow(2), 1);
    }

    // One live session changes: its card alone is filled again, in place, at the same scroll
    // position, its icon still pulsing; the day's header shows the new sums.
    void aDeliveryRefillsOnlyTheChangedRow()
    {
        const qint64 today = todayStart();
        QList<Session> sessions;
        for (int i = 0; i < 40; ++i)
            sessions.append(
                session(QStringLiteral("s%1").arg(i, 2, 10, QLatin1Char('0')), today + i * 60'000, i == 36));
        SessionDayModel model;
        SessionDayListView view(model, *time_, {});
        view.resize(480, 400);
        view.show();
        model.setSessions(sessions, now());
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.list().verticalScrollBar()->setValue(300);
        QCoreApplication::processEvents();
        // Read back, because the scroll bar limits a value to its range.
        const int scrolled = view.list().verticalScrollBar()->value();
        QVERIFY(scrolled > 0);
        // Newest first: s36 is row 3.
        const int liveRow = model.rowOf(QStringLiteral("s36"));
        QCOMPARE(liveRow, 3);
        SessionRowCard* live = view.card(liveRow);
        QVERIFY(live);
        QVERIFY(live->findChild<DeviceStatusIcon*>()->isPulsing());
        QMap<int, std::pair<SessionRowCard*, int>> before;
        for (int row = 0; row < model.rowCount(); ++row) {
            // Rows for which the view gives no card are left out, so the loop below compares just
            // the cards noted here.
            if (SessionRowCard* card = view.card(row))
                before.insert(row, { card, card->fills() });
        }
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        // The id and creation time stay, so the order does too; the tokens alone go from 600 to
        // 900.
        sessions[36] = session(QStringLiteral("s36"), today + 36 * 60'000, true, 900);
        model.setSessions(sessions, now());
        QCOMPARE(resets.size(), 0);
        QCOMPARE(view.list().verticalScrollBar()->value(), scrolled);
        for (auto it = before.cbegin(); it != before.cend(); ++it) {
            // The same pointer proves that the card was kept and not made again.
            QCOMPARE(view.card(it.key()), it.value().first);
            // The fill count goes up by one for the changed row and by nothing for the rest.
            QCOMPARE(view.card(it.key())->fills(), it.value().second + (it.key() == liveRow ? 1 : 0));
        }
        QVERIFY(view.card(liveRow)->findChild<DeviceStatusIcon*>()->isPulsing());
        auto* header = qobject_cast<SessionDayHeader*>(view.list().pinnedHeader());
        QVERIFY(header);
        // 39 sessions of 600 and one of 900 give 24300 seconds, which is 6 hours and 45 minutes.
        QCOMPARE(header->tokens(), IntExtensions::formatSecondsToHm(39 * 600 + 900));
    }

    void aNewSessionLaysTheListAnewAtTheSamePlace()
    {
        const qint64 today = todayStart();
        QList<Session> sessions;
        for (int i = 0; i < 40; ++i)
            sessions.append(
                session(QStringLiteral("s%1").arg(i, 2, 10, QLatin1Char('0')), today + i * 60'000));
        SessionDayModel model;
        SessionDayListView view(model, *time_, {});
        view.resize(480, 400);
        view.show();
        model.setSessions(sessions, now());
        view.list().verticalScrollBar()->setValue(200);
        const int scrolled = view.list().verticalScrollBar()->value();
        // Made one second before now, so it comes in front of the other forty and every old row
        // moves down by one.
        sessions.append(session(QStringLiteral("new"), nowMs - 1000, true));
        model.setSessions(sessions, now());
        QCOMPARE(model.session(0).id(), QStringLiteral("new"));
        // The scroll value is what is kept, not the card that was at the top.
        QCOMPARE(view.list().verticalScrollBar()->value(), scrolled);
    }
};

QTEST_MAIN(TestSessionDayListView)
#include "test_session_day_list_view.moc"
