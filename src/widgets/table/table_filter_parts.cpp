/*
 * Helpers that prepare filter values for display and run the closing steps of a filter popup.
 * Column values are flattened, stripped of duplicates and sorted before they are offered, and a
 * chosen filter gets its label by kind. The button row only forwards presses to its two callbacks;
 * applyAndClose() fixes the order of applying and closing. The functions keep no state between
 * calls.
 */
#include "widgets/table/table_filter_parts.h"

#include "foundation/custom_date_range.h"
#include "foundation/loc_key.h"
#include "widgets/buttons/custom_menu.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/table/table_value_compare.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QWidget>

#include <algorithm>

namespace zentavo::TableFilterParts {

QString filterToTagTitle(const FilterValue& value)
{
    if (value.isDateRange())
        return value.dateRange().stringValueNew();
    if (value.isCell() && value.cell().isEnum())
        return value.cell().enumValue().title;
    return value.toString();
}

// Flattens one level of lists, then sorts. For example, the values [b, a], a, c are collected as
// b, a, c and, in natural order, come out as a, b, c.
QList<CellValue> distinctOptions(const QList<CellValue>& values)
{
    QList<CellValue> options;
    const auto add = [&options](const CellValue& value) {
        if (!options.contains(value))
            options.append(value);
    };
    for (const CellValue& value : values) {
        if (value.isList()) {
            for (const CellValue& element : value.list())
                add(element);
        } else {
            add(value);
        }
    }
    // A stable sort leaves values that compare equal in the order they were first met.
    std::stable_sort(options.begin(), options.end(), [](const CellValue& a, const CellValue& b) {
        if (a.isEnum())
            return a.enumValue().index < (b.isEnum() ? b.enumValue().index : 0);
        return TableValueCompare::sortCompareValues(a, b) < 0;
    });
    return options;
}

QList<DateSelectionType> dateOptions(bool databaseFiltered)
{
    QList<DateSelectionType> options = enumValues<DateSelectionType>();
    if (databaseFiltered)
        options.removeAll(DateSelectionType::any_time);
    return options;
}

QWidget* cancelApplyRow(
    QWidget* parent, std::function<void()> onCancel, std::function<void()> onApply, bool upperCase)
{
    // Upper-casing is done on the localised text, not on the key, which must stay as it is for the
    // lookup.
    const auto label = [upperCase](const char* key) {
        const QString text = LocKey(QStringLiteral("global"), QString::fromLatin1(key)).text();
        return upperCase ? text.toUpper() : text;
    };
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 8, 0, 0);
    layout->setSpacing(8);
    // The stretch comes first and takes the spare width, which pushes both buttons to the right.
    layout->addStretch(1);
    layout->addWidget(new ProgressButton(ProgressButton::Params { .id = QStringLiteral("global::cancel"),
                                             .onPressed = std::move(onCancel),
                                             .styles = ButtonStyles::SECONDARY(),
                                             .text = label("cancel") },
        row));
    layout->addWidget(new ProgressButton(ProgressButton::Params { .id = QStringLiteral("global::apply"),
                                             .onPressed = std::move(onApply),
                                             .styles = ButtonStyles::PRIMARY(),
                                             .text = label("apply") },
        row));
    return row;
}

// A null menu or an empty callback just skips its own step.
void applyAndClose(CustomMenu* menu, const std::function<void(const QList<TableFilter>&)>& onApply,
    const QList<TableFilter>& pairs)
{
    // Applying may rebuild the view the menu lies in.
    QPointer<CustomMenu> guard(menu);
    if (onApply)
        onApply(pairs);
    if (guard)
        guard->hideOverlay();
}

// Deleting a layout item leaves its widget alive, so the widget is dealt with separately before
// the item goes.
void clearLayout(QLayout* layout)
{
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            // Until the deferred deletion runs, the old widgets coexist with their replacements.
            // Without names, a lookup by object name finds only the new ones; findChildren() also
            // reaches nested children.
            w->setObjectName(QString());
            for (QWidget* child : w->findChildren<QWidget*>())
                child->setObjectName(QString());
            // Hidden at once, so the old widget is not seen over the new content while it waits
            // for deletion.
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
}

} // namespace zentavo::TableFilterParts
