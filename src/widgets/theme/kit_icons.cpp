/*
 * Draws small line icons and a spinner arc with QPainter on transparent square pixmaps. The shapes
 * are given as fractions of the side length, so one set of coordinates serves any size, and a pen
 * set up once gives the icons the same stroke. Cases that need solid parts set a brush themselves;
 * the others keep the painter's default of no fill, which leaves their shapes as outlines.
 */
#include "widgets/theme/kit_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace zentavo {

QIcon KitIcons::icon(Kind kind, const QColor& colour, int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The stroke grows with the icon but stops thinning at 1.5 below size 18: size 24 gives 2,
    // size 12 gives 1.5 instead of 1.
    QPen pen(colour, std::max(1.5, size / 12.0), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    const double s = size;
    // A quarter of the side is left free around the cross and the plus: at size 24 their lines run
    // from 6 to 18.
    const double m = s * 0.25;
    switch (kind) {
    case Kind::Close:
        p.drawLine(QPointF(m, m), QPointF(s - m, s - m));
        p.drawLine(QPointF(s - m, m), QPointF(m, s - m));
        break;
    case Kind::Delete:
        p.drawRect(QRectF(s * 0.3, s * 0.35, s * 0.4, s * 0.45));
        p.drawLine(QPointF(s * 0.22, s * 0.3), QPointF(s * 0.78, s * 0.3));
        p.drawLine(QPointF(s * 0.42, s * 0.2), QPointF(s * 0.58, s * 0.2));
        break;
    case Kind::More:
        p.setBrush(colour);
        // The dots' centres lie at 0.28, 0.50 and 0.72 of the height, evenly spaced about the
        // middle.
        for (int i = 0; i < 3; ++i)
            p.drawEllipse(QPointF(s / 2, s * (0.28 + 0.22 * i)), s / 14, s / 14);
        break;
    case Kind::Check:
        p.drawPolyline(QPolygonF(
            { QPointF(s * 0.22, s * 0.52), QPointF(s * 0.42, s * 0.72), QPointF(s * 0.78, s * 0.3) }));
        break;
    case Kind::WifiOff:
        // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock, so
        // this spans 45° to 135°, the top quarter of the ellipse.
        p.drawArc(QRectF(s * 0.1, s * 0.25, s * 0.8, s * 0.8), 45 * 16, 90 * 16);
        p.drawArc(QRectF(s * 0.28, s * 0.45, s * 0.44, s * 0.44), 45 * 16, 90 * 16);
        p.drawLine(QPointF(s * 0.15, s * 0.15), QPointF(s * 0.85, s * 0.85));
        break;
    case Kind::ChevronLeft:
        p.drawPolyline(QPolygonF(
            { QPointF(s * 0.6, s * 0.25), QPointF(s * 0.35, s * 0.5), QPointF(s * 0.6, s * 0.75) }));
        break;
    case Kind::ChevronRight:
        p.drawPolyline(QPolygonF(
            { QPointF(s * 0.4, s * 0.25), QPointF(s * 0.65, s * 0.5), QPointF(s * 0.4, s * 0.75) }));
        break;
    case Kind::Eye:
    case Kind::EyeOff:
        p.drawEllipse(QRectF(s * 0.15, s * 0.32, s * 0.7, s * 0.36));
        p.drawEllipse(QPointF(s / 2, s / 2), s * 0.1, s * 0.1);
        // Both eyes share the outline and pupil; only EyeOff adds the stroke across them.
        if (kind == Kind::EyeOff)
            p.drawLine(QPointF(s * 0.2, s * 0.2), QPointF(s * 0.8, s * 0.8));
        break;
    case Kind::Lock:
        p.drawRect(QRectF(s * 0.28, s * 0.45, s * 0.44, s * 0.35));
        // The box is centred at 0.2 + 0.5 / 2 = 0.45 of the height, so the half arc ends exactly
        // on the top edge of the lock's body.
        p.drawArc(QRectF(s * 0.35, s * 0.2, s * 0.3, s * 0.5), 0, 180 * 16);
        break;
    case Kind::Calendar:
        p.drawRect(QRectF(s * 0.2, s * 0.25, s * 0.6, s * 0.55));
        p.drawLine(QPointF(s * 0.2, s * 0.4), QPointF(s * 0.8, s * 0.4));
        break;
    case Kind::Help:
        p.drawEllipse(QRectF(s * 0.15, s * 0.15, s * 0.7, s * 0.7));
        p.drawLine(QPointF(s / 2, s * 0.45), QPointF(s / 2, s * 0.68));
        // The pen's round cap turns this single point into a dot as wide as the stroke.
        p.drawPoint(QPointF(s / 2, s * 0.33));
        break;
    case Kind::Add:
        p.drawLine(QPointF(s / 2, m), QPointF(s / 2, s - m));
        p.drawLine(QPointF(m, s / 2), QPointF(s - m, s / 2));
        break;
    case Kind::CleanUp:
        // A broom: the handle, then the bristles fanning out below it.
        p.drawLine(QPointF(s * 0.7, s * 0.15), QPointF(s * 0.5, s * 0.5));
        p.drawPolygon(QPolygonF({ QPointF(s * 0.38, s * 0.48), QPointF(s * 0.62, s * 0.56),
            QPointF(s * 0.58, s * 0.85), QPointF(s * 0.2, s * 0.7) }));
        break;
    case Kind::Backspace:
        // A key cap pointing left, with a cross on it.
        p.drawPolygon(QPolygonF({ QPointF(s * 0.1, s * 0.5), QPointF(s * 0.32, s * 0.24),
            QPointF(s * 0.88, s * 0.24), QPointF(s * 0.88, s * 0.76), QPointF(s * 0.32, s * 0.76) }));
        p.drawLine(QPointF(s * 0.47, s * 0.39), QPointF(s * 0.69, s * 0.61));
        p.drawLine(QPointF(s * 0.69, s * 0.39), QPointF(s * 0.47, s * 0.61));
        break;
    case Kind::Laptop:
        p.drawRoundedRect(QRectF(s * 0.2, s * 0.25, s * 0.6, s * 0.4), s * 0.04, s * 0.04);
        p.drawLine(QPointF(s * 0.08, s * 0.76), QPointF(s * 0.92, s * 0.76));
        break;
    case Kind::Goal:
        p.drawEllipse(QPointF(s * 0.5, s * 0.5), s * 0.38, s * 0.38);
        p.drawEllipse(QPointF(s * 0.5, s * 0.5), s * 0.22, s * 0.22);
        // Set after the two rings are drawn, as a brush set earlier would fill them into discs.
        p.setBrush(colour);
        p.drawEllipse(QPointF(s * 0.5, s * 0.5), s * 0.07, s * 0.07);
        break;
    }
    return QIcon(pixmap);
}

QPixmap KitIcons::spinner(const QColor& colour, int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(colour, std::max(2.0, size / 10.0), Qt::SolidLine, Qt::RoundCap));
    const double inset = size / 8.0;
    // Starts at twelve o'clock and runs anticlockwise for 270°, leaving the upper right quarter
    // open. At size 24 the inset is 3 and the pen 2.4 wide, so the stroke stays inside the pixmap.
    p.drawArc(QRectF(inset, inset, size - 2 * inset, size - 2 * inset), 90 * 16, 270 * 16);
    return pixmap;
}

} // namespace zentavo
