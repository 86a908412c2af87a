/*
 * Paints a share as a ring around a content widget: the whole circle in the failed colour first,
 * then the passed arc over it. The constructor fixes the size and limits the share, and painting
 * relies on both.
 */
#include "ui/automation/result_circle_indicator.h"

#include "ui/automation/test_report_look.h"

#include <QGridLayout>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace zentavo {

// A share of 1.3 becomes 1 and -0.2 becomes 0. NaN, as from 0.0 / 0.0 when no test ran, must be
// caught apart, since std::clamp would let it through.
ResultCircleIndicator::ResultCircleIndicator(double share, QWidget* content, QWidget* parent)
    : QWidget(parent)
    , share_(std::isfinite(share) ? std::clamp(share, 0.0, 1.0) : 0.0)
{
    setObjectName(QStringLiteral("tid_report_indicator"));
    // 160 + 2 * 16 = 192 on each side; the layout's margins keep the content off the ring.
    setFixedSize(box + 2 * stroke, box + 2 * stroke);
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(stroke, stroke, stroke, stroke);
    if (content) {
        content->setParent(this);
        content->setFixedSize(box, box);
        layout->addWidget(content, 0, 0, Qt::AlignCenter);
    }
}

void ResultCircleIndicator::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The pen is centred on its path, so the rectangle shrinks by half the stroke, 8 on each side,
    // to 176; otherwise the outer half of the ring would be cut off.
    const QRectF ring = QRectF(rect()).adjusted(stroke / 2.0, stroke / 2.0, -stroke / 2.0, -stroke / 2.0);
    QPen pen(TestReportLook::failed(), stroke);
    // Other caps would reach past the arc's ends and show a larger share.
    pen.setCapStyle(Qt::FlatCap);
    painter.setPen(pen);
    painter.drawEllipse(ring);
    if (share_ <= 0)
        return;
    // drawArc() counts in sixteenths of a degree and goes clockwise for a negative span: 0.25
    // gives -1440, a quarter turn from the top.
    pen.setColor(TestReportLook::passed());
    painter.setPen(pen);
    // From twelve o'clock, clockwise.
    painter.drawArc(ring, 90 * 16, -static_cast<int>(std::lround(share_ * 360 * 16)));
}

} // namespace zentavo

#include "moc_result_circle_indicator.cpp"
