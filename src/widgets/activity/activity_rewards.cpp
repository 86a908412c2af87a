/*
 * Shows an activity's tokens and gems in one row, which rebuild() throws away and creates anew
 * rather than updating in place. The shared state is noRewards_: noRewardsConsequenceUpdates()
 * sets it and keeps checking it against the clock, and amount() and bonusPill() read it to decide
 * whether to cross out. It therefore has to be settled before rebuild() runs, an order that the
 * constructor, setActivity() and the periodic check all follow.
 */
#include "widgets/activity/activity_rewards.h"

#include "foundation/clock_source.h"
#include "foundation/time_service.h"
#include "model/friendly_token_gems.h"
#include "widgets/activity/reward_glyph.h"
#include "widgets/layout/rounded_box.h"
#include "widgets/layout/ui_extension.h"
#include "widgets/state/testable_wrapper.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLayoutItem>

namespace zentavo {

namespace {

QColor grey()
{
    return KitPalette::color(KitPalette::greyText);
}

// An activity not yet saved (a template, a draft) shows a dash for an amount of 0.
bool dashed(const Activity& activity, double reward)
{
    // Without an id, a reward of 5 with a multiplier of 0 is dashed just like a reward of 0; once
    // the activity has an id, the same zero is shown as an amount.
    return !activity.id() && reward * static_cast<double>(activity.instance().multiply()) == 0;
}

void clear(QLayout* layout)
{
    // takeAt() only detaches an item, so both the widget and its item have to be deleted here.
    // Spacers have no widget and lose just the item.
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget())
            delete widget;
        delete item;
    }
}

} // namespace

ActivityRewards::ActivityRewards(const Activity& activity, RewardSizeEnum size, bool greyWhenApproved,
    const TimeService& time, QWidget* parent)
    : QWidget(parent)
    , activity_(activity)
    , size_(size)
    , greyWhenApproved_(greyWhenApproved)
    , time_(time)
    , row_(new QHBoxLayout(this))
{
    row_->setContentsMargins(0, 0, 0, 0);
    row_->setSpacing(0);
    if (activity_.fields().consequencesNoRewards.value_or(false))
        noRewardsConsequenceUpdates();
    rebuild();
}

QString ActivityRewards::tokensText(const Activity& activity)
{
    // A missing reward counts as 0, so an unsaved activity without one gets the dash.
    const double reward = activity.reward() ? activity.reward()->tokens() : 0.0;
    return dashed(activity, reward) ? dash : activity.tokensAsString();
}

QString ActivityRewards::gemsText(const Activity& activity)
{
    const double reward = activity.reward() ? activity.reward()->gems() : 0.0;
    return dashed(activity, reward) ? dash : activity.gemsAsString();
}

bool ActivityRewards::isGrey() const
{
    return greyWhenApproved_ && activity_.status() == ActivityStatusEnum::approved;
}

void ActivityRewards::setActivity(const Activity& activity)
{
    // An equal activity leaves the widgets and a running check untouched.
    if (activity == activity_)
        return;
    activity_ = activity;
    if (!activity_.fields().consequencesNoRewards.value_or(false)) {
        // The consequence is gone: nothing can strike any more, so nothing stays crossed.
        check_.cancel();
        noRewards_ = false;
    } else if (activity_.status() == ActivityStatusEnum::approved) {
        // Approval ends the checking but keeps the last verdict: an activity already crossed out
        // stays crossed, and one that was not can no longer become so through time passing.
        check_.cancel();
    } else {
        noRewardsConsequenceUpdates();
    }
    rebuild();
}

bool ActivityRewards::overdueNow() const
{
    return activity_.isConsequencesNoRewardsOverdue(time_.dateTimeNow());
}

void ActivityRewards::noRewardsConsequenceUpdates()
{
    // A check from an earlier call is stopped first, so that at most one runs.
    check_.cancel();
    // The verdict is taken at once and not left to the periodic check, because the callers rebuild
    // right afterwards.
    noRewards_ = overdueNow();
    check_ = ClockSource::aligned(checkPeriodMs, this, [this] {
        const bool now = overdueNow();
        // The row is re-created only when the verdict flips, not on each run of the check.
        if (now == noRewards_)
            return;
        noRewards_ = now;
        rebuild();
    });
}

