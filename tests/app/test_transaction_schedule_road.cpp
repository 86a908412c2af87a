/*
 * Drives the whole program through its controls from sign-up to a submitted deposit, then judges
 * the outcome by what the store holds and not by what the screen shows. The single test is one
 * chain: each click needs the control that the step before it brought up, and a failed QVERIFY
 * ends the chain there. The two helpers bridge to the rig, one reading the selected account's
 * entries and the other setting a control's value, and both report failure by their return value.
 */
#include "app/service_registry.h"
#include "cloud/collection_reference.h"
#include "cloud/document_database.h"
#include "cloud/query_snapshot.h"
#include "hub/hub_streams.h"
#include "hub/selected_dependencies_service.h"
#include "model/calendar.h"
#include "support/app/program_rig.h"
#include "support/app/program_roads.h"
#include "support/foundation/finish_task.h"
#include "widgets/state/testable.h"

#include <QTest>
#include <QWidget>

using namespace zentavo;

namespace {

// The family's stored transactions.
QList<DocumentMap> transactions(ProgramRig& rig)
{
    QList<DocumentMap> entries;
    const std::optional<Account>& account
        = rig.services().get<SelectedDependenciesService>().streams().selectedAccount.currentValue();
    // Without a selected account there is no path to read, so the list stays empty and a caller
    // that waits simply tries again.
    if (!account)
        return entries;
    const Outcome<QuerySnapshot> all = finish(
        rig.store()
            ->collection(QStringLiteral("accounts/") + account->id() + QStringLiteral("/transactions"))
            .get());
    // A failed read looks the same as no entries, which a wait for one entry takes as not there
    // yet.
    if (!all.ok())
        return entries;
    for (const DocumentSnapshot& entry : all.value().documents())
        entries.append(entry.data());
    return entries;
}

// Sets a control's value as the test driver does.
bool setValue(ProgramRig& rig, const QString& id, const QString& value)
{
    // The cast gives null both when no control appeared and when the control takes no test values,
    // so either case returns false.
    auto* testable = dynamic_cast<Testable*>(rig.waitForControl(id));
    return testable && testable->setTestValue(value);
}

} // namespace

// A balance change made recurring, on the whole program.
class TestTransactionScheduleRoad : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The parent's deposit gets a weekly schedule on Mondays in the schedule dialog; the store
    // then holds one recurring entry with that calendar.
    void aDepositRepeatsEveryMonday()
    {
        ProgramRig rig;
        QVERIFY(rig.start());
        QVERIFY(ProgramRoads::newFamilyToParentHome(rig));
        QVERIFY(rig.click(QStringLiteral("tid_balance_menu")));
        QVERIFY(rig.click(QStringLiteral("global::deposit")));
        QVERIFY(setValue(rig, QStringLiteral("mobile_change_balance::assigned_to"), ProgramRoads::childName));
        QVERIFY(rig.type(QStringLiteral("tid_desire_tokens_balance"), QStringLiteral("5")));
        QVERIFY(rig.click(QStringLiteral("mobile_change_balance::schedule_DEPOSIT")));
        QVERIFY(setValue(rig, QStringLiteral("manage_schedule_recurrence_type"), QStringLiteral("WEEKLY")));
        QVERIFY(rig.click(QStringLiteral("tid_checkboxTuple{first: M, second: Mon}")));
        QVERIFY(rig.click(QStringLiteral("tid_btn_save_transaction_schedule")));
        // The deposit dialog's own submit comes next, so the schedule dialog has to be gone first;
        // its save button vanishing shows that.
        QVERIFY(rig.waitFor([&] { return !rig.find(QStringLiteral("tid_btn_save_transaction_schedule")); }));
        QVERIFY(rig.click(QStringLiteral("DEPOSIT_dialog_submit")));
        // Exactly one entry is awaited, so the first entry read below is the deposit just made.
        QVERIFY(rig.waitFor([&] { return transactions(rig).size() == 1; }));
        const QList<Calendar> calendars = Calendar::fromDocumentSnapshotAsList(
            transactions(rig).first().find(QStringLiteral("recurringCalendars")));
        QCOMPARE(calendars.size(), qsizetype(1));
        QCOMPARE(calendars.first().recurrenceType(), RecurrenceType::WEEKLY);
        QCOMPARE(calendars.first().recurrenceList(), QStringList { QStringLiteral("Mon") });
    }
};

QTEST_MAIN(TestTransactionScheduleRoad)
#include "test_transaction_schedule_road.moc"
