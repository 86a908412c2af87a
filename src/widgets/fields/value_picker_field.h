#pragma once

#include "widgets/fields/picker_field.h"
#include "widgets/fields/value_picker_dialog.h"

#include <QCoro/QCoroTask>
#include <QMargins>
#include <QMarginsF>
#include <QWidget>

#include <functional>
#include <optional>

namespace zentavo {

// A read-only text field that shows the current value and opens the value dialog when tapped;
// a value saved in the dialog that differs from the current one becomes the field's and is
// reported. Without values the field shows the text for no value and does not open.
class ValuePickerFieldBase : public PickerField {
    Q_OBJECT

public:
    struct Look {
        std::optional<QString> id {};
        std::optional<QString> label {};
        std::optional<QString> dialogTitle {};
        double fontSize = 24;
        std::optional<QMargins> padding {};
        std::optional<QMarginsF> contentPadding {};
    };

    // `valueText` gets an index or -1 for no value.
    ValuePickerFieldBase(QStringList labels, int valueIndex, std::function<QString(int)> valueText, Look look,
        std::function<void(int)> onChanged, QWidget* parent = nullptr);

    int selectedIndex() const { return selectedIndex_; }
    // The owner's value on a rebuild: taken when it differs from the one passed before.
    void setValueIndex(int index);

private:
    // Opens the dialog; nothing without values.
    QCoro::Task<void> pick() override;
    void showSelected();

    QStringList labels_;
    int valueIndex_;
    int selectedIndex_;
    std::function<QString(int)> valueText_;
    Look look_;
    std::function<void(int)> onChanged_;
};

template <class T> class ValuePickerField : public ValuePickerFieldBase {
public:
    struct Params {
        std::optional<QString> id {};
        std::optional<QString> label {};
        std::optional<QString> dialogTitle {};
        QList<T> items {};
        std::optional<T> value {};
        std::function<void(const std::optional<T>&)> onChanged {};
        std::function<QString(const std::optional<T>&)> valueText {};
        std::function<QString(const T&)> itemLabel {};
        double fontSize = 24;
        std::optional<QMargins> padding {};
        std::optional<QMarginsF> contentPadding {};
    };

    explicit ValuePickerField(Params params, QWidget* parent = nullptr)
        : ValuePickerFieldBase(
            ValuePicker<T>::labelsOf(params.items, params.itemLabel),
            ValuePicker<T>::indexOf(params.items, params.value),
            [items = params.items, valueText = params.valueText](int index) {
                if (!valueText)
                    return QString();
                return valueText(index >= 0 ? std::optional<T>(items.at(index)) : std::nullopt);
            },
            Look {
                .id = params.id,
                .label = params.label,
                .dialogTitle = params.dialogTitle,
                .fontSize = params.fontSize,
                .padding = params.padding,
                .contentPadding = params.contentPadding,
            },
            [items = params.items, onChanged = params.onChanged](int index) {
                if (onChanged)
                    onChanged(index >= 0 ? std::optional<T>(items.at(index)) : std::nullopt);
            },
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
