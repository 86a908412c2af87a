#include "widgets/fields/picker_field.h"

#include <QPointer>
#include <QVBoxLayout>

namespace zentavo {

PickerField::PickerField(QWidget* parent)
    : QWidget(parent)
{
}

void PickerField::setField(InputField::Params params)
{
    params.onTap = [this] { open(); };
    params.readOnly = true;
    params.mouseCursor = Qt::PointingHandCursor;
    field_ = new InputField(std::move(params), this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(field_);
}

void PickerField::open()
{
    if (!picking_)
        run();
}

QCoro::Task<void> PickerField::run()
{
    QPointer<PickerField> self(this);
    picking_ = true;
    co_await pick();
    if (self)
        picking_ = false;
}

} // namespace zentavo

#include "moc_picker_field.cpp"
