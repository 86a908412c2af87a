/*
 * Builds the shared action, user, rewards and type columns of the ledger tables, and the widgets
 * drawn in their cells, from one ledger entry at a time. Where a column has a getValue, it yields
 * what sorting and filtering work on, while the cell function draws the entry separately, so a
 * change to one does not reach the other. The localised header text doubles as the filter key:
 * filteredTypes finds the type filters by it and turns them back into enum values. Nothing is
 * stored here; the user column instead keeps a pointer to the screen's state and reads it whenever
 * its callbacks run.
 */
#include "ui/economy/transaction_table_rules.h"

#include "foundation/loc_key.h"
#include "foundation/transaction_action.h"
#include "ui/economy/economy_pictures.h"
#include "ui/economy/transaction_amounts.h"
#include "ui/economy/transaction_type_chips.h"
#include "ui/economy/transactions_screen_state.h"
#include "widgets/chips/avatars_text_widget.h"
#include "widgets/layout/flow_layout.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"

#include <QHBoxLayout>

namespace zentavo {

namespace {

constexpr int rulesPictureSize = 16;

// Gives the name a user value shows, without the id that its text form carries, so that sorting
// can go by name first. A plain value such as "-" has no title and is compared as its own text.
QString displayOf(const CellValue& value)
{
    return value.isEnum() ? value.enumValue().title : value.toString();
}

QLabel* rulesLabel(const QString& text, const QString& id, QWidget* parent)
{
    auto* label = new PlainLabel(text, parent);
    label->setObjectName(id);
    KitTextStyle::regular(14, KitPalette::color(KitPalette::darkText)).applyTo(label);
    return label;
}

} // namespace

// Both names are read as Latin-1, so a key written in UTF-8 with other letters would be garbled
// before the lookup.
QString TransactionTableRules::text(const char* page, const char* key)
{
    return LocKey(QString::fromLatin1(page), QString::fromLatin1(key)).text();
}

QString TransactionTableRules::actionHeader()
{
    return text("global", "action");
}

QString TransactionTableRules::userHeader()
{
    return text("global", "user");
}

QString TransactionTableRules::rewardsHeader()
{
    return text("global", "rewards");
}

QString TransactionTableRules::typeHeader()
{
    return text("global", "type");
}

QString TransactionTableRules::createdHeader()
{
    return text("global", "created");
}

QString TransactionTableRules::statusHeader()
{
    return text("global", "status");
}

QString TransactionTableRules::descriptionHeader()
{
    return text("global", "description");
}

// The raw action text is used, not its title, so the id does not change with the language. Avatar
// "a7" with action "deposit" gives tid_transaction_a7_deposit; without an avatar the id part is
// empty and two underscores meet, as in tid_transaction__deposit.
QString TransactionTableRules::rowPrefix(const LedgerTransaction& transaction)
{
    return QStringLiteral("tid_transaction_") + transaction.avatarId().value_or(QString()) + QLatin1Char('_')
        + transaction.action();
}

QString TransactionTableRules::actionTitle(const LedgerTransaction& transaction)
{
    const std::optional<TransactionAction> action
        = TransactionActionParser::toTransactionActionEnum(transaction.action());
    return action ? title(*action) : QString();
}

CellValue TransactionTableRules::userValueOf(const Avatar& avatar, int index)
{
    // The text form ("name.id") keeps the name searchable; equality needs the id too.
    return CellValue(EnumCellValue { avatar.name(), avatar.id(), index, avatar.name() });
}

// The order of the avatar list decides, not that of the entry's map: the loop stops at the first
// avatar whose id is a key of the map. With avatars A, B, C and a map holding C and B, the value
// is B with index 1.
CellValue TransactionTableRules::userValue(const LedgerTransaction& transaction, const QList<Avatar>& avatars)
{
    const DocumentMap& map = transaction.fields().avatarMap;
    for (qsizetype i = 0; i < avatars.size(); ++i) {
        if (map.contains(avatars.at(i).id()))
            return userValueOf(avatars.at(i), static_cast<int>(i));
    }
    return CellValue(QStringLiteral("-"));
}

QString TransactionTableRules::typeNames(const LedgerTransaction& transaction, const QString& separator)
{
    QStringList names;
    for (const ConcreteType type : transaction.fields().concreteTypes)
        names.append(title(type));
    return names.join(separator);
}

// Reads back the filters that TransactionTypeChips writes. A filter counts if it carries the type
// column's header and an enum cell whose name belongs to a ConcreteType; others are skipped. The
// result keeps the order of the filters without repeats, so GEMS, TOKENS, GEMS gives GEMS, TOKENS.
// An empty result means that no type is filtered.
QList<ConcreteType> TransactionTableRules::filteredTypes(const QList<TableFilter>& filters)
{
    const QString column = typeHeader();
    QList<ConcreteType> types;
    for (const TableFilter& filter : filters) {
        if (filter.first() != column || !filter.last().isCell() || !filter.last().cell().isEnum())
            continue;
        const QString name = filter.last().cell().enumValue().valueName;
        // The match goes by valueName and leaves the translated title out of it.
        const std::optional<ConcreteType> type
            = findEnum<ConcreteType>([&name](ConcreteType t) { return valueName(t) == name; });
        if (type && !types.contains(*type))
            types.append(*type);
    }
    return types;
}

CellWidget<LedgerTransaction> TransactionTableRules::actionColumn()
{
    return CellWidget<LedgerTransaction> { .columnName = actionHeader(),
        .filterType = FilterTypeEnum::ENUM,
        .getValue =
            [](const LedgerTransaction& t) {
                // Entries whose text names no action share the value "-", so they have something
                // common to sort and filter by.
                const QString title = actionTitle(t);
                return CellValue(title.isEmpty() ? QStringLiteral("-") : title);
            },
        .sortable = true,
        .width = 0.84 };
}

// The column's callbacks keep the pointer, so the state must outlive the table that uses them. The
// avatars are read on each call, which lets refreshed rows pick up names that arrive later.
CellWidget<LedgerTransaction> TransactionTableRules::userColumn(const TransactionsScreenState* state)
{
    CellWidget<LedgerTransaction> column { .columnName = userHeader(),
        .filterType = FilterTypeEnum::ENUM,
        .getValue = [state](const LedgerTransaction& t) { return userValue(t, state->avatars); },
        .sortable = true,
        .sortComparator =
            [](const CellValue& a, const CellValue& b) {
                // Names are compared without regard to case, and the full text form settles a tie.
                // Two children called "Ana" with ids a1 and b2 compare as 0 by name, then as -1 by
                // text, so their rows stay in separate groups instead of mixing.
                const int byName = displayOf(a).compare(displayOf(b), Qt::CaseInsensitive);
                return byName != 0
                    ? (byName < 0 ? -1 : 1)
                    : (a.toString() < b.toString() ? -1 : (b.toString() < a.toString() ? 1 : 0));
            },
        .width = 1.0 };
    // This check runs once, when the column is built, but the callback dereferences gridAvatarId
    // again when it runs. That holds because the screen sets avatarFilter in its constructor only.
    // The index comes from the same list that userValue walks, so both build the same value for
    // one child.
    if (state->gridAvatarId()) {
        column.defaultFilterValues = [state] {
            const QString id = *state->gridAvatarId();
            for (qsizetype i = 0; i < state->avatars.size(); ++i) {
                if (state->avatars.at(i).id() == id)
                    return QList<FilterValue> { FilterValue(
                        userValueOf(state->avatars.at(i), static_cast<int>(i))) };
            }
            // A child the family no longer holds: a filter that matches nothing.
            return QList<FilterValue> { FilterValue(
                CellValue(EnumCellValue { QString(), id, 0, QString() })) };
        };
    }
    return column;
}

// No value, filter or sorting is set: rewardsCell draws amounts that its caller passes in beside
// the entry.
CellWidget<LedgerTransaction> TransactionTableRules::rewardsColumn()
{
    return CellWidget<LedgerTransaction> { .columnName = rewardsHeader(), .width = 1.2 };
}

CellWidget<LedgerTransaction> TransactionTableRules::typeColumn(bool everywhere)
{
    CellWidget<LedgerTransaction> column { .columnName = typeHeader(),
        .filterType = FilterTypeEnum::ENUM_DB,
        .getValue =
            [](const LedgerTransaction& t) {
                // An entry can have several types, so its value is a list in the entry's own
                // order, empty when it has none.
                CellValue::List types;
                for (const ConcreteType type : t.fields().concreteTypes)
                    types.push_back(CellValue::ofEnum(type, title(type)));
                return CellValue(std::move(types));
            },
        .customFilterWidget
        = [](const QList<TableFilter>& filters, TableFilterChange onChange, QWidget* parent) -> QWidget* {
            return new TransactionTypeChips(filters, std::move(onChange), parent);
        },
        .width = 0.8 };
    if (everywhere) {
        column.customFilterVisibilityEnum = CustomFilterVisibilityEnum::BOTH;
        column.showTagsInBarFilter = false;
    }
    return column;
}

QWidget* TransactionTableRules::actionCell(const LedgerTransaction& transaction, QWidget* parent)
{
    QLabel* label
        = rulesLabel(actionTitle(transaction), rowPrefix(transaction) + QStringLiteral("_action"), parent);
    // A title longer than the narrow column takes a second line.
    label->setWordWrap(true);
    return label;
}

QWidget* TransactionTableRules::userCell(
    const LedgerTransaction& transaction, const QList<Avatar>& avatars, QWidget* parent)
{
    auto* cell = new AvatarsTextWidget(transaction.getAvatar(avatars), 2, parent);
    cell->setObjectName(rowPrefix(transaction) + QStringLiteral("_name"));
    return cell;
}

QColor TransactionTableRules::colourOf(ConcreteType type)
{
    switch (type) {
    case ConcreteType::TOKENS:
        return KitPalette::color(KitPalette::green);
    case ConcreteType::GEMS:
        return KitPalette::color(KitPalette::brandBlue);
    case ConcreteType::MONEY:
        return KitPalette::color(KitPalette::orange);
    }
    // Reached only by a value outside the cases above, such as a currency newly added to the enum.
    return KitPalette::color(KitPalette::darkText);
}

// Any type but TOKENS and GEMS gets the piggy picture, so a new currency needs a branch here as
// well as in colourOf. With a null parent the label has no owner until the caller hands it on.
QWidget* TransactionTableRules::picture(
    ConcreteType type, int size, std::optional<QColor> tint, QWidget* parent)
{
    QLabel* label = type == ConcreteType::TOKENS ? EconomyPictures::token(size, tint)
        : type == ConcreteType::GEMS             ? EconomyPictures::gem(size, tint)
                                                 : EconomyPictures::piggy(size, tint);
    label->setParent(parent);
    return label;
}

QWidget* TransactionTableRules::rewardsCell(const LedgerTransaction& transaction,
    const ActivityReward& amounts, CurrencyEnum currency, QWidget* parent)
{
    auto* cell = new QWidget(parent);
    cell->setObjectName(rowPrefix(transaction) + QStringLiteral("_rewards"));
    auto* flow = new FlowLayout(cell, 10, 4);
    flow->setContentsMargins(0, 0, 0, 0);
    // Only an explicit false counts as refused; an entry whose success is not set keeps the
    // currency colours.
    const bool refused = transaction.fields().success == std::optional<bool>(false);
    const QColor red = KitPalette::color(KitPalette::red);
    const std::pair<ConcreteType, const char*> kinds[] = { { ConcreteType::TOKENS, "tid_tokens_" },
        { ConcreteType::GEMS, "tid_gems_" }, { ConcreteType::MONEY, "tid_money_" } };
    // The order of kinds is the order on screen, and an amount of zero gets its picture and figure
    // too.
    for (const auto& [type, prefix] : kinds) {
        const double value = TransactionAmounts::of(amounts, type);
        const QColor colour = refused ? red : colourOf(type);
        auto* amount = new QWidget(cell);
        auto* row = new QHBoxLayout(amount);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(4);
        row->addWidget(picture(type, rulesPictureSize, refused ? std::optional(red) : std::nullopt, amount));
        auto* figure = new PlainLabel(TransactionAmounts::cellText(type, value, currency), amount);
        // This id holds the figure and not the row, so equal amounts in two rows share it; the id
        // of the enclosing cell tells the rows apart.
        figure->setObjectName(QString::fromLatin1(prefix) + TransactionAmounts::idFigure(value));
        KitTextStyle::boldFace(14, colour).applyTo(figure);
        row->addWidget(figure);
        flow->addWidget(amount);
    }
    return cell;
}

QWidget* TransactionTableRules::typeCell(const LedgerTransaction& transaction, QWidget* parent)
{
    QLabel* label = rulesLabel(typeNames(transaction, QStringLiteral(", ")),
        rowPrefix(transaction) + QStringLiteral("_type"), parent);
    // This is the narrowest of the shared columns, so a list of several names may need a second
    // line.
    label->setWordWrap(true);
    return label;
}

} // namespace zentavo
