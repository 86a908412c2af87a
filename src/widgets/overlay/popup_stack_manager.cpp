/*
 * Keeps the ids of the open popups and derives from their number how strongly each one dims and
 * blurs. Adding or removing an id requests one deferred pass over the listeners, and a flag keeps
 * further changes from queueing a second pass while one is pending. Listeners get no arguments, so
 * they read the new values back from the manager.
 */
#include "widgets/overlay/popup_stack_manager.h"

#include "foundation/clock_source.h"
#include "foundation/ui_busy.h"

#include <vector>

namespace zentavo {

PopupStackManager& PopupStackManager::instance()
{
    static PopupStackManager* manager = new PopupStackManager();
    return *manager;
}

qint64 PopupStackManager::push()
{
    const qint64 id = ClockSource::instance().nowMs();
    ids_.append(id);
    scheduleNotification();
    return id;
}

void PopupStackManager::pop(qint64 id)
{
    // Two popups opened in the same millisecond share an id; removing a single occurrence keeps
    // the count right.
    ids_.removeOne(id);
    scheduleNotification();
}

double PopupStackManager::getOverlayOpacity() const
{
    return ids_.isEmpty() ? 0.0 : 0.4 / static_cast<double>(ids_.size());
}

double PopupStackManager::getBlurIntensity() const
{
    if (ids_.isEmpty())
        return 0.0;
    if (ids_.size() == 1)
        return 5.0;
    // Two popups give 5 / 1.4, about 3.57, and three about 2.38.
    return 5.0 / (0.7 * static_cast<double>(ids_.size()));
}

quint64 PopupStackManager::addListener(std::function<void()> callback)
{
    const quint64 token = nextToken_++;
    listeners_.emplace(token, std::move(callback));
    return token;
}

void PopupStackManager::removeListener(quint64 token)
{
    listeners_.erase(token);
}

void PopupStackManager::scheduleNotification()
{
    if (notificationScheduled_)
        return;
    notificationScheduled_ = true;
    // Holding a scope makes the action wait in the busy queue until the current turn ends.
    UiBusy::Scope busy;
    UiBusy::runWhenIdle(this, [this] { notifyListeners(); });
}

void PopupStackManager::notifyListeners()
{
    ++passes_;
    // Iterates over a copy, so a callback may add or remove listeners without upsetting the loop.
    std::vector<std::function<void()>> callbacks;
    for (const auto& [token, callback] : listeners_)
        callbacks.push_back(callback);
    for (const auto& callback : callbacks)
        callback();
    notificationScheduled_ = false;
}

} // namespace zentavo

#include "moc_popup_stack_manager.cpp"
