/*
 * Picks a fixed colour for a filterable column by comparing its name with the TableLabel texts. A
 * column without a filter type, a name or a matching label gets no colour.
 */
#include "widgets/table/table_filter_color.h"

#include "foundation/table_label.h"

namespace zentavo {

std::optional<QColor> tableFilterColor(FilterTypeEnum filterType, const std::optional<QString>& columnName)
{
    if (filterType == FilterTypeEnum::NONE || !columnName)
        return std::nullopt;
    const QString& name = *columnName;
    // fromRgba() reads alpha first, so the leading FF makes these colours opaque.
    if (name == TableLabel::CREATED())
        return QColor::fromRgba(0xFF212537);
    if (name == TableLabel::MODE() || name == TableLabel::ACTION())
        return QColor::fromRgba(0xFFF58F00);
    if (name == TableLabel::DEVICE() || name == TableLabel::TYPE())
        return QColor::fromRgba(0xFFE91C63);
    if (name == TableLabel::USER())
        return QColor::fromRgba(0xFF008CEA);
    if (name == TableLabel::STATUS())
        return QColor::fromRgba(0xFF19B24A);
    return std::nullopt;
}

} // namespace zentavo
