/*
 * Builds the whole card once, in the constructor: a white rounded box whose single column stacks
 * the parts, with explicit gaps of 8 because the layout's own spacing is 0. Nothing here updates
 * the parts later, so a changed activity needs a new card.
 */
#include "widgets/activity/child_style_activity_template_card.h"

#include "foundation/loc_key.h"
#include "widgets/activity/activity_glyph.h"
#include "widgets/activity/activity_picture.h"
#include "widgets/activity/activity_rewards.h"
#include "widgets/buttons/button_styles.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/text/markdown_one_line.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/material_icon_font.h"

#include <QVBoxLayout>

namespace zentavo {

ChildStyleActivityTemplateCard::ChildStyleActivityTemplateCard(Activity activity, ActivityCardAction want,
    double pictureHeight, const TimeService& time, QWidget* parent)
    : RoundedBox(Qt::white, KitPalette::color(KitPalette::lightBorder), 16, parent)
    , activity_(std::move(activity))
    , want_(std::move(want))
{
    // Read from the member, because the `activity` parameter was already moved from in the
    // initialiser list.
    const QString name = activity_.instance().displayName();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(0);
    picture_ = new ActivityPicture(
        { .image = activity_.instance().fields().img, .radius = 16, .brokenIconSize = 32 });
    // The cast drops the fraction, so 120.8 gives a height of 120.
    picture_->setFixedHeight(static_cast<int>(pictureHeight));
    column->addWidget(picture_);
    column->addSpacing(8);
    column->addWidget(new MarkdownOneLine({ .text = name, .markdown = false }));
    column->addSpacing(8);
    rewards_ = new ActivityRewards(activity_, RewardSizeEnum::NORMAL, true, time);
    column->addWidget(rewards_);
    column->addSpacing(8);
    // The lambda holds its own copies of the callback and the activity, so a press doesn't reach
    // back into the card. An empty callback is not called; nothingToDo() supplies the result
    // instead.
    button_ = new ProgressButton({ .id = QStringLiteral("tid_i_want_this_") + name,
        .onPressedAsync
        = [want = want_, activity = activity_] { return want ? want(activity) : nothingToDo(); },
        .styles = ButtonStyles::PRIMARY(),
        .text = LocKey(QStringLiteral("child_style_activity_card"), QStringLiteral("i_want_this")).text(),
        .icon = MaterialIconFont::icon(ActivityGlyph::add, Qt::white) });
    column->addWidget(button_);
}

} // namespace zentavo

#include "moc_child_style_activity_template_card.cpp"
