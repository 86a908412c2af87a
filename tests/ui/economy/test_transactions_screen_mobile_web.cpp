/*
 * Runs the parent's ledger screen end to end against a rigged backend, clock and hub. A test
 * starts the rig, stores entries with putAsBackend(), opens the screen and then waits until the
 * table's state shows the expected row ids; after that it looks at widgets, dialogs or export
 * records. Time and deliveries move when the rig advances or settles, which is why most checks sit
 * inside a wait and not directly after the action. The order matters: start the rig first, open
 * the screen second, and touch state() after that, since it needs a table.
 */
#include "foundation/custom_date_range.h"
#include "foundation/date_selection_type.h"
#include "foundation/loc_key.h"
#include "foundation/timestamp_extensions.h"
#include "foundation/tz_date_time_extensions.h"
#include "hub/global_data_holder.h"
#include "hub/selected_dependencies_service.h"
#include "support/ui/economy_rig.h"
#include "ui/economy/mobile_change_balance.h"
#include "ui/economy/mobile_child_style_exchange.h"
#include "ui/economy/mobile_exchange.h"
#include "ui/economy/transactions_screen_mobile_web.h"
#include "widgets/buttons/ink_well_t.h"
#include "widgets/buttons/numbered_outlined_button_new.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/layout/material_tab_bar.h"
#include "widgets/layout/material_tabs_new.h"
#include "widgets/overlay/blurred_popup.h"
#include "widgets/table/advanced_table_widget.h"
#include "widgets/table/table_row_frame.h"

#include <QLabel>
#include <QTest>

#include <limits>

using namespace zentavo;

namespace {

const QString kid = PinFamily::kid;
const QString secondKid = PinFamily::secondKid;
constexpr qint64 dayMs = 86'400'000;

// Gives the text of a localisation key. Tab titles and column names are made of such texts, so the
// tests can tap a tab or find a column's filter by the same string.
QString text(const char* page, const char* key)
{
    return LocKey(QString::fromLatin1(page), QString::fromLatin1(key)).text();
}

// An entry of `avatar` as the backend leaves it.
LedgerTransaction entry(const QString& id, const QString& action, qint64 createdMs,
    const ActivityReward& given, const std::function<void(LedgerTransaction::Fields&)>& edit = {},
    const QString& avatar = kid)
{
    LedgerTransaction::Fields f;
    f.accountId = PinFamily::account;
    f.action = action;
    f.avatarId = avatar;
    f.avatarMap.insert(avatar, DocumentValue(QStringLiteral("")));
    f.createdAt = Timestamp::fromMillisecondsSinceEpoch(createdMs);
    f.given = given;
    f.concreteTypes = { ConcreteType::TOKENS };
    // The edit runs last, so it can replace any default set above, such as the single TOKENS type.
    // An empty std::function is skipped because calling one throws. Without an edit, the entry has
    // neither a success value nor calendars set here, which makes it a pending one for the
    // history.
    if (edit)
        edit(f);
    return LedgerTransaction(id, f);
}

// A daily calendar; leaving out endMs makes one that has no end.
Calendar calendarOf(qint64 startMs, std::optional<qint64> endMs = std::nullopt)
{
    return Calendar::instanceDaily(Timestamp::fromMillisecondsSinceEpoch(startMs),
        endMs ? std::optional(Timestamp::fromMillisecondsSinceEpoch(*endMs)) : std::nullopt);
}

} // namespace

// QFETCH and addColumn pass values through the meta-type system, so the type is declared to it, at
// global scope as the macro requires.
Q_DECLARE_METATYPE(ActivityReward)

// The parent's ledger: the screen, its buttons and its two tables.
class TestTransactionsScreenMobileWeb : public QObject {
    Q_OBJECT

    std::unique_ptr<EconomyRig> rig_;
    // Null before a test opens the screen and again once the screen is destroyed; table() relies
    // on that to answer null instead of reading a dead screen.
    QPointer<TransactionsScreenMobileWeb> screen_;

    qint64 nowMs() { return rig_->clock().nowMs(); }
    // Start of the rig clock's current day in local time. It is worked out at each call, so the
    // value moves on when a test drives the clock past midnight.
    qint64 todayStartMs()
    {
        return TZDateTimeExtensions::toDayStart(QDateTime::fromMSecsSinceEpoch(nowMs())).toMSecsSinceEpoch();
    }

    // Builds the screen, on the whole family or on one child, and waits until the table has rows.
    // An empty list counts as rows; what is waited for is the end of the "nothing loaded yet"
    // state.
    void open(std::optional<TransactionsScreenMobileWeb::AvatarFilter> filter = std::nullopt)
    {
        screen_ = new TransactionsScreenMobileWeb(*rig_->ledger, filter);
        rig_->show(screen_, 1280);
        QVERIFY(rig_->settle([this] { return table() && table()->state().rows().has_value(); }));
    }
    AdvancedTableWidget<LedgerTransaction>* table() const { return screen_ ? screen_->table() : nullptr; }
    // Dereferences table() unchecked, so it may be used once open() has found a table.
    AdvancedTableState<LedgerTransaction>& state() const { return table()->state(); }

