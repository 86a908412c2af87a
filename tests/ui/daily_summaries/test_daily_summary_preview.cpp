#include "foundation/int_extensions.h"
#include "foundation/loc_key.h"
#include "foundation/timestamp.h"
#include "model/activity_instance.h"
#include "support/ui/parent_console_rig.h"
#include "ui/daily_summaries/daily_summary_preview.h"

#include <QLabel>
#include <QTest>

using namespace zentavo;

namespace {

constexpr qint64 dayMs = 86'400'000;

Session grouped(const QString& device, const QString& mode, double online, double offline)
{
    Session::Fields f;
    f.deviceId = device;
    f.profileId = mode;
    f.secondsOnline = online;
    f.secondsOffline = offline;
    return Session(QStringLiteral("s"), f);
}

} // namespace

// One child's day in detail.
class TestDailySummaryPreview : public QObject {
    Q_OBJECT

    std::unique_ptr<ParentConsoleRig> rig_;
    DailySummaryPreview* preview_ = nullptr;

    qint64 dayStart() const { return rig_->todayStartMs() - dayMs; }
    DailySummary summary(const QString& avatarId) const
    {
        DailySummary::Fields f;
        f.avatarMap = DocumentMap { { avatarId, DocumentValue(QStringLiteral("Sam")) } };
        f.date = Timestamp::fromMillisecondsSinceEpoch(dayStart());
        f.spentSeconds = 1800;
        f.secondsOnPoints = 3600;
        f.activities = DailySummaryActivities(1, 2, 3, 4);
        return DailySummary(QStringLiteral("d"), f);
    }
    void putSession(const QString& id, qint64 createdMs, const QString& avatar, const QString& device,
        const QString& mode, double online)
    {
        rig_->put(rig_->session(id, createdMs, 3600, [&](Session::Fields& f) {
            f.avatarId = avatar;
            f.deviceId = device;
            f.profileId = mode;
            f.secondsOnline = online;
            f.secondsOffline = 0;
        }));
    }
    void putActivity(const QString& id, const QString& owner, ActivityStatusEnum status, qint64 modifiedMs)
    {
        ActivityInstance::Fields instance;
        instance.name = id;
        Activity::Fields f;
        f.instance = ActivityInstance(instance);
        f.status = status;
        f.belongSmartIds = { QStringLiteral("avat_") + owner };
        f.lastModifyAt = Timestamp::fromMillisecondsSinceEpoch(modifiedMs);
        f.createdAt = Timestamp::fromMillisecondsSinceEpoch(modifiedMs - 1000);
        rig_->putInAccount(QStringLiteral("activities/") + id, Activity(id, f).forRequest());
    }
    void open(const QString& avatarId)
    {
        preview_ = new DailySummaryPreview(*rig_->days, summary(avatarId));
        rig_->show(preview_, 620);
        QVERIFY(rig_->settle([this] { return preview_->sessionsLoaded() && preview_->activitiesLoaded(); }));
    }
    QString shown(const QString& id) const
    {
        auto* label = preview_->findChild<QLabel*>(id);
        return label ? label->text() : QStringLiteral("(none)");
    }

private Q_SLOTS:
    void init()
    {
        rig_ = std::make_unique<ParentConsoleRig>();
        rig_->start();
    }
    void cleanup()
    {
        delete preview_;
        preview_ = nullptr;
        rig_.reset();
    }

    void sessionsGroupByDeviceAndMode_data()
    {
        QTest::addColumn<QList<Session>>("sessions");
        QTest::addColumn<QStringList>("groups");
        QTest::newRow("one device and mode twice") << QList<Session> { grouped("pc", "m1", 600.7, 60.6),
            grouped("pc", "m1", 100, 0) } << QStringList { "pc m1 2 761" };
        QTest::newRow("one device in two modes") << QList<Session> { grouped("pc", "m1", 60, 0),
            grouped("pc", "m2", 30, 0), grouped("pc", "m1", 1, 0) }
                                                 << QStringList { "pc m1 2 61", "pc m2 1 30" };
        QTest::newRow("newest group first") << QList<Session> { grouped("pc2", "m1", 5, 0),
            grouped("pc", "m1", 6, 0) } << QStringList { "pc2 m1 1 5", "pc m1 1 6" };
    }
    void sessionsGroupByDeviceAndMode()
    {
        QFETCH(QList<Session>, sessions);
        QFETCH(QStringList, groups);
        QStringList found;
        for (const DailySummaryPreview::SessionGroup& g : DailySummaryPreview::groupSessions(sessions))
            found.append(
                QStringLiteral("%1 %2 %3 %4").arg(g.deviceId, g.profileId).arg(g.count).arg(g.seconds));
        QCOMPARE(found, groups);
    }

