/*
 * Checks the overlay that lists one device's sessions from the past week, with the rig's clock set
 * to a fixed Wednesday noon so that week and day limits are known. A test puts sessions into the
 * store, then open() shows the overlay and waits until its model has loaded. ids() reads the
 * model, while card() and cardText() read the row widgets, which may come later than the model and
 * are awaited separately.
 */
#include "foundation/loc_key.h"
#include "foundation/string_extensions.h"
#include "hub/global_data_holder.h"
#include "support/ui/sessions_rig.h"
#include "ui/sessions/mobile_device_sessions_overlay.h"
#include "widgets/layout/pinned_sections_view.h"
#include "widgets/sessions/session_day_list_view.h"
#include "widgets/sessions/session_day_model.h"
#include "widgets/sessions/session_row_card.h"

#include <QDateTime>
#include <QLabel>
#include <QTest>
#include <QTimeZone>

using namespace zentavo;

namespace {

QString text(const char* page, const char* key)
{
    return LocKey(QString::fromLatin1(page), QString::fromLatin1(key)).text();
}

// Wednesday 7 January 2026, noon.
const qint64 wednesdayNoonMs
    = QDateTime(QDate(2026, 1, 7), QTime(12, 0), QTimeZone::utc()).toMSecsSinceEpoch();

} // namespace

// One device's week of sessions.
class TestMobileDeviceSessionsOverlay : public QObject {
    Q_OBJECT

    std::unique_ptr<SessionsRig> rig_;
    // Made by open() and deleted by cleanup(), ahead of the rig whose services it uses.
    MobileDeviceSessionsOverlay* overlay_ = nullptr;

    void open(const QString& deviceId = SessionsRig::studyPc)
    {
        overlay_ = new MobileDeviceSessionsOverlay(*rig_->services, deviceId);
        rig_->show(overlay_, 600);
        // Waits for the data only. A test that needs a row widget must still wait until card() is
        // not null.
        QVERIFY(rig_->settle([this] { return overlay_->sessions().loaded(); }));
    }

    // Keeps the model's order, so comparing the list checks the sorting as well as the contents.
    QStringList ids() const
    {
        QStringList found;
        for (const Session& s : overlay_->sessions().sessions())
            found.append(s.id());
        return found;
    }

    // Goes from the session id to its row in the model and from there to the widget the list shows
    // for that row.
    SessionRowCard* card(const QString& id) const
    {
        return overlay_->list().card(overlay_->sessions().rowOf(id));
    }

    QString cardText(const QString& id, const char* name) const
    {
        SessionRowCard* shown = card(id);
        auto* label = shown ? shown->findChild<QLabel*>(QString::fromLatin1(name)) : nullptr;
        return label && label->isVisibleTo(shown) ? label->text() : QStringLiteral("<none>");
    }

private Q_SLOTS:
    void init()
    {
        // Noon leaves half a day before now, so sessions a few hours old still fall on today.
        rig_ = std::make_unique<SessionsRig>(wednesdayNoonMs);
        rig_->start();
    }
    void cleanup()
    {
        delete overlay_;
        overlay_ = nullptr;
        rig_.reset();
    }

