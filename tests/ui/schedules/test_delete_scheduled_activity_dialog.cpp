/*
 * Opens DeleteScheduledActivityDialog in a popup for one occurrence of a stored schedule and
 * checks what each choice deletes or excludes. store() writes the schedule, its rule and the
 * occurrence, and has to run before open(), which reads the occurrence back and records in closed_
 * how the popup ends. Tests wait for closed_ after a submit and only then look at the store.
 * Deleting a whole series takes its rule along; otherwise the series stays and both schedule and
 * rule gain an exclusion. The occurrence is deleted first, then the rule is written, then the
 * schedule.
 */
#include "cloud/document_store.h"
#include "cloud/fault_injector.h"
#include "model/avatar_meta_type.h"
#include "services/activity_service.h"
#include "support/foundation/finish_task.h"
#include "support/ui/schedules_rig.h"
#include "support/widgets/widget_test_window.h"
#include "ui/schedules/delete_scheduled_activity_dialog.h"
#include "widgets/navigation/page_screen_openers.h"
#include "widgets/overlay/widget_extension.h"

#include <QLabel>
#include <QTest>

using namespace zentavo;
using testing::WidgetTestWindow;

namespace {

// Now modulo this value is the time since midnight UTC, so subtracting it gives midnight. From 2
// January 2026, four days less is 29 December at 00:00, and 1,800,000 ms, half an hour, less is 28
// December at 23:30. So close to midnight, a zone half an hour or more east of UTC would already
// give another day.
const qint64 dayMs = 86'400'000;
const QString scheduleId = QStringLiteral("s1");
const QString occurrenceId = QStringLiteral("o1");
const QString ruleId = QStringLiteral("r1");
// The occurrence was made on 28 December 2025 at 23:30 UTC, days before the rig's today.
const qint64 createdMs
    = PinServicesRig::defaultNowMs - PinServicesRig::defaultNowMs % dayMs - 4 * dayMs - 1'800'000;

// The name of an option's radio control is this prefix and the option's translation key.
QString optionId(const QString& text)
{
    return QStringLiteral("tid_radio_click_") + text;
}

} // namespace

// Deleting an occurrence of a schedule: the choices each schedule offers, and what each
// choice writes, in order, with a failure stopping the rest.
class TestDeleteScheduledActivityDialog : public QObject {
    Q_OBJECT

    std::unique_ptr<SchedulesRig> rig_;
    // The outer optional is empty while the popup is open. The inner one is its result: true after
    // a deletion, empty after a cancel. It is shared because the continuation keeps its own hold
    // on it and may run after open() has returned.
    std::shared_ptr<std::optional<std::optional<QVariant>>> closed_;

    WidgetTestWindow& window() { return *rig_->pins.window; }
    template <class T = QWidget> T* find(const QString& name) { return window().find<T>(name); }
    void tap(const QString& id)
    {
        QWidget* control = find(id);
        QVERIFY2(control, qPrintable(id));
        WidgetTestWindow::click(control);
    }

    // The schedule (weekly unless one-off) for these children with its rule, and one occurrence
    // of it for the first child, all stored.
    Activity store(bool oneOff, QStringList children, bool withRule = true)
    {
        // A one-off calendar takes place at the rig's now; the other repeats weekly on Mondays.
        const Calendar calendar = oneOff
            ? Calendar::instanceOneOff(Timestamp::fromMillisecondsSinceEpoch(PinServicesRig::defaultNowMs))
            : Calendar::instance(
                RecurrenceType::WEEKLY, Timestamp::fromMillisecondsSinceEpoch(PinServicesRig::defaultNowMs))
                  .copyWith(Calendar::Changes { .recurrenceList = QStringList { "Mon" } });
        Activity schedule = SchedulesRig::activity(scheduleId, { calendar }, std::move(children));
        if (withRule) {
            // The schedule points to its rule by id. With withRule false it names none and no rule
            // is stored.
            schedule = schedule.copyWith(Activity::Changes {
                .id = scheduleId, .consequencesModeRuleId = [] { return std::optional<QString>(ruleId); } });
            rig_->putRule(ruleId, SchedulesRig::rule(ruleId, QStringLiteral("Overdue"), { "ALL" }));
        }
        rig_->putActivity(schedule);
        Activity occurrence = SchedulesRig::activity(occurrenceId, {}, { PinFamily::kid });
        // The outer optional says that the field is to be changed, the inner one is the new value.
        // std::in_place fills the outer one, so the inner value is set and not mistaken for "leave
        // it". The parent id is what ties the occurrence to its schedule.
        occurrence = occurrence.copyWith(Activity::Changes { .id = occurrenceId,
            .createdAt = std::optional<std::optional<Timestamp>>(
                std::in_place, Timestamp::fromMillisecondsSinceEpoch(createdMs)),
            .parentScheduleId = std::optional<std::optional<QString>>(std::in_place, scheduleId) });
        rig_->putActivity(occurrence);
        return schedule;
    }
    // The dialog gets the schedule as the caller holds it, a copy that can fall behind the store
    // while the popup is open. The returned pointer is for use while the popup is still showing.
    DeleteScheduledActivityDialog* open(const Activity& schedule)
    {
        rig_->show(new QWidget, 1000);
        auto* dialog = new DeleteScheduledActivityDialog(
            *rig_->services, rig_->storedActivity(occurrenceId).value(), schedule, PinFamily::kidAvatar());
        // A new record for each opening, made before the popup, so the continuation captures this
        // one.
        closed_ = std::make_shared<std::optional<std::optional<QVariant>>>();
        WidgetExtension::showInPopup(window().page(), dialog)
            .then([closed = closed_](std::optional<QVariant> result) { *closed = std::move(result); });
        WidgetTestWindow::settle();
        return dialog;
    }
    // Asks for the three known options in a fixed order, so the result tells which are offered but
    // not how they are arranged on screen.
    QStringList shownOptions()
    {
        QStringList shown;
        for (const char* key : { "delete_this_activity", "delete_for_this_user", "delete_for_all_users" }) {
            const QString text = QStringLiteral("delete_activity_dialog::") + QString::fromLatin1(key);
            if (find(optionId(text)))
                shown.append(QString::fromLatin1(key));
        }
        return shown;
    }

private Q_SLOTS:
    void init() { rig_ = std::make_unique<SchedulesRig>(); }
    void cleanup() { rig_.reset(); }

