#pragma once

#include "model/calendar.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QWidget>
#include <functional>
#include <optional>

class QLabel;

namespace zentavo {

class TimeService;

// The schedule card of the balance dialogs: "schedule" and either "instant" or the first
// calendar's title, "Ends …" under it for a repeating calendar with an end. A tap asks the
// schedule dialog for a new list.
class ScheduleSection : public QWidget {
    Q_OBJECT

public:
    static inline const QString scheduleDialog = QStringLiteral("ManageTransactionScheduleDialog");

    ScheduleSection(
        const QString& id, const TimeService& time, std::function<void()> onTap, QWidget* parent = nullptr);

    void setCalendars(const QList<Calendar>& calendars);
    QString summary() const;
    // The "Ends …" line, empty when hidden.
    QString endText() const;

    // Opens the schedule dialog as a modal sheet titled `title` on the given calendar; gives the
    // list it closed with (empty: instant), or nothing when it closed without one.
    static QCoro::Task<std::optional<QList<Calendar>>> choose(
        QWidget* context, QString title, std::optional<Calendar> calendar);

private:
    const TimeService& time_;
    QLabel* summary_;
    QLabel* ends_;
};

} // namespace zentavo
