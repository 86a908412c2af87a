#include "widgets/fields/checkbox_field.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace zentavo {

CheckboxField::CheckboxField(Params params, QWidget* parent)
    : QWidget(parent)
    , params_(std::move(params))
    , ownerValue_(params_.value)
    , value_(params_.value)
{
    setObjectName(QStringLiteral("checkbox_field"));
    setFixedSize(size, size);
    setEnabled(!params_.readOnly);
    if (!params_.readOnly)
        setCursor(Qt::PointingHandCursor);
}

void CheckboxField::setValue(bool value)
{
    if (value == ownerValue_)
        return;
    ownerValue_ = value;
    value_ = value;
    update();
}

void CheckboxField::toggle()
{
    if (params_.readOnly)
        return;
    value_ = !value_;
    update();
    if (params_.onChanged)
        params_.onChanged(value_);
}

void CheckboxField::mousePressEvent(QMouseEvent* event)
{
    event->setAccepted(event->button() == Qt::LeftButton && !params_.readOnly);
}

void CheckboxField::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        toggle();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void CheckboxField::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled())
        painter.setOpacity(0.5);
    // The toolkit's box of 18 in the middle of the 32 tap area.
    const QRectF box(7, 7, 18, 18);
    if (value_) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(params_.activeColor.value_or(KitPalette::color(KitPalette::accentBlue)));
        painter.drawRoundedRect(box, 6, 6);
        QPainterPath mark;
        mark.moveTo(box.left() + 4, box.center().y());
        mark.lineTo(box.left() + 7.5, box.bottom() - 4.5);
        mark.lineTo(box.right() - 3.5, box.top() + 5);
        painter.setPen(QPen(params_.checkColor.value_or(KitPalette::color(KitPalette::white)), 2.2,
            Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(mark);
        return;
    }
    painter.setPen(QPen(params_.borderColor, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(box.adjusted(1, 1, -1, -1), 6, 6);
}

} // namespace zentavo

#include "moc_checkbox_field.cpp"