    // Ids of the rows left after the table's filters, in display order; state().data() holds what
    // was loaded before filtering. Rows that have not arrived yet read as an empty list.
    QStringList rowIds() const
    {
        QStringList ids;
        for (const LedgerTransaction& t : state().rows().value_or(QList<LedgerTransaction> {}))
            ids.append(t.id());
        return ids;
    }
    // Waits for exactly these ids in this order, with loading finished, so that a half-updated
    // table cannot pass. On a timeout it prints the ids that were shown, which the failing QVERIFY
    // alone would not tell.
    bool waitIds(const QStringList& ids)
    {
        if (rig_->advanceUntil([this, ids] { return !state().isLoading() && rowIds() == ids; }))
            return true;
        qWarning("shown: %s", qPrintable(rowIds().join(QLatin1Char(','))));
        return false;
    }
    // The shown texts of the visible labels with this test id.
    QString shown(const QString& id) const
    {
        auto* label = rig_->pins.window->find<QLabel>(id);
        return label ? label->text() : QStringLiteral("<none>");
    }
    // Visible buttons in findChildren() order. Hidden ones and those with another kind of id are
    // left out, so the result can be compared directly with the expected list.
    QStringList buttonIds() const
    {
        QStringList ids;
        for (ProgressButton* button : screen_->findChildren<ProgressButton*>()) {
            if (button->isVisible() && button->objectName().startsWith(QStringLiteral("global::")))
                ids.append(button->objectName());
        }
        return ids;
    }
    ProgressButton* button(const QString& id) const { return rig_->pins.window->find<ProgressButton>(id); }
    // Index 0 is the history, anything else the recurring entries. It waits for the selection and
    // for the rows of the table that is then current, because the tests read state() right after
    // it.
    void chooseTab(int index)
    {
        const QString title
            = index == 0 ? text("transaction_pages", "historical") : text("transaction_pages", "recurrent");
        QVERIFY2(rig_->tap(title), qPrintable(title));
        QVERIFY(rig_->advanceUntil([this, index] {
            return screen_->tabs()->selectedIndex() == index && table()
                && table()->state().rows().has_value();
        }));
    }
    void tapChip(const char* id)
    {
        auto* chip = rig_->pins.window->find<NumberedOutlinedButtonNew>(QString::fromLatin1(id));
        QVERIFY2(chip, id);
        // QTest sends the event to the very widget it is given, so the click has to go to the
        // chip's tap area and not to the chip around it.
        QTest::mouseClick(chip->tapArea(), Qt::LeftButton);
        testing::WidgetTestWindow::settle();
    }
    // Reads the type column's filters back as enum values. A filter pairs a column title with a
    // value, and the value carries the enum's name, which is matched against the names of
    // ConcreteType.
    QList<ConcreteType> typeFilters() const
    {
        QList<ConcreteType> types;
        for (const TableFilter& f : state().filters()) {
            if (f.first() == text("global", "type"))
                types.append(findEnum<ConcreteType>([&f](ConcreteType t) {
                    return valueName(t) == f.last().cell().enumValue().valueName;
                }).value());
        }
        return types;
    }
    // A popup's content as "<class> <child or none> [<type>] [editing]".
    QString popupShown() const
    {
        // The popup opened last is the one described. A dialog of another class falls through to
        // its bare class name, so an unexpected one shows up readably in the comparison.
        const QList<BlurredPopup*> open = rig_->popups();
        if (open.isEmpty())
            return QStringLiteral("nothing");
        QWidget* content = open.last()->content();
        if (auto* exchange = qobject_cast<MobileExchange*>(content))
            return QStringLiteral("MobileExchange ") + exchange->avatarId().value_or(QStringLiteral("none"))
                + (exchange->isEditing() ? QStringLiteral(" editing") : QString());
        if (auto* change = qobject_cast<MobileChangeBalance*>(content))
            return QStringLiteral("MobileChangeBalance ")
                + change->avatarId().value_or(QStringLiteral("none")) + QLatin1Char(' ')
                + valueName(change->type()) + (change->isEditing() ? QStringLiteral(" editing") : QString());
        if (auto* child = qobject_cast<MobileChildStyleExchange*>(content))
            return QStringLiteral("MobileChildStyleExchange ") + child->avatarId();
        return QString::fromLatin1(content->metaObject()->className());
    }
    // Finishes the popups and then settles, so that what waits for a dialog to close, such as a
    // busy button, gets its turn to run.
    void closePopups()
    {
        for (BlurredPopup* popup : rig_->popups())
            popup->finish();
        testing::WidgetTestWindow::settle();
    }

private Q_SLOTS:
    // The rig is made here but not started: start() takes the role, which differs between tests,
    // so each test calls it itself.
    void init() { rig_ = std::make_unique<EconomyRig>(); }
    void cleanup()
    {
        // Dialogs are finished while the screen that opened them still exists. The screen goes
        // next, and the rig last, because the screen was built on the rig's ledger. Deleting a
        // null screen_ does nothing, so a test that never opened one is fine.
        if (rig_)
            closePopups();
        delete screen_;
        rig_.reset();
    }

