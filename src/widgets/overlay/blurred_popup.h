#pragma once

#include <QColor>
#include <QImage>
#include <QPointer>
#include <QVariant>
#include <QWidget>
#include <coroutine>
#include <memory>
#include <optional>

namespace zentavo {

class OverlayHost;

// One in-window modal popup: its content centred over a blurred, dimmed grab of what lay
// below when it opened. Blur and dimming come from the popup stack, so stacked popups share
// them. The popup closes itself through finish(), on Escape (unless it is a card that only its
// owner removes) and on a barrier tap when it is dismissible, and reports its result through
// closed().
class BlurredPopup : public QWidget {
    Q_OBJECT

public:
    struct Options {
        // A tap outside the content closes the popup with no result.
        bool barrierDismissible = false;
        // Escape closes the popup with no result, as its close control does. A card that only its
        // owner removes (a progress note over a sequence that must run to its end) clears it.
        bool escapeCloses = true;
        QColor barrierColor = Qt::transparent;
    };

    // Takes ownership of `content`.
    explicit BlurredPopup(QWidget* content, Options options);
    BlurredPopup(const BlurredPopup&) = delete;
    BlurredPopup& operator=(const BlurredPopup&) = delete;
    ~BlurredPopup() override;

    // Grabs what lies below, joins the popup stack and shows the popup in `host`.
    void open(OverlayHost* host);
    // Leaves the stack, reports `result` and deletes the popup later. Later calls do nothing.
    void finish(std::optional<QVariant> result = std::nullopt);
    bool isFinished() const { return finished_; }
    // Closes the popup as Escape does; false (and nothing happens) when Escape does not close it.
    bool escape();

    QWidget* content() const { return content_; }
    // The popup `widget` lies in, or nullptr.
    static BlurredPopup* enclosing(const QWidget* widget);
    // Closes the popup `widget` lies in; false when it lies in none.
    static bool close(const QWidget* widget, std::optional<QVariant> result = std::nullopt);

    // The popup's result as an awaitable state that outlives the popup. The waiting coroutine
    // is resumed from the event loop after finish(), never inside it.
    struct ResultState {
        bool done = false;
        std::optional<QVariant> value {};
        std::coroutine_handle<> waiter {};
    };
    // co_awaited as a temporary; holds a plain pointer to a state its caller keeps alive.
    struct ResultAwaiter {
        ResultState* state;
        bool await_ready() const noexcept { return state->done; }
        void await_suspend(std::coroutine_handle<> waiter) noexcept { state->waiter = waiter; }
        std::optional<QVariant> await_resume() const { return state->value; }
    };
    std::shared_ptr<ResultState> resultState() const { return result_; }

    // What the last render used.
    double blurShown() const { return blurShown_; }
    double opacityShown() const { return opacityShown_; }

Q_SIGNALS:
    void closed(std::optional<QVariant> result);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rerender();
    void placeContent();
    void leaveStack();
    void complete(std::optional<QVariant> result);

    QWidget* content_;
    Options options_;
    QPointer<OverlayHost> host_;
    std::shared_ptr<ResultState> result_ = std::make_shared<ResultState>();
    QImage below_;
    QImage blurred_;
    qint64 id_ = 0;
    quint64 listener_ = 0;
    bool inStack_ = false;
    bool finished_ = false;
    double blurShown_ = 0;
    double opacityShown_ = 0;
};

} // namespace zentavo
