#pragma once

#include "widgets/table/cell_widget.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;

namespace zentavo {

class CustomMenu;
class InputField;
class RadioWidgetField;

// The duration filter of a wide table column: a unit and inclusive bounds. Invalid bounds are
// refused with a message and the popup stays open; ANY applies as no filter.
class DurationPopup : public QWidget {
    Q_OBJECT
public:
    struct Params {
        std::optional<QString> title {};
        std::optional<TableFilter> current {};
        std::function<void(const QList<TableFilter>&)> onApply {};
    };

    DurationPopup(Params params, CustomMenu& menu, QWidget* parent = nullptr);

    const CustomDuration& selectedDuration() const { return selected_; }
    const std::optional<QString>& errorText() const { return error_; }
    // The first failed rule's message, or none.
    static std::optional<QString> validate(const CustomDuration& duration);

private:
    void changed(const CustomDuration& duration);
    void refresh();
    void apply();

    Params params_;
    QPointer<CustomMenu> menu_;
    CustomDuration selected_;
    std::optional<QString> error_;
    QList<std::pair<DurationType, RadioWidgetField*>> radios_;
    QWidget* bounds_ = nullptr;
    QLabel* errorLabel_ = nullptr;
};

} // namespace zentavo
