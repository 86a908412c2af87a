#pragma once

#include "widgets/fields/value_picker.h"

#include <QWidget>

namespace zentavo {

class BasicDialogHeadless;

// The value wheel in a small dialog with cancel and save. The choice starts at the value it
// was opened with (the first value when there is none); save is shown only while the choice
// differs from that value, and closes the popup with the chosen index. Cancel closes it with
// nothing.
class ValuePickerDialogBase : public QWidget {
    Q_OBJECT

public:
    static constexpr int maxWheelHeight = 410;
    // Room for a time-zone name at the selected size.
    static constexpr int minWheelWidth = 360;

    ValuePickerDialogBase(QStringList labels, int valueIndex, std::optional<QString> title,
        KitTextStyle selectedTextStyle, QWidget* parent = nullptr);

    int selectedIndex() const { return selectedIndex_; }
    // The owner's value on a rebuild: a present value other than the one passed before becomes
    // the choice.
    void setValueIndex(int index);
    ValuePickerBase* wheel() const { return wheel_; }
    BasicDialogHeadless* frame() const { return frame_; }
    bool saveShown() const;

private:
    void choose(int index);

    int valueIndex_;
    int selectedIndex_;
    ValuePickerBase* wheel_ = nullptr;
    BasicDialogHeadless* frame_ = nullptr;
};

// The typed dialog: closes its popup with the index of the chosen item in `items`.
template <class T> class ValuePickerDialog : public ValuePickerDialogBase {
public:
    struct Params {
        QList<T> items {};
        std::optional<T> value {};
        std::optional<QString> title {};
        std::function<QString(const T&)> itemLabel {};
        KitTextStyle selectedTextStyle = KitTextStyle::boldFace(24, KitPalette::color(KitPalette::black));
    };

    explicit ValuePickerDialog(Params params, QWidget* parent = nullptr)
        : ValuePickerDialogBase(ValuePicker<T>::labelsOf(params.items, params.itemLabel),
            ValuePicker<T>::indexOf(params.items, params.value), params.title, params.selectedTextStyle,
            parent)
        , items_(params.items)
    {
    }

    void setValue(const std::optional<T>& value) { setValueIndex(ValuePicker<T>::indexOf(items_, value)); }
    std::optional<T> selectedValue() const
    {
        return selectedIndex() >= 0 ? std::optional<T>(items_.at(selectedIndex())) : std::nullopt;
    }

private:
    QList<T> items_;
};

} // namespace zentavo
