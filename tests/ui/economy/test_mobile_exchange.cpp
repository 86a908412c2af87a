/*
 * Runs the parent's exchange dialog on an EconomyRig, from choosing a child to the written, edited
 * or deleted entry. open() shows it for a child, for no child or for an existing entry and waits
 * for its head; the tests then use the form by test id. save() presses the button and waits for
 * the outcome, after which the tests read the toasts, the stored transactions and whether the
 * dialog still exists. init() signs in the parent, which decides the recorded creator and the
 * wording of the toasts. Other dialogs are answered through prepared results in the rig's openers.
 */
#include "cloud/fault_injector.h"
#include "foundation/loc_key.h"
#include "foundation/timestamp.h"
#include "hub/selected_dependencies_service.h"
#include "model/calendar_meta_type.h"
#include "support/ui/economy_rig.h"
#include "ui/economy/exchange_state.h"
#include "ui/economy/mobile_exchange.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/dialogs/basic_dialog_head.h"
#include "widgets/fields/input_dropdown_field.h"
#include "widgets/fields/input_field.h"
#include "widgets/overlay/blurred_popup.h"
#include "widgets/overlay/widget_extension.h"

#include <QTest>
#include <QToolButton>

using namespace zentavo;

namespace {

const QString kid = PinFamily::kid;
const QString secondKid = PinFamily::secondKid;

QString text(const char* page, const char* key)
{
    return LocKey(QString::fromLatin1(page), QString::fromLatin1(key)).text();
}

// Builds an entry without storing it; a test that needs it in the ledger calls putTransaction()
// itself. The designated initializers must stay in the order in which Fields declares its members.
LedgerTransaction storedEntry(const QString& id, const QString& action, const ActivityReward& given,
    const QList<Calendar>& calendars = {})
{
    return LedgerTransaction(id,
        LedgerTransaction::Fields {
            .accountId = PinFamily::account,
            .action = action,
            .avatarMap = DocumentMap { { kid, QStringLiteral("Sam") } },
            .avatarId = kid,
            .createdAt = Timestamp::fromMillisecondsSinceEpoch(PinServicesRig::defaultNowMs - 86'400'000),
            .description = QStringLiteral("old"),
            .given = given,
            .recurringCalendars = calendars,
            .createdByAvatarId = PinFamily::parent,
        });
}

} // namespace

// The parent's exchange dialog: the rule's checks, the live conversion, and what it writes.
class TestMobileExchange : public QObject {
    Q_OBJECT

    std::unique_ptr<EconomyRig> rig_;
    QPointer<MobileExchange> dialog_;

    // Returns once the head exists, so callers can go straight to the form. Passing an entry opens
    // the dialog for editing it.
    MobileExchange& open(
        std::optional<QString> avatarId, std::optional<LedgerTransaction> entry = std::nullopt)
    {
        dialog_ = new MobileExchange(*rig_->economy, std::move(avatarId), std::move(entry));
        rig_->pins.window->window()->show();
        WidgetExtension::openPopup(rig_->pins.window->page(), dialog_);
        // QVERIFY cannot be used here: on failure it returns without a value, and this method has
        // to return a reference. qFatal ends the whole run instead.
        if (!rig_->settle([this] { return dialog_->head() != nullptr; }))
            qFatal("the exchange dialog did not leave its waiting screen");
        return *dialog_;
    }