    // The day runs from midnight to midnight: the last second before belongs to it, midnight
    // after does not; another device and an unknown one each make their row.
    void theDaysSessionsOnScreen()
    {
        putSession(QStringLiteral("late"), dayStart() + dayMs - 1000, PinFamily::kid, PinFamily::pc,
            SessionsRig::kidMode, 3600);
        putSession(QStringLiteral("next"), dayStart() + dayMs, PinFamily::kid, PinFamily::pc,
            SessionsRig::kidMode, 60);
        putSession(QStringLiteral("early"), dayStart() + 1000, PinFamily::kid, QStringLiteral("gone"),
            SessionsRig::kidMode, 1800);
        putSession(QStringLiteral("sibling"), dayStart() + 2000, PinFamily::secondKid, PinFamily::pc,
            SessionsRig::kidMode, 60);
        open(PinFamily::kid);
        QCOMPARE(shown(QStringLiteral("preview_session_0_device")), QStringLiteral("Family PC"));
        QCOMPARE(shown(QStringLiteral("preview_session_0_mode")), QStringLiteral("Games"));
        QCOMPARE(shown(QStringLiteral("preview_session_0_count")), QStringLiteral("1"));
        QCOMPARE(shown(QStringLiteral("preview_session_0_time")), IntExtensions::formatSecondsToHm(3600));
        QCOMPARE(shown(QStringLiteral("preview_session_1_device")), QStringLiteral("—"));
        QVERIFY(!preview_->findChild<QLabel*>(QStringLiteral("preview_session_2_device")));
    }

    void onlyTheChildsApprovedActivitiesOfTheDay()
    {
        putActivity(
            QStringLiteral("mine"), PinFamily::kid, ActivityStatusEnum::approved, dayStart() + 3'600'000);
        putActivity(QStringLiteral("sibling"), PinFamily::secondKid, ActivityStatusEnum::approved,
            dayStart() + 3'600'000);
        putActivity(QStringLiteral("waiting"), PinFamily::kid, ActivityStatusEnum::approval_required,
            dayStart() + 3'600'000);
        putActivity(
            QStringLiteral("tomorrow"), PinFamily::kid, ActivityStatusEnum::approved, dayStart() + dayMs);
        open(PinFamily::kid);
        QCOMPARE(shown(QStringLiteral("preview_activity_mine")), QStringLiteral("mine"));
        QVERIFY(!preview_->findChild<QLabel*>(QStringLiteral("preview_activity_sibling")));
        QVERIFY(!preview_->findChild<QLabel*>(QStringLiteral("preview_activity_waiting")));
        QVERIFY(!preview_->findChild<QLabel*>(QStringLiteral("preview_activity_tomorrow")));
    }

    void anEmptyDaySaysSo()
    {
        open(PinFamily::kid);
        QVERIFY(preview_->findChild<QLabel*>(QStringLiteral("preview_no_sessions")));
        QVERIFY(preview_->findChild<QLabel*>(QStringLiteral("preview_no_activities")));
    }

    // A child no longer in the family: "—", every child's sessions, no activities block.
    void aRemovedChildShowsTheFamilysDay()
    {
        putSession(
            QStringLiteral("a"), dayStart() + 1000, PinFamily::kid, PinFamily::pc, SessionsRig::kidMode, 60);
        putSession(QStringLiteral("b"), dayStart() + 2000, PinFamily::secondKid, PinFamily::pc,
            SessionsRig::bothMode, 60);
        open(QStringLiteral("removed"));
        QVERIFY(!preview_->child());
        QCOMPARE(shown(QStringLiteral("preview_child_name")), QStringLiteral("—"));
        QCOMPARE(shown(QStringLiteral("preview_session_1_count")), QStringLiteral("1"));
        QVERIFY(!preview_->findChild<QWidget*>(QStringLiteral("preview_activities")));
    }

    void theTotalsAndFigures()
    {
        open(PinFamily::kid);
        QCOMPARE(
            shown(QStringLiteral("tid_daily_summary_time_used")), IntExtensions::formatSecondsToHrsMin(5400));
        QVERIFY(shown(QStringLiteral("preview_time_split")).contains(IntExtensions::formatSecondsToHm(1800)));
        QVERIFY(shown(QStringLiteral("preview_time_split")).contains(IntExtensions::formatSecondsToHm(3600)));
        QCOMPARE(shown(QStringLiteral("tid_earned_tokens")), QStringLiteral("0"));
        QCOMPARE(shown(QStringLiteral("tid_spent_gems")), QStringLiteral("0"));
        QCOMPARE(
            shown(QStringLiteral("tid_activities_todo_count")), QStringLiteral("global::activities_todo: 3"));
        QCOMPARE(shown(QStringLiteral("tid_activities_for_approval_count")),
            QStringLiteral("global::activities_for_approval: 4"));
    }
};

QTEST_MAIN(TestDailySummaryPreview)
#include "test_daily_summary_preview.moc"
