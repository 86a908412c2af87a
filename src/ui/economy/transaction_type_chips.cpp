/*
 * Lays out the type filter chips once, in the constructor, from the filters it is given.
 * TransactionTableRules reads those filters to decide which chips start selected, and a tap
 * reports the new filter through onChange without touching the chips here. Showing a changed
 * filter therefore takes a new instance.
 */
#include "ui/economy/transaction_type_chips.h"

#include "ui/economy/transaction_table_rules.h"
#include "widgets/buttons/numbered_outlined_button_new.h"
#include "widgets/theme/kit_palette.h"

#include <QHBoxLayout>

namespace zentavo {

TransactionTypeChips::TransactionTypeChips(
    const QList<TableFilter>& filters, TableFilterChange onChange, QWidget* parent)
    : QScrollArea(parent)
{
    setObjectName(QStringLiteral("transaction_type_chips"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The strip grows to the width of the viewport, where the stretch at its end keeps the chips
    // to the left; it scrolls once they need more room.
    setWidgetResizable(true);
    // The chips lie on the ground of the bar they sit in.
    viewport()->setAutoFillBackground(false);
    auto* strip = new QWidget(this);
    strip->setObjectName(QStringLiteral("transaction_type_chips_strip"));
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    const QList<ConcreteType> chosen = TransactionTableRules::filteredTypes(filters);
    const QString column = TransactionTableRules::typeHeader();
    // The helper captures by reference because it runs only inside this constructor; the tap
    // callbacks outlive it and so capture by value.
    const auto chip = [&](const QString& id, const QString& text, QColor colour, QWidget* icon, bool selected,
                          std::function<void()> tap) {
        auto* button = new NumberedOutlinedButtonNew(
            NumberedOutlinedButtonNew::Params {
                .onTap = std::move(tap), .color = colour, .icon = icon, .selected = selected, .text = text },
            strip);
        button->setObjectName(id);
        button->setProperty("selected", selected);
        row->addWidget(button);
    };
    chip(QStringLiteral("global::all"), TransactionTableRules::text("global", "all"),
        KitPalette::color(KitPalette::brandBlue), nullptr, chosen.isEmpty(),
        [onChange] { onChange(std::nullopt); });
    for (const ConcreteType type : { ConcreteType::TOKENS, ConcreteType::GEMS, ConcreteType::MONEY }) {
        const LocKey key = locKey(type);
        chip(key.pageKey() + QStringLiteral("::") + key.key(), key.text(),
            TransactionTableRules::colourOf(type),
            TransactionTableRules::picture(type, 16, std::nullopt, nullptr), chosen.contains(type),
            [onChange, column, type] {
                // Header first and enum cell last is the shape filteredTypes looks for, so the two
                // must change together.
                onChange(QList<TableFilter> {
                    TableFilter(column, FilterValue(CellValue::ofEnum(type, title(type)))) });
            });
    }
    row->addStretch(1);
    // The scroll area takes ownership of the strip, whose layout has to be in place before this
    // call.
    setWidget(strip);
    // setWidget fills the strip's ground; the chips lie on the bar's.
    strip->setAutoFillBackground(false);
    // Measured after the chips are added, since the height is fixed from here on: a strip 32 high
    // gives 36.
    setFixedHeight(strip->sizeHint().height() + 4);
}

} // namespace zentavo

#include "moc_transaction_type_chips.cpp"