    // A manager gets exchange, withdraw and deposit, each opening its dialog for the screen's
    // child (none in the section) and busy until the dialog closes; anybody else gets only the
    // child's exchange, for the screen's child or the signed-in person, or no button at all.
    void buttonsByRole_data()
    {
        QTest::addColumn<bool>("parent");
        QTest::addColumn<QString>("filterChild");
        QTest::addColumn<QString>("signedIn");
        QTest::addColumn<QStringList>("buttons");
        QTest::addColumn<QStringList>("dialogs");
        const QStringList three { "global::exchange", "global::withdraw", "global::deposit" };
        QTest::newRow("manager, section")
            << true << QString() << QString() << three
            << QStringList { "MobileExchange none", "MobileChangeBalance none WITHDRAW",
                   "MobileChangeBalance none DEPOSIT" };
        // The screen's child reaches withdraw and deposit, while the manager's exchange still
        // opens without a child.
        QTest::newRow("manager, child's tab")
            << true << secondKid << QString() << three
            << QStringList { "MobileExchange none", "MobileChangeBalance av-kid2 WITHDRAW",
                   "MobileChangeBalance av-kid2 DEPOSIT" };
        // Nobody is signed in here, so av-kid2 can come from the screen's filter alone; the next
        // row turns this round and gets av-kid from the sign-in.
        QTest::newRow("child, child's tab")
            << false << secondKid << QString() << QStringList { "global::exchange" }
            << QStringList { "MobileChildStyleExchange av-kid2" };
        QTest::newRow("child signed in, section")
            << false << QString() << kid << QStringList { "global::exchange" }
            << QStringList { "MobileChildStyleExchange av-kid" };
        // With neither a filter nor a signed-in person there is no child to exchange for. The
        // button list is empty, so the loop over the dialogs does not run.
        QTest::newRow("nobody signed in, section")
            << false << QString() << QString() << QStringList {} << QStringList {};
    }
    void buttonsByRole()
    {
        QFETCH(bool, parent);
        QFETCH(QString, filterChild);
        QFETCH(QString, signedIn);
        QFETCH(QStringList, buttons);
        QFETCH(QStringList, dialogs);
        rig_->start(parent);
        rig_->signInAs(signedIn.isEmpty() ? std::nullopt : std::optional(signedIn));
        open(filterChild.isEmpty() ? std::nullopt
                                   : std::optional(TransactionsScreenMobileWeb::AvatarFilter {
                                       filterChild, DataFilterTypeEnum::DATA_GRID }));
        // Both tabs have to offer the same buttons. The history comes second so that it is the tab
        // on which the buttons are then tapped.
        for (const int tab : { 1, 0 }) {
            chooseTab(tab);
            QVERIFY(rig_->settle([this, &buttons] { return buttonIds() == buttons; }));
        }
        for (qsizetype i = 0; i < buttons.size(); ++i) {
            QVERIFY(rig_->tap(buttons.at(i)));
            QVERIFY(rig_->settle([this] { return !rig_->popups().isEmpty(); }));
            QCOMPARE(popupShown(), dialogs.at(i));
            // The button is looked up by id again at each check, not kept in a variable, since the
            // screen may have replaced the widget in the meantime.
            QVERIFY(button(buttons.at(i))->isLoadingShown());
            closePopups();
            QVERIFY(rig_->settle([this, &buttons, i] { return !button(buttons.at(i))->isLoadingShown(); }));
        }
    }

    // A live delivery rebuilds the buttons; one whose dialog is still open stays busy.
    void aButtonStaysBusyThroughADelivery()
    {
        rig_->start();
        open();
        QVERIFY(rig_->tap(QStringLiteral("global::deposit")));
        QVERIFY(rig_->settle([this] { return !rig_->popups().isEmpty(); }));
        // Storing an entry while the dialog is open is the delivery. The deposit button found
        // afterwards has to be busy, and the exchange button must not be: the busy state belongs
        // to one button and not to the whole row.
        rig_->putAsBackend(
            { entry(QStringLiteral("new"), QStringLiteral("tokens-add"), nowMs(), { 0, 0, 0, 5 }) });
        QVERIFY(waitIds({ "new" }));
        QVERIFY(rig_->settle([this] { return button(QStringLiteral("global::deposit")) != nullptr; }));
        QVERIFY(button(QStringLiteral("global::deposit"))->isLoadingShown());
        QVERIFY(!button(QStringLiteral("global::exchange"))->isLoadingShown());
    }

    // 1000 rows for a super-admin, 500 for anybody else, in the table and in its query.
    void aSuperAdminGetsTheLargerLimit()
    {
        rig_->start();
        // Set before open(), so the table is made with the flag in place.
        rig_->pins.holder().isSuperAdmin().add(true);
        open();
        QCOMPARE(state().params().limit, std::optional<int>(1000));
    }

