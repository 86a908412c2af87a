/*
 * Drives the change-balance dialog as a signed-in parent would and checks what it shows, what it
 * refuses and what it writes. Each test, and each data row, starts with a new rig; open() then
 * puts the dialog in a popup and waits for its form. Fields and buttons are reached by string id
 * through the rig, and submit() presses the save button and waits for the outcome. Results are
 * read from the rig's stored transactions and recorded toasts, while the dialog pointer turning
 * null shows that the dialog has closed.
 */
#include "cloud/fault_injector.h"
#include "foundation/loc_key.h"
#include "foundation/timestamp.h"
#include "model/calendar_meta_type.h"
#include "support/ui/economy_rig.h"
#include "ui/economy/amount_block.h"
#include "ui/economy/mobile_change_balance.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/dialogs/basic_dialog_head.h"
#include "widgets/fields/input_dropdown_field.h"
#include "widgets/fields/input_field.h"
#include "widgets/overlay/blurred_popup.h"
#include "widgets/overlay/widget_extension.h"

#include <QTest>

#include <cmath>

using namespace zentavo;

namespace {

// The child that open() uses unless a test passes another id or none.
const QString kid = PinFamily::kid;

// Looks an expected text up by page and key, so the tests compare with the localised string
// instead of repeating its wording.
QString text(const char* page, const char* key)
{
    return LocKey(QString::fromLatin1(page), QString::fromLatin1(key)).text();
}

} // namespace

// The parent's manual change of a child's balance.
class TestMobileChangeBalance : public QObject {
    Q_OBJECT

    std::unique_ptr<EconomyRig> rig_;
    // Watches the dialog without owning it and becomes null when the dialog is destroyed. Tests
    // rely on that to tell a closed dialog from one still open, so a plain pointer would not do.
    QPointer<MobileChangeBalance> dialog_;

    // Passing nullopt as the avatar opens the dialog with no child chosen, and passing an entry
    // opens it as an edit of that entry.
    MobileChangeBalance& open(DialogType type, std::optional<QString> avatarId = kid,
        std::optional<LedgerTransaction> entry = std::nullopt)
    {
        dialog_ = new MobileChangeBalance(*rig_->economy, std::move(avatarId), std::move(entry), type);
        rig_->pins.window->window()->show();
        WidgetExtension::openPopup(rig_->pins.window->page(), dialog_);
        // head() is null while the waiting screen is up, and submitEnabled() and submit()
        // dereference it. A timeout ends the run through qFatal, since QVERIFY expands to a bare
        // return and cannot be used in a function that returns a reference.
        if (!rig_->settle([this] { return dialog_->head() != nullptr; }))
            qFatal("the change-balance dialog did not leave its waiting screen");
        testing::WidgetTestWindow::settle();
        return *dialog_;
    }
    // By default a failed check here leaves only this helper: the failure is recorded, but the
    // calling test goes on with its next line. The same holds for type() and submit().
    void click(const QString& id) { QVERIFY2(rig_->tap(id), qPrintable(id)); }
    void type(const QString& id, const QString& typed) { QVERIFY2(rig_->type(id, typed), qPrintable(id)); }
    bool submitEnabled() const
    {
        // Lets pending events run first, so that an amount typed just before is reflected in the
        // button.
        testing::WidgetTestWindow::settle();
        return dialog_->head()->saveButton()->isEnabled();
    }
    // Presses submit and waits until the dialog is gone or the press is over.
    void submit()
    {
        QVERIFY(submitEnabled());
        testing::WidgetTestWindow::click(dialog_->head()->saveButton());
        // The null check must come first, because a successful write destroys the dialog and its
        // head with it. When validation refuses the form, the dialog stays and the wait ends as
        // soon as the button shows no loading. A timeout is not reported here; the caller's own
        // checks have to reveal it.
        rig_->settle([this] { return !dialog_ || !dialog_->head()->saveButton()->isLoadingShown(); });
        testing::WidgetTestWindow::settle();
    }
    QString error(const QString& id) const
    {
        auto* field = qobject_cast<InputField*>(rig_->find(id));
        return field ? field->shownError().value_or(QString()) : QStringLiteral("<none>");
    }

private Q_SLOTS:
    // Qt Test calls this before every test function and every data row, so stored transactions and
    // toasts do not carry over from one to the next.
    void init()
    {
        rig_ = std::make_unique<EconomyRig>();
        // Gives the limit messages a known wording with a placeholder, so that the validation rows
        // can expect results such as "above 1000".
        rig_->texts.setDefault({
            { "global", "error_message_max_limit", "above {}" },
            { "global", "error_message_min_limit", "below {}" },
        });
        rig_->start();
        rig_->signInAs(PinFamily::parent);
    }
    // Runs after each test or row, also after a failed one that left its dialog open. Popups are
    // finished and their events handled while the rig still exists, and only then is the rig
    // destroyed.
    void cleanup()
    {
        for (BlurredPopup* popup : rig_->popups())
            popup->finish();
        testing::WidgetTestWindow::settle();
        rig_.reset();
    }

