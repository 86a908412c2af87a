#pragma once

#include "model/mode_allowance.h"
#include "widgets/state/base_state.h"

#include <QString>
#include <memory>
#include <optional>
#include <utility>

class QVBoxLayout;

namespace zentavo {

class TimeService;

// One mode as one child sees it now: whether the mode can be used and why not, today's time
// slots (the earlier ones only when expanded), and, on the slot the child is in, the time
// left (or, before the next slot, when it opens). It holds no subscriptions: its owner gives
// it new values (or builds it again) when the data changes; times are read from the corrected
// clock whenever it is built. New values that leave what it shows as it was (a session tick
// within the same minute) keep its widgets.
class ModeDetailsRowWidget : public BaseState {
    Q_OBJECT

public:
    struct Params {
        ModeAllowance modeAllowance;
        // The mode the child is in now; the row is current when it is this one.
        std::optional<QString> currentModeId {};
        // (time left today, most time left today), whole seconds.
        std::pair<qint64, qint64> timeLeftToday {};
        // The child's state is one of the warnings that time ends soon.
        bool isEndingSoon = false;
    };

    ModeDetailsRowWidget(Params params, const TimeService& timeService, GlobalDataHolder* holder = nullptr,
        QWidget* parent = nullptr);

    void setParams(Params params);
    bool isCollapsed() const { return collapsed_; }

    // Whether the slots are listed for an availability: only for ALL_GOOD, NOT_ALLOWED_TODAY
    // and NOT_ALLOWED_NOW.
    static bool isShowingTimeSlotsAllowed(ModeAvailabilityType availability);
    // The help text for the time left: only when the mode's own remaining time is what ends it.
    static std::optional<QString> getTimeLeftTooltip(qint64 left, qint64 modeRemaining, qint64 modeLimit);

    // The mode's limit today: a whole day for a free mode (multiplier 0), else today's limit.
    qint64 modeLimit() const;
    // The limit less what the mode's sessions used, not below 0.
    qint64 modeRemaining() const;

protected:
    void build() override;

private:
    struct Shown;
    Shown whatIsShown() const;
    void rebuild();
    void addSlotRows(const Shown& shown, QVBoxLayout* rows);

    Params params_;
    const TimeService& timeService_;
    bool collapsed_ = true;
    QVBoxLayout* column_;
    QWidget* content_ = nullptr;
    // What the content shows.
    std::shared_ptr<const Shown> shown_;
};

} // namespace zentavo
