#pragma once

#include "foundation/toast_type.h"
#include "widgets/theme/kit_animation.h"

#include <QPointF>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QGraphicsDropShadowEffect;
class QGraphicsOpacityEffect;
class QFrame;

namespace zentavo {

// One toast at the top of the window: text (and an optional body) in a white box bordered in
// the kind's colour. A tap runs the caller's action and fades the toast out; dragging it up
// far or fast enough dismisses it; an error toast shakes once unless motion is reduced.
class DismissibleToast : public QWidget {
    Q_OBJECT

public:
    DismissibleToast(const QString& text, QWidget* body, ToastType type, std::function<void()> onTap,
        bool shake, QWidget* parent = nullptr);

    ToastType type() const { return type_; }
    QString text() const { return text_; }
    double dragOffset() const { return dragOffset_; }
    double shownOpacity() const;
    bool isDismissing() const { return dismissing_; }
    double shakeOffset() const { return shakeOffset_; }
    bool isShaking() const { return shake_.isRunning(); }

    // Fades out over 200 ms and then removes itself.
    void dismiss();
    // Removes itself at once, without the fade.
    void removeNow();
    // Sets the place below the window's top; the drag moves from there.
    void place(const QRect& rect);

    static QColor accentColour(ToastType type);
    // Keeps the removal timer alive as long as the toast.
    void keepTimer(TimerHandle timer) { removal_ = std::move(timer); }

Q_SIGNALS:
    void removed();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void applyLook();

    QString text_;
    ToastType type_;
    std::function<void()> onTap_ {};
    QRect home_;
    QGraphicsOpacityEffect* opacity_;
    QGraphicsDropShadowEffect* shadow_ = nullptr;
    QFrame* box_;
    double dragOffset_ = 0;
    double dragOpacity_ = 1;
    double fade_ = 1;
    double shakeOffset_ = 0;
    bool dismissing_ = false;
    bool removed_ = false;
    std::optional<QPointF> pressAt_;
    QPointF lastAt_;
    quint64 lastTime_ = 0;
    double velocity_ = 0;
    bool moved_ = false;
    KitAnimation fadeOut_;
    KitAnimation shake_;
    TimerHandle removal_;
};

} // namespace zentavo