    // Minus stops at the type's bound and, for deposits, is off at exactly "0"; plus has no stop.
    void steppers_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("presses");
        QTest::addColumn<QString>("result");
        const int deposit = static_cast<int>(DialogType::DEPOSIT);
        const int change = static_cast<int>(DialogType::DEFAULT);
        // 0.5 - 1 would be -0.5, so the step is cut to the deposit's bound of 0.
        QTest::newRow("deposit from 0.5") << deposit << "0.5"
                                          << "tid_deduct_token" << 1 << "0";
        // An empty field is not "0", so minus still acts and fills in the bound.
        QTest::newRow("deposit from empty") << deposit << ""
                                            << "tid_deduct_token" << 1 << "0";
        // -999.5 - 1 would be -1000.5, which is cut to -1000; the next row presses once more and
        // stays there.
        QTest::newRow("change to the bound") << change << "-999.5"
                                             << "tid_deduct_token" << 1 << "-1000";
        QTest::newRow("change stays at the bound") << change << "-999.5"
                                                   << "tid_deduct_token" << 2 << "-1000";
        QTest::newRow("change below zero") << change << "0"
                                           << "tid_deduct_gem" << 1 << "-1";
        // The stepper may go past 1000 because the maximum is enforced on submit, as the
        // validation rows show.
        QTest::newRow("plus past the maximum") << deposit << "1000"
                                               << "tid_add_money" << 1 << "1001";
    }
    void steppers()
    {
        QFETCH(int, kind);
        QFETCH(QString, start);
        QFETCH(QString, button);
        QFETCH(int, presses);
        QFETCH(QString, result);
        open(static_cast<DialogType>(kind));
        // The amount field follows from the end of the button's id: "token", then "gem", and
        // anything else is taken as money. A row with a new kind of button needs its own branch
        // here.
        const QString field = button.endsWith(QLatin1String("token"))
            ? QStringLiteral("tid_desire_tokens_balance")
            : button.endsWith(QLatin1String("gem")) ? QStringLiteral("tid_desire_gems_balance")
                                                    : QStringLiteral("tid_desire_money_balance");
        type(field, start);
        for (int i = 0; i < presses; ++i)
            click(button);
        QCOMPARE(rig_->textOf(field), result);
    }
    void minusIsOffAtZeroForADeposit()
    {
        open(DialogType::DEPOSIT);
        QCOMPARE(rig_->textOf(QStringLiteral("tid_desire_tokens_balance")), QStringLiteral("0"));
        QVERIFY(!rig_->find(QStringLiteral("tid_deduct_token"))->isEnabled());
        // Both dialogs use the same ids, so the first must be gone before the second opens;
        // otherwise a lookup could find the wrong button.
        BlurredPopup::close(dialog_);
        testing::WidgetTestWindow::settle();
        QVERIFY(!dialog_);
        open(DialogType::DEFAULT);
        // The field starts at 0 here too, but this type reaches down to -1000, so there is still
        // room to step down.
        QVERIFY(rig_->find(QStringLiteral("tid_deduct_token"))->isEnabled());
    }

    // Validation on submit only: required, the maximum, the type's minimum.
    void validation_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        const int deposit = static_cast<int>(DialogType::DEPOSIT);
        const int change = static_cast<int>(DialogType::DEFAULT);
        // An empty message marks a row that must be accepted and written.
        QTest::newRow("the maximum") << deposit << "1000"
                                     << "";
        QTest::newRow("the lowest change") << change << "-1000"
                                           << "";
        QTest::newRow("above the maximum") << deposit << "1000.01"
                                           << "above 1000";
        QTest::newRow("below a deposit's minimum") << deposit << "-1"
                                                   << "below 0";
        QTest::newRow("below the lowest change") << change << "-1000.5"
                                                 << "below -1000";
        // Text that cannot be read as a number gets the message for the maximum, not one of its
        // own; the next row shows the same for letters.
        QTest::newRow("decimal comma") << deposit << "1,5"
                                       << "above 1000";
        QTest::newRow("letters") << deposit << "abc"
                                 << "above 1000";
    }
    void validation()
    {
        QFETCH(int, kind);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        open(static_cast<DialogType>(kind));
        // Gives the form something to submit whatever the tokens field holds. Without it a row
        // could leave the submit button disabled, and validation would not run.
        type(QStringLiteral("tid_desire_gems_balance"), QStringLiteral("2"));
        type(QStringLiteral("tid_desire_tokens_balance"), typed);
        // Typing a bad value must not show an error before submit.
        QCOMPARE(error(QStringLiteral("tid_desire_tokens_balance")), QString());
        submit();
        // A valid form is written and the dialog is gone.
        QCOMPARE(error(QStringLiteral("tid_desire_tokens_balance")),
            message.isEmpty() ? QStringLiteral("<none>") : message);
        // A refused form must leave nothing behind, not even the valid 2 gems.
        QCOMPARE(rig_->transactions().size(), message.isEmpty() ? 1 : 0);
    }
    void anEmptyFieldIsRequired()
    {
        open(DialogType::DEPOSIT);
        // Keeps submit enabled, so that the empty tokens field is what stops the form.
        type(QStringLiteral("tid_desire_gems_balance"), QStringLiteral("2"));
        type(QStringLiteral("tid_desire_tokens_balance"), QString());
        submit();
        QCOMPARE(error(QStringLiteral("tid_desire_tokens_balance")),
            text("app_constants", "error_message_required"));
        QVERIFY(rig_->transactions().isEmpty());
        QVERIFY(dialog_);
    }

    // Nothing to deposit cannot be submitted; 3 gems are written as one change.
    void aDepositIsOneChange()
    {
        open(DialogType::DEPOSIT);
        QVERIFY(!submitEnabled());
        type(QStringLiteral("tid_desire_gems_balance"), QStringLiteral("3"));
        // The child holds 5 gems in the rig, and 5 + 3 = 8.
        QCOMPARE(rig_->textOf(QStringLiteral("tid_new_balance_gems")), QStringLiteral("8"));
        // Tokens were left at 0, so no new balance is previewed for them.
        QVERIFY(!rig_->find(QStringLiteral("tid_new_balance_tokens")));
        submit();
        QVERIFY(!dialog_);
        const QList<LedgerTransaction> entries = rig_->transactions();
        QCOMPARE(entries.size(), 1);
        QCOMPARE(entries.first().action(), QStringLiteral("change-balance"));
        QCOMPARE(entries.first().given(), ActivityReward(0, 3, 0, 0));
        // The entry belongs to the child but records the parent as its creator; mixing up the two
        // ids would fail here.
        QCOMPARE(entries.first().avatarId(), std::optional(kid));
        QCOMPARE(entries.first().fields().createdByAvatarId, std::optional(PinFamily::parent));
        // Comparing the whole list also proves that no second toast was shown.
        QCOMPARE(rig_->toasts.shown,
            QStringList { QStringLiteral("SUCCESS ")
                + text("mobile_child_style_exchange", "transaction_created_sucessfully") });
    }

    // A withdrawal is written with the signs flipped, and previewed as taken away.
    void aWithdrawalFlipsTheSigns()
    {
        open(DialogType::WITHDRAW);
        type(QStringLiteral("tid_desire_money_balance"), QStringLiteral("2.5"));
        // The amount is typed as a positive number and taken off the balance: 12.5 - 2.5 = 10. The
        // stored entry then carries -2.5.
        QCOMPARE(rig_->textOf(QStringLiteral("tid_new_balance_money")), QStringLiteral("$10"));
        submit();
        QCOMPARE(rig_->transactions().first().given(), ActivityReward(0, 0, -2.5, 0));
    }

    // Amounts left at 0 in a withdrawal are stored as 0, not -0 (a reader that tells the sign
    // of a zero would see a withdrawal of nothing); a withdrawal beyond the balance is allowed
    // and its preview says the new balance is below zero.
    void aWithdrawalOfNothingStoresZeroAndABalanceBelowZeroIsNamed()
    {
        open(DialogType::WITHDRAW);
        type(QStringLiteral("tid_desire_gems_balance"), QStringLiteral("7"));
        // 5 - 7 = -2, so the preview adds the below-zero text. This amount is only previewed; it
        // is replaced by 3 before submit.
        QCOMPARE(rig_->textOf(QStringLiteral("tid_new_balance_gems")),
            QStringLiteral("-2 ") + text("mobile_change_balance", "below_zero"));
        type(QStringLiteral("tid_desire_gems_balance"), QStringLiteral("3"));
        QCOMPARE(rig_->textOf(QStringLiteral("tid_new_balance_gems")), QStringLiteral("2"));
        submit();
        const QList<LedgerTransaction> entries = rig_->transactions();
        QCOMPARE(entries.size(), 1);
        const ActivityReward given = entries.first().given();
        QCOMPARE(given.gems(), -3.0);
        // The sign bit has to be read directly, because -0.0 == 0.0 and a plain comparison with 0
        // would pass for both.
        QVERIFY(!std::signbit(given.tokens()));
        QVERIFY(!std::signbit(given.poketMoney()));
        QVERIFY(!std::signbit(given.bancBalance()));
    }

    // From the parent's bar no child is chosen: "—", greyed blocks that warn when tapped.
    void greyedWithoutAChild()
    {
        open(DialogType::DEPOSIT, std::nullopt);
        QCOMPARE(rig_->textOf(QStringLiteral("tid_balance_tokens")), QStringLiteral("—"));
        // The tap on the greyed block must reach the dialog and raise the warning, yet leave the
        // amount at 0.
        click(QStringLiteral("tid_add_token"));
        QCOMPARE(rig_->textOf(QStringLiteral("tid_desire_tokens_balance")), QStringLiteral("0"));
        QCOMPARE(rig_->toasts.shown,
            QStringList { QStringLiteral("WARNING ") + text("mobile_change_balance", "select_user_first") });
        QVERIFY(!submitEnabled());
        auto* picker = qobject_cast<InputDropdownFieldBase*>(
            rig_->find(QStringLiteral("mobile_change_balance::assigned_to")));
        QVERIFY(picker && picker->setTestValue(QStringLiteral("Alex Parent")));
        // The choice is not taken as immediate: the test waits until the dialog reports an avatar
        // before it reads the balances.
        QVERIFY(rig_->settle([this] { return dialog_->selectedAvatar().has_value(); }));
        testing::WidgetTestWindow::settle();
        // The dash has given way to a real balance, which is 0 for this avatar. The same plus
        // button now counts from 0 to 1.
        QCOMPARE(rig_->textOf(QStringLiteral("tid_balance_tokens")), QStringLiteral("0"));
        click(QStringLiteral("tid_add_token"));
        QCOMPARE(rig_->textOf(QStringLiteral("tid_desire_tokens_balance")), QStringLiteral("1"));
        QVERIFY(submitEnabled());
    }

    // An edit of any entry is rewritten in place as a "change-balance", amounts as shown.
    void anEditBecomesAChangeOfBalance()
    {
        // Created one day (86,400,000 ms) before the rig's clock and with another action, so the
        // checks below can tell values kept from the old entry from values written anew.
        const LedgerTransaction old(QStringLiteral("t1"),
            LedgerTransaction::Fields {
                .accountId = PinFamily::account,
                .action = QStringLiteral("tokens-add"),
                .avatarMap = DocumentMap { { kid, QStringLiteral("Sam") } },
                .avatarId = kid,
                .createdAt = Timestamp::fromMillisecondsSinceEpoch(PinServicesRig::defaultNowMs - 86'400'000),
                .description = QStringLiteral("weekly"),
                .given = ActivityReward(0, 0, 0, 4),
                .recurringCalendars = { Calendar::instanceDaily(
                    Timestamp::fromMillisecondsSinceEpoch(PinServicesRig::defaultNowMs)) },
            });
        // The entry must be stored before the dialog opens on it, so that the edit has something
        // to replace.
        rig_->putTransaction(old);
        open(DialogType::DEFAULT, kid, old);
        QCOMPARE(rig_->textOf(QStringLiteral("tid_desire_tokens_balance")), QStringLiteral("4"));
        QCOMPARE(
            rig_->textOf(QStringLiteral("mobile_change_balance::description")), QStringLiteral("weekly"));
        // Negative amounts pass in this dialog type, whose minimum is -1000, and are stored with
        // the sign as typed.
        type(QStringLiteral("tid_desire_tokens_balance"), QStringLiteral("-2"));
        submit();
        const QList<LedgerTransaction> entries = rig_->transactions();
        // One entry with the old id shows that the edit replaced it and did not add a second.
        QCOMPARE(entries.size(), 1);
        QCOMPARE(entries.first().id(), QStringLiteral("t1"));
        QCOMPARE(entries.first().action(), QStringLiteral("change-balance"));
        QCOMPARE(entries.first().given(), ActivityReward(0, 0, 0, -2));
        // Creation time and schedule were not touched in the form and must survive the rewrite.
        QCOMPARE(entries.first().fields().createdAt, old.fields().createdAt);
        QCOMPARE(entries.first().fields().recurringCalendars.size(), 1);
        QCOMPARE(rig_->toasts.shown.last(),
            QStringLiteral("SUCCESS ")
                + text("mobile_child_style_exchange", "transaction_updated_sucessfully"));
    }

    // The schedule: emptied makes it instant again, closed keeps it.
    void theSchedule()
    {
        open(DialogType::DEPOSIT);
        const QString card = QStringLiteral("mobile_change_balance::schedule_DEPOSIT");
        const Calendar daily
            = Calendar::instanceDaily(Timestamp::fromMillisecondsSinceEpoch(PinServicesRig::defaultNowMs));
        // The rig answers the schedule dialog with the result stored under its name, so the real
        // one need not be operated. Each request is also recorded in calls.
        rig_->openers.results.insert(QStringLiteral("ManageTransactionScheduleDialog"),
            QVariant::fromValue(QList<Calendar> { daily }));
        click(card);
        QVERIFY(rig_->settle([this] { return dialog_->recurringCalendars().size() == 1; }));
        QCOMPARE(rig_->openers.calls.last(),
            QStringLiteral("ManageTransactionScheduleDialog title=mobile_change_balance::schedule_DEPOSIT"));
        // With no stored result the schedule dialog acts as if closed without an answer, and the
        // earlier schedule must remain.
        rig_->openers.results.remove(QStringLiteral("ManageTransactionScheduleDialog"));
        click(card);
        testing::WidgetTestWindow::settle();
        QCOMPARE(dialog_->recurringCalendars().size(), 1);
        // An empty list is an answer, unlike no result at all, and clears the schedule.
        rig_->openers.results.insert(
            QStringLiteral("ManageTransactionScheduleDialog"), QVariant::fromValue(QList<Calendar> {}));
        click(card);
        QVERIFY(rig_->settle([this] { return dialog_->recurringCalendars().isEmpty(); }));
        QCOMPARE(
            rig_->textOf(QStringLiteral("tid_schedule_summary")), text("mobile_change_balance", "instant"));
    }

    // A failed write keeps the dialog and its amounts.
    void aFailedWriteKeepsTheDialog()
    {
        open(DialogType::DEPOSIT);
        type(QStringLiteral("tid_desire_tokens_balance"), QStringLiteral("5"));
        // Armed just before submit, so that the write of the entry is the one that fails.
        rig_->faults().failNext(FaultInjector::Operation::Write,
            EconomyRig::accountPath(QStringLiteral("transactions")), QStringLiteral("unavailable"));
        submit();
        // The dialog stays open with the 5 tokens still typed in, so the parent can try again
        // without entering them anew.
        QVERIFY(dialog_);
        QVERIFY(rig_->toasts.shown.first().startsWith(QLatin1String("ERROR ")));
        QCOMPARE(rig_->textOf(QStringLiteral("tid_desire_tokens_balance")), QStringLiteral("5"));
        QVERIFY(rig_->transactions().isEmpty());
    }
};

QTEST_MAIN(TestMobileChangeBalance)
#include "test_mobile_change_balance.moc"
