/*
 * Paints a glyph rotated by an angle taken from the shared clock, not from a frame counter, so
 * skipped frames never make it lag. Showing or painting calls start(), the timer calls frame(),
 * and frame() requests a repaint or cancels the timer once the glyph can't be seen.
 */
#include "widgets/activity/turning_glyph.h"

#include "foundation/clock_source.h"
#include "widgets/overlay/toast_presenter.h"
#include "widgets/theme/material_icon_font.h"

#include <QPainter>
#include <QWindow>

#include <algorithm>

namespace zentavo {

// The period is at least 24 ms, so a step lasts at least 1 ms and angle() never divides by zero.
TurningGlyph::TurningGlyph(char32_t glyph, const QColor& colour, int size, int periodMs, QWidget* parent)
    : QWidget(parent)
    , glyph_(glyph)
    , colour_(colour)
    , periodMs_(std::max(stepsPerTurn, periodMs))
    , still_(ToastPresenter::reducedMotion())
{
    setFixedSize(size, size);
}

double TurningGlyph::angle() const
{
    if (still_)
        return 0;
    // Integer division: a period of 1000 gives steps of 41 ms, so 500 ms is step 12, or 180
    // degrees, and a full turn takes 984 ms.
    const qint64 stepMs = periodMs_ / stepsPerTurn;
    const qint64 step = (ClockSource::instance().elapsedMs() / stepMs) % stepsPerTurn;
    return 360.0 * double(step) / stepsPerTurn;
}

void TurningGlyph::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    start();
}

void TurningGlyph::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    frames_.cancel();
}

void TurningGlyph::start()
{
    // start() runs on each paint, so a running timer must be left alone.
    if (still_ || frames_.isActive() || !canBeSeen())
        return;
    frames_ = ClockSource::aligned(periodMs_ / stepsPerTurn, this, [this] { frame(); });
}

void TurningGlyph::frame()
{
    // Nobody sees it: no more frames until it is painted again.
    if (!canBeSeen()) {
        frames_.cancel();
        return;
    }
    update();
}

bool TurningGlyph::canBeSeen() const
{
    if (!isVisible() || visibleRegion().isEmpty())
        return false;
    // The handle is null until the window has a native counterpart.
    const QWindow* handle = window()->windowHandle();
    return handle && handle->isExposed();
}

void TurningGlyph::paintEvent(QPaintEvent*)
{
    start();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(width() / 2.0, height() / 2.0);
    p.rotate(angle());
    p.translate(-width() / 2.0, -height() / 2.0);
    MaterialIconFont::paint(p, QRectF(rect()), glyph_, colour_, width());
}

} // namespace zentavo

#include "moc_turning_glyph.cpp"
