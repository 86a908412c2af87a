#pragma once

#include "foundation/timer_handle.h"
#include "foundation/timestamp.h"
#include "model/calendar_time_slot.h"
#include "widgets/layout/rounded_box.h"
#include "widgets/theme/app_style_enum.h"

#include <QDateTime>
#include <optional>

class QLabel;

namespace zentavo {

class TimeService;

// The due badge of an activity: the time left until its slot ends on the day it was made
// (orange), the time past the end (pink), or, for an activity of an earlier day, how long ago
// it was made (pink). A bomb stands for an overdue consequence. Redrawn every 10 s.
class DueTimeWidget : public RoundedBox {
    Q_OBJECT
public:
    static constexpr qint64 tickMs = 10'000;

    struct Due {
        QString text;
        bool overdue = false;
        bool operator==(const Due&) const = default;
    };

    DueTimeWidget(AppStyleEnum style, std::optional<CalendarTimeSlot> timeSlot,
        std::optional<Timestamp> createdAt, bool hasConsequence, const TimeService& time,
        QWidget* parent = nullptr);

    // What the badge shows at `now`; nothing without a time slot. A slot without a creation
    // time counts as made today.
    std::optional<Due> getDue(const QDateTime& now) const;
    // What it shows now (nothing: hidden).
    const std::optional<Due>& shown() const { return shown_; }
    QColor textColour() const;
    bool showsBomb() const { return hasConsequence_; }

private:
    void refresh();

    AppStyleEnum style_;
    std::optional<CalendarTimeSlot> timeSlot_;
    std::optional<Timestamp> createdAt_;
    bool hasConsequence_;
    const TimeService& time_;
    std::optional<Due> shown_;
    bool drawn_ = false;
    QLabel* icon_ = nullptr;
    QLabel* text_ = nullptr;
    TimerHandle tick_;
};

} // namespace zentavo
