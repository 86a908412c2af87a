/*
 * Builds the whole card once, in the constructor, as a column of one or two rows. The top row
 * holds the picture inside its overlay, then the name above the reward, then the optional trailing
 * widget; the bottom row holds the assignees and the checklist size. Nothing here refreshes the
 * widgets later, so a changed template needs a new card. The pointers kept for the getters refer
 * to children that Qt deletes together with the card.
 */
#include "widgets/activity/general_template_card.h"

#include "foundation/loc_key.h"
#include "widgets/activity/activity_glyph.h"
#include "widgets/activity/activity_picture.h"
#include "widgets/activity/activity_rewards.h"
#include "widgets/activity/general_activity_card.h"
#include "widgets/activity/picture_overlay.h"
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

GeneralTemplateCard::GeneralTemplateCard(const QList<Avatar>& avatars, ActivityTemplate activityTemplate,
    QWidget* trailing, const TimeService& time, QWidget* parent)
    : RoundedBox(KitPalette::withAlpha(KitPalette::orange, 0.1), KitPalette::color(KitPalette::lightBorder),
        16, parent)
    , template_(std::move(activityTemplate))
{
    // Read from the member, because the parameter was moved into it. The name is both the shown
    // text and the tail of the test ids below.
    const QString name = template_.templateInstance().displayName();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(4);

    auto* top = new QHBoxLayout;
    top->setSpacing(8);
    picture_ = new ActivityPicture({ .image = template_.templateInstance().fields().img, .radius = 8 });
    auto* overlay = new PictureOverlay(picture_);
    overlay->setFixedSize(48, 48);
    // Without calendars scheduleMark_ stays null, so users of its getter must check for that.
    if (!template_.fields().calendars.isEmpty()) {
        auto* circle = new RoundedBox(KitPalette::color(KitPalette::brandBlue), std::nullopt, 8);
        circle->setFixedSize(16, 16);
        auto* layout = new QHBoxLayout(circle);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(MaterialIconFont::label(ActivityGlyph::event, Qt::white, 10), 0, Qt::AlignCenter);
        circle->setObjectName(QStringLiteral("schedule_mark"));
        scheduleMark_ = circle;
        // With no overhang the 16 by 16 circle covers the area from (32, 32) to the bottom-right
        // corner of the 48 by 48 overlay, and the picture keeps its full size.
        overlay->setCorner(circle);
    }
    top->addWidget(overlay, 0, Qt::AlignTop);
    auto* details = new QVBoxLayout;
    details->setSpacing(4);
    details->addWidget(new MarkdownOneLine({ .id = QStringLiteral("tid_activity_name_") + name,
        .text = name,
        .maxLines = 2,
        .markdown = false }));
    // Only the reward: a template has no id, so amounts of 0 read as the dash.
    rewards_ = new ActivityRewards(
        Activity(std::nullopt, { .reward = template_.reward() }), RewardSizeEnum::NORMAL, false, time);
    details->addWidget(rewards_);
    top->addLayout(details, 1);
    if (trailing)
        top->addWidget(trailing);
    column->addLayout(top);

    const QList<Avatar> assignees = template_.getAssignedAvatarList(avatars);
    const qsizetype entries = template_.templateInstance().checklist().size();
    // With neither, no second row is added and the column gets no extra spacing below the top row.
    if (!assignees.isEmpty() || entries > 0) {
        auto* bottom = new QHBoxLayout;
        if (!assignees.isEmpty())
            bottom->addWidget(GeneralActivityCard::assigneeLine(assignees));
        // Keeps the checklist text at the right edge even when there are no assignees.
        bottom->addStretch(1);
        if (entries > 0) {
            auto* checklist = new PlainLabel(
                LocKey(QStringLiteral("child_style_activity_card"), QStringLiteral("checklist"))
                    .text()
                    .replace(QStringLiteral("{}"), QString::number(entries)));
            KitTextStyle::regular(12, KitPalette::label()).applyTo(checklist);
            TestableWrapper::wrapTestable(checklist, QStringLiteral("tid_checklist_") + name);
            bottom->addWidget(checklist);
        }
        column->addLayout(bottom);
    }
}

} // namespace zentavo

#include "moc_general_template_card.cpp"
