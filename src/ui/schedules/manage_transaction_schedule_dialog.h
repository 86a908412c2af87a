#pragma once

#include "model/calendar.h"

#include <QList>
#include <QVariantMap>
#include <QWidget>

#include <memory>
#include <optional>

namespace zentavo {

class ScheduleDateSection;
struct SchedulesServices;

// The recurring schedule of a balance change or an exchange: one calendar, or none for a
// transaction made at once. It writes nothing: save hands back [] or [the calendar], closing
// and cancelling hand back nothing and the opener keeps its schedule.
class ManageTransactionScheduleDialog : public QWidget {
    Q_OBJECT

public:
    ManageTransactionScheduleDialog(const SchedulesServices& services, const QString& title,
        std::optional<Calendar> schedule, QWidget* parent = nullptr);

    // The named view: {"title", "calendar" (absent: none)}; closes with a QList<Calendar> or
    // nothing.
    static std::unique_ptr<ManageTransactionScheduleDialog> makeNamed(
        const SchedulesServices& services, const QVariantMap& arguments);

    ScheduleDateSection* dateSection() const { return date_; }
    // The save button: [] without a schedule, else [the schedule] once the date check passes.
    void save();

Q_SIGNALS:
    void saved(const QList<zentavo::Calendar>& calendars);
    void dismissed();

private:
    ScheduleDateSection* date_ = nullptr;
};

} // namespace zentavo
