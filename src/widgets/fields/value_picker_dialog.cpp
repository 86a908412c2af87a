/*
 * Puts a value wheel in a dialog frame and keeps two indices apart: valueIndex_ is what the owner
 * last passed, selectedIndex_ is the current choice. Wheel changes arrive through choose(), which
 * updates the choice, the wheel and the save button together, and saving hands the choice to the
 * popup as its result.
 */
#include "widgets/fields/value_picker_dialog.h"

#include "widgets/buttons/progress_button.h"
#include "widgets/dialogs/basic_dialog_headless.h"
#include "widgets/overlay/blurred_popup.h"

#include <QScrollArea>
#include <QVBoxLayout>

namespace zentavo {

// labels is tested for emptiness here, before the body moves it into the wheel. With three labels
// and valueIndex -1 the choice starts at 0, so save shows at once; without labels both indices are
// -1 and it stays hidden.
ValuePickerDialogBase::ValuePickerDialogBase(QStringList labels, int valueIndex, std::optional<QString> title,
    KitTextStyle selectedTextStyle, QWidget* parent)
    : QWidget(parent)
    , valueIndex_(valueIndex)
    , selectedIndex_(valueIndex >= 0 ? valueIndex : (labels.isEmpty() ? -1 : 0))
{
    setObjectName(QStringLiteral("value_picker_dialog"));
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    wheel_ = new ValuePickerBase(std::move(labels), selectedIndex_,
        ValuePickerBase::Look {
            .selectedTextStyle = std::move(selectedTextStyle),
            .selectionDecoration = CustomInputBorder(
                CustomInputBorder::BorderSide { KitPalette::color(KitPalette::accentBlue), 1 }, 16),
        },
        [this](int index) { choose(index); });
    wheel_->setMaximumHeight(maxWheelHeight);
    wheel_->setMinimumWidth(minWheelWidth);
    column->addWidget(wheel_);
    frame_ = new BasicDialogHeadless(BasicDialogHeadless::Params {
        .title = std::move(title),
        .child = content,
        .onSave = [this]() -> QCoro::Task<Outcome<void>> {
            // Reads selectedIndex_ when save is pressed, so the latest choice is sent.
            BlurredPopup::close(this, QVariant(selectedIndex_));
            co_return Outcome<void>::success();
        },
        .showCancel = true,
        .maxWidth = 420,
    });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame_);
    frame_->saveButton()->setVisible(saveShown());
    // The wheel fits the dialog whole: its own scrolling is the only one.
    if (auto* area = frame_->findChild<QScrollArea*>()) {
        area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area->setMinimumSize(minWheelWidth, ValuePickerBase::itemHeight * ValuePickerBase::visibleItemCount);
    }
}

bool ValuePickerDialogBase::saveShown() const
{
    return selectedIndex_ != valueIndex_;
}

void ValuePickerDialogBase::choose(int index)
{
    selectedIndex_ = index;
    wheel_->setValueIndex(index);
    frame_->saveButton()->setVisible(saveShown());
}

void ValuePickerDialogBase::setValueIndex(int index)
{
    // Compared with the owner's value, not the choice: opened at 2 and turned to 5, a repeated 2
    // leaves 5 alone, while 3 moves the wheel to 3 and hides save.
    if (index == valueIndex_)
        return;
    valueIndex_ = index;
    if (index >= 0)
        choose(index);
    else
        frame_->saveButton()->setVisible(saveShown());
}

} // namespace zentavo

#include "moc_value_picker_dialog.cpp"
