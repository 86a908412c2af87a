#pragma once

#include "widgets/fields/custom_input_border.h"
#include "widgets/state/testable.h"
#include "widgets/theme/kit_palette.h"

#include <QMargins>
#include <QMarginsF>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QComboBox;
class QLabel;

namespace zentavo {

// A labelled single-choice field in the look of the text field: the label sits inside while
// nothing is chosen and floats once a row is; the open list offers one row per choice (a text,
// or a row the caller builds). It keeps the user's choice; the owner's value replaces it only
// when it differs from the value the owner passed before. Read-only, the list does not open.
class InputDropdownFieldBase : public QWidget, public Testable {
    Q_OBJECT

public:
    struct Look {
        std::optional<QString> id {};
        std::optional<QString> label {};
        QWidget* prefixIcon = nullptr;
        // Absent: rows of 48 and a dense field.
        std::optional<int> itemHeight {};
        // Replaces the normal, enabled and focused outlines.
        std::optional<CustomInputBorder> border {};
        std::optional<QMarginsF> contentPadding {};
        QMargins padding { 0, 4, 0, 12 };
        QColor fillColor = KitPalette::color(KitPalette::white);
        bool readOnly = false;
    };

    struct Rows {
        int count = 0;
        std::function<QString(int)> label {};
        // Takes precedence over the label; the field owns what it returns.
        std::function<QWidget*(int)> builder {};
        // The text the automation reads of a row; the label when absent.
        std::function<QString(int)> findValue {};
    };

    InputDropdownFieldBase(
        Rows rows, int valueIndex, Look look, std::function<void(int)> onChosen, QWidget* parent = nullptr);
    ~InputDropdownFieldBase() override;

    static constexpr int defaultItemHeight = 48;
    // The open list shows this many rows at most and scrolls through the rest.
    static constexpr int maxVisibleRows = 8;
    static QMarginsF defaultContentPadding() { return QMarginsF(10, 15, 10, 15); }

    int currentIndex() const { return current_; }
    // The owner's value on a rebuild.
    void setValueIndex(int index);
    // A choice as the user makes it in the open list.
    void choose(int index);
    QComboBox* comboBox() const;
    QLabel* labelWidget() const { return label_; }
    bool isLabelFloating() const { return label_ && current_ >= 0; }
    bool isDense() const { return !look_.itemHeight; }
    int itemHeight() const { return look_.itemHeight.value_or(defaultItemHeight); }
    CustomInputBorder currentBorder() const;
    // A row drawn by the builder, made on first use.
    QWidget* rowWidget(int index) const;
    QString rowText(int index) const;

    std::optional<QString> testValue() const override;
    bool setTestValue(const QVariant& value) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class Box;
    class Combo;
    class RowDelegate;

    void showCurrent();

    Rows rows_;
    Look look_;
    std::function<void(int)> onChosen_;
    int ownerIndex_;
    int current_;
    Box* box_ = nullptr;
    Combo* combo_ = nullptr;
    QLabel* label_ = nullptr;
    mutable std::vector<std::unique_ptr<QWidget>> builtRows_;
};

// The typed field over `items`; `onChanged` is told of each choice the user makes.
template <class T> class InputDropdownField : public InputDropdownFieldBase {
public:
    struct Params {
        std::optional<QString> id {};
        std::function<QString(const T&)> findValue {};
        std::optional<QString> label {};
        QList<T> items {};
        std::optional<T> value {};
        std::function<void(const std::optional<T>&)> onChanged {};
        std::function<QString(const T&)> itemLabel {};
        std::function<QWidget*(const T&)> itemBuilder {};
        bool readOnly = false;
        QWidget* prefixIcon = nullptr;
        std::optional<int> itemHeight {};
        std::optional<CustomInputBorder> border {};
        std::optional<QMarginsF> contentPadding {};
        QMargins padding { 0, 4, 0, 12 };
        QColor fillColor = KitPalette::color(KitPalette::white);
    };

    explicit InputDropdownField(Params params, QWidget* parent = nullptr)
        : InputDropdownFieldBase(
            rowsOf(params), indexOf(params.items, params.value),
            Look {
                .id = params.id,
                .label = params.label,
                .prefixIcon = params.prefixIcon,
                .itemHeight = params.itemHeight,
                .border = params.border,
                .contentPadding = params.contentPadding,
                .padding = params.padding,
                .fillColor = params.fillColor,
                .readOnly = params.readOnly,
            },
            [items = params.items, onChanged = params.onChanged](int index) {
                if (onChanged)
                    onChanged(index >= 0 ? std::optional<T>(items.at(index)) : std::nullopt);
            },
            parent)
        , items_(params.items)
    {
    }

    void setValue(const std::optional<T>& value) { setValueIndex(indexOf(items_, value)); }
    std::optional<T> currentValue() const
    {
        return currentIndex() >= 0 ? std::optional<T>(items_.at(currentIndex())) : std::nullopt;
    }

private:
    static int indexOf(const QList<T>& items, const std::optional<T>& value)
    {
        return value ? static_cast<int>(items.indexOf(*value)) : -1;
    }

    static Rows rowsOf(const Params& params)
    {
        Rows rows;
        rows.count = static_cast<int>(params.items.size());
        rows.label = [items = params.items, itemLabel = params.itemLabel](
                         int index) { return itemLabel ? itemLabel(items.at(index)) : QString(); };
        if (params.itemBuilder)
            rows.builder = [items = params.items, builder = params.itemBuilder](
                               int index) { return builder(items.at(index)); };
        if (params.findValue)
            rows.findValue = [items = params.items, find = params.findValue](
                                 int index) { return find(items.at(index)); };
        return rows;
    }

    QList<T> items_;
};

} // namespace zentavo
