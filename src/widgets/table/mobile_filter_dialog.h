#pragma once

#include "foundation/date_selection_type.h"
#include "widgets/table/cell_widget.h"

#include <QColor>
#include <QWidget>

#include <functional>
#include <optional>

class QVBoxLayout;

namespace zentavo {

class TimeService;

// The narrow layout's filters in one dialog: the working filters as tags, one expandable
// section per filterable column (values for enum columns, presets for date columns) and
// apply or reset for all of them at once. Nothing reaches the table before apply or reset.
class MobileFilterDialog : public QWidget {
    Q_OBJECT
public:
    // What the dialog needs of a table column.
    struct Column {
        std::optional<QString> name {};
        FilterTypeEnum filterType = FilterTypeEnum::NONE;
        std::optional<QColor> colour {};
        // The column's value for every row.
        QList<CellValue> values {};
        // Its default filters' tags can be removed (CellWidget::defaultFilterRemovable).
        bool defaultFilterRemovable = false;
        bool isDBFilter() const
        {
            return filterType == FilterTypeEnum::DATE_DB || filterType == FilterTypeEnum::ENUM_DB;
        }
    };

    struct Params {
        QList<Column> columns {};
        QList<TableFilter> filters {};
        QList<TableFilter> defaultFilters {};
        std::function<void(const QList<TableFilter>&)> onApply {};
        std::function<void()> onReset {};
    };

    MobileFilterDialog(Params params, const TimeService& timeService, QWidget* parent = nullptr);

    const QList<TableFilter>& workingFilters() const { return working_; }
    bool isExpanded(const QString& columnName) const;
    bool isTagRemovable(const TableFilter& pair) const;

private:
    void rerender();
    QWidget* buildTags(QWidget* parent);
    QWidget* buildSection(const Column& column, QWidget* parent);
    void buildEnumList(const Column& column, const QColor& colour, QVBoxLayout* into, QWidget* parent);
    void buildDateList(const Column& column, const QColor& colour, QVBoxLayout* into, QWidget* parent);
    void chooseDate(const Column& column, DateSelectionType option);
    void replaceColumnPairs(const QString& name, std::optional<FilterValue> value);
    const Column* columnNamed(const QString& name) const;

    Params params_;
    const TimeService& timeService_;
    QList<TableFilter> working_;
    QList<std::pair<QString, bool>> expanded_;
    QWidget* body_ = nullptr;
    QVBoxLayout* bodyLayout_ = nullptr;
};

} // namespace zentavo
