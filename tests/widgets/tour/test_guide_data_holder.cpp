/*
 * Checks the fixed tours of GuideDataHolder and the rules for moving through them, with no widgets
 * involved. Each test builds its own holder, takes a real step out of the tours with step(), and
 * publishes it on the currentStep() stream with add(). It then calls next(), prev(), clear() or
 * the flag setters and reads the outcome back from the stream or the flag getter. The step has to
 * be published before a move, because a new holder has no current step.
 */
#include "widgets/tour/guide_data_holder.h"

#include <QSet>
#include <QTest>

using namespace zentavo;

namespace {

// The step with this key in the holder's tours.
GuideEntity step(const GuideDataHolder& holder, const QString& key)
{
    // Linear search that returns a copy of the first match, so the result does not depend on the
    // holder staying alive.
    for (const GuideDataHolder::Tour& tour : holder.tours()) {
        for (const GuideEntity& entity : tour) {
            if (entity.key() == key)
                return entity;
        }
    }
    // qFatal ends the process, so a mistyped key stops the whole run instead of failing one test.
    // It also means there is no path that falls off the end without a value.
    qFatal("no step %s", qPrintable(key));
}

QString currentKey(GuideDataHolder& holder)
{
    const std::optional<GuideEntity>& current = holder.currentStep().currentValue();
    return current ? current->key() : QStringLiteral("<none>");
}

} // namespace

class TestGuideDataHolder : public QObject {
    Q_OBJECT

private slots:
    void toursAreWhole();
    void moves_data();
    void moves();
    void stepOutsideTheToursChangesNothing();
    void dontShowAgainIsPerTour();
    void republishingTheCurrentStepCallsNobody();
    void clearEndsTheTour();
};

void TestGuideDataHolder::toursAreWhole()
{
    GuideDataHolder holder;
    QCOMPARE(holder.tours().size(), 11);
    QVERIFY(!holder.currentStep().currentValue());
    QSet<QString> keys;
    for (const GuideDataHolder::Tour& tour : holder.tours()) {
        // Restarts for each tour and counts the shown steps only. A tour of shown, performed,
        // shown is numbered 1, 0, 2, and both shown steps carry the count 2.
        int shownNumber = 0;
        for (const GuideEntity& entity : tour) {
            keys.insert(entity.key());
            // A performed step has no number of its own: it is stored as 0 of 0 and must not use
            // up a number, hence the continue before the increment.
            if (entity.action() == GuideAction::doAction) {
                QCOMPARE(entity.stepNumber(), 0);
                QCOMPARE(entity.stepCount(), 0);
                QVERIFY(entity.hasPrevious());
                continue;
            }
            QCOMPARE(entity.stepNumber(), ++shownNumber);
        }
        // A second pass is needed because the tour's total is known only once the first pass has
        // counted it.
        for (const GuideEntity& entity : tour) {
            if (entity.action() == GuideAction::showGuide)
                QCOMPARE(entity.stepCount(), shownNumber);
        }
    }
    // The set holds distinct keys, so a key used twice lowers this number.
    QCOMPARE(keys.size(), 40);
    QVERIFY(step(holder, QStringLiteral("mobile_guide_child_card_header")).hasPrevious());
    QVERIFY(!step(holder, QStringLiteral("guide_super_mum")).hasPrevious());
    // A step after a performed one offers no way back.
    QVERIFY(!step(holder, QStringLiteral("mobile_guide_create_activity_suggest_area_add_new")).hasPrevious());
    QVERIFY(!step(holder, QStringLiteral("mobile_guide_choice_bonus_add")).hasPrevious());
    QCOMPARE(
        step(holder, QStringLiteral("guide_super_mum")).titleKey(), QStringLiteral("guide_super_mum_title"));
    QCOMPARE(textForm(GuideAction::doAction), QStringLiteral("GuideAction.doAction"));
}

