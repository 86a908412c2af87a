#pragma once

#include <QList>
#include <QObject>
#include <functional>
#include <map>

namespace zentavo {

// Counts the open blurred popups so that each lays only its share of blur and dimming over the
// ones below. Every push and pop asks the open popups to re-render; all changes of one
// event-loop turn give a single pass, run after that turn from the UI-busy queue.
class PopupStackManager : public QObject {
    Q_OBJECT

public:
    // The one manager of the process, made on first use.
    static PopupStackManager& instance();

    // Appends the time of opening in milliseconds as the new popup's id and returns it.
    qint64 push();
    // Removes the first occurrence of `id`.
    void pop(qint64 id);
    const QList<qint64>& ids() const { return ids_; }

    // 0 with no popup open, else 0.4 divided by the number open.
    double getOverlayOpacity() const;
    // 0 with no popup open, 5 for one, else 5 / (0.7 × the number open).
    double getBlurIntensity() const;

    // Re-render callbacks, called in the order they were added.
    quint64 addListener(std::function<void()> callback);
    void removeListener(quint64 token);
    // Re-render passes run so far (for tests).
    int passes() const { return passes_; }

private:
    PopupStackManager() = default;
    void scheduleNotification();
    void notifyListeners();

    QList<qint64> ids_;
    std::map<quint64, std::function<void()>> listeners_;
    quint64 nextToken_ = 1;
    bool notificationScheduled_ = false;
    int passes_ = 0;
};

} // namespace zentavo
