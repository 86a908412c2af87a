/*
 * Fills a rig's ledger with made-up entries and checks how the transactions panel lists, words and
 * sums them. The entries come from childEntry(), which keeps the asked amounts apart from the
 * applied ones, and are stored through putAsBackend() before open() builds the panel. Tests then
 * wait on the table's state with waitIds() and read the visible labels with labels(), as pairs of
 * test id and text. Entry times are set from the rig's clock, which fixes both the expected order
 * and the day an entry belongs to.
 */
#include "foundation/transaction_action.h"
#include "foundation/tz_date_time_extensions.h"
#include "support/ui/economy_rig.h"
#include "ui/economy/mobile_child_style_transactions.h"
#include "widgets/buttons/ink_well_t.h"
#include "widgets/buttons/numbered_outlined_button_new.h"
#include "widgets/overlay/blurred_popup.h"
#include "widgets/overlay/widget_extension.h"
#include "widgets/table/advanced_table_widget.h"

#include <QLabel>
#include <QTest>

using namespace zentavo;

namespace {

const QString kid = PinFamily::kid;
const QString secondKid = PinFamily::secondKid;

// `success` has three states: true for applied, false for refused and no value for pending.
// `applied` becomes resultPoints, whose figures from the second on are gems, money and tokens.
LedgerTransaction childEntry(const QString& id, qint64 createdMs, const std::optional<bool>& success,
    const ActivityReward& applied, const QString& avatar = kid,
    const std::function<void(LedgerTransaction::Fields&)>& edit = {})
{
    LedgerTransaction::Fields f;
    f.accountId = PinFamily::account;
    f.action = QStringLiteral("change-balance");
    f.avatarId = avatar;
    f.avatarMap.insert(avatar, DocumentValue(QStringLiteral("")));
    f.createdAt = Timestamp::fromMillisecondsSinceEpoch(createdMs);
    // The asked amounts are fixed at 1 of each, unlike the applied amounts in the card test, so a
    // card that showed these instead would be caught.
    f.given = ActivityReward(0, 1, 1, 1);
    f.success = success;
    f.resultPoints = applied;
    f.concreteTypes = { ConcreteType::TOKENS, ConcreteType::GEMS, ConcreteType::MONEY };
    // Runs last, so a test can override any field set above, the action and the types included.
    if (edit)
        edit(f);
    return LedgerTransaction(id, f);
}

} // namespace

// The child's own history: cards by day with the day's applied sums.
class TestMobileChildStyleTransactions : public QObject {
    Q_OBJECT

    std::unique_ptr<EconomyRig> rig_;
    QPointer<MobileChildStyleTransactions> panel_;

    qint64 nowMs() { return rig_->clock().nowMs(); }

    // Shows the panel directly, without a popup. The wait tests table() first because state() goes
    // through the table and must not be called before it exists.
    void open(std::optional<QString> avatarId = kid)
    {
        panel_ = new MobileChildStyleTransactions(*rig_->ledger, avatarId);
        rig_->show(panel_, 600);
        QVERIFY(rig_->settle([this] { return panel_->table() && state().rows().has_value(); }));
    }
    AdvancedTableState<LedgerTransaction>& state() const { return panel_->table()->state(); }
    // Rows that have not arrived yet and an empty result both give an empty list here; waitIds()
    // tells them apart by also checking isLoading().
    QStringList rowIds() const
    {
        QStringList ids;
        for (const LedgerTransaction& t : state().rows().value_or(QList<LedgerTransaction> {}))
            ids.append(t.id());
        return ids;
    }
    // Compares the whole list, so it proves the order as well as the selection. The loading check
    // keeps it from accepting rows while a reload is still running.
    bool waitIds(const QStringList& ids)
    {
        return rig_->advanceUntil([this, ids] { return !state().isLoading() && rowIds() == ids; });
    }
    // The visible labels' texts under the panel whose test id starts with `prefix`.
    QStringList labels(const QString& prefix) const
    {
        QStringList texts;
        // The texts come in the order findChildren() walks the panel, and the tests compare whole
        // lists, so the expected values follow that order too.
        for (QLabel* label : panel_->findChildren<QLabel*>()) {
            if (label->isVisible() && label->objectName().startsWith(prefix))
                texts.append(label->objectName() + QLatin1Char('=') + label->text());
        }
        return texts;
    }

private Q_SLOTS:
    void init()
    {
        rig_ = std::make_unique<EconomyRig>();
        rig_->start(false);
    }
    void cleanup()
    {
        for (BlurredPopup* popup : rig_->popups())
            popup->finish();
        testing::WidgetTestWindow::settle();
        // open() puts the panel in no popup, so finishing the popups does not remove it. Where a
        // popup has already destroyed it, the QPointer is null and the delete does nothing. The
        // rig goes last because the panel was built on its ledger.
        delete panel_;
        rig_.reset();
    }

