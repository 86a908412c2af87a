/*
 * Composes the card in the constructor from nested layouts: a top row with picture, details and
 * optional trailing widget, then a bottom row only if there are assignees or checklist entries,
 * then the optional footer. Marks and badges are created only when the activity's state calls for
 * them, so their pointers can stay null. The label for a child's own activity lies outside the
 * layouts, and resizeEvent() keeps it in the top right corner. The consequence test and checklist
 * counts come from ChildStyleActivityCard, so both cards use the same rules.
 */
#include "widgets/activity/general_activity_card.h"

#include "foundation/loc_key.h"
#include "widgets/activity/activity_glyph.h"
#include "widgets/activity/activity_picture.h"
#include "widgets/activity/activity_rewards.h"
#include "widgets/activity/child_style_activity_card.h"
#include "widgets/activity/due_time_widget.h"
#include "widgets/activity/picture_overlay.h"
#include "widgets/images/avatar_image_widget_new.h"
#include "widgets/state/testable_wrapper.h"
#include "widgets/text/markdown_one_line.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"
#include "widgets/theme/material_icon_font.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace zentavo {

namespace {

QString cardText(const char* key)
{
    return LocKey(QStringLiteral("child_style_activity_card"), QString::fromLatin1(key)).text();
}

// A white glyph on a coloured circle.
QWidget* circleMark(char32_t glyph, QRgb colour, int size, const QString& name)
{
    // A radius of half the size turns the box into a circle, and the glyph is 6 smaller to leave a
    // rim. Size 18 gives radius 9 and a glyph of 12; size 16 gives radius 8 and a glyph of 10.
    auto* circle = new RoundedBox(KitPalette::color(colour), std::nullopt, size / 2.0);
    circle->setFixedSize(size, size);
    auto* layout = new QHBoxLayout(circle);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(MaterialIconFont::label(glyph, Qt::white, size - 6), 0, Qt::AlignCenter);
    circle->setObjectName(name);
    return circle;
}

// Only rejected and approved have a mark; other statuses give nullptr, which the caller must
// check. The mark has no parent until the caller adds it to a layout.
QWidget* statusMark(const Activity& activity)
{
    if (activity.status() == ActivityStatusEnum::rejected)
        return circleMark(ActivityGlyph::replay, KitPalette::orange, 18, QStringLiteral("rejected_mark"));
    if (activity.status() == ActivityStatusEnum::approved)
        return circleMark(
            ActivityGlyph::checkCircle, KitPalette::tickGreen, 18, QStringLiteral("approved_mark"));
    return nullptr;
}

} // namespace

// The list must not be empty, since first() needs an element; the constructor checks this before
// calling. Three assignees give the first one's avatar and name followed by "+2 other". The
// returned widget has no parent, so the caller has to place it in a layout or own it.
QWidget* GeneralActivityCard::assigneeLine(const QList<Avatar>& assignees)
{
    auto* line = new QWidget;
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    const Avatar& first = assignees.first();
    row->addWidget(new AvatarImageWidgetNew({ .avatar = first, .size = 20 }));
    auto* name = new PlainLabel(first.name());
    KitTextStyle::regular(12, KitPalette::label()).applyTo(name);
    TestableWrapper::wrapTestable(name, QStringLiteral("tid_activity_avatar_") + first.name());
    row->addWidget(name);
    if (assignees.size() > 1) {
        auto* others = new PlainLabel(QStringLiteral("+%1 other").arg(assignees.size() - 1));
        KitTextStyle::regular(12, KitPalette::label()).applyTo(others);
        TestableWrapper::wrapTestable(others, QStringLiteral("tid_activity_others_avatars"));
        row->addWidget(others);
    }
    return line;
}

