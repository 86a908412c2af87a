#include "widgets/fields/checkbox_group_field.h"

#include "widgets/fields/radio_widget_field.h"

#include <QVBoxLayout>

namespace zentavo {

CheckboxGroupFieldBase::CheckboxGroupFieldBase(
    const QStringList& labels, std::function<void(int)> onSelected, QWidget* parent)
    : QWidget(parent)
    , onSelected_(std::move(onSelected))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (int i = 0; i < labels.size(); ++i) {
        auto* row = new RadioWidgetField(
            RadioWidgetField::Params {
                .value = false,
                .onChanged =
                    [this, i](bool on) {
                        if (on)
                            select(i);
                    },
                .text = labels.at(i),
            },
            this);
        rows_.append(row);
        column->addWidget(row);
    }
}

void CheckboxGroupFieldBase::select(int index)
{
    selected_ = index;
    // The group rebuilds its rows with the selection: radios always take their owner's value.
    for (int i = 0; i < rows_.size(); ++i)
        rows_.at(i)->setValue(i == index);
    if (onSelected_)
        onSelected_(selected_);
}

} // namespace zentavo

#include "moc_checkbox_group_field.cpp"
