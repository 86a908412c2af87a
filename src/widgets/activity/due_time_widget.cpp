/*
 * Draws a small rounded badge with an icon and a text, and hides itself when there is nothing due.
 * getDue() works out the text and the overdue flag from a given time; refresh() compares that with
 * what was last drawn and restyles the badge only on a change. The constructor builds the row,
 * refreshes once and then leaves further updates to the clock tick.
 */
#include "widgets/activity/due_time_widget.h"

#include "foundation/clock_source.h"
#include "foundation/int_extensions.h"
#include "foundation/language_state.h"
#include "foundation/relative_time.h"
#include "foundation/time_service.h"
#include "foundation/tz_date_time_extensions.h"
#include "widgets/activity/activity_glyph.h"
#include "widgets/activity/reward_glyph.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"
#include "widgets/theme/material_icon_font.h"

#include <QHBoxLayout>
#include <QLabel>

namespace zentavo {

DueTimeWidget::DueTimeWidget(AppStyleEnum style, std::optional<CalendarTimeSlot> timeSlot,
    std::optional<Timestamp> createdAt, bool hasConsequence, const TimeService& time, QWidget* parent)
    : RoundedBox(Qt::transparent, std::nullopt, 32, parent)
    , style_(style)
    , timeSlot_(std::move(timeSlot))
    , createdAt_(std::move(createdAt))
    , hasConsequence_(hasConsequence)
    , time_(time)
{
    const bool child = style_ == AppStyleEnum::CHILD_STYLE;
    auto* row = new QHBoxLayout(this);
    if (hasConsequence_)
        row->setContentsMargins(child ? QMargins(6, 6, 6, 6) : QMargins(4, 2, 4, 2));
    else
        row->setContentsMargins(child ? QMargins(8, 8, 8, 8) : QMargins(4, 2, 4, 2));
    row->setSpacing(4);
    icon_ = new PlainLabel;
    text_ = new PlainLabel;
    text_->setObjectName(QStringLiteral("due_time_text"));
    row->addWidget(icon_);
    row->addWidget(text_);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    // Must come after the icon and text labels are created, since refresh() writes to both.
    refresh();
    tick_ = ClockSource::aligned(tickMs, this, [this] { refresh(); });
}

std::optional<DueTimeWidget::Due> DueTimeWidget::getDue(const QDateTime& now) const
{
    if (!timeSlot_)
        return std::nullopt;
    // The creation time is moved into the time zone of `now` before the dates are compared.
    // Something made at 23:30 UTC counts as made on the next day when `now` is in UTC+2, where it
    // was 01:30.
    const bool today = !createdAt_
        || TZDateTimeExtensions::isSameDate(createdAt_->toDateTime().toTimeZone(now.timeZone()), now);
    if (today) {
        const auto [beforeEnd, seconds] = timeSlot_->getTimeLeft(now);
        return Due { IntExtensions::formatSecondsToHm(seconds), !beforeEnd };
    }
    // createdAt_ has a value here, because a missing one makes `today` true. An earlier day is
    // overdue regardless of the slot's end time.
    return Due { RelativeTime::phrase(createdAt_->toMillisecondsSinceEpoch(), now.toMSecsSinceEpoch(),
                     LanguageState::localeCode()),
        true };
}

QColor DueTimeWidget::textColour() const
{
    // White is for the filled badge: with a consequence it is filled at all times, without one
    // only once overdue. This reads shown_, so refresh() has to store the new value before asking
    // for the colour.
    if (hasConsequence_ || (shown_ && shown_->overdue))
        return Qt::white;
    return KitPalette::color(KitPalette::orange);
}

void DueTimeWidget::refresh()
{
    const std::optional<Due> due = getDue(time_.dateTimeNow());
    // drawn_ is needed for the first run: without a slot, `due` and shown_ are both empty and
    // equal, and the badge would return here without being hidden.
    if (drawn_ && due == shown_)
        return;
    drawn_ = true;
    shown_ = due;
    setVisible(due.has_value());
    if (!due)
        return;
    const bool child = style_ == AppStyleEnum::CHILD_STYLE;
    const QColor tone = KitPalette::color(due->overdue ? KitPalette::pink : KitPalette::orange);
    const QColor ink = textColour();
    // The bomb depends on the consequence alone, not on being overdue; only the fill changes, from
    // orange to pink.
    if (hasConsequence_) {
        setFill(tone);
        setBorder(child ? std::nullopt : std::optional<QColor>(tone));
        const int side = child ? 24 : 18;
        icon_->setPixmap(RewardGlyph::pixmap(RewardGlyph::Kind::bomb, Qt::white, side, devicePixelRatioF()));
    } else {
        // Not yet overdue, the child style has a white fill and no border, and the other style is
        // transparent with an orange outline.
        setFill(due->overdue ? tone : (child ? QColor(Qt::white) : QColor(Qt::transparent)));
        setBorder(child ? std::nullopt : std::optional<QColor>(tone));
        icon_->setPixmap(
            MaterialIconFont::pixmap(ActivityGlyph::timer, ink, child ? 16 : 12, devicePixelRatioF()));
    }
    icon_->setObjectName(
        hasConsequence_ ? QStringLiteral("due_time_bomb") : QStringLiteral("due_time_timer"));
    KitTextStyle::boldFace(child ? 14 : 12, ink).applyTo(text_);
    text_->setText(due->text);
    update();
}

} // namespace zentavo

#include "moc_due_time_widget.cpp"
