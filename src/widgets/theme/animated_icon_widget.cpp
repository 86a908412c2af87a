/*
 * Paints one icon glyph in an endless motion that follows the clock, not a count of frames. A
 * periodic timer, running between the show and hide events, asks for repaints; a paint takes
 * phase(), the position within the current period, and has transformAt() turn it into rotation,
 * scale, opacity and offset. The start time is set in the constructor, so an icon hidden for a
 * while reappears at the phase it would have reached had it stayed visible.
 */
#include "widgets/theme/animated_icon_widget.h"

#include "foundation/clock_source.h"
#include "widgets/theme/material_icon_font.h"

#include <QPainter>
#include <cmath>
#include <numbers>

namespace zentavo {

AnimatedIconWidget::Transform AnimatedIconWidget::transformAt(IconAnimationType type, double v)
{
    constexpr double pi = std::numbers::pi;
    Transform transform;
    switch (type) {
    case IconAnimationType::rotation:
        transform.rotationRadians = v * 2 * pi;
        break;
    case IconAnimationType::pulse:
        // 4πv gives two beats a period: opacity swings between 0.6 and 1.0 and scale between 0.9
        // and 1.1, both first peaking at v = 0.125.
        transform.opacity = 0.8 + 0.2 * std::sin(4 * pi * v);
        transform.scale = 1 + 0.1 * std::sin(4 * pi * v);
        break;
    case IconAnimationType::bounce:
        transform.dy = -4 * std::sin(2 * pi * v);
        break;
    }
    return transform;
}

AnimatedIconWidget::AnimatedIconWidget(qint64 glyph, const QColor& color, double size,
    IconAnimationType animationType, qint64 durationMs, QWidget* parent)
    : QWidget(parent)
    , glyph_(glyph)
    , color_(color)
    , size_(size)
    , type_(animationType)
    , durationMs_(std::max<qint64>(1, durationMs))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Room for the bounce and the pulse around the icon.
    const int side = static_cast<int>(std::ceil(size_ * 1.1)) + 8;
    setFixedSize(side, side);
    startMs_ = ClockSource::instance().nowMs();
}

double AnimatedIconWidget::phase() const
{
    const qint64 elapsed = ClockSource::instance().nowMs() - startMs_;
    // The second modulo keeps the result non-negative if the clock falls behind startMs_: −500 in
    // a 3000 ms period gives 2500.
    const qint64 within = ((elapsed % durationMs_) + durationMs_) % durationMs_;
    return static_cast<double>(within) / static_cast<double>(durationMs_);
}

QSize AnimatedIconWidget::sizeHint() const
{
    return size();
}

void AnimatedIconWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!frames_.isActive())
        frames_ = ClockSource::periodic(frameMs, this, [this] { update(); });
}

void AnimatedIconWidget::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    frames_.cancel();
}

void AnimatedIconWidget::paintEvent(QPaintEvent*)
{
    const Transform transform = transformAt(type_, phase());
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setOpacity(transform.opacity);
    // The origin moves to the centre first, so that the icon turns and scales about its own
    // middle.
    painter.translate(width() / 2.0, height() / 2.0 + transform.dy);
    painter.rotate(transform.rotationRadians * 180 / std::numbers::pi);
    painter.scale(transform.scale, transform.scale);
    if (icon_.isNull())
        icon_ = MaterialIconFont::pixmap(glyph_, color_, static_cast<int>(std::round(size_)));
    painter.drawPixmap(QRectF(-size_ / 2, -size_ / 2, size_, size_), icon_, QRectF(icon_.rect()));
}

} // namespace zentavo

#include "moc_animated_icon_widget.cpp"
