#pragma once

#include "foundation/timestamp.h"

#include <QDate>
#include <QDateTime>
#include <QPointer>
#include <QWidget>
#include <optional>

namespace zentavo {

class CustomDateRange;
class InputField;
class MonthGrid;
class TimeService;

// The date chooser of the date filters: the chosen dates in read-only fields, a link that
// clears them and a month grid. It edits only the pending dates of the store, as local days of
// the program's current zone; every change re-renders it from the store.
class CalendarWidget : public QWidget {
    Q_OBJECT

public:
    CalendarWidget(CustomDateRange* store, const TimeService& timeService, QWidget* parent = nullptr);

    // Midnight of the date-time's day in the current zone.
    static QDateTime normalize(const QDateTime& dateTime);

    MonthGrid* grid() const { return grid_; }
    InputField* fromField() const { return from_; }
    InputField* toField() const { return to_; }
    QWidget* clearLink() const { return clear_; }

private:
    void rerender();
    void tapDay(QDate day);
    void chooseRange(std::optional<QDate> start, std::optional<QDate> end);
    void clearSelection();
    // The chosen day: for `before` the end minus one day, else the start.
    std::optional<QDate> chosenDay() const;
    static QDate dayOf(const Timestamp& timestamp);
    static Timestamp midnightOf(QDate day);

    QPointer<CustomDateRange> store_;
    const TimeService& timeService_;
    QWidget* clear_;
    InputField* from_;
    InputField* to_;
    MonthGrid* grid_;
};

} // namespace zentavo
