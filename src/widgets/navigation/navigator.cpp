#include "widgets/navigation/navigator.h"

namespace zentavo {

Navigator::Navigator(RouteFactory factory, QWidget* parent)
    : QStackedWidget(parent)
    , factory_(std::move(factory))
{
}

Navigator::~Navigator()
{
    // Routes outlive their pages here; nobody is told of removals at teardown.
    for (Entry& entry : entries_)
        entry.route->disconnect();
}

PageRoute* Navigator::pushNamed(const QString& name, const QVariant& arguments)
{
    return push(RouteSettings { name, arguments }, Removal::none);
}

PageRoute* Navigator::pushNamedAndRemoveAll(const QString& name, const QVariant& arguments)
{
    return push(RouteSettings { name, arguments }, Removal::all);
}

PageRoute* Navigator::pushReplacementNamed(const QString& name, const QVariant& arguments)
{
    return push(RouteSettings { name, arguments }, Removal::top);
}

PageRoute* Navigator::push(std::unique_ptr<PageRoute> route)
{
    return push(std::move(route), Removal::none);
}

PageRoute* Navigator::push(const RouteSettings& settings, Removal removal)
{
    return push(factory_(settings), removal);
}

PageRoute* Navigator::push(std::unique_ptr<PageRoute> route, Removal removal)
{
    if (!route)
        return nullptr;
    // Built before the stack changes: a builder that throws leaves everything as it was.
    std::unique_ptr<QWidget> page = route->buildPage();
    if (removal == Removal::all) {
        while (!entries_.empty())
            removeAt(entries_.size() - 1, {});
    } else if (removal == Removal::top && !entries_.empty()) {
        removeAt(entries_.size() - 1, {});
    }
    Entry entry { std::move(route), page.release() };
    addWidget(entry.page);
    PageRoute* pushed = entry.route.get();
    entries_.push_back(std::move(entry));
    showTop();
    return pushed;
}

bool Navigator::pop(const QVariant& result)
{
    if (entries_.size() < 2)
        return false;
    removeAt(entries_.size() - 1, result);
    showTop();
    return true;
}

void Navigator::popUntilFirst()
{
    if (entries_.size() < 2)
        return;
    while (entries_.size() > 1)
        removeAt(entries_.size() - 1, {});
    showTop();
}

void Navigator::rebuildPages()
{
    for (Entry& entry : entries_) {
        std::unique_ptr<QWidget> page = entry.route->buildPage();
        if (entry.page) {
            removeWidget(entry.page);
            entry.page->deleteLater();
        }
        entry.page = page.release();
        addWidget(entry.page);
    }
    showTop();
}

void Navigator::removeAt(std::size_t index, const QVariant& result)
{
    Entry entry = std::move(entries_[index]);
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(index));
    if (entry.page) {
        removeWidget(entry.page);
        // The page may be the sender of the navigation that removes it.
        entry.page->deleteLater();
    }
    PageRoute* route = entry.route.release();
    Q_EMIT route->removed(result);
    route->deleteLater();
}

void Navigator::showTop()
{
    if (!entries_.empty() && entries_.back().page)
        setCurrentWidget(entries_.back().page);
    Q_EMIT routeChanged();
}

std::optional<RouteSettings> Navigator::currentRouteSettings() const
{
    if (entries_.empty())
        return std::nullopt;
    return entries_.back().route->settings();
}

QList<RouteSettings> Navigator::routeStack() const
{
    QList<RouteSettings> stack;
    for (const Entry& entry : entries_)
        stack.append(entry.route->settings());
    return stack;
}

QWidget* Navigator::currentPage() const
{
    return entries_.empty() ? nullptr : entries_.back().page.data();
}

Navigator* Navigator::of(const QWidget* widget)
{
    for (QWidget* parent = widget ? widget->parentWidget() : nullptr; parent;
         parent = parent->parentWidget()) {
        if (auto* navigator = qobject_cast<Navigator*>(parent))
            return navigator;
    }
    return nullptr;
}

bool Navigator::isShown(const QWidget* page)
{
    if (!page)
        return false;
    const Navigator* navigator = of(page);
    if (!navigator)
        return true;
    // The page itself, or the page it lies in, must be the top one.
    for (const QWidget* at = page; at && at != navigator; at = at->parentWidget()) {
        if (at == navigator->currentPage())
            return true;
    }
    return false;
}

} // namespace zentavo

#include "moc_navigator.cpp"