    void eachScheduleOffersItsChoicesAndDeletes_data()
    {
        QTest::addColumn<bool>("oneOff");
        QTest::addColumn<QStringList>("children");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("choice");
        QTest::addColumn<bool>("seriesGone");
        const QStringList both { PinFamily::kid, PinFamily::secondKid };
        const QStringList one { PinFamily::kid };
        // An empty choice submits what is selected at the start, which is this occurrence alone.
        // For a one-off that still removes the schedule, as no other occurrence is left. For a
        // repeating one the schedule goes when its only child is taken out or everybody is chosen.
        QTest::newRow("one-off for one child: the plain question")
            << true << one << QStringList {} << "" << true;
        QTest::newRow("one-off for two, only this")
            << true << both << QStringList { "delete_this_activity", "delete_for_all_users" } << "" << true;
        QTest::newRow("one-off for two, everybody")
            << true << both << QStringList { "delete_this_activity", "delete_for_all_users" }
            << "delete_activity_dialog::delete_for_all_users" << true;
        QTest::newRow("repeating for one, the child's share")
            << false << one << QStringList { "delete_this_activity", "delete_for_this_user" }
            << "delete_activity_dialog::delete_for_this_user" << true;
        QTest::newRow("repeating for two, everybody")
            << false << both
            << QStringList { "delete_this_activity", "delete_for_this_user", "delete_for_all_users" }
            << "delete_activity_dialog::delete_for_all_users" << true;
        QTest::newRow("repeating for two, only this")
            << false << both
            << QStringList { "delete_this_activity", "delete_for_this_user", "delete_for_all_users" } << ""
            << false;
    }
    void eachScheduleOffersItsChoicesAndDeletes()
    {
        QFETCH(bool, oneOff);
        QFETCH(QStringList, children);
        QFETCH(QStringList, options);
        QFETCH(QString, choice);
        QFETCH(bool, seriesGone);
        open(store(oneOff, children));
        QCOMPARE(shownOptions(), options);
        // The plain question appears exactly when there is nothing to choose from.
        QCOMPARE(find(QStringLiteral("tid_delete_confirmation")) != nullptr, options.isEmpty());
        if (!choice.isEmpty())
            tap(optionId(choice));
        tap(QStringLiteral("tid_dialog_submit"));
        QTRY_VERIFY(closed_->has_value());
        QCOMPARE(closed_->value(), std::optional<QVariant>(QVariant(true)));
        QVERIFY(!rig_->storedActivity(occurrenceId));
        QCOMPARE(!rig_->storedActivity(scheduleId), seriesGone);
        QCOMPARE(!rig_->storedRule(ruleId), seriesGone);
    }

    void exclusionsNameTheDayOrTheChild_data()
    {
        // An empty day means an exclusion without a date, which takes the child out of the
        // schedule altogether.
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QString>("day");
        // The occurrence's own day, not today's.
        QTest::newRow("this occurrence") << "delete_activity_dialog::delete_this_activity"
                                         << "2025-12-28";
        QTest::newRow("the child's share") << "delete_activity_dialog::delete_for_this_user"
                                           << "";
    }
    void exclusionsNameTheDayOrTheChild()
    {
        QFETCH(QString, choice);
        QFETCH(QString, day);
        const Activity schedule = store(false, { PinFamily::kid, PinFamily::secondKid });
        open(schedule);
        // An approval closes the second child's day after the dialog opened.
        const Activity::Exclusion approved(PinFamily::secondKid, std::nullopt, QStringLiteral("2026-01-01"));
        // The dialog's copy of the schedule does not have this exclusion. It must still be in the
        // list afterwards, ahead of the new one, so the dialog has to add to what is stored and
        // not write its own copy back.
        QVERIFY(finish(rig_->pins.hub.activities->addExcludedDates(scheduleId, { approved })).ok());
        tap(optionId(choice));
        tap(QStringLiteral("tid_dialog_submit"));
        QTRY_VERIFY(closed_->has_value());
        const std::optional<QString> dayText = day.isEmpty() ? std::nullopt : std::optional<QString>(day);
        const std::optional<Timestamp> date = day.isEmpty()
            ? std::nullopt
            : std::optional<Timestamp>(Timestamp::fromMillisecondsSinceEpoch(createdMs));
        QCOMPARE(rig_->storedActivity(scheduleId)->fields().excludeCalendars,
            (QList<Activity::Exclusion> { approved, Activity::Exclusion(PinFamily::kid, date, dayText) }));
        // The rule holds only the new exclusion, since the approval was added to the schedule
        // alone.
        QCOMPARE(rig_->storedRule(ruleId)->excludeCalendars(),
            QList<ModeRule::Exclusion> { ModeRule::Exclusion(PinFamily::kid, dayText) });
    }

