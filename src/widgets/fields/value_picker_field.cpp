/*
 * Shows the text for one index in an input field and lets a dialog change it. pick() is a
 * coroutine that waits for the popup's result, then updates the index, the text and the listener
 * in that order; setValueIndex() changes index and text without calling the listener.
 */
#include "widgets/fields/value_picker_field.h"

#include "widgets/fields/input_field.h"
#include "widgets/overlay/widget_extension.h"

#include <QPointer>

namespace zentavo {

// An index of -1 is kept as it is, so saving the first value in the dialog counts as a change from
// -1 to 0.
ValuePickerFieldBase::ValuePickerFieldBase(QStringList labels, int valueIndex,
    std::function<QString(int)> valueText, Look look, std::function<void(int)> onChanged, QWidget* parent)
    : PickerField(parent)
    , labels_(std::move(labels))
    , valueIndex_(valueIndex)
    , selectedIndex_(valueIndex)
    , valueText_(std::move(valueText))
    , look_(std::move(look))
    , onChanged_(std::move(onChanged))
{
    InputField::Params params {
        .id = look_.id.value_or(QStringLiteral("tid_value_picker_field")),
        .label = look_.label,
        .value = valueText_ ? valueText_(selectedIndex_) : QString(),
        .textAlign = Qt::AlignHCenter,
        .contentPadding = look_.contentPadding,
    };
    if (look_.padding)
        params.padding = *look_.padding;
    setField(std::move(params));
}

void ValuePickerFieldBase::setValueIndex(int index)
{
    // Repeating the old value does not undo a saved choice: passed 1, saved 4, passed 1 again, the
    // field stays at 4.
    if (index == valueIndex_)
        return;
    valueIndex_ = index;
    selectedIndex_ = index;
    showSelected();
}

void ValuePickerFieldBase::showSelected()
{
    inputField()->setText(valueText_ ? valueText_(selectedIndex_) : QString());
}

QCoro::Task<void> ValuePickerFieldBase::pick()
{
    // Without values there is nothing to choose (and no first value to start from).
    if (labels_.isEmpty())
        co_return;
    // The field can be deleted while the popup is open, so no member may be touched after the wait
    // until this pointer is checked.
    QPointer<ValuePickerFieldBase> self(this);
    auto* dialog = new ValuePickerDialogBase(labels_, selectedIndex_, look_.dialogTitle,
        KitTextStyle::boldFace(look_.fontSize, KitPalette::color(KitPalette::black)));
    const std::optional<QVariant> result = co_await WidgetExtension::showInPopup(this, dialog);
    if (!self)
        co_return;
    if (!result || !result->canConvert<int>())
        co_return;
    const int chosen = result->toInt();
    if (chosen == selectedIndex_)
        co_return;
    selectedIndex_ = chosen;
    showSelected();
    // Called last, so a listener that asks for selectedIndex() already gets the new one.
    if (onChanged_)
        onChanged_(chosen);
}

} // namespace zentavo

#include "moc_value_picker_field.cpp"
