#include "widgets/checkbox_text_field.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>

namespace zentavo {

CheckboxTextField::CheckboxTextField(Params params, QWidget* parent)
    : QWidget(parent)
    , params_(std::move(params))
    , ownerValue_(params_.value)
    , value_(params_.value)
{
    setCursor(Qt::PointingHandCursor);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    box_ = new QCheckBox(this);
    box_->setFixedSize(32, 32);
    box_->setFocusPolicy(Qt::NoFocus);
    box_->setChecked(value_);
    QString style = QStringLiteral(
        "QCheckBox::indicator{border:2px solid %1;border-radius:6px;width:18px;height:18px;}")
                        .arg(params_.borderColor.name());
    if (params_.activeColor)
        style += QStringLiteral("QCheckBox::indicator:checked{background:%1;}")
                     .arg(params_.activeColor->name());
    box_->setStyleSheet(style);
    QObject::connect(box_, &QCheckBox::clicked, this, [this](bool checked) { change(checked); });
    row->addWidget(box_);
    label_ = new QLabel(params_.text.value_or(QString()), this);
    label_->setWordWrap(true);
    label_->setMaximumHeight(label_->fontMetrics().lineSpacing() * 2 + 2);
    row->addWidget(label_, 1);
}

void CheckboxTextField::setValue(bool value)
{
    if (value == ownerValue_)
        return;
    ownerValue_ = value;
    value_ = value;
    box_->setChecked(value);
}

void CheckboxTextField::change(bool value)
{
    value_ = value;
    box_->setChecked(value);
    if (params_.onChanged)
        params_.onChanged(value);
}

void CheckboxTextField::mousePressEvent(QMouseEvent* event)
{
    // Taken, so the release comes back here as the tap.
    event->setAccepted(event->button() == Qt::LeftButton);
}

void CheckboxTextField::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        change(!value_);
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

} // namespace zentavo