    // The store is asked for this device's sessions: a busy family's other sessions do not
    // push them out of the limit.
    void aBusyFamilyStillShowsAllOfTheDevicesSessions()
    {
        // The 1200 other sessions start one second apart, from 60 s to 1259 s before now, so all
        // are newer than the device's own, the latest of which is an hour old. A limit of up to
        // 1200 applied before picking out the device would leave none of the five.
        QList<Session> others;
        for (int i = 0; i < 1200; ++i)
            others.append(rig_->session(
                QStringLiteral("o%1").arg(i, 4, 10, QLatin1Char('0')), rig_->nowMs() - 60'000 - i * 1000));
        rig_->putAll(others);
        // mine0 starts one hour ago and mine4 five hours ago, so newest first gives the ids in
        // counting order.
        for (int i = 0; i < 5; ++i)
            rig_->put(rig_->session(QStringLiteral("mine%1").arg(i), rig_->nowMs() - 3'600'000 * (i + 1),
                3600, [](Session::Fields& f) { f.deviceId = SessionsRig::studyPc; }));
        open();
        QCOMPARE(ids(), (QStringList { "mine0", "mine1", "mine2", "mine3", "mine4" }));
        QCOMPARE(overlay_->title(),
            StringExtensions::inject(
                text("child_style_sessions", "someone_sessions"), QStringLiteral("Study PC")));
    }

    // Opened on a Wednesday: from the previous Wednesday's midnight on, newest day first; a
    // session started while open tops today's group.
    void theWeekRunsFromThePreviousWednesdaysMidnight()
    {
        // Seven days before the midnight of 7 January is the midnight of Wednesday 31 December, so
        // the list can span eight calendar days.
        const qint64 weekStart = rig_->todayStartMs() - 7 * 86'400'000LL;
        const auto onStudy = [](Session::Fields& f) { f.deviceId = SessionsRig::studyPc; };
        rig_->put(rig_->session(QStringLiteral("first"), weekStart, 3600, onStudy));
        // One millisecond before the limit and left out, while "first" lies exactly on it and is
        // kept.
        rig_->put(rig_->session(QStringLiteral("before"), weekStart - 1, 3600, onStudy));
        rig_->put(rig_->session(QStringLiteral("morning"), rig_->todayStartMs() + 3'600'000, 3600, onStudy));
        open();
        QCOMPARE(ids(), (QStringList { "morning", "first" }));
        // Days without sessions get no group: there are two here, today and the first day of the
        // week.
        QCOMPARE(overlay_->sessions().days().size(), 2);
        // Put after the overlay has loaded, so it can only arrive through the live query.
        rig_->put(rig_->session(QStringLiteral("now"), rig_->nowMs() - 1000, 0, onStudy));
        QVERIFY(rig_->settle([this] { return ids().size() == 3; }));
        QCOMPARE(ids().first(), QStringLiteral("now"));
        // Today's group now counts "now" and "morning".
        QCOMPARE(overlay_->sessions().days().first().count, 2);
    }

    void rowsShowFreeIllegalAndUnknownModes()
    {
        const auto onStudy = [](Session::Fields& f) { f.deviceId = SessionsRig::studyPc; };
        rig_->put(
            rig_->session(QStringLiteral("free"), rig_->nowMs() - 3'600'000, 3600, [&](Session::Fields& f) {
                onStudy(f);
                // With no counted time and a multiplier of 0, the row takes the free label.
                f.secondsOnPoints = f.secondsOnline = f.secondsOffline = 0;
                f.historicalMultipliers = { HistoricalMultiplier(0, 0, QString(), f.createdAt) };
            }));
        rig_->put(rig_->session(
            QStringLiteral("illegal"), rig_->nowMs() - 7'200'000, 3600, [&](Session::Fields& f) {
                onStudy(f);
                f.illegally = true;
            }));
        rig_->put(
            rig_->session(QStringLiteral("gone"), rig_->nowMs() - 9'000'000, 3600, [&](Session::Fields& f) {
                onStudy(f);
                // No mode has this id, as happens when a mode is deleted after use. The row must
                // still show, with question marks for the name and a fixed colour.
                f.profileId = QStringLiteral("deleted-mode");
            }));
        open();
        QVERIFY(rig_->settle([this] { return card(QStringLiteral("free")) != nullptr; }));
        QCOMPARE(cardText(QStringLiteral("free"), "session_free_label"),
            text("child_style_sessions", "free_session_label"));
        // An illegal session shows in two places: the status line ends with an exclamation mark
        // and the limited marker is visible in the card.
        QVERIFY(cardText(QStringLiteral("illegal"), "session_status_line").endsWith(QLatin1Char('!')));
        QVERIFY(card(QStringLiteral("illegal"))
                    ->findChild<QWidget*>(QStringLiteral("session_limited"))
                    ->isVisibleTo(card(QStringLiteral("illegal"))));
        QVERIFY(cardText(QStringLiteral("gone"), "session_first_line").startsWith(QStringLiteral("?????")));
        QCOMPARE(
            SessionRowCard::modeColour(card(QStringLiteral("gone"))->session(), {}).rgba(), QRgb(0xFF008CEA));
    }

    void onlyAManagerOpensARow_data()
    {
        QTest::addColumn<bool>("manager");
        QTest::newRow("manager") << true;
        QTest::newRow("not a manager") << false;
    }
    void onlyAManagerOpensARow()
    {
        QFETCH(bool, manager);
        // The rig's user is a manager by default, so only the second row changes this, and it does
        // so before the overlay opens.
        if (!manager)
            rig_->pins.holder().isManager().add(false);
        rig_->put(rig_->session(QStringLiteral("s1"), rig_->nowMs() - 3'600'000, 3600,
            [](Session::Fields& f) { f.deviceId = SessionsRig::studyPc; }));
        open();
        QVERIFY(rig_->settle([this] { return card(QStringLiteral("s1")) != nullptr; }));
        QTest::mouseClick(card(QStringLiteral("s1")), Qt::LeftButton);
        // The rig records which dialog would open and for which session. For someone who is not a
        // manager the click must leave the record empty.
        QCOMPARE(rig_->openers.calls,
            manager ? QStringList { QStringLiteral("SessionDetailDialog s1") } : QStringList {});
    }
};

QTEST_MAIN(TestMobileDeviceSessionsOverlay)
#include "test_mobile_device_sessions_overlay.moc"