    // The 501st entry is not loaded, and the kit's notice shows at exactly the limit.
    void theLimitNoticeShowsAtExactlyTheLimit()
    {
        rig_->start();
        QList<LedgerTransaction> many;
        // Ids run from t000 to t500, and each entry is a second later than the one before, so the
        // last lies 500 seconds, or 8 min 20 s, after the start of the day. They fall inside the
        // default window, which begins seven days earlier, and so it is the limit that leaves one
        // of the 501 out.
        for (int i = 0; i < 501; ++i)
            many.append(entry(QStringLiteral("t%1").arg(i, 3, 10, QLatin1Char('0')),
                QStringLiteral("tokens-add"), todayStartMs() + i * 1000, { 0, 0, 0, 1 }));
        rig_->putAsBackend(many);
        open();
        QCOMPARE(state().params().limit, std::optional<int>(500));
        QVERIFY(rig_->advanceUntil([this] { return state().data().size() == 500; }));
        // The limit is reached but not passed as far as the table can see: it holds 500 rows, and
        // that alone has to bring up the notice.
        auto* notice = screen_->findChild<QWidget*>(QStringLiteral("row_limit_notice"));
        QVERIFY(rig_->settle([notice] { return notice->isVisible(); }));
    }

    // What a row shows of its amounts: expected ones until applied, applied ones after, red
    // when refused, "—" for 0, money in the family's currency.
    void theRewardsCell_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<ActivityReward>("given");
        // Three states in one int: -1 for no success value yet, 0 for refused, 1 for applied.
        QTest::addColumn<int>("success");
        QTest::addColumn<ActivityReward>("applied");
        // Tokens, gems, money, in the order in which the cell shows them.
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<bool>("red");
        // Only the 30 tokens are given; the gems follow from the rate, 30 / 10 = 3, and the tokens
        // turn negative because they are paid.
        QTest::newRow("pending exchange at 10 a gem")
            << "tokens-to-gems" << ActivityReward(0, 0, 0, 30) << -1 << ActivityReward()
            << QStringList { "-30", "+3", "—" } << false;
        // The applied -20 and +2 replace the expected -30 and +3.
        QTest::newRow("applied") << "tokens-to-gems" << ActivityReward(0, 0, 0, 30) << 1
                                 << ActivityReward(0, 2, 0, -20) << QStringList { "-20", "+2", "—" } << false;
        QTest::newRow("refused") << "tokens-to-gems" << ActivityReward(0, 0, 0, 30) << 0 << ActivityReward()
                                 << QStringList { "-30", "+3", "—" } << true;
        QTest::newRow("nothing") << "steps" << ActivityReward() << 1 << ActivityReward()
                                 << QStringList { "—", "—", "—" } << false;
        QTest::newRow("money in euros") << "money-add" << ActivityReward(0, 0, 2.5, 0) << -1
                                        << ActivityReward() << QStringList { "—", "—", "+€2.50" } << false;
        // What the backend takes back reads as a loss, however its amounts were stored.
        QTest::newRow("reward taken back, stored unsigned")
            << "activity-reject" << ActivityReward(0, 1, 0, 5) << 1 << ActivityReward(0, 1, 0, 5)
            << QStringList { "-5", "-1", "—" } << false;
        // Already negative amounts must not be turned a second time: -5 stays -5 and does not
        // become +5.
        QTest::newRow("reward taken back, stored signed")
            << "activity-reject" << ActivityReward(0, 1, 0, 5) << 1 << ActivityReward(0, -1, 0, -5)
            << QStringList { "-5", "-1", "—" } << false;
        QTest::newRow("reward taken back, pending")
            << "activity-reject" << ActivityReward(0, 0, 0, 5) << -1 << ActivityReward()
            << QStringList { "-5", "—", "—" } << false;
        // Stored as a positive 2.5 and shown as -2.5, so the sign comes from the action.
        QTest::newRow("session charged")
            << "session-for-tokens" << ActivityReward(0, 0, 0, 2.5) << 1 << ActivityReward(0, 0, 0, 2.5)
            << QStringList { "-2.5", "—", "—" } << false;
        // The counterpart to the rows above: the same stored 5 and 1 stay gains under this action.
        QTest::newRow("reward") << "reward" << ActivityReward(0, 1, 0, 5) << 1 << ActivityReward(0, 1, 0, 5)
                                << QStringList { "+5", "+1", "—" } << false;
    }
    void theRewardsCell()
    {
        QFETCH(QString, action);
        QFETCH(ActivityReward, given);
        QFETCH(int, success);
        QFETCH(ActivityReward, applied);
        QFETCH(QStringList, texts);
        QFETCH(bool, red);
        rig_->start();
        // The 10 is the rate behind the expected 3 gems for 30 tokens.
        rig_->setRates(10, 3);
        rig_->setAccountField(QStringLiteral("currency"), DocumentValue(QStringLiteral("EUR")),
            [](const Account& a) { return a.currency() == CurrencyEnum::EUR; });
        rig_->putAsBackend(
            { entry(QStringLiteral("e"), action, nowMs() - 60'000, given, [&](LedgerTransaction::Fields& f) {
                // Turns the int column back into the optional: -1 to null, 1 to true and 0 to
                // false.
                f.success = success < 0 ? std::nullopt : std::optional<bool>(success == 1);
                f.resultPoints = applied;
            }) });
        open();
        QVERIFY(waitIds({ "e" }));
        auto* cell = rig_->pins.window->find<QWidget>(
            QStringLiteral("tid_transaction_av-kid_") + action + QStringLiteral("_rewards"));
        // The state can hold the row before its widgets exist, so the cell is looked up again
        // until it appears.
        QVERIFY(rig_->settle([&] {
            cell = rig_->pins.window->find<QWidget>(
                QStringLiteral("tid_transaction_av-kid_") + action + QStringLiteral("_rewards"));
            return cell != nullptr;
        }));
        QStringList shownTexts;
        QStringList colours;
        // Just the labels with a test id carry amounts; others in the cell would upset the
        // comparison by position.
        for (QLabel* label : cell->findChildren<QLabel*>()) {
            if (label->objectName().startsWith(QStringLiteral("tid_"))) {
                shownTexts.append(label->text());
                colours.append(label->palette().color(QPalette::WindowText).name());
            }
        }
        QCOMPARE(shownTexts, texts);
        // Works in both directions: a refused row needs red on each amount, the "—" included, and
        // other rows must have it on none. name() leaves out the alpha value, so the colours are
        // compared by their red, green and blue parts.
        for (const QString& colour : colours)
            QCOMPARE(colour == QColor::fromRgba(0xFFF8290D).name(), red);
    }

    // Newest first to the millisecond: a reward and its taking back made in one minute (as an
    // approval and its undo are) keep the order they happened in, whatever order they arrive in;
    // the export signs the taking back as the table does.
    void entriesOfOneMinuteNewestFirst()
    {
        rig_->start();
        // Start of the last full minute. At 12:34:56 this is 12:33:00, so the entries at +5 s and
        // +40 s fall at 12:33:05 and 12:33:40: the same minute, and both in the past whatever the
        // clock says.
        const qint64 minuteStart = (nowMs() / 60'000 - 1) * 60'000;
        rig_->putAsBackend({
            entry(QStringLiteral("a-reward"), QStringLiteral("reward"), minuteStart + 5'000, { 0, 0, 0, 5 },
                [](LedgerTransaction::Fields& f) {
                    f.success = true;
                    f.resultPoints = f.given;
                }),
            entry(QStringLiteral("b-taken-back"), QStringLiteral("activity-reject"), minuteStart + 40'000,
                { 0, 0, 0, 5 },
                [](LedgerTransaction::Fields& f) {
                    f.success = true;
                    f.resultPoints = f.given;
                }),
        });
        open();
        QVERIFY(waitIds({ "b-taken-back", "a-reward" }));
        const QList<QStringList> records = state().csvRecords();
        // Record 0 is the header and field 3 the tokens. The newer entry, stored as 5, is exported
        // as -5.0.
        QCOMPARE(records.at(1).at(3), QStringLiteral("-5.0"));
        QCOMPARE(records.at(2).at(3), QStringLiteral("+5.0"));
    }

    // The export: ten fields a row in the header's order; a pending entry exports what was
    // applied (nothing yet), a refused one what it meant to move; a description that would be
    // a formula is guarded, a zero's hyphen is not.
    void theHistoryExport()
    {
        rig_->start();
        // At this rate the pending 30 tokens would promise 3 gems, yet the export below has to
        // show hyphens for that entry.
        rig_->setRates(10, 3);
        rig_->putAsBackend({
            entry(QStringLiteral("pending"), QStringLiteral("tokens-to-gems"), nowMs() - 60'000,
                { 0, 0, 0, 30 },
                [](LedgerTransaction::Fields& f) { f.description = QStringLiteral("=HYPERLINK(1)"); }),
            entry(QStringLiteral("refused"), QStringLiteral("money-add"), nowMs() - 120'000, { 0, 0, 2, 12 },
                [](LedgerTransaction::Fields& f) {
                    f.success = false;
                    f.result = QStringLiteral("no money");
                    f.concreteTypes = { ConcreteType::TOKENS, ConcreteType::MONEY };
                }),
        });
        open();
        QVERIFY(waitIds({ "pending", "refused" }));
        const QList<QStringList> records = state().csvRecords();
        QCOMPARE(records.first(),
            (QStringList { "global::action", "global::user", "global::created", "global::tokens",
                "global::gems", "global::pocket_money", "global::type", "global::status", "global::result",
                "global::description" }));
        // One date serves both records, which holds as long as the entries, one and two minutes
        // old, fall on the clock's current day.
        const QString date = TZDateTimeExtensions::toFriendlyDate(QDateTime::fromMSecsSinceEpoch(nowMs()));
        QCOMPARE(records.at(1),
            (QStringList { "transactions::action_tokens_to_gems", "Sam", date, "-", "-", "-",
                "global::tokens", "global::label_pending", "", "=HYPERLINK(1)" }));
        // Nothing was applied here, so the given 12 and 2 are written as +12.0 and +2.00. Two
        // types share one field, joined by a comma.
        QCOMPARE(records.at(2),
            (QStringList { "transactions::action_money_add", "Sam", date, "+12.0", "-", "+2.00",
                "global::tokens,global::money", "global::label_failed", "no money", "" }));
        // The guard belongs to the written bytes: the record above still holds =HYPERLINK(1), and
        // the quote in front of it appears here. The lone hyphens stay bare although they too
        // begin with a character that can start a formula.
        const QByteArray bytes = state().csvBytes();
        QVERIFY(bytes.contains(",-,-,-,"));
        QVERIFY(bytes.contains(",'=HYPERLINK(1)"));
    }

    // The first window: from the start of the day seven days ago to today; recurring entries
    // never; a window changed by hand returns to its default at the next day.
    void theHistoryWindow()
    {
        rig_->start();
        // The lower bound is inclusive: the entry at exactly this time is listed, and the one a
        // millisecond earlier is not.
        const qint64 weekAgo = todayStartMs() - 7 * dayMs;
        rig_->putAsBackend({
            entry(QStringLiteral("today"), QStringLiteral("tokens-add"), nowMs() - 1000, { 0, 0, 0, 1 }),
            entry(QStringLiteral("edge"), QStringLiteral("tokens-add"), weekAgo, { 0, 0, 0, 1 }),
            entry(QStringLiteral("before"), QStringLiteral("tokens-add"), weekAgo - 1, { 0, 0, 0, 1 }),
            entry(QStringLiteral("schedule"), QStringLiteral("tokens-add"), nowMs() - 2000, { 0, 0, 0, 1 },
                [this](LedgerTransaction::Fields& f) {
                    // Created well inside the window, so it is the calendar that keeps this entry
                    // out of the history.
                    f.recurringCalendars = { calendarOf(nowMs() - dayMs) };
                }),
        });
        open();
        QVERIFY(waitIds({ "today", "edge" }));
        const QString created = text("global", "created");
        // Stands in for a choice made by hand: the created column's filter is replaced by today's
        // range, and "edge" drops out.
        state().setColumnFilters(created,
            QList<TableFilter> { TableFilter(created,
                FilterValue(std::shared_ptr<const CustomDateRange>(CustomDateRange::fromSelectionType(
                    DateSelectionType::today, rig_->pins.time().now())))) });
        QVERIFY(waitIds({ "today" }));
        const qint64 firstDay = todayStartMs();
        QVERIFY(rig_->advanceUntil([this, firstDay] { return todayStartMs() > firstDay; }, 60'000, 2000));
        // Built after midnight has passed, because the range is counted from the current time; one
        // made earlier would describe the day before.
        const FilterValue window(std::shared_ptr<const CustomDateRange>(
            CustomDateRange::fromSelectionType(DateSelectionType::last_7_days, rig_->pins.time().now())));
        QVERIFY(rig_->advanceUntil([this, &created, &window] {
            for (const TableFilter& f : state().filters())
                if (f.first() == created)
                    return f.last() == window;
            return false;
        }));
        // The entry made on the first day is now a day old and still inside. "edge" lay on the old
        // window's first day, so the new window, which starts a day later, leaves it out.
        QVERIFY(waitIds({ "today" }));
    }

    // Gems then money leaves money alone; "all" clears; each change runs the query again.
    void theTypeChips()
    {
        rig_->start();
        // The three entries carry the same amounts and differ in their concrete types, so a chip
        // can tell them apart by type alone. The growing age fixes the order as tokens, gems,
        // money.
        const auto typed = [this](const QString& id, ConcreteType type, qint64 ago) {
            return entry(id, QStringLiteral("change-balance"), nowMs() - ago, { 0, 1, 1, 1 },
                [type](LedgerTransaction::Fields& f) { f.concreteTypes = { type }; });
        };
        rig_->putAsBackend({ typed(QStringLiteral("tokens"), ConcreteType::TOKENS, 60'000),
            typed(QStringLiteral("gems"), ConcreteType::GEMS, 120'000),
            typed(QStringLiteral("money"), ConcreteType::MONEY, 180'000) });
        open();
        QVERIFY(waitIds({ "tokens", "gems", "money" }));
        QVERIFY(rig_->find(QStringLiteral("global::all"))->property("selected").toBool());
        tapChip("global::gems");
        QVERIFY(waitIds({ "gems" }));
        QCOMPARE(typeFilters(), QList<ConcreteType> { ConcreteType::GEMS });
        // The second chip replaces the first one's filter. Had it been added, the filter list
        // would hold both GEMS and MONEY.
        tapChip("global::money");
        QVERIFY(waitIds({ "money" }));
        QCOMPARE(typeFilters(), QList<ConcreteType> { ConcreteType::MONEY });
        QVERIFY(rig_->settle(
            [this] { return rig_->find(QStringLiteral("global::money"))->property("selected").toBool(); }));
        tapChip("global::all");
        QVERIFY(waitIds({ "tokens", "gems", "money" }));
        QVERIFY(typeFilters().isEmpty());
    }

    // A child's tab filters the grid by the child's id, shown by name; a child of the same
    // name stays out.
    void theChildsTabFiltersByIdShowingTheName()
    {
        rig_->start();
        // The second child gets the first one's name.
        Avatar::Fields twin;
        twin.userType = UserType::CHILD;
        twin.name = PinFamily::kidAvatar().name();
        twin.userId = PinFamily::secondKidUser;
        rig_->putInAccount(QStringLiteral("avatars/") + secondKid, Avatar(secondKid, twin).forRequest());
        // The new name has to reach the hub's list before the screen opens; otherwise the two
        // children would still differ by name and the test would prove nothing.
        QVERIFY(rig_->settle([this] {
            for (const Avatar& a :
                rig_->hub().streams().listOfAvatars.currentValue().value_or(QList<Avatar> {}))
                if (a.id() == secondKid)
                    return a.name() == PinFamily::kidAvatar().name();
            return false;
        }));
        rig_->putAsBackend(
            { entry(QStringLiteral("mine"), QStringLiteral("tokens-add"), nowMs() - 1000, { 0, 0, 0, 1 }),
                entry(QStringLiteral("twin's"), QStringLiteral("tokens-add"), nowMs() - 2000, { 0, 0, 0, 1 },
                    {}, secondKid) });
        open(TransactionsScreenMobileWeb::AvatarFilter { kid, DataFilterTypeEnum::DATA_GRID });
        // Both entries are loaded, and the grid then hides the twin's. This shows that DATA_GRID
        // filters the loaded rows and does not narrow the query.
        QVERIFY(rig_->advanceUntil([this] { return state().data().size() == 2; }));
        QVERIFY(waitIds({ "mine" }));
        auto* tag = rig_->pins.window->find<QWidget>(QStringLiteral("filter_tag_global::user"));
        QVERIFY(tag);
        QVERIFY(tag->findChild<QLabel*>()->text().contains(PinFamily::kidAvatar().name()));
    }

    // From a child's details the screen waits for the family's avatars before its tables, so
    // the user column starts on the child.
    void aLateAvatarListStillFiltersOnTheChild()
    {
        rig_->start();
        rig_->putAsBackend(
            { entry(QStringLiteral("mine"), QStringLiteral("tokens-add"), nowMs() - 1000, { 0, 0, 0, 1 }),
                entry(QStringLiteral("other"), QStringLiteral("tokens-add"), nowMs() - 2000, { 0, 0, 0, 1 },
                    {}, secondKid) });
        HubStreams& streams = rig_->hub().streams();
        const QList<Avatar> family = streams.listOfAvatars.currentValue().value();
        // An empty optional means that the list has not arrived, which is different from a family
        // with no avatars.
        streams.listOfAvatars.add(std::nullopt);
        // Built by hand and not with open(), which would wait for a table that cannot exist yet.
        screen_ = new TransactionsScreenMobileWeb(
            *rig_->ledger, TransactionsScreenMobileWeb::AvatarFilter { kid, DataFilterTypeEnum::DATA_GRID });
        rig_->show(screen_, 1280);
        testing::WidgetTestWindow::settle();
        QVERIFY(!screen_->tabs());
        QVERIFY(screen_->findChild<QWidget*>(QStringLiteral("transactions_loading"))->isVisible());
        // Delivering the same list again is what lets the screen go on to build its tabs and
        // table.
        streams.listOfAvatars.add(family);
        QVERIFY(rig_->settle([this] { return table() && table()->state().rows().has_value(); }));
        QVERIFY(waitIds({ "mine" }));
    }

    // PLANNED when a calendar starts later, ACTIVE when one runs, EXPIRED (and hidden at
    // first) otherwise; a calendar starting exactly now is neither planned nor running.
    void theScheduleStatus_data()
    {
        QTest::addColumn<QList<qint64>>("starts");
        QTest::addColumn<QList<qint64>>("ends");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("listed");
        // Marks a calendar without an end. Zero would not do, because the columns hold offsets
        // from the current time and 0 is a real one, meaning now.
        const qint64 none = std::numeric_limits<qint64>::min();
        QTest::newRow("starts tomorrow")
            << QList<qint64> { dayMs } << QList<qint64> { none } << "PLANNED" << true;
        QTest::newRow("started yesterday, no end")
            << QList<qint64> { -dayMs } << QList<qint64> { none } << "ACTIVE" << true;
        QTest::newRow("ended") << QList<qint64> { -2 * dayMs } << QList<qint64> { -dayMs } << "EXPIRED"
                               << false;
        // One calendar is over and the other still to come; the coming one decides the status.
        QTest::newRow("expired and next week")
            << QList<qint64> { -2 * dayMs, 7 * dayMs } << QList<qint64> { -dayMs, none } << "PLANNED" << true;
        QTest::newRow("starts exactly now")
            << QList<qint64> { 0 } << QList<qint64> { none } << "EXPIRED" << false;
    }
    void theScheduleStatus()
    {
        QFETCH(QList<qint64>, starts);
        QFETCH(QList<qint64>, ends);
        QFETCH(QString, status);
        QFETCH(bool, listed);
        rig_->start();
        // Statuses are read at the time the rows are built; the clock stands still here.
        const qint64 at = nowMs();
        QList<Calendar> calendars;
        // Turns offsets into absolute times from the one reading in `at`, so an offset of 0 is the
        // clock's time exactly.
        for (qsizetype i = 0; i < starts.size(); ++i)
            calendars.append(calendarOf(at + starts.at(i),
                ends.at(i) == std::numeric_limits<qint64>::min() ? std::nullopt
                                                                 : std::optional(at + ends.at(i))));
        rig_->putAsBackend(
            { entry(QStringLiteral("s"), QStringLiteral("tokens-add"), at - 5000, { 0, 0, 0, 2 },
                [&calendars](LedgerTransaction::Fields& f) { f.recurringCalendars = calendars; }) });
        open();
        chooseTab(1);
        // Waits on the loaded data and not on the visible rows, since an expired entry is loaded
        // too and merely filtered out.
        QVERIFY(rig_->settle([this] { return state().data().size() == 1; }));
        const QString text = QStringLiteral("calendar_status::") + status;
        // The status is the last column. Reading it from the data and not from a widget also works
        // for a row that is hidden.
        QCOMPARE(state().columns().last().getValue(state().data().first()).toString(), text);
        QVERIFY(rig_->settle(
            [this, listed] { return !state().isLoading() && rowIds().size() == (listed ? 1 : 0); }));
        if (listed)
            QVERIFY(rig_->settle([this, &text] { return rig_->find(QStringLiteral("tid_status_") + text); }));
    }

    // A manager's tap opens the entry in the exchange dialog for exchanges and spending, else in
    // the change-balance dialog; anybody else's tap opens nothing.
    void rowTapsByActionAndRole_data()
    {
        QTest::addColumn<bool>("parent");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("opened");
        QTest::newRow("tokens to gems") << true << "tokens-to-gems"
                                        << "MobileExchange av-kid editing";
        QTest::newRow("spending") << true << "money-remove"
                                  << "MobileExchange av-kid editing";
        // A tap passes no withdraw or deposit, so the dialog opens with the type DEFAULT.
        QTest::newRow("tokens added") << true << "tokens-add"
                                      << "MobileChangeBalance av-kid DEFAULT editing";
        QTest::newRow("a child's tap") << false << "tokens-to-gems"
                                       << "nothing";
    }
    void rowTapsByActionAndRole()
    {
        QFETCH(bool, parent);
        QFETCH(QString, action);
        QFETCH(QString, opened);
        rig_->start(parent);
        rig_->putAsBackend({ entry(QStringLiteral("s"), action, nowMs() - 5000, { 0, 0, 3, 30 },
            [this](
                LedgerTransaction::Fields& f) { f.recurringCalendars = { calendarOf(nowMs() - dayMs) }; }) });
        open();
        chooseTab(1);
        QVERIFY(waitIds({ "s" }));
        const QString row = QStringLiteral("tid_transaction_av-kid_") + action + QStringLiteral("_action");
        QVERIFY(rig_->settle([this, &row] { return rig_->find(row) != nullptr; }));
        QVERIFY(rig_->tap(row));
        // Gives a dialog the time to open before the check; without it the "nothing" case could
        // pass too early.
        testing::WidgetTestWindow::settle();
        QCOMPARE(popupShown(), opened);
    }

    // The scheduled export writes what one run moves, without "+", and the schedule's title.
    void theScheduledExport()
    {
        rig_->start();
        rig_->putAsBackend({ entry(QStringLiteral("s"), QStringLiteral("money-add"), nowMs() - 5000,
            { 0, 0, 2, 12 }, [this](LedgerTransaction::Fields& f) {
                // Began yesterday and has no end, hence the ACTIVE status in the record below.
                f.recurringCalendars = { calendarOf(nowMs() - dayMs) };
            }) });
        open();
        chooseTab(1);
        QVERIFY(waitIds({ "s" }));
        const QStringList row = state().csvRecords().at(1);
        QCOMPARE(row.size(), 10);
        // Tokens, gems and money from the given amounts: 12 becomes 12.0, where the history would
        // write +12.0, and the gems' zero becomes a hyphen.
        QCOMPARE(row.mid(3, 3), (QStringList { "12.0", "-", "2.00" }));
        QCOMPARE(row.at(7), QStringLiteral("calendar_status::ACTIVE"));
        // The field that holds the result in the history export; here the test asks merely that it
        // is filled.
        QVERIFY(!row.at(8).isEmpty());
    }
};

// The tests show real widgets, so they need the QApplication that this macro creates.
QTEST_MAIN(TestTransactionsScreenMobileWeb)
#include "test_transactions_screen_mobile_web.moc"
