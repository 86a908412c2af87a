#include "widgets/navigation/route_placeholder.h"

namespace zentavo {

RoutePlaceholder::RoutePlaceholder(const QString& route, const QString& given, QWidget* parent)
    : QLabel(parent)
{
    setObjectName(route);
    setAlignment(Qt::AlignCenter);
    setText(given.isEmpty() ? route : route + QLatin1Char('\n') + given);
}

std::unique_ptr<QWidget> RoutePlaceholder::make(const QString& route, const QString& given)
{
    return std::make_unique<RoutePlaceholder>(route, given);
}

} // namespace zentavo
