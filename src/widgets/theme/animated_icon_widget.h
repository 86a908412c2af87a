#pragma once

#include "foundation/timer_handle.h"

#include <QColor>
#include <QPixmap>
#include <QWidget>

namespace zentavo {

enum class IconAnimationType { rotation, pulse, bounce };

// An icon (a Material glyph) that turns, pulses or bobs without end, one period per
// `durationMs`, on the clock's timers while it is shown.
class AnimatedIconWidget : public QWidget {
    Q_OBJECT

public:
    // How the icon is drawn at phase v of its period (0 ≤ v < 1).
    struct Transform {
        double rotationRadians = 0;
        double scale = 1;
        double opacity = 1;
        double dy = 0;
    };
    // Rotation: v · 2π. Pulse: opacity 0.8 + 0.2 · sin(4πv), scale 1 + 0.1 · sin(4πv).
    // Bounce: moved by −4 · sin(2πv) px.
    static Transform transformAt(IconAnimationType type, double v);

    static constexpr qint64 frameMs = 33;

    AnimatedIconWidget(qint64 glyph, const QColor& color, double size, IconAnimationType animationType,
        qint64 durationMs = 3000, QWidget* parent = nullptr);

    // The phase now: the time since the animation started, in periods, without whole ones.
    double phase() const;
    bool isAnimating() const { return frames_.isActive(); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    qint64 glyph_;
    QColor color_;
    double size_;
    IconAnimationType type_;
    qint64 durationMs_;
    qint64 startMs_ = 0;
    TimerHandle frames_;
    // The glyph drawn once.
    QPixmap icon_;
};

} // namespace zentavo
