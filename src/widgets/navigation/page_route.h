#pragma once

#include "widgets/navigation/route_settings.h"

#include <QObject>

#include <functional>
#include <memory>

class QWidget;

namespace zentavo {

// One entry of the navigator's stack: its settings and the builder of its page. The page
// is built when the navigator shows the route, and built anew on every rebuild.
class PageRoute : public QObject {
    Q_OBJECT
public:
    using Builder = std::function<std::unique_ptr<QWidget>(const RouteSettings& settings)>;

    PageRoute(RouteSettings settings, Builder builder);
    ~PageRoute() override;

    const RouteSettings& settings() const { return settings_; }
    // Calls the builder; exceptions of the builder (a wrong argument type) reach the caller.
    std::unique_ptr<QWidget> buildPage() const;

Q_SIGNALS:
    // The route left the stack; `result` is what the pop handed back, if anything.
    void removed(const QVariant& result);

private:
    RouteSettings settings_;
    Builder builder_;
};

} // namespace zentavo