    // Gives null when no widget carries the id, which the tests use to check that a field or a
    // button is absent.
    template <class T = QWidget> T* find(const QString& id) const { return rig_->pins.window->find<T>(id); }
    void click(const QString& id) { QVERIFY2(rig_->tap(id), qPrintable(id)); }
    void type(const QString& id, const QString& text) { QVERIFY2(rig_->type(id, text), qPrintable(id)); }
    // Reads the same way as shown(); the two names only tell the reader of a test whether an input
    // or a label is meant.
    QString fieldText(const QString& id) const { return rig_->textOf(id); }
    QString shown(const QString& id) const { return rig_->textOf(id); }
    // Picks the child by the name the picker displays, then waits for the dialog to take it over.
    // The last settle lets the labels that depend on the child follow.
    void choose(const QString& name)
    {
        auto* picker
            = find<InputDropdownFieldBase>(QStringLiteral("mobile_child_style_exchange::assigned_to"));
        QVERIFY(picker);
        QVERIFY(picker->setTestValue(name));
        QVERIFY(rig_->settle([this] { return dialog_->selectedAvatar().has_value(); }));
        testing::WidgetTestWindow::settle();
    }
    // Settles first, so the answer reflects what was typed just before. It goes through dialog_,
    // so the dialog has to be open still.
    bool saveEnabled()
    {
        testing::WidgetTestWindow::settle();
        return dialog_->head()->saveButton()->isEnabled();
    }
    // Presses save and waits until the dialog is gone or the press is over.
    void save()
    {
        const qsizetype toasts = rig_->toasts.shown.size() + rig_->bodyToasts().size();
        // An entry count is taken beside the toasts, since a new or deleted entry also shows that
        // the press had an effect.
        const int entries = static_cast<int>(rig_->transactions().size());
        QVERIFY(saveEnabled());
        testing::WidgetTestWindow::click(dialog_->head()->saveButton());
        // Ends on the first sign of an outcome: the dialog closed, a toast appeared or the number
        // of entries changed. Rewriting an entry leaves that number alone, so an edit is noticed
        // by one of the other two. The result is not checked here; the tests' own comparisons
        // decide.
        rig_->settle([this, toasts, entries] {
            return !dialog_ || rig_->toasts.shown.size() + rig_->bodyToasts().size() > toasts
                || rig_->transactions().size() != entries;
        });
        // An entry can be stored before the dialog has finished, so this waits for the button to
        // stop loading or the dialog to go. The null test comes first because dialog_ may have
        // been cleared by now.
        rig_->settle([this] { return !dialog_ || !dialog_->head()->saveButton()->isLoadingShown(); });
        testing::WidgetTestWindow::settle();
    }

private Q_SLOTS:
    void init()
    {
        rig_ = std::make_unique<EconomyRig>();
        // The braces are filled with a figure, giving "20 Gems" or "below -50". The keys must be
        // spelled just as the dialog looks them up, "borowing" included, or the expected messages
        // would not appear.
        rig_->texts.setDefault({
            { "global", "got", "Got" },
            { "page_activity", "gems_number", "{} Gems" },
            { "mobile_child_style_exchange", "not_enough_tokens_borowing_limit", "below {}" },
        });
        rig_->start();
        rig_->signInAs(PinFamily::parent);
    }
    void cleanup()
    {
        for (BlurredPopup* popup : rig_->popups())
            popup->finish();
        testing::WidgetTestWindow::settle();
        rig_.reset();
    }

    // Without a child everything below the picker is grey, answers a tap with a warning and
    // shows "—"; the picker chooses the child.
    void blockedUntilAChildIsChosen()
    {
        open(std::nullopt);
        QCOMPARE(shown("tid_balance_tokens"), QStringLiteral("—"));
        QCOMPARE(shown("tid_given_max"), QStringLiteral("—"));
        QVERIFY(!saveEnabled());
        click(QStringLiteral("tid_gems_money"));
        // Comparing the whole list also proves that the tap gave one warning and nothing else.
        QCOMPARE(rig_->toasts.shown,
            QStringList { QStringLiteral("WARNING ") + text("mobile_change_balance", "select_user_first") });
        // The blocked tap must not switch the card behind the warning: the exchange stays on the
        // one it started with.
        QCOMPARE(dialog_->state().action(), TransactionAction::TOKENS_TO_GEMS);

        choose(QStringLiteral("Sam"));
        QCOMPARE(shown("tid_balance_tokens"), QStringLiteral("30"));
        QCOMPARE(shown("tid_given_max"), QStringLiteral("30"));
        // 30 tokens at 3 to a gem.
        QCOMPARE(shown("tid_res_max"), QStringLiteral("10"));
        click(QStringLiteral("tid_gems_money"));
        QCOMPARE(dialog_->state().action(), TransactionAction::GEMS_TO_MONEY);
        // Still the one warning from before the choice, so the second tap was accepted without
        // another.
        QCOMPARE(rig_->toasts.shown.size(), 1);
    }

