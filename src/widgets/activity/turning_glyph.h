#pragma once

#include "foundation/timer_handle.h"

#include <QColor>
#include <QWidget>

namespace zentavo {

// A Material glyph that turns around its centre, once every `periodMs`; still under reduced
// motion. It turns in steps of 1/stepsPerTurn of a turn on an aligned timer of the clock (so
// every glyph of one period moves in the same wake-up), and only while it can be seen: not
// before it is shown, once hidden, nor while its window is not exposed or the glyph lies out
// of view (scrolled away); the next paint of it starts it again.
class TurningGlyph : public QWidget {
    Q_OBJECT
public:
    static constexpr int stepsPerTurn = 24;

    TurningGlyph(char32_t glyph, const QColor& colour, int size, int periodMs, QWidget* parent = nullptr);

    bool isTurning() const { return frames_.isActive(); }
    // The angle drawn now, in degrees: the clock's time in whole steps.
    double angle() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void start();
    void frame();
    bool canBeSeen() const;

    char32_t glyph_;
    QColor colour_;
    int periodMs_;
    bool still_ = false;
    TimerHandle frames_;
};

} // namespace zentavo
