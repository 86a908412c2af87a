#pragma once

#include "widgets/navigation/page_route.h"

namespace zentavo {

// A page route that keeps only the route's name (not its arguments) and fades its page in:
// the page's opacity runs from 0 to 1 over the transition, on the clock source.
class FadeRoute : public PageRoute {
    Q_OBJECT
public:
    using Child = std::function<std::unique_ptr<QWidget>()>;

    static constexpr qint64 transitionMs = 300;

    FadeRoute(const QString& name, Child child);
};

} // namespace zentavo
