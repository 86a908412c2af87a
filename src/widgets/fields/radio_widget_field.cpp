/*
 * Puts a radio and its text in a row that highlights under the mouse and can be tapped as a whole.
 * The radio holds the only copy of the current value; params_.value just sets its start. A tap on
 * the row and a report from the radio both end in change(), which updates the radio and then tells
 * the owner.
 */
#include "widgets/fields/radio_widget_field.h"

#include "widgets/fields/radio_field.h"
#include "widgets/text/plain_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace zentavo {

RadioWidgetField::RadioWidgetField(Params params, QWidget* parent)
    : QWidget(parent)
    , params_(std::move(params))
{
    const QString text = params_.text.value_or(QString());
    setObjectName(QStringLiteral("tid_radio_click_") + text);
    // Makes Qt repaint the row when the mouse enters or leaves, which paintEvent() needs to show
    // and clear the highlight.
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    radio_ = new RadioField(
        RadioField::Params {
            .value = params_.value,
            .onChanged = [this](bool value) { change(value); },
            .activeColor = params_.activeColor,
        },
        this);
    row->addWidget(radio_);
    label_ = new PlainLabel(text, this);
    label_->setObjectName(QStringLiteral("tid_radio_text_") + text);
    label_->setWordWrap(true);
    params_.textStyle.applyTo(label_);
    // Room for two lines and 2 pixels more: a line spacing of 17 gives 36. Measured after the text
    // style is applied, so that it follows the label's final font.
    label_->setMaximumHeight(label_->fontMetrics().lineSpacing() * 2 + 2);
    row->addWidget(label_, 1);
}

bool RadioWidgetField::value() const
{
    return radio_->value();
}

void RadioWidgetField::setValue(bool value)
{
    radio_->setValue(value);
}

void RadioWidgetField::change(bool value)
{
    // Does not call back into change(), because the radio's setValue() is silent. After a click on
    // the radio itself it sets the value already there.
    radio_->setValue(value);
    if (params_.onChanged)
        params_.onChanged(value);
}

void RadioWidgetField::paintEvent(QPaintEvent*)
{
    if (!underMouse())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(KitPalette::color(KitPalette::accentBlue, 0.1));
    painter.drawRoundedRect(QRectF(rect()), 4, 4);
}

void RadioWidgetField::mousePressEvent(QMouseEvent* event)
{
    // Taken, so the release comes back here as the tap.
    event->setAccepted(event->button() == Qt::LeftButton);
}

void RadioWidgetField::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        change(true);
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

} // namespace zentavo

#include "moc_radio_widget_field.cpp"
