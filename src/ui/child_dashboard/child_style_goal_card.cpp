/*
 * Draws one goal as a card with a picture, the name and an unlock button that shows the cost in
 * gems. It decides nothing itself: a press on the button calls the unlock callback, and a left
 * click on the card calls the preview callback. Whether the goal is affordable comes from the
 * caller and changes the button's look, not its behaviour.
 */
#include "ui/child_dashboard/child_style_goal_card.h"

#include "foundation/loc_key.h"
#include "widgets/activity/reward_glyph.h"
#include "widgets/buttons/button_styles.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/images/activity_image_widget_new.h"
#include "widgets/text/markdown_one_line.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace zentavo {

namespace {

constexpr int goalCardRadius = 16;
constexpr int goalCardPadding = 12;
constexpr int goalGemSize = 16;
constexpr int goalButtonHeight = 36;

const LocKey& unlockKey()
{
    // Created on first use and then shared by the button's text and its id.
    static const LocKey key(QStringLiteral("global"), QStringLiteral("unlock"));
    return key;
}

// "unlock", the gem and the cost, in the button's white.
QWidget* unlockLabel(qint64 cost)
{
    auto* row = new QWidget;
    // The row lies on top of the button; without this it would take the mouse events meant for the
    // button.
    row->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(12, 0, 12, 0);
    layout->setSpacing(6);
    const KitTextStyle style = KitTextStyle::boldFace(14, KitPalette::color(KitPalette::white));
    auto* text = new PlainLabel(unlockKey().text());
    style.applyTo(text);
    // This stretch and the equal one at the end centre the text, the gem and the cost as a group.
    layout->addStretch(1);
    layout->addWidget(text);
    layout->addWidget(
        new RewardGlyph(RewardGlyph::Kind::gem, KitPalette::color(KitPalette::white), goalGemSize));
    auto* amount = new PlainLabel(QString::number(cost));
    amount->setObjectName(QStringLiteral("goal_cost"));
    style.applyTo(amount);
    layout->addWidget(amount);
    layout->addStretch(1);
    return row;
}

} // namespace

// The goal's name tells the buttons of several cards apart: for a goal named "Bike" the id ends in
// "_Bike".
QString ChildStyleGoalCard::unlockId(const Goal& goal)
{
    return unlockKey().joinedKey() + QLatin1Char('_') + goal.displayName();
}

// The goal parameter has been moved from once the members are set, so the body reads goal_
// instead.
ChildStyleGoalCard::ChildStyleGoalCard(
    Goal goal, bool affordable, Unlock onUnlock, std::function<void()> onPreview, QWidget* parent)
    : RoundedBox(
        KitPalette::color(KitPalette::white), KitPalette::color(KitPalette::border), goalCardRadius, parent)
    , goal_(std::move(goal))
    , affordable_(affordable)
    , onPreview_(std::move(onPreview))
{
    setObjectName(QStringLiteral("goal_") + goal_.id().value_or(QString()));
    setCursor(Qt::PointingHandCursor);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(goalCardPadding, goalCardPadding, goalCardPadding, goalCardPadding);
    column->setSpacing(8);
    auto* picture = new ActivityImageWidgetNew(
        { .image = goal_.fields().img, .art = PlaceholderArt::Kind::goal, .borderRadius = 12 });
    // The picture takes the height left over by the name and the button.
    column->addWidget(picture, 1);
    column->addWidget(new MarkdownOneLine({ .text = goal_.displayName(),
        .style = KitTextStyle::boldFace(14, KitPalette::color(KitPalette::darkText)),
        .markdown = false }));
    ButtonStylePair look = ButtonStyles::PRIMARY();
    if (!affordable_) {
        // Pale in every state, yet it still answers a press with the reason.
        look.fill = QColor::fromRgba(unaffordableFill);
        look.disabledFill = look.fill;
    }
    // The press handler holds copies of the goal and the callback rather than this, so it does not
    // read the card's members.
    const Goal unlocked = goal_;
    button_ = new ProgressButton(ProgressButton::Params {
        .id = unlockId(goal_),
        .onPressedAsync = [onUnlock, unlocked] { return onUnlock(unlocked); },
        .styles = look,
        .height = goalButtonHeight,
        .child = unlockLabel(goal_.cost()),
    });
    // Lets the state be read from the button through property().
    button_->setProperty("affordable", affordable_);
    column->addWidget(button_);
}

void ChildStyleGoalCard::mouseReleaseEvent(QMouseEvent* event)
{
    // Releasing outside the card cancels the click: on a card 200 wide, a release at x = 210 does
    // nothing. The callback may be empty, and calling an empty std::function throws, so it is
    // tested too.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onPreview_)
        onPreview_();
    RoundedBox::mouseReleaseEvent(event);
}

} // namespace zentavo

#include "moc_child_style_goal_card.cpp"
