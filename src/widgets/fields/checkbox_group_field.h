#pragma once

#include "widgets/theme/kit_text_style.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace zentavo {

class RadioWidgetField;

// A single choice among labelled radios, one row per option in order. The selection starts
// empty (the owner cannot preset it); a row turned on becomes the selection and is reported.
// The rows are `RadioWidgetField`s, so their test ids are those of the labels.
class CheckboxGroupFieldBase : public QWidget {
    Q_OBJECT

public:
    CheckboxGroupFieldBase(const QStringList& labels, std::function<void(int)> onSelected, QWidget* parent);

    // The selected row, or -1.
    int selectedIndex() const { return selected_; }
    QList<RadioWidgetField*> rows() const { return rows_; }

private:
    void select(int index);

    std::function<void(int)> onSelected_;
    QList<RadioWidgetField*> rows_;
    int selected_ = -1;
};

// The typed group: `options` pairs each label with its value, in order.
template <class T> class CheckboxGroupField : public CheckboxGroupFieldBase {
public:
    using Options = QList<QPair<QString, T>>;

    CheckboxGroupField(
        Options options, std::function<void(std::optional<T>)> onChanged, QWidget* parent = nullptr)
        : CheckboxGroupFieldBase(
            labelsOf(options),
            [options, onChanged = std::move(onChanged)](int index) {
                if (onChanged)
                    onChanged(index < 0 ? std::nullopt : std::optional<T>(options.at(index).second));
            },
            parent)
        , options_(options)
    {
    }

    std::optional<T> selectedValue() const
    {
        const int index = selectedIndex();
        return index < 0 ? std::nullopt : std::optional<T>(options_.at(index).second);
    }

private:
    static QStringList labelsOf(const Options& options)
    {
        QStringList labels;
        for (const auto& option : options)
            labels.append(option.first);
        return labels;
    }

    Options options_;
};

} // namespace zentavo
