/*
 * Runs the child's exchange dialog in a popup on an EconomyRig and checks what it shows, writes
 * and says. Every test gets a fresh rig with a known balance for `kid`, opens the dialog and waits
 * for its head before using the form by test id. Results are read from the field texts, the rig's
 * stored transactions and its two toast lists: refusals and errors land in `toasts.shown`,
 * successful exchanges in `bodyToasts()`. Cleanup has to close the popups before the rig is
 * dropped.
 */
#include "cloud/fault_injector.h"
#include "foundation/loc_key.h"
#include "hub/selected_dependencies_service.h"
#include "support/ui/economy_rig.h"
#include "ui/economy/exchange_state.h"
#include "ui/economy/mobile_child_style_exchange.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/dialogs/basic_dialog_head.h"
#include "widgets/overlay/blurred_popup.h"
#include "widgets/overlay/widget_extension.h"

#include <QTest>

using namespace zentavo;

namespace {

const QString kid = PinFamily::kid;

QString text(const char* page, const char* key)
{
    return LocKey(QString::fromLatin1(page), QString::fromLatin1(key)).text();
}

} // namespace

// The child's own exchange: the same rule for the child alone, and the dialog stays open.
class TestMobileChildStyleExchange : public QObject {
    Q_OBJECT

    std::unique_ptr<EconomyRig> rig_;
    // A QPointer turns null once the dialog is destroyed, so checking it after a save tells
    // whether the dialog is still there.
    QPointer<MobileChildStyleExchange> dialog_;

    // Does not wait for the head, so a test can look at the dialog while it has none; the others
    // call ready() next.
    void open()
    {
        dialog_ = new MobileChildStyleExchange(*rig_->economy, kid);
        rig_->pins.window->window()->show();
        WidgetExtension::openPopup(rig_->pins.window->page(), dialog_);
        testing::WidgetTestWindow::settle();
    }
    bool ready()
    {
        return rig_->settle([this] { return dialog_->head() && dialog_->head()->isVisible(); });
    }
    // A failed QVERIFY2 leaves only this helper, not the calling test, so the id is given as the
    // message to tell which step failed.
    void click(const QString& id) { QVERIFY2(rig_->tap(id), qPrintable(id)); }
    void type(const QString& id, const QString& typed) { QVERIFY2(rig_->type(id, typed), qPrintable(id)); }
    void save()
    {
        // Counted before the click, over both lists: a refusal adds to one and a success to the
        // other, so waiting for the sum to grow covers either outcome.
        const qsizetype before = rig_->toasts.shown.size() + rig_->bodyToasts().size();
        QVERIFY(dialog_->head()->saveButton()->isEnabled());
        testing::WidgetTestWindow::click(dialog_->head()->saveButton());
        QVERIFY(rig_->settle(
            [this, before] { return rig_->toasts.shown.size() + rig_->bodyToasts().size() > before; }));
        testing::WidgetTestWindow::settle();
    }

private Q_SLOTS:
    void init()
    {
        rig_ = std::make_unique<EconomyRig>();
        rig_->start(false);
        // From the second argument on the figures are gems, money and tokens: 5, 12.5 and 20.
        rig_->setStored(kid, ActivityReward(0, 5, 12.5, 20));
    }
    void cleanup()
    {
        // The dialog was built on the rig's economy, so its popup is finished and the events
        // settled before the rig is destroyed.
        for (BlurredPopup* popup : rig_->popups())
            popup->finish();
        testing::WidgetTestWindow::settle();
        rig_.reset();
    }

    // The form waits for the child's balance; the maxima are always figures.
    void waitsForTheChildsBalance()
    {
        HubStreams& streams = rig_->hub().streams();
        // This is a copy of the map: taking the child out changes nothing for the dialog until the
        // map is added to the stream.
        QHash<QString, ActivityReward> balances = streams.avatarsBalances.currentValue().value();
        const ActivityReward held = balances.take(kid);
        streams.avatarsBalances.add(balances);
        open();
        testing::WidgetTestWindow::settle();
        QVERIFY(!dialog_->head());
        balances.insert(kid, held);
        streams.avatarsBalances.add(balances);
        QVERIFY(ready());
        QCOMPARE(rig_->textOf(QStringLiteral("tid_given_max")), QStringLiteral("20"));
        // 20 tokens at 3 to a gem make 6.67, shown with one decimal.
        QCOMPARE(rig_->textOf(QStringLiteral("tid_res_max")), QStringLiteral("6.7"));
    }

