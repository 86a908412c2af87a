#pragma once

#include "foundation/timer_handle.h"
#include "model/activity.h"
#include "widgets/activity/reward_size_enum.h"

#include <QColor>
#include <QWidget>

class QHBoxLayout;
class QLabel;

namespace zentavo {

class TimeService;

// The reward line of an activity: its tokens and gems with their glyphs and bonus pills. An
// activity with the no-rewards consequence is re-checked every 20 s until it is approved, and
// once the consequence has struck every amount is crossed out; the line is rebuilt only when
// what it shows changes. Stateless apart from that check.
class ActivityRewards : public QWidget {
    Q_OBJECT
public:
    static constexpr qint64 checkPeriodMs = 20'000;
    static inline const QString dash = QStringLiteral("\u2014");

    ActivityRewards(const Activity& activity, RewardSizeEnum size, bool greyWhenApproved,
        const TimeService& time, QWidget* parent = nullptr);

    // A new activity for the same line: equal by value does nothing; one that lost the
    // consequence clears the cross and one that is approved keeps it, both stopping the check.
    void setActivity(const Activity& activity);
    const Activity& activity() const { return activity_; }

    bool noRewards() const { return noRewards_; }
    bool isChecking() const { return check_.isActive(); }
    bool isGrey() const;
    int buildCount() const { return builds_; }

    // The amounts as shown: for an activity not yet saved an amount of 0 is the dash.
    static QString tokensText(const Activity& activity);
    static QString gemsText(const Activity& activity);

private:
    void noRewardsConsequenceUpdates();
    bool overdueNow() const;
    void rebuild();
    QWidget* amount(const QString& id, const QString& text, const QColor& colour, int size);
    QWidget* bonusPill(
        const QString& id, double bonus, const QString& text, const QColor& ground, const QColor& textColour);

    Activity activity_;
    RewardSizeEnum size_;
    bool greyWhenApproved_;
    const TimeService& time_;
    bool noRewards_ = false;
    TimerHandle check_;
    QHBoxLayout* row_;
    int builds_ = 0;
};

} // namespace zentavo