    // The two amounts convert into each other at the rate; what is not a number above 0 empties
    // the other field and keeps save off.
    void liveConversion_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("other");
        // 10 / 3 = 3.33, rounded to one decimal.
        QTest::newRow("amount") << "tid_given_input"
                                << "10"
                                << "3.3";
        // The way back starts from the text as typed: 3.3 * 3 = 9.9, not the 10 that 3.3 was
        // rounded from.
        QTest::newRow("result") << "tid_res_input"
                                << "3.3"
                                << "9.9";
        QTest::newRow("amount 0") << "tid_given_input"
                                  << "0"
                                  << "";
        QTest::newRow("negative amount") << "tid_given_input"
                                         << "-1"
                                         << "";
        QTest::newRow("text amount") << "tid_given_input"
                                     << "ten"
                                     << "";
        // NaN compares false with every number, so a check for "0 or less" would not catch it; the
        // rule has to ask for "above 0".
        QTest::newRow("NaN amount") << "tid_given_input"
                                    << "NaN"
                                    << "";
        QTest::newRow("negative result") << "tid_res_input"
                                         << "-3"
                                         << "";
        QTest::newRow("result 0") << "tid_res_input"
                                  << "0"
                                  << "";
        QTest::newRow("text result") << "tid_res_input"
                                     << "three"
                                     << "";
        // Infinity is above 0, so a look at the sign alone would not keep it out.
        QTest::newRow("endless result") << "tid_res_input"
                                        << "Infinity"
                                        << "";
    }
    void liveConversion()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, other);
        open(kid);
        type(field, typed);
        const QString otherField = field == QLatin1String("tid_given_input")
            ? QStringLiteral("tid_res_input")
            : QStringLiteral("tid_given_input");
        QCOMPARE(fieldText(otherField), other);
        // One column serves both checks: an empty counterpart means that save is off, a filled one
        // that it is on.
        QCOMPARE(saveEnabled(), !other.isEmpty());
    }

    // A card switch keeps both texts, now read in the new exchange's currencies; the maximum
    // links fill both fields.
    void cardsKeepTheTextsAndMaximaFillBoth()
    {
        open(kid);
        type(QStringLiteral("tid_given_input"), QStringLiteral("10"));
        click(QStringLiteral("tid_gems_money"));
        QCOMPARE(fieldText(QStringLiteral("tid_given_input")), QStringLiteral("10"));
        QCOMPARE(fieldText(QStringLiteral("tid_res_input")), QStringLiteral("3.3"));
        QCOMPARE(shown("tid_given_max"), QStringLiteral("5"));
        // 5 gems at 3 to a dollar make 1.67, shown as 1.7.
        QCOMPARE(shown("tid_res_max"), QStringLiteral("1.7"));
        click(QStringLiteral("tid_res_max"));
        // The given side is filled with the 5 gems held and not worked back from the rounded
        // result, since 1.7 * 3 = 5.1 would be more than the child has.
        QCOMPARE(fieldText(QStringLiteral("tid_given_input")), QStringLiteral("5"));
        QCOMPARE(fieldText(QStringLiteral("tid_res_input")), QStringLiteral("1.7"));
        click(QStringLiteral("tid_money_gifts"));
        // Spending turns money into nothing else, so there is no result field, and the maximum
        // link fills just the amount.
        QVERIFY(!find(QStringLiteral("tid_res_input")));
        click(QStringLiteral("tid_given_max"));
        QCOMPARE(fieldText(QStringLiteral("tid_given_input")), QStringLiteral("12.5"));
    }

    // Negative balances give maxima of 0.
    void negativeBalancesGiveNoMaxima()
    {
        // Stored before the dialog opens, in the order gems, money, tokens after the first figure.
        rig_->setStored(kid, ActivityReward(0, -2, -3, -5));
        open(kid);
        // The balance is shown as it is, below 0; only the maxima stop at 0.
        QCOMPARE(shown("tid_balance_tokens"), QStringLiteral("-5"));
        QCOMPARE(shown("tid_given_max"), QStringLiteral("0"));
        QCOMPARE(shown("tid_res_max"), QStringLiteral("0"));
    }

    // The balance and borrowing checks refuse with their messages and write nothing.
    void refusedExchangesKeepTheDialog_data()
    {
        QTest::addColumn<QString>("child");
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("message");
        // This child holds 30 tokens and is refused without a limit being named, so half a token
        // over is enough.
        QTest::newRow("half a token more")
            << kid << "tid_tokens_gems"
            << "30.5" << text("mobile_child_style_exchange", "not_enough_tokens");
        // This child holds 10 tokens and may go down to -50, so 60 is the most it can give; 60.5
        // would leave -50.5.
        QTest::newRow("beyond the token limit") << secondKid << "tid_tokens_gems"
                                                << "60.5"
                                                << "below -50";
        // The same child holds 5 gems. Its limit covers tokens alone, so 6 gems are refused with
        // the plain message.
        QTest::newRow("gems are never borrowed")
            << secondKid << "tid_gems_money"
            << "6" << text("mobile_child_style_exchange", "not_enough_gems");
        // 12.5 is held, so 13 is too much.
        QTest::newRow("more money than held")
            << kid << "tid_money_gifts"
            << "13" << text("mobile_child_style_exchange", "not_enough_money");
    }
    void refusedExchangesKeepTheDialog()
    {
        QFETCH(QString, child);
        QFETCH(QString, card);
        QFETCH(QString, amount);
        QFETCH(QString, message);
        open(child);
        click(card);
        type(QStringLiteral("tid_given_input"), amount);
        // The button is enabled even for these amounts, as save() checks; the refusal comes on the
        // press.
        save();
        QCOMPARE(rig_->toasts.shown, QStringList { QStringLiteral("ERROR ") + message });
        QVERIFY(rig_->transactions().isEmpty());
        QVERIFY(dialog_);
        QCOMPARE(fieldText(QStringLiteral("tid_given_input")), amount);
    }

    // An exchange up to the balance (with the limit) is written as one entry, counted at once by
    // the hub, and the dialog closes with the amount row.
    void anInstantExchangeIsWritten()
    {
        open(secondKid);
        // Just on the limit: 10 - 60 = -50 is still allowed.
        type(QStringLiteral("tid_given_input"), QStringLiteral("60"));
        type(QStringLiteral("mobile_child_style_exchange::description"), QStringLiteral("for the zoo"));
        save();
        // The QPointer is null because closing destroyed the dialog, unlike after a refusal.
        QVERIFY(!dialog_);
        const QList<LedgerTransaction> entries = rig_->transactions();
        QCOMPARE(entries.size(), 1);
        const LedgerTransaction& entry = entries.first();
        QVERIFY(!entry.id().isEmpty());
        QCOMPARE(entry.action(), QStringLiteral("tokens-to-gems"));
        QCOMPARE(entry.fields().accountId, PinFamily::account);
        QCOMPARE(entry.avatarId(), std::optional(secondKid));
        QCOMPARE(entry.fields().avatarMap, (DocumentMap { { secondKid, QStringLiteral("Robin") } }));
        // Only the tokens given are stored in this field; the 20 gems received are not part of it.
        QCOMPARE(entry.given(), ActivityReward(0, 0, 0, 60));
        QCOMPARE(entry.fields().description, QStringLiteral("for the zoo"));
        QCOMPARE(entry.fields().createdByAvatarId, std::optional(PinFamily::parent));
        // The entry is stamped with the rig's time, so it can be compared exactly.
        QCOMPARE(entry.fields().createdAt.toMillisecondsSinceEpoch(), PinServicesRig::defaultNowMs);
        QVERIFY(entry.fields().recurringCalendars.isEmpty());
        QCOMPARE(rig_->bodyToasts(), QStringList { QStringLiteral("SUCCESS Robin got [gem] 20 Gems!") });
        // The hub counts the entry some time after the write, hence the wait. The gems are read
        // right after it: 5 held and 60 / 3 = 20 received make 25.
        QVERIFY(rig_->settle([this] { return rig_->balanceOf(secondKid)->tokens() == -50; }));
        QCOMPARE(rig_->balanceOf(secondKid)->gems(), 25.0);
    }

    // The toast's prefix: the child's own when it made the exchange (nobody signed in), the
    // spending's prefix and figure for money.
    void theToastByCreatorAndAction_data()
    {
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("toast");
        // 3 gems at 3 to a dollar give $1.
        QTest::newRow("parent, gems to money") << true << "tid_gems_money"
                                               << "3"
                                               << "SUCCESS Sam got [piggy] $1!";
        // Spending has no result, so the toast names the amount given, 2.5. "global::spent" stands
        // as a key because init() sets a text for "got" but none for it.
        QTest::newRow("parent, spending") << true << "tid_money_gifts"
                                          << "2.5"
                                          << "SUCCESS Sam global::spent [piggy] $2.5!";
        QTest::newRow("child itself, tokens")
            << false << "tid_tokens_gems"
            << "9"
            << "SUCCESS mobile_child_style_exchange::success_exchange_prefix [gem] 3 Gems!";
        QTest::newRow("child itself, spending")
            << false << "tid_money_gifts"
            << "1"
            << "SUCCESS mobile_child_style_exchange::success_spend_prefix [piggy] $1!";
    }
    void theToastByCreatorAndAction()
    {
        QFETCH(bool, signedIn);
        QFETCH(QString, card);
        QFETCH(QString, amount);
        QFETCH(QString, toast);
        // init() signed in the parent, so the child's own case has to undo that before the dialog
        // is opened.
        if (!signedIn)
            rig_->signInAs(std::nullopt);
        open(kid);
        click(card);
        type(QStringLiteral("tid_given_input"), amount);
        save();
        QCOMPARE(rig_->bodyToasts(), QStringList { toast });
        // With nobody signed in, the child the exchange is for counts as its creator.
        QCOMPARE(rig_->transactions().first().fields().createdByAvatarId,
            std::optional(signedIn ? PinFamily::parent : kid));
        // Maps the card to the action's stored name; a card not listed falls through to
        // tokens-to-gems, so a new card in the table needs a branch here.
        const QString action = card == QLatin1String("tid_gems_money") ? QStringLiteral("gems-to-money")
            : card == QLatin1String("tid_money_gifts")                 ? QStringLiteral("money-remove")
                                                                       : QStringLiteral("tokens-to-gems");
        QCOMPARE(rig_->transactions().first().action(), action);
    }

    // A stored rate of 0 converts at the balance's own rates, 10 and 3.
    void aRateOfZeroConvertsAtTheDefaults()
    {
        // Dividing by a stored 0 would give no usable amount. With the defaults, 10 tokens at 10
        // make 1 gem, and 3 gems at 3 make $1.
        rig_->setRates(0, 0);
        open(kid);
        type(QStringLiteral("tid_given_input"), QStringLiteral("10"));
        QCOMPARE(fieldText(QStringLiteral("tid_res_input")), QStringLiteral("1"));
        click(QStringLiteral("tid_gems_money"));
        type(QStringLiteral("tid_given_input"), QStringLiteral("3"));
        QCOMPARE(fieldText(QStringLiteral("tid_res_input")), QStringLiteral("1"));
    }

    // The schedule dialog answers a list (a schedule, or none: instant) or nothing (kept).
    void theScheduleDialogsAnswers()
    {
        open(kid);
        const Calendar daily
            = Calendar::instanceDaily(Timestamp::fromMillisecondsSinceEpoch(PinServicesRig::defaultNowMs));
        // Prepares the answer the opener gives when the dialog asks for a schedule; no real
        // schedule dialog takes part.
        rig_->openers.results.insert(QStringLiteral("ManageTransactionScheduleDialog"),
            QVariant::fromValue(QList<Calendar> { daily }));
        click(QStringLiteral("mobile_child_style_exchange::schedule_title"));
        QVERIFY(rig_->settle([this] { return dialog_->recurringCalendars().size() == 1; }));
        QCOMPARE(rig_->openers.calls.last(),
            QStringLiteral(
                "ManageTransactionScheduleDialog title=mobile_child_style_exchange::schedule_title"));
        // Without a prepared answer the opener returns nothing, which is how a schedule dialog
        // closed without a choice looks to the exchange. The schedule set before must survive it.
        rig_->openers.results.remove(QStringLiteral("ManageTransactionScheduleDialog"));
        click(QStringLiteral("mobile_child_style_exchange::schedule_title"));
        testing::WidgetTestWindow::settle();
        QCOMPARE(dialog_->recurringCalendars().size(), 1);
        // The second request passes the current schedule along, which the first, made without one,
        // did not.
        QVERIFY(rig_->openers.calls.last().contains(QLatin1String("calendar=")));

        type(QStringLiteral("tid_given_input"), QStringLiteral("3"));
        save();
        // A scheduled exchange is announced as created in `toasts.shown`, not with the amount row
        // in `bodyToasts()`, which belongs to an instant one.
        QCOMPARE(rig_->toasts.shown,
            QStringList { QStringLiteral("SUCCESS ")
                + text("mobile_child_style_exchange", "transaction_created_sucessfully") });
        QCOMPARE(rig_->transactions().first().fields().recurringCalendars.size(), 1);
    }
    void anEmptyScheduleIsInstantAgain()
    {
        const Calendar daily
            = Calendar::instanceDaily(Timestamp::fromMillisecondsSinceEpoch(PinServicesRig::defaultNowMs));
        // The entry is not stored here: the form fills itself from the entry it is handed,
        // schedule included.
        open(kid,
            storedEntry(QStringLiteral("t1"), QStringLiteral("tokens-to-gems"), ActivityReward(0, 0, 0, 6),
                { daily }));
        QCOMPARE(dialog_->recurringCalendars().size(), 1);
        // An empty list is an answer and clears the schedule, whereas no answer at all would keep
        // it.
        rig_->openers.results.insert(
            QStringLiteral("ManageTransactionScheduleDialog"), QVariant::fromValue(QList<Calendar> {}));
        click(QStringLiteral("mobile_child_style_exchange::schedule_title"));
        QVERIFY(rig_->settle([this] { return dialog_->recurringCalendars().isEmpty(); }));
        QCOMPARE(find<QLabel>(QStringLiteral("tid_schedule_summary"))->text(),
            text("mobile_change_balance", "instant"));
    }

    // Editing fills the form from the entry, skips the balance check and rewrites the entry in
    // place under its id, keeping its account and creation time.
    void anEditRewritesTheEntryInPlace()
    {
        const LedgerTransaction old
            = storedEntry(QStringLiteral("t1"), QStringLiteral("tokens-to-gems"), ActivityReward(0, 0, 0, 6));
        // Stored as well as handed to the dialog, so that a rewrite can be told from an addition:
        // afterwards there must still be one entry.
        rig_->putTransaction(old);
        open(kid, old);
        QCOMPARE(dialog_->head()->findChild<QLabel*>(QStringLiteral("dialog_title"))->text(),
            text("mobile_child_style_exchange", "edit_title"));
        QCOMPARE(fieldText(QStringLiteral("tid_given_input")), QStringLiteral("6"));
        // The entry holds only the amount given; the result is worked out at today's rate, 6 / 3 =
        // 2.
        QCOMPARE(fieldText(QStringLiteral("tid_res_input")), QStringLiteral("2"));
        QCOMPARE(
            fieldText(QStringLiteral("mobile_child_style_exchange::description")), QStringLiteral("old"));
        // Ten times the 30 tokens held. A new exchange of this size would be refused, so the write
        // shows that editing skips the check.
        type(QStringLiteral("tid_given_input"), QStringLiteral("300"));
        save();
        QVERIFY(!dialog_);
        const QList<LedgerTransaction> entries = rig_->transactions();
        QCOMPARE(entries.size(), 1);
        QCOMPARE(entries.first().id(), QStringLiteral("t1"));
        QCOMPARE(entries.first().given(), ActivityReward(0, 0, 0, 300));
        QCOMPARE(entries.first().fields().createdAt, old.fields().createdAt);
        QCOMPARE(entries.first().fields().accountId, PinFamily::account);
    }

    // Editing a spending fills only the amount: save waits for a result.
    void anEditedSpendingWaitsForAResult()
    {
        open(kid,
            storedEntry(QStringLiteral("t1"), QStringLiteral("money-remove"), ActivityReward(0, 0, 2.5, 0)));
        QCOMPARE(dialog_->state().action(), TransactionAction::MONEY_REMOVE);
        QCOMPARE(fieldText(QStringLiteral("tid_given_input")), QStringLiteral("2.5"));
        // An amount alone does not enable save. There is no result field to fill for spending, so
        // the result stays missing until the amount is typed again, which works it out out of
        // sight.
        QVERIFY(!saveEnabled());
        type(QStringLiteral("tid_given_input"), QStringLiteral("2"));
        QVERIFY(saveEnabled());
    }

    // A failed write shows its error and keeps the dialog with what was typed.
    void aFailedWriteKeepsTheDialog()
    {
        open(kid);
        type(QStringLiteral("tid_given_input"), QStringLiteral("9"));
        // The fault is set for writes to the transactions path and meets the one save() triggers.
        // 9 tokens are within the balance, so the exchange gets as far as writing.
        rig_->faults().failNext(FaultInjector::Operation::Write,
            EconomyRig::accountPath(QStringLiteral("transactions")), QStringLiteral("unavailable"));
        save();
        QVERIFY(dialog_);
        // One error and no success row: the dialog must not announce an exchange that was not
        // stored.
        QCOMPARE(rig_->toasts.shown.size(), 1);
        QVERIFY(rig_->toasts.shown.first().startsWith(QLatin1String("ERROR ")));
        QVERIFY(rig_->bodyToasts().isEmpty());
        QVERIFY(rig_->transactions().isEmpty());
        QCOMPARE(fieldText(QStringLiteral("tid_given_input")), QStringLiteral("9"));
    }

    // The deletion is confirmed; a failed one keeps the confirmation open, a done one closes
    // both and says so.
    void deletion()
    {
        const LedgerTransaction old
            = storedEntry(QStringLiteral("t1"), QStringLiteral("gems-to-money"), ActivityReward(0, 3, 0, 0));
        // The entry has to exist in the ledger, since the test follows it through a failed and
        // then a successful deletion.
        rig_->putTransaction(old);
        open(kid, old);
        click(QStringLiteral("bar_right_side_action_"));
        QVERIFY(rig_->settle([this] { return find(QStringLiteral("tid_confirm_delete")) != nullptr; }));
        // Aimed at the path of the entry itself, as a deletion writes there, while the failed save
        // above is set on the collection.
        rig_->faults().failNext(FaultInjector::Operation::Write,
            EconomyRig::accountPath(QStringLiteral("transactions/t1")), QStringLiteral("unavailable"));
        click(QStringLiteral("tid_confirm_delete"));
        QVERIFY(rig_->settle([this] { return !rig_->toasts.shown.isEmpty(); }));
        QVERIFY(rig_->toasts.shown.first().startsWith(QLatin1String("ERROR ")));
        // Confirmation and entry are both still there, so the deletion can be tried again without
        // starting over.
        QVERIFY(find(QStringLiteral("tid_confirm_delete")));
        QCOMPARE(rig_->transactions().size(), 1);

        // failNext() covers the next write only, so this second press goes through.
        click(QStringLiteral("tid_confirm_delete"));
        QVERIFY(rig_->settle([this] { return !dialog_; }));
        QVERIFY(rig_->transactions().isEmpty());
        // The error from the first try is still in the list, so the success is looked for at its
        // end.
        QCOMPARE(rig_->toasts.shown.last(),
            QStringLiteral("SUCCESS ")
                + text("mobile_child_style_exchange", "transaction_removed_sucessfully"));
    }
};

QTEST_MAIN(TestMobileExchange)
#include "test_mobile_exchange.moc"
