/*
 * Draws a radio and turns a left click on it into a change from off to on. A press is accepted so
 * that the release arrives here, and the release decides. setValue() repaints without calling
 * onChanged, so an owner can call it from that callback without a loop.
 */
#include "widgets/fields/radio_field.h"

#include "widgets/theme/kit_palette.h"

#include <QMouseEvent>
#include <QPainter>

namespace zentavo {

RadioField::RadioField(Params params, QWidget* parent)
    : QWidget(parent)
    , params_(std::move(params))
    , value_(params_.value)
{
    setObjectName(QStringLiteral("radio_field"));
    setFixedSize(size, size);
    setCursor(Qt::PointingHandCursor);
}

void RadioField::setValue(bool value)
{
    value_ = value;
    update();
}

void RadioField::mousePressEvent(QMouseEvent* event)
{
    event->setAccepted(event->button() == Qt::LeftButton);
}

void RadioField::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint())) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    // The release still counts as handled, so a parent does not get it as a click of its own.
    if (value_)
        return;
    // Set before the callback, so value() already reads true there.
    value_ = true;
    update();
    if (params_.onChanged)
        params_.onChanged(true);
}

void RadioField::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor colour = value_ ? params_.activeColor.value_or(KitPalette::color(KitPalette::accentBlue))
                                 : KitPalette::color(KitPalette::mutedGrey);
    // QRectF gives the true middle, 16 of 32; the integer centre would be 15.
    const QPointF centre = QRectF(rect()).center();
    painter.setPen(QPen(colour, 2));
    painter.setBrush(Qt::NoBrush);
    // The 2 wide pen straddles radius 9, covering 8 to 10, which leaves a gap of 3 around the dot
    // of radius 5.
    painter.drawEllipse(centre, 9, 9);
    if (value_) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawEllipse(centre, 5, 5);
    }
}

} // namespace zentavo

#include "moc_radio_field.cpp"