GeneralActivityCard::GeneralActivityCard(const QList<Avatar>& avatars, Activity activity,
    const TimeService& time, QWidget* trailing, QWidget* footer, QWidget* parent)
    : RoundedBox(Qt::white, KitPalette::color(KitPalette::lightBorder), 16, parent)
    , activity_(std::move(activity))
{
    // `avatars` is used only during construction and isn't stored, so the result is kept in a
    // member for isCreatedByChild() and for the label at the end.
    createdByChild_ = activity_.isManuallyCreatedByKid(avatars);
    if (createdByChild_) {
        setFill(KitPalette::withAlpha(KitPalette::brandBlue, 0.1));
        setBorder(KitPalette::color(KitPalette::brandBlue));
    }
    // From here on the member is used, because the `activity` parameter has been moved from.
    const QString name = activity_.instance().displayName();
    const ActivityStatusEnum status = activity_.status();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(4);

    auto* top = new QHBoxLayout;
    top->setSpacing(8);
    picture_ = new ActivityPicture({ .image = activity_.instance().fields().img,
        .radius = 8,
        .grey = status == ActivityStatusEnum::approved,
        .dimmed = status == ActivityStatusEnum::approval_required });
    auto* overlay = new PictureOverlay(picture_);
    overlay->setFixedSize(48, 48);
    // Either a parent schedule or at least one calendar is enough for the mark. Otherwise
    // scheduleMark_ stays null.
    if (activity_.fields().parentScheduleId || !activity_.fields().calendars.isEmpty()) {
        scheduleMark_
            = circleMark(ActivityGlyph::event, KitPalette::brandBlue, 16, QStringLiteral("schedule_mark"));
        overlay->setCorner(scheduleMark_);
    }
    top->addWidget(overlay, 0, Qt::AlignTop);

    auto* details = new QVBoxLayout;
    details->setSpacing(4);
    auto* heading = new QHBoxLayout;
    heading->setSpacing(6);
    if (QWidget* mark = statusMark(activity_))
        heading->addWidget(mark);
    // An approved activity, or an original scheduled one, gets no badge and due_ stays null, so
    // users of dueBadge() must check it. When the badge is created it may still hide itself, as it
    // does without a time slot.
    if (status != ActivityStatusEnum::approved && !activity_.isOriginalScheduledActivity()) {
        due_ = new DueTimeWidget(AppStyleEnum::DEFAULT_STYLE, activity_.fields().timeSlot,
            activity_.fields().createdAt, ChildStyleActivityCard::hasConsequence(activity_), time);
        heading->addWidget(due_);
    }
    // The stretch of 1 gives the name the width that the mark and the badge leave over.
    heading->addWidget(
        new MarkdownOneLine(
            { .id = QStringLiteral("tid_activity_name_") + name, .text = name, .markdown = false }),
        1);
    details->addLayout(heading);
    rewards_ = new ActivityRewards(activity_, RewardSizeEnum::NORMAL, false, time);
    details->addWidget(rewards_);
    top->addLayout(details, 1);
    if (trailing)
        top->addWidget(trailing);
    column->addLayout(top);

    const QList<Avatar> assignees = activity_.getAssignedAvatarList(avatars);
    const auto [done, total] = ChildStyleActivityCard::checklistCounts(activity_);
    // Skips the row when both parts are missing, so that the column doesn't get an empty line with
    // its spacing.
    if (!assignees.isEmpty() || total > 0) {
        auto* bottom = new QHBoxLayout;
        if (!assignees.isEmpty())
            bottom->addWidget(assigneeLine(assignees));
        // The stretch pushes the checklist text to the right edge, also when there is no assignee
        // line before it.
        bottom->addStretch(1);
        if (total > 0) {
            // The translated text carries a "{}" placeholder; with 2 of 5 entries ticked it is
            // replaced by "2/5".
            auto* checklist = new PlainLabel(
                cardText("checklist")
                    .replace(QStringLiteral("{}"), QStringLiteral("%1/%2").arg(done).arg(total)));
            KitTextStyle::regular(12, KitPalette::label()).applyTo(checklist);
            TestableWrapper::wrapTestable(checklist, QStringLiteral("tid_checklist_") + name);
            bottom->addWidget(checklist);
        }
        column->addLayout(bottom);
    }
    if (footer)
        column->addWidget(footer);

    if (createdByChild_) {
        // Given the card as parent but added to no layout, so it can overlap the content and sit
        // flush in the corner, outside the margins of 16. Its top right radius of 16 matches the
        // card's own corner.
        childLabel_ = new PlainLabel(cardText("label_created_by_child"), this);
        childLabel_->setObjectName(QStringLiteral("label_created_by_child"));
        KitTextStyle::boldFace(11, Qt::white).applyTo(childLabel_);
        childLabel_->setContentsMargins(8, 2, 8, 2);
        childLabel_->setStyleSheet(QStringLiteral("background:%1; border-top-right-radius:16px; "
                                                  "border-bottom-left-radius:8px;")
                                       .arg(KitPalette::color(KitPalette::badgeBlue).name()));
    }
}

void GeneralActivityCard::resizeEvent(QResizeEvent* event)
{
    RoundedBox::resizeEvent(event);
    // The label exists only on a card created by a child. It is sized to its text first, because
    // its width sets the position: on a card 300 wide, a label of 90 starts at x = 210. raise()
    // keeps it above the widgets in the layouts.
    if (childLabel_) {
        childLabel_->adjustSize();
        childLabel_->move(width() - childLabel_->width(), 0);
        childLabel_->raise();
    }
}

} // namespace zentavo

#include "moc_general_activity_card.cpp"