    // 21 tokens at rate 3 are refused; 20 pass, the toast shows 6.7 gems and the fields empty
    // for the next exchange.
    void exchangesAndStaysOpen()
    {
        open();
        QVERIFY(ready());
        type(QStringLiteral("tid_given_input"), QStringLiteral("21"));
        // save() requires an enabled button, so an amount above the balance is refused on the
        // press and not by greying the button.
        save();
        QCOMPARE(rig_->toasts.shown,
            QStringList {
                QStringLiteral("ERROR ") + text("mobile_child_style_exchange", "not_enough_tokens") });
        QVERIFY(rig_->transactions().isEmpty());

        type(QStringLiteral("tid_given_input"), QStringLiteral("20"));
        save();
        QCOMPARE(rig_->bodyToasts(),
            QStringList { QStringLiteral(
                "SUCCESS mobile_child_style_exchange::success_exchange_prefix [gem] 6.7 Gems!") });
        QVERIFY(dialog_);
        QCOMPARE(rig_->textOf(QStringLiteral("tid_given_input")), QString());
        QCOMPARE(rig_->textOf(QStringLiteral("tid_res_input")), QString());
        const QList<LedgerTransaction> entries = rig_->transactions();
        QCOMPARE(entries.size(), 1);
        QCOMPARE(entries.first().action(), QStringLiteral("tokens-to-gems"));
        QCOMPARE(entries.first().given(), ActivityReward(0, 0, 0, 20));
        // Nobody is signed in here, so the child itself is recorded as the creator.
        QCOMPARE(entries.first().fields().createdByAvatarId, std::optional(kid));
        QVERIFY(entries.first().fields().recurringCalendars.isEmpty());
        QVERIFY(!dialog_->head()->saveButton()->isEnabled());
    }

    // The description is shown and written only for spending.
    void aDescriptionOnlyForSpending()
    {
        open();
        QVERIFY(ready());
        const QString description = QStringLiteral("mobile_child_style_exchange::description");
        QVERIFY(!rig_->find(description));
        click(QStringLiteral("tid_money_gifts"));
        QVERIFY(rig_->find(description));
        QVERIFY(!rig_->find(QStringLiteral("tid_res_input")));
        type(description, QStringLiteral("ice cream"));
        click(QStringLiteral("tid_gems_money"));
        QVERIFY(!rig_->find(description));
        type(QStringLiteral("tid_given_input"), QStringLiteral("3"));
        save();
        // The text typed while spending was selected must not reach the gems entry once the card
        // has changed.
        QCOMPARE(rig_->transactions().first().fields().description, QString());
        QCOMPARE(rig_->bodyToasts(),
            QStringList {
                QStringLiteral("SUCCESS mobile_child_style_exchange::success_exchange_prefix [piggy] $1!") });

        click(QStringLiteral("tid_money_gifts"));
        type(description, QStringLiteral("ice cream"));
        type(QStringLiteral("tid_given_input"), QStringLiteral("2.5"));
        save();
        QCOMPARE(rig_->transactions().size(), 2);
        bool spent = false;
        // Searches all entries, so the check does not depend on the order in which the two are
        // listed.
        for (const LedgerTransaction& entry : rig_->transactions())
            spent = spent
                || (entry.action() == QLatin1String("money-remove")
                    && entry.fields().description == QLatin1String("ice cream"));
        QVERIFY(spent);
    }

    // A failed write keeps the fields.
    void aFailedWriteKeepsTheFields()
    {
        open();
        QVERIFY(ready());
        type(QStringLiteral("tid_given_input"), QStringLiteral("9"));
        // 9 tokens are within the 20 held, so the balance check passes and the failure comes from
        // the write.
        rig_->faults().failNext(FaultInjector::Operation::Write,
            EconomyRig::accountPath(QStringLiteral("transactions")), QStringLiteral("unavailable"));
        save();
        QVERIFY(rig_->toasts.shown.first().startsWith(QLatin1String("ERROR ")));
        QVERIFY(rig_->bodyToasts().isEmpty());
        QCOMPARE(rig_->textOf(QStringLiteral("tid_given_input")), QStringLiteral("9"));
        QCOMPARE(rig_->textOf(QStringLiteral("tid_res_input")), QStringLiteral("3"));
    }

    // New rates reach the open dialog; the history button opens the child's transactions.
    void followsTheRatesAndOpensTheHistory()
    {
        open();
        QVERIFY(ready());
        // The rates change after the dialog is open: 10 tokens at the new rate 2 make 5, where the
        // old rate 3 would give 3.3.
        rig_->setRates(2, 3);
        testing::WidgetTestWindow::settle();
        type(QStringLiteral("tid_given_input"), QStringLiteral("10"));
        QCOMPARE(rig_->textOf(QStringLiteral("tid_res_input")), QStringLiteral("5"));
        click(QStringLiteral("tid_history"));
        // The check reads the call the rig recorded, including which child it was made for, and
        // not a window on screen.
        QCOMPARE(rig_->openers.calls.last(), QStringLiteral("MobileChildStyleTransactions avatarId=") + kid);
    }
};

QTEST_MAIN(TestMobileChildStyleExchange)
#include "test_mobile_child_style_exchange.moc"
