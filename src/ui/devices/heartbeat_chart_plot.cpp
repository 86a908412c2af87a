#include "ui/devices/heartbeat_chart_plot.h"

#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace zentavo {

namespace {

constexpr double plotDotRadius = 3;
constexpr double plotPickedRadius = 5;
constexpr int plotGridLines = 12;
// Room for the reference labels above the top line and the dots at the edges.
const QMarginsF plotInsets(8, 18, 8, 8);

} // namespace

HeartbeatChartPlot::HeartbeatChartPlot(Look look, QWidget* parent)
    : QWidget(parent)
    , look_(std::move(look))
    , change_(this, changeMs, [this](double t) {
        progress_ = t;
        update();
    })
{
    setObjectName(QStringLiteral("heartbeatChart"));
    setFixedHeight(height);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void HeartbeatChartPlot::setPoints(const QList<int>& codes)
{
    // The dots move from where they stand; a new slot count starts at the new heights.
    QList<double> from;
    if (codes.size() == codes_.size()) {
        from.reserve(codes_.size());
        for (int i = 0; i < codes_.size(); ++i)
            from.append(yAt(i));
    }
    codes_ = codes;
    from_ = std::move(from);
    if (picked_ && *picked_ >= codes_.size())
        picked_.reset();
    if (from_.isEmpty()) {
        progress_ = 1;
        change_.stop();
    } else {
        progress_ = 0;
        change_.start();
    }
    update();
}

QRectF HeartbeatChartPlot::plotArea() const
{
    return QRectF(rect()).marginsRemoved(plotInsets);
}

double HeartbeatChartPlot::xOf(int index) const
{
    const QRectF area = plotArea();
    if (codes_.size() < 2)
        return area.center().x();
    return area.left() + area.width() * index / double(codes_.size() - 1);
}

double HeartbeatChartPlot::yAt(int index) const
{
    const double target = codes_.at(index);
    if (progress_ >= 1 || index >= from_.size())
        return target;
    return from_.at(index) + (target - from_.at(index)) * progress_;
}

std::optional<int> HeartbeatChartPlot::pick(double x) const
{
    if (codes_.isEmpty())
        return std::nullopt;
    const QRectF area = plotArea();
    int index = 0;
    if (codes_.size() > 1)
        index = int(std::lround((x - area.left()) / area.width() * (codes_.size() - 1)));
    index = std::clamp(index, 0, int(codes_.size()) - 1);
    if (std::abs(xOf(index) - x) > pickDistance)
        return std::nullopt;
    return index;
}

void HeartbeatChartPlot::touch(double x)
{
    const std::optional<int> found = pick(x);
    if (!found)
        return;
    picked_ = found;
    update();
    Q_EMIT touched(*found);
}

void HeartbeatChartPlot::mouseMoveEvent(QMouseEvent* event)
{
    touch(event->position().x());
}

void HeartbeatChartPlot::mousePressEvent(QMouseEvent* event)
{
    touch(event->position().x());
}

void HeartbeatChartPlot::leaveEvent(QEvent* event)
{
    picked_.reset();
    update();
    QWidget::leaveEvent(event);
}

void HeartbeatChartPlot::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = plotArea();
    auto yPixel = [&area](double y) { return area.bottom() - area.height() * y / maxY; };

    QPen grid(KitPalette::color(KitPalette::border));
    grid.setWidthF(1);
    painter.setPen(grid);
    for (int i = 0; i <= plotGridLines; ++i) {
        const double x = area.left() + area.width() * i / plotGridLines;
        painter.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
    }

    const int count = int(codes_.size());
    if (count > 0) {
        QPainterPath line;
        line.moveTo(xOf(0), yPixel(yAt(0)));
        for (int i = 1; i < count; ++i)
            line.lineTo(xOf(i), yPixel(yAt(i)));
        QPen linePen(KitPalette::color(KitPalette::pencilGrey));
        linePen.setWidthF(1);
        painter.setPen(linePen);
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(line);
        painter.setPen(Qt::NoPen);
        // Dots of one colour are drawn together; 2,880 of them stay cheap.
        QColor last;
        for (int i = 0; i < count; ++i) {
            const QColor colour = look_.dotColour(codes_.at(i));
            if (colour != last) {
                painter.setBrush(colour);
                last = colour;
            }
            painter.drawEllipse(QPointF(xOf(i), yPixel(yAt(i))), plotDotRadius, plotDotRadius);
        }
    }

    QFont labelFont = KitTextStyle::boldFace(10).font();
    labelFont.setPointSizeF(10);
    painter.setFont(labelFont);
    for (const ReferenceLine& reference : look_.references) {
        const double y = yPixel(reference.y);
        QPen dashed(KitPalette::withAlpha(reference.colour.rgba(), 0.3));
        dashed.setWidthF(1);
        dashed.setDashPattern({ 5, 5 });
        painter.setPen(dashed);
        painter.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
        painter.setPen(reference.colour);
        painter.drawText(QPointF(area.left() + 2, y - 4), reference.label);
    }

    if (picked_ && *picked_ < count) {
        const int index = *picked_;
        const QColor colour = look_.dotColour(codes_.at(index));
        const double x = xOf(index);
        const double y = yPixel(yAt(index));
        QPen indicator(colour);
        indicator.setWidthF(2);
        painter.setPen(indicator);
        painter.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawEllipse(QPointF(x, y), plotPickedRadius, plotPickedRadius);
        const QString tip = look_.tooltip ? look_.tooltip(index) : QString();
        if (!tip.isEmpty()) {
            const QFont tipFont = KitTextStyle::regular(12).font();
            painter.setFont(tipFont);
            QRectF box = QFontMetricsF(tipFont).boundingRect(tip).adjusted(-8, -5, 8, 5);
            box.moveCenter(QPointF(x, area.top() + box.height() / 2 + 4));
            if (box.left() < 0)
                box.moveLeft(0);
            if (box.right() > width())
                box.moveRight(width());
            painter.setBrush(KitPalette::color(KitPalette::navy, 0.9));
            painter.drawRoundedRect(box, 6, 6);
            painter.setPen(KitPalette::color(KitPalette::white));
            painter.drawText(box, Qt::AlignCenter, tip);
        }
    }
}

} // namespace zentavo

#include "moc_heartbeat_chart_plot.cpp"
