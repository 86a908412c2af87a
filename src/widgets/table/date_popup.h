#pragma once

#include "foundation/date_selection_type.h"
#include "widgets/table/cell_widget.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QVBoxLayout;

namespace zentavo {

class CalendarWidget;
class CustomDateRange;
class CustomMenu;
class RadioWidgetField;
class TimeService;

// The date filter of a wide table column: the offered presets as radios and, for on, before,
// after and a range, the calendar beside them. It edits a working copy that it also keeps in
// its menu's selected value, so a rebuilt popup goes on from the same choice.
class DatePopup : public QWidget {
    Q_OBJECT
public:
    static constexpr int narrowWidth = 200;
    static constexpr int wideWidth = 560;

    struct Params {
        std::optional<QString> title {};
        std::optional<TableFilter> current {};
        std::function<void(const QList<TableFilter>&)> onApply {};
        QList<DateSelectionType> selectionTypes {};
    };

    DatePopup(Params params, CustomMenu& menu, const TimeService& timeService, QWidget* parent = nullptr);
    ~DatePopup() override;

    const CustomDateRange& workingRange() const { return *working_; }
    // For on, before, after and date_range.
    static bool showsCalendar(DateSelectionType type);

private:
    void choose(DateSelectionType type);
    void remember();
    void refresh();
    void apply();

    Params params_;
    QPointer<CustomMenu> menu_;
    const TimeService& timeService_;
    std::unique_ptr<CustomDateRange> working_;
    QList<std::pair<DateSelectionType, RadioWidgetField*>> radios_;
    QWidget* calendarSlot_ = nullptr;
    CalendarWidget* calendar_ = nullptr;
};

} // namespace zentavo
