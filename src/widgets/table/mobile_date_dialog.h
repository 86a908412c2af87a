#pragma once

#include <QWidget>

#include <memory>

namespace zentavo {

class CustomDateRange;
class TimeService;

// The narrow layout's day picker: the calendar over a copy of a date range. Its apply button
// closes the popup it is shown in with true, and the edited copy is then selectedRange();
// the close icon closes it with no result.
class MobileDateDialog : public QWidget {
    Q_OBJECT
public:
    MobileDateDialog(const CustomDateRange& range, const TimeService& timeService, QWidget* parent = nullptr);

    const std::shared_ptr<CustomDateRange>& selectedRange() const { return selected_; }

private:
    std::shared_ptr<CustomDateRange> selected_;
};

} // namespace zentavo
