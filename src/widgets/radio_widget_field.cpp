/*
 * A radio button with a text beside it; a tap on either turns it on, and no tap turns it off.
 * value_ holds the state, and setValue() mirrors it to the radio without reporting; change() also
 * calls onChanged. Taps on the radio arrive through eventFilter(), those on the rest of the field
 * through the mouse handlers.
 */
#include "widgets/radio_widget_field.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QRadioButton>

namespace zentavo {

RadioWidgetField::RadioWidgetField(Params params, QWidget* parent)
    : QWidget(parent)
    , params_(std::move(params))
    , value_(params_.value)
{
    const QString text = params_.text.value_or(QString());
    setObjectName(QStringLiteral("tid_radio_click_") + text);
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    setStyleSheet(QStringLiteral("RadioWidgetField:hover{background:rgba(0,140,234,26);border-radius:4px;}"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    radio_ = new QRadioButton(this);
    // Qt would otherwise link radios that share a parent; here the checked state follows value_.
    radio_->setAutoExclusive(false);
    radio_->setFocusPolicy(Qt::NoFocus);
    radio_->setFixedSize(32, 32);
    radio_->setChecked(value_);
    if (params_.activeColor)
        radio_->setStyleSheet(
            QStringLiteral("QRadioButton::indicator:checked{background:%1;border-radius:7px;}")
                .arg(params_.activeColor->name()));
    // The radio never turns itself off: the press is taken here and decided by change().
    radio_->installEventFilter(this);
    row->addWidget(radio_);
    label_ = new QLabel(text, this);
    label_->setObjectName(QStringLiteral("tid_radio_text_") + text);
    label_->setWordWrap(true);
    // Caps the text at two lines: with a line spacing of 16 the limit is 16 * 2 + 2 = 34 pixels.
    label_->setMaximumHeight(label_->fontMetrics().lineSpacing() * 2 + 2);
    row->addWidget(label_, 1);
}

void RadioWidgetField::setValue(bool value)
{
    value_ = value;
    radio_->setChecked(value);
}

void RadioWidgetField::change(bool value)
{
    setValue(value);
    if (params_.onChanged)
        params_.onChanged(value);
}

void RadioWidgetField::mousePressEvent(QMouseEvent* event)
{
    // Taken, so the release comes back here as the tap.
    event->setAccepted(event->button() == Qt::LeftButton);
}

void RadioWidgetField::mouseReleaseEvent(QMouseEvent* event)
{
    // Letting go outside the field abandons the tap. Inside, onChanged is called even when the
    // value is already true, unlike for a tap on the radio.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        change(true);
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

bool RadioWidgetField::eventFilter(QObject* watched, QEvent* event)
{
    // A release is consumed even when it falls outside the radio or the value is already on, so
    // QRadioButton does not act on it. Only a left release inside, while off, becomes a change.
    if (watched == radio_ && event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton && radio_->rect().contains(mouse->position().toPoint())
            && !value_)
            change(true);
        return true;
    }
    // The mouse press is consumed too, which keeps the radio from entering its pressed state.
    if (watched == radio_ && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::KeyPress))
        return event->type() == QEvent::MouseButtonPress;
    return QWidget::eventFilter(watched, event);
}

} // namespace zentavo
