/*
 * Draws three vector glyphs, with every measure a fraction of the side of a square, so one set of
 * numbers serves all sizes. Both the widget and outside callers go through pixmap(), which paints
 * into a fresh transparent picture; paintEvent then copies that picture onto the widget. The
 * detour matters for the token, whose cut-outs erase whatever the painter's device already holds.
 */
#include "widgets/activity/reward_glyph.h"

#include <QPainter>
#include <QPainterPath>

namespace zentavo {

namespace {

void paintGlyph(QPainter& p, RewardGlyph::Kind kind, const QColor& colour, const QRectF& box)
{
    p.setRenderHint(QPainter::Antialiasing);
    const double s = std::min(box.width(), box.height());
    // The largest centred square: a box of 20 by 16 gives s = 16 and a left edge at 2, so the
    // glyph is never stretched.
    const QRectF r(box.center().x() - s / 2, box.center().y() - s / 2, s, s);
    switch (kind) {
    case RewardGlyph::Kind::token: {
        // The coin of the packaged token picture: a disc with a ring and a "T" cut out of it,
        // so the ground shows through them on any ground. Drawn on a picture of its own.
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawEllipse(r.adjusted(s * 0.04, s * 0.04, -s * 0.04, -s * 0.04));
        // Clear sets the covered pixels to transparent whatever the pen or brush colour, so the
        // black below is never seen; it only has to be a solid stroke or fill.
        p.setCompositionMode(QPainter::CompositionMode_Clear);
        p.setPen(QPen(Qt::black, std::max(1.0, s * 0.06)));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(r.adjusted(s * 0.19, s * 0.19, -s * 0.19, -s * 0.19));
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        // The letter is laid out on a grid of 48 units. At s = 16 a unit is a third of a pixel, so
        // the bar from 17 to 31 is about 4.7 wide; bar and stem are both centred on 24.
        const double unit = s / 48.0;
        QPainterPath letter;
        letter.moveTo(r.left() + 17 * unit, r.top() + 16 * unit);
        letter.lineTo(r.left() + 31 * unit, r.top() + 16 * unit);
        letter.lineTo(r.left() + 31 * unit, r.top() + 20.5 * unit);
        letter.lineTo(r.left() + 26.25 * unit, r.top() + 20.5 * unit);
        letter.lineTo(r.left() + 26.25 * unit, r.top() + 33 * unit);
        letter.lineTo(r.left() + 21.75 * unit, r.top() + 33 * unit);
        letter.lineTo(r.left() + 21.75 * unit, r.top() + 20.5 * unit);
        letter.lineTo(r.left() + 17 * unit, r.top() + 20.5 * unit);
        letter.closeSubpath();
        p.drawPath(letter);
        // Later drawing with the same painter would otherwise erase instead of paint.
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        break;
    }
    case RewardGlyph::Kind::gem: {
        // A cut diamond: a flat crown over a pointed pavilion.
        QPainterPath path;
        path.moveTo(r.left() + s * 0.25, r.top() + s * 0.15);
        path.lineTo(r.right() - s * 0.25, r.top() + s * 0.15);
        path.lineTo(r.right() - s * 0.04, r.top() + s * 0.4);
        path.lineTo(r.center().x(), r.bottom() - s * 0.08);
        path.lineTo(r.left() + s * 0.04, r.top() + s * 0.4);
        path.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawPath(path);
        // This line is painted white, not cut out, so it stays white on any ground. At s = 16 its
        // width would be 0.96 and is raised to 1.
        p.setPen(QPen(Qt::white, std::max(1.0, s * 0.06)));
        p.drawLine(
            QPointF(r.left() + s * 0.1, r.top() + s * 0.4), QPointF(r.right() - s * 0.1, r.top() + s * 0.4));
        break;
    }
    case RewardGlyph::Kind::bomb: {
        // A round bomb with its fuse and a spark.
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        // The body ends at 0.72 of the width and starts at 0.3 of the height, which leaves the top
        // right free for fuse and spark.
        p.drawEllipse(QRectF(r.left() + s * 0.08, r.top() + s * 0.3, s * 0.64, s * 0.64));
        p.drawRect(QRectF(r.left() + s * 0.5, r.top() + s * 0.24, s * 0.16, s * 0.14));
        p.setPen(QPen(colour, std::max(1.0, s * 0.07), Qt::SolidLine, Qt::RoundCap));
        QPainterPath fuse;
        fuse.moveTo(r.left() + s * 0.6, r.top() + s * 0.24);
        fuse.quadTo(r.left() + s * 0.7, r.top() + s * 0.06, r.left() + s * 0.84, r.top() + s * 0.14);
        // With a brush set, drawPath would also fill the area between the curve and its chord.
        p.setBrush(Qt::NoBrush);
        p.drawPath(fuse);
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawEllipse(QPointF(r.left() + s * 0.88, r.top() + s * 0.12), s * 0.07, s * 0.07);
        break;
    }
    }
}

} // namespace

RewardGlyph::RewardGlyph(Kind kind, const QColor& colour, int size, QWidget* parent)
    : QWidget(parent)
    , kind_(kind)
    , colour_(colour)
{
    setFixedSize(size, size);
    setAttribute(Qt::WA_TranslucentBackground);
}

QPixmap RewardGlyph::pixmap(Kind kind, const QColor& colour, int size, double devicePixelRatio)
{
    // The pixmap is allocated in device pixels but drawn in logical ones: size 16 at ratio 1.5
    // gives 24 by 24 pixels, still addressed as 0 to 16.
    QPixmap picture(QSize(size, size) * devicePixelRatio);
    picture.setDevicePixelRatio(devicePixelRatio);
    // A new pixmap has undefined content, and the transparent fill also gives it the alpha channel
    // that the cut-outs need.
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    paintGlyph(p, kind, colour, QRectF(0, 0, size, size));
    return picture;
}

void RewardGlyph::paintEvent(QPaintEvent*)
{
    // Through a picture: the token's cut-outs clear the picture, not what lies below.
    QPainter p(this);
    p.drawPixmap(0, 0, pixmap(kind_, colour_, width(), devicePixelRatioF()));
}

} // namespace zentavo

#include "moc_reward_glyph.cpp"