    void withoutARuleOnlyTheScheduleIsTouched()
    {
        // With two children and no option tapped, this occurrence alone is excluded, which adds
        // one entry to the schedule.
        open(store(false, { PinFamily::kid, PinFamily::secondKid }, false));
        tap(QStringLiteral("tid_dialog_submit"));
        QTRY_VERIFY(closed_->has_value());
        QCOMPARE(rig_->storedActivity(scheduleId)->fields().excludeCalendars.size(), qsizetype(1));
    }

    void aFailedWriteStopsAndStaysOpen()
    {
        DeleteScheduledActivityDialog* dialog = open(store(false, { PinFamily::kid, PinFamily::secondKid }));
        // The write to the rule is made to fail, as it lies between the deletion of the occurrence
        // and the write to the schedule; so both sides of the stop can be checked.
        rig_->pins.hub.store.store->faults().failNext(FaultInjector::Operation::Write,
            FeatureScreenRig::accountPath(QStringLiteral("mode_rule")), QStringLiteral("permission-denied"));
        tap(QStringLiteral("tid_dialog_submit"));
        // Waits for the dialog to be idle again and not for closed_, which stays empty because the
        // popup does not close.
        QTRY_VERIFY(!dialog->isBusy());
        QCOMPARE(rig_->toasts.shown.size(), qsizetype(1));
        QVERIFY(rig_->toasts.shown.first().contains(QStringLiteral("ERROR")));
        WidgetTestWindow::settle();
        QVERIFY(!closed_->has_value());
        QVERIFY(find(QStringLiteral("tid_dialog_submit")));
        // The occurrence went before the failure; the schedule was left alone after it.
        QVERIFY(!rig_->storedActivity(occurrenceId));
        QVERIFY(rig_->storedActivity(scheduleId)->fields().excludeCalendars.isEmpty());
    }

    void cancelWritesNothing()
    {
        open(store(false, { PinFamily::kid, PinFamily::secondKid }));
        tap(QStringLiteral("tid_dialog_cancel"));
        QTRY_VERIFY(closed_->has_value());
        // The popup has closed, but without a result.
        QVERIFY(!closed_->value());
        QVERIFY(rig_->storedActivity(occurrenceId));
        QVERIFY(rig_->storedActivity(scheduleId)->fields().excludeCalendars.isEmpty());
    }

    void theNamedViewTakesRecords()
    {
        PageScreenOpeners openers { ScreenPages {} };
        // Registers the dialog under a name, so it can be opened from a map of arguments without
        // the caller knowing its class.
        openers.setNamedView(
            QStringLiteral("DeleteScheduledActivityDialog"), [this](const QVariantMap& arguments) {
                return DeleteScheduledActivityDialog::makeNamed(*rig_->services, arguments);
            });
        const Activity schedule = store(true, { PinFamily::kid });
        rig_->show(new QWidget, 1000);
        auto answer = std::make_shared<std::optional<std::optional<QVariant>>>();
        // The keys occurrence, schedule and avatar are how makeNamed() receives its records. The
        // result has to come back through the opener just as it does from a popup opened directly.
        openers
            .openView(window().page(), QStringLiteral("DeleteScheduledActivityDialog"),
                { { QStringLiteral("occurrence"),
                      QVariant::fromValue(rig_->storedActivity(occurrenceId).value()) },
                    { QStringLiteral("schedule"), QVariant::fromValue(schedule) },
                    { QStringLiteral("avatar"), QVariant::fromValue(PinFamily::kidAvatar()) } },
                ScreenOpeners::Presentation::popup)
            .then([answer](std::optional<QVariant> result) { *answer = std::move(result); });
        WidgetTestWindow::settle();
        // A one-off for one child offers no options, so the submit answers the plain question and
        // the schedule goes too.
        tap(QStringLiteral("tid_dialog_submit"));
        QTRY_VERIFY(answer->has_value());
        QCOMPARE(answer->value(), std::optional<QVariant>(QVariant(true)));
        QVERIFY(!rig_->storedActivity(scheduleId));
    }
};

QTEST_MAIN(TestDeleteScheduledActivityDialog)
#include "test_delete_scheduled_activity_dialog.moc"
