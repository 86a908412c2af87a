#pragma once

#include "foundation/timer_handle.h"
#include "foundation/timestamp.h"
#include "foundation/value_stream_controller.h"
#include "model/calendar_time_slot.h"
#include "model/consequences_type.h"
#include "model/mode_rule.h"
#include "model/profile.h"

#include <QWidget>

#include <optional>

class QLabel;

namespace zentavo {

class SelectedDependenciesService;
class TimeService;

// The panel the activity preview shows for an activity with a consequence for not being done
// in time: which consequence applies (its rewards lost, all or some of the child's modes
// blocked), whether the activity is already overdue (a cerise bomb on pink) or not yet (an
// orange bomb on orange), and, for a completed activity that would lose its rewards, whether
// they were kept (a green check) or lost (a pink cross). It writes nothing and looks at the
// time again every 10 s.
class ConsequencesWidget : public QWidget {
    Q_OBJECT

public:
    struct Services {
        SelectedDependenciesService& hub;
        TimeService& time;
    };
    struct Params {
        std::optional<CalendarTimeSlot> timeSlot {};
        std::optional<Timestamp> createdAt {};
        std::optional<QString> consequenceRuleId {};
        std::optional<bool> noRewards {};
        std::optional<bool> completedWithoutRewards {};
    };
    // What the panel shows now.
    enum class Look { nothing, rewardsLost, rewardsKept, bombOverdue, bombNotYet };

    static constexpr qint64 tickMs = 10'000;

    ConsequencesWidget(Services services, Params params, QWidget* parent = nullptr);
    ~ConsequencesWidget() override;

    // Overdue or not; nothing without a time slot. Seconds are ignored: during the slot's end
    // minute the activity is not yet overdue.
    static std::optional<bool> isOverdue(const QDateTime& now,
        const std::optional<CalendarTimeSlot>& timeSlot, const std::optional<Timestamp>& createdAt);

    Look look() const { return look_; }
    // The text shown beside the icon, "" when nothing is shown.
    QString text() const;
    // The row's test id; "" when nothing is shown.
    QString rowId() const;

private:
    void setListOfModes(const QList<Profile>& modes);
    void setListOfModeRules(const QList<ModeRule>& rules);
    void rebuild();

    Services s_;
    Params p_;
    std::optional<ModeRule> rule_;
    std::optional<QList<Profile>> modes_;
    Look look_ = Look::nothing;
    QWidget* row_ = nullptr;
    QLabel* text_ = nullptr;
    TimerHandle tick_;
    ValueStreamController<QList<Profile>>::Handle modesListener_;
    ValueStreamController<QList<ModeRule>>::Handle rulesListener_;
};

} // namespace zentavo
