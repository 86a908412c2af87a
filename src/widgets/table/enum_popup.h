#pragma once

#include "widgets/table/cell_widget.h"

#include <QWidget>

#include <functional>
#include <optional>

class QVBoxLayout;

namespace zentavo {

class InputField;

// The value filter of a wide table column: a tick list of the values occurring in the column,
// searchable when there are more than six. It starts from the column's current pairs at every
// opening and applies one pair per ticked value in the order of ticking.
class EnumPopup : public QWidget {
    Q_OBJECT
public:
    static constexpr int searchThreshold = 6;
    static constexpr int listMaxHeight = 300;

    struct Params {
        std::optional<QString> title {};
        // One per row; a value may itself be a list.
        QList<CellValue> values {};
        QList<TableFilter> current {};
        std::function<void(const QList<TableFilter>&)> onApply {};
        // Closes the menu the popup is shown in.
        std::function<void()> onClose {};
    };

    explicit EnumPopup(Params params, QWidget* parent = nullptr);

    const QList<CellValue>& items() const { return items_; }
    const QList<CellValue>& selected() const { return selected_; }
    const QList<CellValue>& filtered() const { return filtered_; }

private:
    void onFilter();
    void onTextSearch(const QString& text);
    void rebuildList();
    void toggle(const CellValue& value);

    Params params_;
    QList<CellValue> items_;
    QList<CellValue> selected_;
    QList<CellValue> filtered_;
    QString searchText_;
    InputField* search_ = nullptr;
    QWidget* list_ = nullptr;
    QVBoxLayout* listLayout_ = nullptr;
};

} // namespace zentavo
