#pragma once

#include "model/allowances.h"
#include "model/profile.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QPair>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace zentavo {

class TimeService;

// The access-time and daily-limit tabs of the mode view (the wizard's access-time step shows
// the same day cards) and the edits they make.
class ModeTimeTabs {
public:
    ModeTimeTabs() = delete;

    // One card per weekday with the day's slots and an edit (or add) button that reports the
    // day; with `markToday`, today's card says so.
    static QWidget* drawTimeSlotsTab(const Profile& mode, const TimeService& time,
        std::function<void(const QString& day)> onEditDay, bool markToday);
    // The help text, the no-limit and limit choices and, with a limit, one card per weekday
    // with its limit and an edit button that reports the day.
    static QWidget* drawDailyLimitsTab(const Profile& mode, std::function<void(bool on)> onToggle,
        std::function<void(const QString& day)> onEditDay);

    // The time slot dialog for the day over `context`; the mode's whole new slot list, or
    // nothing when the dialog was closed.
    static QCoro::Task<std::optional<QList<TimeSlot>>> editDaySlots(
        QWidget* context, const TimeService& time, Profile mode, QString day);
    // The daily-limit dialog for the day over `context`; the new allowances, or nothing.
    static QCoro::Task<std::optional<Allowances>> editDayLimit(QWidget* context, Profile mode, QString day);

    // Every day's limit set to two hours (on) or a whole day (off); the rest kept.
    static Allowances limitsSwitched(const Allowances& allowances, bool on);
    // The given days' limits replaced.
    static Allowances limitsSet(const Allowances& allowances, const QList<QPair<QString, qint64>>& limits);
    static const Day& dayOf(const Allowances& allowances, const QString& key);
};

} // namespace zentavo
