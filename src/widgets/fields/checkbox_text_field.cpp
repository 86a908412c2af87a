/*
 * Lays a checkbox and a wrapping label in one row and turns a left click on the row into a toggle
 * of the box. The box holds the state: params_.value only seeds it, and value() and setValue() go
 * straight to it. Changes reach the owner through the box's onChanged lambda, which tolerates an
 * empty callback.
 */
#include "widgets/fields/checkbox_text_field.h"

#include "widgets/fields/checkbox_field.h"
#include "widgets/text/plain_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>

namespace zentavo {

CheckboxTextField::CheckboxTextField(Params params, QWidget* parent)
    : QWidget(parent)
    , params_(std::move(params))
{
    setCursor(Qt::PointingHandCursor);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    box_ = new CheckboxField(
        CheckboxField::Params {
            .value = params_.value,
            .onChanged =
                [this](bool value) {
                    if (params_.onChanged)
                        params_.onChanged(value);
                },
            .readOnly = false,
            .activeColor = params_.activeColor,
            .checkColor = params_.checkColor,
            .borderColor = params_.borderColor,
        },
        this);
    row->addWidget(box_);
    label_ = new PlainLabel(params_.text.value_or(QString()), this);
    label_->setWordWrap(true);
    params_.textStyle.applyTo(label_);
    // Room for two lines plus 2 pixels: a line spacing of 17 gives 2 * 17 + 2 = 36. Measured after
    // applyTo(), so it follows the font the label then has.
    label_->setMaximumHeight(label_->fontMetrics().lineSpacing() * 2 + 2);
    row->addWidget(label_, 1);
}

bool CheckboxTextField::value() const
{
    return box_->value();
}

void CheckboxTextField::setValue(bool value)
{
    box_->setValue(value);
}

void CheckboxTextField::mousePressEvent(QMouseEvent* event)
{
    // Taken, so the release comes back here as the tap.
    event->setAccepted(event->button() == Qt::LeftButton);
}

void CheckboxTextField::mouseReleaseEvent(QMouseEvent* event)
{
    // A press dragged off the row and released outside it toggles nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        box_->toggle();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

} // namespace zentavo

#include "moc_checkbox_text_field.cpp"
