/*
 * Feeds lists into value streams and checks the number, visibility and fill of the count badges
 * listening to them. The two helpers build the smallest entity a count needs; each test adds a
 * list and reads the badge straight after, so delivery has to be synchronous. The controller is
 * declared ahead of its badge in every test, so it is destroyed last.
 */
#include "widgets/badges/activities_waiting_approval_badge.h"
#include "widgets/badges/status_badge.h"
#include "widgets/badges/unlocked_goals_waiting_approval_badge.h"

#include <QtTest>

using namespace zentavo;

namespace {

ActivitiesAgenda agenda(const QString& avatar, qint64 forApproval)
{
    return ActivitiesAgenda({ .avatarId = avatar, .forApproval = forApproval });
}

UnlockedGoal goal(const QString& id, UnlockedGoalStatus status)
{
    return UnlockedGoal(id, { .name = id, .status = status });
}

} // namespace

class TestCountBadges : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void activitiesSumOverTheChildren_data()
    {
        QTest::addColumn<QList<qint64>>("waiting");
        QTest::addColumn<QString>("shown");
        QTest::newRow("two and three") << QList<qint64> { 2, 3 } << QStringLiteral("5");
        // A sum of zero shows no pill at all, so the expected text is empty rather than "0".
        QTest::newRow("all zero") << QList<qint64> { 0, 0 } << QString();
        QTest::newRow("no children") << QList<qint64> {} << QString();
        QTest::newRow("one child, one") << QList<qint64> { 1 } << QStringLiteral("1");
    }
    void activitiesSumOverTheChildren()
    {
        QFETCH(QList<qint64>, waiting);
        QFETCH(QString, shown);
        // The stream outlives the page whose badge listens to it.
        ValueStreamController<QList<ActivitiesAgenda>> agendas;
        QWidget page;
        QList<ActivitiesAgenda> list;
        for (qsizetype i = 0; i < waiting.size(); ++i)
            list << agenda(QStringLiteral("child%1").arg(i), waiting[i]);
        // Added before the badge exists, which covers the current value; the goals test covers
        // values that arrive later.
        agendas.add(list);
        // Called at once with the current list.
        auto* badge = new ActivitiesWaitingApprovalBadge(agendas, &page);
        page.show();
        QCOMPARE(badge->isVisible(), !shown.isEmpty());
        QCOMPARE(badge->badge() ? badge->badge()->text() : QString(), shown);
        if (badge->badge())
            QCOMPARE(badge->badge()->fill(), QColor::fromRgba(CountBadge::fill));
    }

    void theGoalsBadgeFollowsApprovals()
    {
        ValueStreamController<QList<UnlockedGoal>> goals;
        QWidget page;
        auto* badge = new UnlockedGoalsWaitingApprovalBadge(goals, &page);
        page.show();
        QVERIFY(!badge->isVisible());
        goals.add(QList<UnlockedGoal> { goal(QStringLiteral("a"), UnlockedGoalStatus::waiting_approval),
            goal(QStringLiteral("b"), UnlockedGoalStatus::waiting_approval),
            goal(QStringLiteral("c"), UnlockedGoalStatus::received) });
        QCOMPARE(badge->badge()->text(), QStringLiteral("2"));
        goals.add(QList<UnlockedGoal> { goal(QStringLiteral("a"), UnlockedGoalStatus::approved_not_received),
            goal(QStringLiteral("b"), UnlockedGoalStatus::waiting_approval),
            goal(QStringLiteral("c"), UnlockedGoalStatus::received) });
        QCOMPARE(badge->badge()->text(), QStringLiteral("1"));
        // The new list replaces the old one whole: a and c are gone and b is rejected, so the
        // count is 0 and the pill itself goes, not just its visibility.
        goals.add(QList<UnlockedGoal> { goal(QStringLiteral("b"), UnlockedGoalStatus::rejected) });
        QVERIFY(!badge->badge());
        QVERIFY(!badge->isVisible());
    }

    void aGoneBadgeStopsListening()
    {
        ValueStreamController<QList<ActivitiesAgenda>> agendas;
        {
            // Has no parent and lives on the stack, so the closing brace destroys it while the
            // stream lives on.
            ActivitiesWaitingApprovalBadge badge(agendas);
            agendas.add(QList<ActivitiesAgenda> { agenda(QStringLiteral("c"), 1) });
            QCOMPARE(badge.count(), 1);
        }
        // No listener left to call into the gone badge.
        agendas.add(QList<ActivitiesAgenda> { agenda(QStringLiteral("c"), 4) });
        // Counts the agendas in the list, not the 4 waiting in the one agenda.
        QCOMPARE(agendas.currentValue()->size(), 1);
    }
};

QTEST_MAIN(TestCountBadges)
#include "test_count_badges.moc"