namespace {

// The stroke is as tall as the text and centred on it: an amount of one or two figures is
// narrower than that, and its stroke, cut to the amount's width, reads as part of the figures.
// Room at both sides lets the whole stroke show across the amount.
void roomForTheStroke(QLabel* label, bool crossed)
{
    if (!crossed)
        return;
    // With a font height of 20, each side gets 10, so a figure 9 wide ends up in a label 29 wide.
    const int side = label->fontMetrics().height() / 2;
    label->setContentsMargins(side, 0, side, 0);
}

} // namespace

QWidget* ActivityRewards::amount(const QString& id, const QString& text, const QColor& colour, int size)
{
    auto* label = new PlainLabel(text);
    // The style is applied before roomForTheStroke(), which measures the label's font.
    KitTextStyle::boldFace(size, colour).applyTo(label);
    label->setProperty("crossed", noRewards_);
    roomForTheStroke(label, noRewards_);
    TestableWrapper::wrapTestable(label, id);
    return UIExtension::wrapCrossed(label, colour, noRewards_);
}

QWidget* ActivityRewards::bonusPill(
    const QString& id, double bonus, const QString& text, const QColor& ground, const QColor& textColour)
{
    const bool greyed = isGrey();
    const QColor red = KitPalette::color(KitPalette::red);
    // Grey wins over the sign: an approved activity's pill loses its ground and its red even for a
    // negative bonus. Otherwise a bonus of -2 is red on pale red, while 0 and above take the
    // colours passed in.
    const QColor fill = greyed ? QColor(Qt::transparent)
                               : (bonus < 0 ? KitPalette::withAlpha(KitPalette::red, 0.1) : ground);
    const QColor colour = greyed ? grey() : (bonus < 0 ? red : textColour);
    auto* pill = new RoundedBox(fill, std::nullopt, 48);
    auto* layout = new QHBoxLayout(pill);
    layout->setContentsMargins(4, 2, 4, 2);
    // Only a positive bonus gets a sign added here; for zero or less the text is used as given.
    auto* label = new PlainLabel((bonus > 0 ? QStringLiteral("+") : QString()) + text);
    KitTextStyle::boldFace(rewardSizes(size_).bonus, colour).applyTo(label);
    label->setProperty("crossed", noRewards_);
    roomForTheStroke(label, noRewards_);
    TestableWrapper::wrapTestable(label, id);
    layout->addWidget(UIExtension::wrapCrossed(label, colour, noRewards_));
    pill->setProperty("fill", fill);
    return pill;
}

void ActivityRewards::rebuild()
{
    ++builds_;
    clear(row_);
    const RewardSizes sizes = rewardSizes(size_);
    const bool greyed = isGrey();
    // One colour serves both the glyph and its amount, so greying covers the pair; the pills work
    // out their own grey.
    const QColor green = greyed ? grey() : KitPalette::color(KitPalette::green);
    const QColor blue = greyed ? grey() : KitPalette::color(KitPalette::brandBlue);
    const QString name = activity_.instance().displayName();

    row_->addWidget(new RewardGlyph(RewardGlyph::Kind::token, green, sizes.main));
    row_->addSpacing(4);
    row_->addWidget(amount(QStringLiteral("tid_tokens_") + name, tokensText(activity_), green, sizes.main));
    if (activity_.hasBonusTokens()) {
        row_->addSpacing(1);
        // Reading bonuses without a test relies on hasBonusTokens() being true only when they are
        // present; the gems below depend on hasBonusGems() in the same way.
        const double bonus = activity_.fields().bonuses->additionalTokens();
        row_->addWidget(
            bonusPill(QStringLiteral("tid_tokens_bonus_") + name, bonus, activity_.bonusTokensAsString(),
                KitPalette::withAlpha(KitPalette::limeGreen, 0.2), KitPalette::color(KitPalette::darkGreen)));
    }
    row_->addSpacing(8);
    row_->addWidget(new RewardGlyph(RewardGlyph::Kind::gem, blue, sizes.main));
    row_->addSpacing(4);
    row_->addWidget(amount(QStringLiteral("tid_gems_") + name, gemsText(activity_), blue, sizes.main));
    if (activity_.hasBonusGems()) {
        row_->addSpacing(1);
        const double bonus = activity_.fields().bonuses->additionalGems();
        row_->addWidget(
            bonusPill(QStringLiteral("tid_gems_bonus_") + name, bonus, activity_.bonusGemsAsString(),
                KitPalette::withAlpha(KitPalette::brandBlue, 0.1), KitPalette::color(KitPalette::brandBlue)));
    }
    // Takes up the spare width, which keeps the amounts together at the start of the row.
    row_->addStretch(1);
}

} // namespace zentavo

#include "moc_activity_rewards.cpp"
