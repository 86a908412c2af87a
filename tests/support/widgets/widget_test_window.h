#pragma once

#include <QList>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QWidget>
#include <memory>
#include <optional>

namespace zentavo {
class OverlayHost;
}

namespace zentavo::testing {

// A shown main window with its overlay host, which also carries the toasts, for widget tests
// under the offscreen platform.
class WidgetTestWindow {
public:
    explicit WidgetTestWindow(QSize size = QSize(800, 600));
    ~WidgetTestWindow();
    WidgetTestWindow(const WidgetTestWindow&) = delete;
    WidgetTestWindow& operator=(const WidgetTestWindow&) = delete;

    QWidget* window() const { return window_.get(); }
    // The page under the popups.
    QWidget* page() const { return page_; }
    OverlayHost* host() const { return host_; }

    // The visible widget of that object name in the window, or nullptr.
    template <class T = QWidget> T* find(const QString& name) const
    {
        for (T* widget : window_->findChildren<T*>(name)) {
            if (widget->isVisible())
                return widget;
        }
        return nullptr;
    }

    // Runs posted events and deferred deletions: the end of the current event-loop turn.
    static void settle();
    // A left click in the middle of `widget` (or at `at` in its coordinates), then settle().
    static void click(QWidget* widget, std::optional<QPoint> at = std::nullopt);

private:
    std::unique_ptr<QWidget> window_;
    QWidget* page_;
    OverlayHost* host_;
};

} // namespace zentavo::testing
