/*
 * Turns a column description into a menu button whose popup matches the column's filter type. The
 * trigger and the popup are handed over as builder functions, and the popup's builder holds copies
 * of the column and of the apply callback, so the caller's Column may go away after build()
 * returns. The filter values pass from the column into the popup's parameters, and the user's
 * choice comes back through onApply.
 */
#include "widgets/table/table_filter_control.h"

#include "foundation/loc_key.h"
#include "widgets/table/date_popup.h"
#include "widgets/table/duration_popup.h"
#include "widgets/table/enum_popup.h"
#include "widgets/table/table_filter_parts.h"
#include "widgets/text/plain_label.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace zentavo::TableFilterControl {

namespace {
// Draws the icon on a 16 by 16 pixmap. The outline's points lie at least 1.5 pixels from the
// edges, so the 1.4 wide pen, reaching 0.7 to each side, is not clipped.
QPixmap funnel(bool filled, const QColor& colour)
{
    QPixmap pixmap(16, 16);
    // A new pixmap's content is undefined, so it is cleared before the shape is drawn.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.moveTo(1.5, 2.5);
    path.lineTo(14.5, 2.5);
    path.lineTo(9.5, 8.5);
    path.lineTo(9.5, 14);
    path.lineTo(6.5, 12.5);
    path.lineTo(6.5, 8.5);
    path.closeSubpath();
    painter.setPen(QPen(colour, 1.4));
    if (filled)
        painter.setBrush(colour);
    painter.drawPath(path);
    return pixmap;
}

CustomMenu::TriggerBuilder filterIcon(const Column& column)
{
    // Both values are taken now and copied into the builder: the icon shows the filter state at
    // the time of build(), and a changed filter needs a new control.
    const bool filtered = !column.pairs.isEmpty();
    const QString name = column.name;
    return [filtered, name](QWidget* parent, const std::function<void()>&) -> QWidget* {
        auto* icon = new PlainLabel(parent);
        icon->setObjectName(QStringLiteral("popup_table_filter_icon_") + name);
        icon->setPixmap(funnel(filtered, filtered ? QColor::fromRgba(0xFF008CEA) : QColor(33, 37, 55, 128)));
        icon->setContentsMargins(8, 0, 8, 0);
        icon->setToolTip(LocKey(QStringLiteral("table_widget"), QStringLiteral("filter")).text()
            + QStringLiteral(": ") + name);
        return icon;
    };
}
} // namespace

CustomMenu* build(const Column& column, std::function<void(const QList<TableFilter>&)> onApply,
    const TimeService& timeService, QWidget* parent, CustomMenu::TriggerBuilder trigger)
{
    if (!trigger)
        trigger = filterIcon(column);
    // Date and duration popups edit a single filter, so they get the first pair or none; the enum
    // popup below gets the whole list.
    const std::optional<TableFilter> first
        = column.pairs.isEmpty() ? std::nullopt : std::optional<TableFilter>(column.pairs.first());
    switch (column.filterType) {
    case FilterTypeEnum::ENUM:
    case FilterTypeEnum::ENUM_DB:
        return new CustomMenu(
            std::move(trigger),
            [column, onApply](CustomMenu& menu, QWidget* parent) -> QWidget* {
                // The popup keeps this callback and may call it after the menu is deleted, so it
                // goes through a QPointer, which turns null then.
                QPointer<CustomMenu> self(&menu);
                return new EnumPopup(EnumPopup::Params { .title = column.name,
                                         .values = column.values ? column.values() : QList<CellValue>(),
                                         .current = column.pairs,
                                         .onApply = onApply,
                                         .onClose =
                                             [self] {
                                                 if (self)
                                                     self->hideOverlay();
                                             } },
                    parent);
            },
            parent);
    case FilterTypeEnum::DATE:
    case FilterTypeEnum::DATE_DB:
        return new CustomMenu(
            std::move(trigger),
            [column, first, onApply, &timeService](CustomMenu& menu, QWidget* parent) -> QWidget* {
                // The time service is captured by reference, unlike the column, so it must outlive
                // the menu.
                return new DatePopup(
                    DatePopup::Params { .title = column.name,
                        .current = first,
                        .onApply = onApply,
                        .selectionTypes = TableFilterParts::dateOptions(column.databaseFiltered) },
                    menu, timeService, parent);
            },
            parent);
    case FilterTypeEnum::DURATION:
        return new CustomMenu(
            std::move(trigger),
            [column, first, onApply](CustomMenu& menu, QWidget* parent) -> QWidget* {
                return new DurationPopup(
                    DurationPopup::Params { .title = column.name, .current = first, .onApply = onApply },
                    menu, parent);
            },
            parent);
    case FilterTypeEnum::NONE:
        break;
    }
    return nullptr;
}

} // namespace zentavo::TableFilterControl
