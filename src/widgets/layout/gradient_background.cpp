#include "widgets/layout/gradient_background.h"

#include "widgets/layout/paint_bands.h"
#include "widgets/theme/theme.h"

#include <QLinearGradient>
#include <QPaintEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace zentavo {

namespace {

// The dot field: a grid that thins out towards the bottom left, within this corner box.
constexpr int dotFieldWidth = 320;
constexpr int dotFieldHeight = 220;
constexpr int dotStep = 22;
constexpr double dotRadius = 2.6;

} // namespace

GradientBackground::GradientBackground(QWidget* child, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("gradient_background"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (child)
        layout->addWidget(child);
}

QColor GradientBackground::colourBehind(const QWidget* widget, int y)
{
    const Theme::BackgroundGradient colours = baseTheme().backgroundGradient();
    const GradientBackground* background = under(widget);
    if (!background || background->height() <= 0)
        return colours.top;
    const double t
        = std::clamp(double(widget->mapTo(background, QPoint(0, y)).y()) / background->height(), 0.0, 1.0);
    return QColor::fromRgbF(
        static_cast<float>(colours.top.redF() + (colours.bottom.redF() - colours.top.redF()) * t),
        static_cast<float>(colours.top.greenF() + (colours.bottom.greenF() - colours.top.greenF()) * t),
        static_cast<float>(colours.top.blueF() + (colours.bottom.blueF() - colours.top.blueF()) * t));
}

const GradientBackground* GradientBackground::under(const QWidget* widget)
{
    const QWidget* background = widget;
    while (background && !qobject_cast<const GradientBackground*>(background))
        background = background->parentWidget();
    return static_cast<const GradientBackground*>(background);
}

bool GradientBackground::paintBehind(QPainter& painter, const QWidget* widget, const QRegion& region)
{
    const GradientBackground* background = under(widget);
    if (!background)
        return false;
    // In the background's own coordinates, so that each pixel's gradient is computed from the
    // same numbers as in the background's paint.
    const QPoint offset = widget->mapTo(background, QPoint(0, 0));
    painter.translate(-offset);
    background->paintArea(painter, region.translated(offset));
    painter.translate(offset);
    return true;
}

void GradientBackground::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    paintArea(p, event->region());
}

void GradientBackground::paintArea(QPainter& p, const QRegion& region) const
{
    const Theme::BackgroundGradient colours = baseTheme().backgroundGradient();
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0, colours.top);
    gradient.setColorAt(1, colours.bottom);
    // Only what is repainted, rectangle by rectangle and, for a small repaint (a countdown's
    // few pixels, the pairing square), in bands: it stays a small fill on this thread instead
    // of one that Qt splits over its painting threads.
    const QRegion exposed = region.intersected(rect());
    for (const QRect& part : PaintBands::of(exposed))
        p.fillRect(part, gradient);
    if (!exposed.intersects(QRect(width() - dotFieldWidth, 0, dotFieldWidth, dotFieldHeight)))
        return;

    // The painter goes on to paint a widget over it (`paintBehind`).
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const int left = width() - dotFieldWidth;
    for (int y = dotStep / 2; y < dotFieldHeight; y += dotStep) {
        for (int x = dotStep / 2; x < dotFieldWidth; x += dotStep) {
            // Full towards the corner, fading to nothing along the diagonal away from it.
            const double fromCorner = double(dotFieldWidth - x) / dotFieldWidth + double(y) / dotFieldHeight;
            const double strength = 1.0 - fromCorner;
            if (strength <= 0)
                continue;
            QColor dot = colours.dots;
            dot.setAlphaF(dot.alphaF() * strength);
            p.setBrush(dot);
            p.drawEllipse(QPointF(left + x, y), dotRadius, dotRadius);
        }
    }
    p.restore();
}

} // namespace zentavo

#include "moc_gradient_background.cpp"
