/*
 * Gives the table three callbacks that cut its rows into days, add up each day and build the
 * header widget. startsGroup and header share one cache of day texts, filled by whichever asks
 * first for a list. The sums pass from totals to header as a plain list in the order tokens, gems,
 * money, and the kinds array in header has to keep that order. The clock is held as a raw pointer,
 * so the TimeService must outlive the returned headers.
 */
#include "ui/economy/transaction_day_headers.h"

#include "foundation/time_service.h"
#include "foundation/timestamp_extensions.h"
#include "foundation/tz_date_time_extensions.h"
#include "ui/economy/transaction_amounts.h"
#include "ui/economy/transaction_table_rules.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"

#include <QHBoxLayout>

#include <memory>

namespace zentavo {

namespace {

// The day texts of one shown list, kept with the list itself (shared, not copied), so that
// the list's storage, which tells it apart, cannot be reused by another list meanwhile.
struct DayTexts {
    QList<LedgerTransaction> list;
    const LedgerTransaction* data = nullptr;
    qsizetype size = -1;
    QStringList texts;
};

const QStringList& dayTextsOf(DayTexts& cache, const QList<LedgerTransaction>& rows, const TimeService& time)
{
    // Storage address and size together identify the list. The starting size of -1 keeps a fresh
    // cache from matching an empty list whose address is null.
    if (cache.data == rows.constData() && cache.size == rows.size())
        return cache.texts;
    // One clock reading serves the whole list, so midnight passing during the loop cannot give
    // rows of one day different texts.
    const QDateTime now = time.dateTimeNow();
    QStringList texts;
    texts.reserve(rows.size());
    for (const LedgerTransaction& row : rows)
        texts.append(TZDateTimeExtensions::toDayOfTheWeekPlusFriendlyDate(
            TimestampExtensions::toDateTime(row.fields().createdAt), now));
    // Because the cache shares the storage, a write through another QList holding it detaches to a
    // new address, and the changed rows miss the cache.
    cache = DayTexts { rows, rows.constData(), rows.size(), std::move(texts) };
    return cache.texts;
}

} // namespace

TableGroupHeaders<LedgerTransaction> TransactionDayHeaders::make(
    const TimeService& time, std::function<CurrencyEnum()> currency)
{
    auto cache = std::make_shared<DayTexts>();
    const TimeService* clock = &time;
    TableGroupHeaders<LedgerTransaction> headers;
    headers.startsGroup = [cache, clock](const QList<LedgerTransaction>& rows, int index) {
        const QStringList& texts = dayTextsOf(*cache, rows, *clock);
        // Only direct neighbours are compared, so days that are not adjacent get separate groups:
        // texts A, B, A start groups at 0, 1 and 2.
        return index == 0 || texts.value(index - 1) != texts.value(index);
    };
    headers.totals = [](const QList<LedgerTransaction>& rows, int start, int count) {
        double tokens = 0;
        double gems = 0;
        double money = 0;
        // The second bound stops a group that reaches past the list: start 3 and count 4 on 5 rows
        // add rows 3 and 4.
        for (int i = start; i < start + count && i < rows.size(); ++i) {
            const ActivityReward applied = rows.at(i).appliedPoints();
            tokens += applied.tokens();
            gems += applied.gems();
            money += applied.poketMoney();
        }
        return QVariant(QVariantList { tokens, gems, money });
    };
    headers.header = [cache, clock, currency](const QList<LedgerTransaction>& rows, const TableGroup& group,
                         const QList<TableFilter>& filters, QWidget* parent) -> QWidget* {
        // The first row's text stands for the group, as startsGroup opens a new one at each change
        // of text.
        const QString day = dayTextsOf(*cache, rows, *clock).value(group.start);
        const QVariantList sums = group.totals.toList();
        const QList<ConcreteType> types = TransactionTableRules::filteredTypes(filters);
        auto* head = new QWidget(parent);
        head->setObjectName(QStringLiteral("day_") + day);
        head->setAutoFillBackground(true);
        QPalette ground = head->palette();
        ground.setColor(QPalette::Window, KitPalette::color(KitPalette::lightBorder));
        head->setPalette(ground);
        auto* row = new QHBoxLayout(head);
        row->setContentsMargins(24, 0, 24, 0);
        row->setSpacing(4);
        auto* text = new PlainLabel(day, head);
        text->setObjectName(QStringLiteral("tid_day_text"));
        KitTextStyle::boldFace(14, KitPalette::color(KitPalette::darkText)).applyTo(text);
        row->addWidget(text, 1);
        const std::pair<ConcreteType, const char*> kinds[] = { { ConcreteType::TOKENS, "tid_total_tokens_" },
            { ConcreteType::GEMS, "tid_total_gems_" }, { ConcreteType::MONEY, "tid_total_money_" } };
        // Asked for each time a header is built, so later headers follow a changed currency.
        const CurrencyEnum shownCurrency = currency ? currency() : CurrencyEnum::USD;
        for (qsizetype k = 0; k < 3; ++k) {
            const ConcreteType type = kinds[k].first;
            if (!types.isEmpty() && !types.contains(type))
                continue;
            const double sum = sums.value(k).toDouble();
            row->addSpacing(8);
            row->addWidget(TransactionTableRules::picture(type, 16, std::nullopt, head));
            auto* figure = new PlainLabel(TransactionAmounts::sumText(type, sum, shownCurrency), head);
            figure->setObjectName(QString::fromLatin1(kinds[k].second) + TransactionAmounts::idFigure(sum));
            KitTextStyle::boldFace(14, TransactionTableRules::colourOf(type)).applyTo(figure);
            row->addWidget(figure);
        }
        return head;
    };
    return headers;
}

} // namespace zentavo
