/*
 * Tracks the pointer in a flag that enter and leave events flip, each asking for a repaint.
 * Painting draws the rounded box only while the flag is set; child widgets paint after their
 * parent, so the element stays on top.
 */
#include "widgets/text/translate_on_hover.h"

#include <QPainter>
#include <QVBoxLayout>

namespace zentavo {

TranslateOnHover::TranslateOnHover(
    QWidget* element, std::optional<QColor> colour, double radius, QWidget* parent)
    : QWidget(parent)
    , colour_(colour.value_or(QColor(0x3D, 0xAD, 0xF2, 77)))
    , radius_(radius)
{
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The layout makes this widget the element's parent, so the element is destroyed along with
    // it.
    layout->addWidget(element);
}

void TranslateOnHover::enterEvent(QEnterEvent* event)
{
    hovered_ = true;
    update();
    QWidget::enterEvent(event);
}

void TranslateOnHover::leaveEvent(QEvent* event)
{
    hovered_ = false;
    update();
    QWidget::leaveEvent(event);
}

void TranslateOnHover::paintEvent(QPaintEvent*)
{
    if (!hovered_)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour_);
    painter.drawRoundedRect(rect(), radius_, radius_);
}

} // namespace zentavo

#include "moc_translate_on_hover.cpp"
