#pragma once

#include "widgets/fields/dropdown_item.h"
#include "widgets/state/testable.h"

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;

namespace zentavo {

class FlowLayout;

// A labelled multi-choice field: the chosen items as chips in a wrapping header, and, while
// open, a list above the page in which each item can be ticked. Items with equal labels are
// one choice. Each change the list reports goes through the owner's adjustment (which may
// rewrite it, say choosing the whole family unticks the children); the list then shows the
// adjusted selection, the field remembers it as the previous one for the next change, and the
// owner is told. The owner's later selections are not applied: a new field resets it.
class MultiDropdownFieldBase : public QWidget, public Testable {
    Q_OBJECT

public:
    using Adjust
        = std::function<std::optional<QList<int>>(const QList<int>& previous, const QList<int>& next)>;

    struct Items {
        QStringList labels {};
        std::function<QWidget*(int)> chip {};
        std::function<QWidget*(int, bool selected)> row {};
    };

    struct Look {
        std::optional<QString> id {};
        std::optional<QString> label {};
        QWidget* prefixIcon = nullptr;
        bool readOnly = false;
        std::optional<QString> errorText {};
    };

    MultiDropdownFieldBase(Items items, QList<int> selected, Look look, Adjust adjust,
        std::function<void(const QList<int>&)> onChanged, QWidget* parent = nullptr);
    ~MultiDropdownFieldBase() override;

    // The selection shown, one index per choice (the first item of a label), in order.
    QList<int> selection() const { return selection_; }
    QList<int> remembered() const { return remembered_; }
    QString labelAt(int index) const { return items_.labels.value(index); }
    // The list's report of a new selection, as the overlay makes it when a row is ticked.
    void report(const QList<int>& reported);
    // Ticks or unticks a row, as a click on it does.
    void toggle(int index);

    void open();
    void close();
    bool isOpen() const { return !popup_.isNull(); }
    // The open list's rows, in item order.
    QList<QWidget*> rows() const;
    QList<QWidget*> chips() const { return chips_; }
    QLabel* labelWidget() const { return label_; }
    int labelIndent() const;
    void setErrorText(const std::optional<QString>& errorText);
    QLabel* errorLabel() const { return error_; }

    std::optional<QString> testValue() const override;
    std::optional<QString> testError() const override { return look_.errorText; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    class Popup;

    QList<int> canonical(const QList<int>& indices) const;
    void rebuildChips();
    void rebuildRows();
    void refreshLabel();

    Items items_;
    Look look_;
    Adjust adjust_;
    std::function<void(const QList<int>&)> onChanged_;
    QList<int> selection_;
    QList<int> remembered_;
    bool busy_ = false;
    QWidget* header_ = nullptr;
    FlowLayout* chipLayout_ = nullptr;
    QList<QWidget*> chips_;
    QLabel* label_ = nullptr;
    QLabel* arrow_ = nullptr;
    QLabel* error_ = nullptr;
    QPointer<Popup> popup_;
};

// The typed field over `items`.
template <class T> class MultiDropdownField : public MultiDropdownFieldBase {
public:
    struct Params {
        std::optional<QString> id {};
        std::optional<QString> label {};
        QWidget* prefixIcon = nullptr;
        QList<T> items {};
        QList<T> selectedItems {};
        std::function<QString(const T&)> itemLabel {};
        std::function<QWidget*(const T&)> selectedItemBuilder {};
        std::function<QWidget*(const T&, bool selected)> listItemBuilder {};
        std::function<std::optional<QList<T>>(const QList<T>& previous, const QList<T>& next)>
            adjustSelection {};
        std::function<void(const QList<T>&)> onChanged {};
        bool readOnly = false;
        std::optional<QString> errorText {};
    };

    explicit MultiDropdownField(Params params, QWidget* parent = nullptr)
        : MultiDropdownFieldBase(
            itemsOf(params), indicesOf(params, params.selectedItems),
            Look {
                .id = params.id,
                .label = params.label,
                .prefixIcon = params.prefixIcon,
                .readOnly = params.readOnly,
                .errorText = params.errorText,
            },
            adjustOf(params),
            [items = params.items, onChanged = params.onChanged](const QList<int>& indices) {
                if (onChanged)
                    onChanged(valuesOf(items, indices));
            },
            parent)
        , items_(params.items)
    {
    }

    QList<T> selectedValues() const { return valuesOf(items_, selection()); }
    QList<DropdownItem<T>> selectedItems() const
    {
        QList<DropdownItem<T>> result;
        for (const int index : selection())
            result.append(DropdownItem<T> { items_.at(index), labelAt(index) });
        return result;
    }

private:
    static QList<T> valuesOf(const QList<T>& items, const QList<int>& indices)
    {
        QList<T> values;
        for (const int index : indices)
            values.append(items.at(index));
        return values;
    }

    // Each value stands for the first item with its label; values without one are dropped.
    static QList<int> indicesOf(const Params& params, const QList<T>& values)
    {
        QList<int> indices;
        for (const T& value : values) {
            const QString label = params.itemLabel ? params.itemLabel(value) : QString();
            for (int i = 0; i < params.items.size(); ++i) {
                if ((params.itemLabel ? params.itemLabel(params.items.at(i)) : QString()) == label) {
                    indices.append(i);
                    break;
                }
            }
        }
        return indices;
    }

    static Items itemsOf(const Params& params)
    {
        Items items;
        for (const T& item : params.items)
            items.labels.append(params.itemLabel ? params.itemLabel(item) : QString());
        items.chip = [values = params.items, builder = params.selectedItemBuilder](
                         int index) -> QWidget* { return builder ? builder(values.at(index)) : nullptr; };
        items.row = [values = params.items, builder = params.listItemBuilder](
                        int index, bool selected) -> QWidget* {
            return builder ? builder(values.at(index), selected) : nullptr;
        };
        return items;
    }

    static Adjust adjustOf(const Params& params)
    {
        if (!params.adjustSelection)
            return {};
        return [params](const QList<int>& previous, const QList<int>& next) -> std::optional<QList<int>> {
            const std::optional<QList<T>> result
                = params.adjustSelection(valuesOf(params.items, previous), valuesOf(params.items, next));
            if (!result)
                return std::nullopt;
            return indicesOf(params, *result);
        };
    }

    QList<T> items_;
};

} // namespace zentavo
