#include "widgets/navigation/page_route.h"

#include <QWidget>

namespace zentavo {

PageRoute::PageRoute(RouteSettings settings, Builder builder)
    : settings_(std::move(settings))
    , builder_(std::move(builder))
{
}

PageRoute::~PageRoute() = default;

std::unique_ptr<QWidget> PageRoute::buildPage() const
{
    return builder_(settings_);
}

} // namespace zentavo

#include "moc_page_route.cpp"