void TestGuideDataHolder::moves_data()
{
    QTest::addColumn<bool>("forward");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::newRow("next inside a tour") << true << "guide_super_mum"
                                        << "guide_dashboard_help";
    // next() stops on a performed step and does not skip it; moving past it takes a further call,
    // as in the next row.
    QTest::newRow("next onto a performed step") << true << "mobile_guide_create_activity_title"
                                                << "mobile_guide_create_activity_insert_text";
    QTest::newRow("next past a performed step") << true << "mobile_guide_choice_bonus_add_scroll"
                                                << "mobile_guide_choice_bonus_add";
    // The two ends differ: next() at the last step leaves it current, while prev() at the first
    // step leaves no current step.
    QTest::newRow("next at the last step") << true << "mobile_guide_user_transfer_rate"
                                           << "mobile_guide_user_transfer_rate";
    QTest::newRow("prev inside a tour") << false << "mobile_guide_user_transfer_rate"
                                        << "mobile_guide_user_transfer_value_to_convert";
    QTest::newRow("prev at the first step") << false << "guide_super_mum"
                                            << "<none>";
    // hasPrevious() is true for this step although nothing precedes it in its tour, so the flag
    // alone does not promise an earlier step.
    QTest::newRow("prev at a first step with a previous button") << false << "mobile_guide_child_card_header"
                                                                 << "<none>";
}

void TestGuideDataHolder::moves()
{
    QFETCH(bool, forward);
    QFETCH(QString, from);
    QFETCH(QString, to);
    GuideDataHolder holder;
    const GuideEntity start = step(holder, from);
    holder.currentStep().add(start);
    forward ? holder.next(start) : holder.prev(start);
    QCOMPARE(currentKey(holder), to);
}

void TestGuideDataHolder::stepOutsideTheToursChangesNothing()
{
    GuideDataHolder holder;
    const GuideEntity current = step(holder, QStringLiteral("guide_dashboard_help"));
    holder.currentStep().add(current);
    // Same key as a fixed step but another position: not one of the tours' steps.
    const GuideEntity stranger(QStringLiteral("guide_dashboard_help"), 3, 6, true);
    holder.next(stranger);
    holder.prev(stranger);
    QCOMPARE(holder.currentStep().currentValue(), std::optional<GuideEntity>(current));
    QVERIFY(!holder.getDontShowAgain(stranger));
    holder.setDontShowAgain(stranger, true);
    // The stranger shares its key with guide_dashboard_help, which follows guide_super_mum in the
    // same tour. Had the setter matched by key alone, the flag would show up here.
    QVERIFY(!holder.getDontShowAgain(step(holder, QStringLiteral("guide_super_mum"))));
}

void TestGuideDataHolder::dontShowAgainIsPerTour()
{
    GuideDataHolder holder;
    const GuideEntity first = step(holder, QStringLiteral("guide_super_mum"));
    QVERIFY(!holder.getDontShowAgain(first));
    // The flag is set through one step and read through others: steps of the same tour see it, the
    // chat step of another tour does not.
    holder.setDontShowAgain(step(holder, QStringLiteral("guide_user_card_help")), true);
    QVERIFY(holder.getDontShowAgain(first));
    QVERIFY(holder.getDontShowAgain(step(holder, QStringLiteral("guide_user_card_pocket_money"))));
    QVERIFY(!holder.getDontShowAgain(step(holder, QStringLiteral("mobile_guide_chat_icon"))));
    holder.setDontShowAgain(first, false);
    QVERIFY(!holder.getDontShowAgain(step(holder, QStringLiteral("guide_user_card_help"))));
}

void TestGuideDataHolder::republishingTheCurrentStepCallsNobody()
{
    GuideDataHolder holder;
    const GuideEntity last = step(holder, QStringLiteral("mobile_guide_user_transfer_rate"));
    holder.currentStep().add(last);
    int calls = 0;
    holder.currentStep().listen([&calls](const std::optional<GuideEntity>&) { ++calls; });
    QCOMPARE(calls, 1); // the current value, at once
    holder.currentStep().add(last);
    // At the last step next() keeps the same step current, so the listener must stay silent here
    // as well.
    holder.next(last);
    QCOMPARE(calls, 1);
}

void TestGuideDataHolder::clearEndsTheTour()
{
    GuideDataHolder holder;
    holder.currentStep().add(step(holder, QStringLiteral("mobile_guide_tutorial")));
    holder.clear();
    QCOMPARE(currentKey(holder), QStringLiteral("<none>"));
}

// Runs on a QCoreApplication, so widgets cannot be created in these tests.
QTEST_GUILESS_MAIN(TestGuideDataHolder)
#include "test_guide_data_holder.moc"
