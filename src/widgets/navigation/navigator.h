#pragma once

#include "widgets/navigation/page_route.h"

#include <QPointer>
#include <QStackedWidget>

#include <optional>
#include <vector>

namespace zentavo {

// The main window's stack of named routes. A route comes from the route factory by its
// settings; its page is built when it is pushed and shown while it is on top. A name the
// factory does not know leaves the stack as it is.
class Navigator : public QStackedWidget {
    Q_OBJECT
public:
    using RouteFactory = std::function<std::unique_ptr<PageRoute>(const RouteSettings& settings)>;

    explicit Navigator(RouteFactory factory, QWidget* parent = nullptr);
    ~Navigator() override;

    // Pushes the named route; nullptr when there is no such route. The route reports its
    // removal through PageRoute::removed.
    PageRoute* pushNamed(const QString& name, const QVariant& arguments = {});
    // Pushes the named route and removes every other one.
    PageRoute* pushNamedAndRemoveAll(const QString& name, const QVariant& arguments = {});
    // Pushes the named route in place of the top one, which is removed.
    PageRoute* pushReplacementNamed(const QString& name, const QVariant& arguments = {});
    // Pushes a route the caller made (a page the route table does not name, such as a report
    // the automation runner shows); nullptr for no route.
    PageRoute* push(std::unique_ptr<PageRoute> route);
    // Removes the top route, handing `result` to it; the last route stays (false).
    bool pop(const QVariant& result = {});
    // Removes every route above the first.
    void popUntilFirst();
    // Builds every page anew, in place (after a change of language, say).
    void rebuildPages();

    int depth() const { return static_cast<int>(entries_.size()); }
    std::optional<RouteSettings> currentRouteSettings() const;
    QList<RouteSettings> routeStack() const;
    QWidget* currentPage() const;

    // The navigator whose page `widget` is or lies in, or nullptr.
    static Navigator* of(const QWidget* widget);
    // Whether `page` is still what its navigator shows: a page that was replaced or popped
    // (its deletion is deferred) is not. A page outside any navigator counts as shown.
    static bool isShown(const QWidget* page);

Q_SIGNALS:
    // The top route changed.
    void routeChanged();

private:
    struct Entry {
        std::unique_ptr<PageRoute> route;
        QPointer<QWidget> page;
    };

    enum class Removal { none, top, all };
    PageRoute* push(const RouteSettings& settings, Removal removal);
    PageRoute* push(std::unique_ptr<PageRoute> route, Removal removal);
    void removeAt(std::size_t index, const QVariant& result);
    void showTop();

    RouteFactory factory_;
    std::vector<Entry> entries_;
};

} // namespace zentavo
