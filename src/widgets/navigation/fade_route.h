#pragma once

#include "widgets/navigation/page_route.h"

#include <optional>

namespace zentavo {

// A page route that keeps only the route's name (not its arguments) and fades its page in:
// over the transition, on the clock source, the page's opacity runs from 0 to 1.
class FadeRoute : public PageRoute {
    Q_OBJECT
public:
    using Child = std::function<std::unique_ptr<QWidget>()>;

    static constexpr qint64 transitionMs = 300;

    FadeRoute(const QString& name, Child child);

    // How far a page of such a route has faded in (0 to 1); none once it shows whole.
    static std::optional<double> pageOpacity(const QWidget* page);
};

} // namespace zentavo
