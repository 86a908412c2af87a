#pragma once

#include "foundation/timer_handle.h"

#include <QColor>
#include <QPixmap>
#include <QWidget>

namespace zentavo {

// The turning arc shown while something loads, drawn in code. It turns only while shown, on
// the clock's timers, a step of 30 degrees every 80 ms. With `cover` it fills whatever box
// it is given instead of keeping its own square size.
class SpinnerWidget : public QWidget {
    Q_OBJECT

public:
    static constexpr qint64 stepMs = 80;
    static constexpr int stepDegrees = 30;

    SpinnerWidget(const QColor& colour, int size, QWidget* parent = nullptr);

    const QColor& colour() const { return colour_; }
    int angle() const { return angle_; }
    bool isTurning() const { return turn_.isActive(); }
    void setCover(bool cover);
    bool isCover() const { return cover_; }

    QSize sizeHint() const override { return QSize(size_, size_); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QColor colour_;
    int size_;
    bool cover_ = false;
    int angle_ = 0;
    // The arc drawn at the current side, made again only when the side changes.
    QPixmap arc_;
    TimerHandle turn_;
};

} // namespace zentavo