    // Cards always show applied amounts: a pending and a refused entry show "—" three times,
    // the refused one its reason; the day's sums count what was applied, "0" without "+".
    void cardsShowWhatWasApplied()
    {
        // The entries lie one minute apart, which settles their order from newest to oldest:
        // applied, pending, refused, spent.
        rig_->putAsBackend({
            childEntry(QStringLiteral("applied"), nowMs() - 60'000, true, ActivityReward(0, 2, -1.5, 5), kid,
                [](LedgerTransaction::Fields& f) { f.description = QStringLiteral("Tidy room"); }),
            childEntry(QStringLiteral("pending"), nowMs() - 120'000, std::nullopt, ActivityReward()),
            childEntry(QStringLiteral("refused"), nowMs() - 180'000, false, ActivityReward(), kid,
                [](LedgerTransaction::Fields& f) { f.result = QStringLiteral("Not enough gems"); }),
            childEntry(QStringLiteral("spent"), nowMs() - 240'000, true, ActivityReward(0, 0, 0, -5)),
        });
        open();
        QVERIFY(waitIds({ "applied", "pending", "refused", "spent" }));
        testing::WidgetTestWindow::settle();
        QCOMPARE(labels(QStringLiteral("tid_tokens_")),
            (QStringList {
                "tid_tokens_5=+5 Tokens", "tid_tokens_0=—", "tid_tokens_0=—", "tid_tokens_-5=-5 Tokens" }));
        // The last "—" belongs to an applied entry: it moved only tokens, so its money part of 0
        // reads the same as an amount that was not applied.
        QCOMPARE(labels(QStringLiteral("tid_money_")),
            (QStringList { "tid_money_-1.5=-$1.50", "tid_money_0=—", "tid_money_0=—", "tid_money_0=—" }));
        QCOMPARE(labels(QStringLiteral("tid_description_")),
            QStringList { "tid_description_Tidy room=Tidy room" });
        QCOMPARE(labels(QStringLiteral("tid_failure_reason_")),
            QStringList { "tid_failure_reason_Not enough gems=Not enough gems" });
        // Tokens add up to 5 - 5 = 0, gems to 2 and money to -1.5. One set of three totals is
        // expected, so all four entries have to fall on the same day.
        QCOMPARE(labels(QStringLiteral("tid_total_")),
            (QStringList { "tid_total_tokens_0=0", "tid_total_gems_2=+2", "tid_total_money_-1.5=-$1.50" }));
    }

    // A reward and its taking back in one minute: the taking back, newest, comes first as a
    // loss, each card names what it was, and the day adds up to what the child kept.
    void aTakenBackRewardReadsAsALoss()
    {
        // The integer division drops the seconds and the -1 steps back to the last full minute, so
        // both entries are in the past and share a minute. With a clock at 1,234,567 ms this gives
        // 1,140,000, and the entries lie at 1,145,000 and 1,180,000.
        const qint64 minuteStart = (nowMs() / 60'000 - 1) * 60'000;
        // Returns an edit for childEntry(). The inner lambda keeps only the pointer to the
        // action's text, which is fine for string literals because they live as long as the
        // program.
        const auto applied = [](const char* action) {
            return [action](LedgerTransaction::Fields& f) {
                f.action = QString::fromLatin1(action);
                f.given = ActivityReward(0, 0, 0, 5);
                f.concreteTypes = { ConcreteType::TOKENS };
            };
        };
        // Both entries store +5 as applied. The minus on the second card can therefore come only
        // from its action, and the day's sum has to use the same sign: 5 - 5 = 0.
        rig_->putAsBackend({
            childEntry(QStringLiteral("a-reward"), minuteStart + 5'000, true, ActivityReward(0, 0, 0, 5), kid,
                applied("reward")),
            childEntry(QStringLiteral("b-taken-back"), minuteStart + 40'000, true, ActivityReward(0, 0, 0, 5),
                kid, applied("activity-reject")),
        });
        open();
        QVERIFY(waitIds({ "b-taken-back", "a-reward" }));
        testing::WidgetTestWindow::settle();
        QCOMPARE(labels(QStringLiteral("tid_tokens_")),
            (QStringList { "tid_tokens_-5=-5 Tokens", "tid_tokens_5=+5 Tokens" }));
        QCOMPARE(labels(QStringLiteral("tid_action_")),
            (QStringList { "tid_action_activity-reject=" + title(TransactionAction::ACTIVITY_REJECT),
                "tid_action_reward=" + title(TransactionAction::REWARD) }));
        QCOMPARE(labels(QStringLiteral("tid_total_tokens_")), QStringList { "tid_total_tokens_0=0" });
    }

    // One token or gem is named in the singular; a fraction or several in the plural.
    void oneTokenOrGemInTheSingular()
    {
        rig_->putAsBackend({
            childEntry(QStringLiteral("one"), nowMs() - 60'000, true, ActivityReward(0, -1, 0, 1)),
            childEntry(QStringLiteral("half"), nowMs() - 120'000, true, ActivityReward(0, 1.5, 0, 0.5)),
        });
        open();
        QVERIFY(waitIds({ "one", "half" }));
        testing::WidgetTestWindow::settle();
        // The singular goes by the size and not the sign: -1 is also "Gem", while 0.5 is already
        // plural.
        QCOMPARE(labels(QStringLiteral("tid_tokens_")),
            (QStringList { "tid_tokens_1=+1 Token", "tid_tokens_0.5=+0.5 Tokens" }));
        QCOMPARE(labels(QStringLiteral("tid_gems_")),
            (QStringList { "tid_gems_-1=-1 Gem", "tid_gems_1.5=+1.5 Gems" }));
    }

    // The tokens chip lists only entries touching tokens and leaves only the token sum.
    void aTypeChipFiltersEntriesAndSums()
    {
        // Each entry touches one currency, in its types and in its applied amounts alike.
        rig_->putAsBackend({
            childEntry(QStringLiteral("tokens"), nowMs() - 60'000, true, ActivityReward(0, 0, 0, 4), kid,
                [](LedgerTransaction::Fields& f) { f.concreteTypes = { ConcreteType::TOKENS }; }),
            childEntry(QStringLiteral("gems"), nowMs() - 120'000, true, ActivityReward(0, 3, 0, 0), kid,
                [](LedgerTransaction::Fields& f) { f.concreteTypes = { ConcreteType::GEMS }; }),
        });
        open();
        QVERIFY(waitIds({ "tokens", "gems" }));
        auto* chip = rig_->pins.window->find<NumberedOutlinedButtonNew>(QStringLiteral("global::tokens"));
        QVERIFY(chip);
        QTest::mouseClick(chip->tapArea(), Qt::LeftButton);
        QVERIFY(waitIds({ "tokens" }));
        // Waited for separately, because waitIds() looks at the table's state and says nothing
        // about the labels on screen.
        QVERIFY(rig_->settle([this] {
            return labels(QStringLiteral("tid_total_")) == QStringList { "tid_total_tokens_4=+4" };
        }));
        chip = rig_->pins.window->find<NumberedOutlinedButtonNew>(QStringLiteral("global::all"));
        QTest::mouseClick(chip->tapArea(), Qt::LeftButton);
        QVERIFY(waitIds({ "tokens", "gems" }));
        // Back on all types the gem and money sums return beside the token sum.
        QVERIFY(rig_->settle([this] { return labels(QStringLiteral("tid_total_")).size() == 3; }));
    }

    // Without a child every avatar's entries are listed; with one only that child's.
    void withoutAChildEveryChildsEntries_data()
    {
        QTest::addColumn<QString>("child");
        QTest::addColumn<QStringList>("listed");
        // The column holds a plain string, so an empty one stands for "no child" and is turned
        // into nullopt when the panel is opened.
        QTest::newRow("no child") << QString() << QStringList { "mine", "other" };
        QTest::newRow("a child") << kid << QStringList { "mine" };
    }
    void withoutAChildEveryChildsEntries()
    {
        QFETCH(QString, child);
        QFETCH(QStringList, listed);
        rig_->putAsBackend(
            { childEntry(QStringLiteral("mine"), nowMs() - 60'000, true, ActivityReward(0, 0, 0, 1)),
                childEntry(QStringLiteral("other"), nowMs() - 120'000, true, ActivityReward(0, 0, 0, 1),
                    secondKid) });
        open(child.isEmpty() ? std::nullopt : std::optional(child));
        QVERIFY(waitIds(listed));
    }

    // The 501st entry of a window is not loaded, and the kit says so.
    void theRowLimitAndItsNotice()
    {
        QList<LedgerTransaction> many;
        const qint64 dayStart
            = TZDateTimeExtensions::toDayStart(QDateTime::fromMSecsSinceEpoch(nowMs())).toMSecsSinceEpoch();
        // One entry a second from the start of the day: 501 of them span 500 seconds and so stay
        // within one day. The ids are padded to three digits, t000 to t500.
        for (int i = 0; i < 501; ++i)
            many.append(childEntry(QStringLiteral("t%1").arg(i, 3, 10, QLatin1Char('0')), dayStart + i * 1000,
                true, ActivityReward(0, 0, 0, 1)));
        rig_->putAsBackend(many);
        open();
        QCOMPARE(state().params().limit, std::optional<int>(500));
        // 501 entries are stored and 500 arrive, so the limit is seen to work and not just to be
        // set.
        QVERIFY(rig_->advanceUntil([this] { return state().data().size() == 500; }));
        QVERIFY(rig_->settle([this] {
            auto* notice = panel_->findChild<QWidget*>(QStringLiteral("row_limit_notice"));
            return notice && notice->isVisible();
        }));
    }

    // The close icon closes the sheet the panel is in.
    void theCloseIconClosesTheSheet()
    {
        // open() is not used here because it shows the panel bare, and there would be no sheet for
        // the icon to close.
        panel_ = new MobileChildStyleTransactions(*rig_->ledger, kid);
        rig_->pins.window->window()->show();
        WidgetExtension::openPopup(rig_->pins.window->page(), panel_);
        testing::WidgetTestWindow::settle();
        QCOMPARE(rig_->popups().size(), 1);
        QVERIFY(rig_->tap(QStringLiteral("transactions_history_close")));
        QVERIFY(rig_->settle([this] { return rig_->popups().isEmpty(); }));
    }
};

QTEST_MAIN(TestMobileChildStyleTransactions)
#include "test_mobile_child_style_transactions.moc"
