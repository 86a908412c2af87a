#pragma once

#include "foundation/timer_handle.h"
#include "model/activity.h"
#include "widgets/activity/reward_size_enum.h"

#include <QWidget>

#include <functional>

class QHBoxLayout;

namespace zentavo {

// The token and gem amounts of an activity with their bonuses, crossed out once the activity's
// no-rewards consequence has struck (checked every 20 s while it may still strike), all grey
// for an approved activity when asked.
class ActivityRewards : public QWidget {
    Q_OBJECT

public:
    static constexpr qint64 noRewardsCheckMs = 20'000;
    static constexpr QRgb tokenGreen = 0xFF91C000;
    static constexpr QRgb gemBlue = 0xFF008CEA;
    static constexpr QRgb bonusRed = 0xFFF8290D;

    // `now` gives the corrected time in the current zone (the time service's).
    ActivityRewards(Activity activity, RewardSizeEnum size, bool greyWhenApproved,
        std::function<QDateTime()> now, QWidget* parent = nullptr);

    // The caller's activity on a rebuild.
    void setActivity(const Activity& activity);
    bool noRewards() const { return noRewards_; }
    bool isGrey() const;

private:
    void noRewardsConsequenceUpdates();
    void render();
    QString name() const;

    Activity activity_;
    RewardSizeEnum size_;
    bool greyWhenApproved_;
    std::function<QDateTime()> now_;
    bool noRewards_ = false;
    TimerHandle timer_;
    QHBoxLayout* row_ = nullptr;
};

} // namespace zentavo
