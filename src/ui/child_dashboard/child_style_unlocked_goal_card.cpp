/*
 * Builds the card of one unlocked goal in a single pass, in the constructor: picture, name, price
 * and status line. No method changes the card afterwards, so a goal that moves to another state
 * needs a new card. The status decides the icon through statusIcon(), the colour through
 * statusColour() and the strike through the price. statusColour() and statusOrder() are static, so
 * other views can share the colours and the order without having a card.
 */
#include "ui/child_dashboard/child_style_unlocked_goal_card.h"

#include "foundation/enum_traits.h"
#include "widgets/activity/reward_glyph.h"
#include "widgets/activity/turning_glyph.h"
#include "widgets/images/activity_image_widget_new.h"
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

constexpr int unlockedCardRadius = 16;
constexpr int unlockedCardPadding = 12;
constexpr int unlockedIconSize = 18;
constexpr int unlockedTurnMs = 3000;
constexpr char32_t unlockedCheckCircleGlyph = 0xe86c;

// The two states in which the child still waits share a turning clock; rejected and received get a
// still glyph. The new widget has no parent until the caller adds it to a layout.
QWidget* statusIcon(UnlockedGoalStatus status)
{
    const QColor colour = ChildStyleUnlockedGoalCard::statusColour(status);
    switch (status) {
    case UnlockedGoalStatus::waiting_approval:
    case UnlockedGoalStatus::approved_not_received:
        return new TurningGlyph(MaterialGlyph::accessTime, colour, unlockedIconSize, unlockedTurnMs);
    case UnlockedGoalStatus::rejected:
        return MaterialIconFont::label(MaterialGlyph::close, colour, unlockedIconSize);
    case UnlockedGoalStatus::received:
        return MaterialIconFont::label(unlockedCheckCircleGlyph, colour, unlockedIconSize);
    }
    // Reached by a value outside the four states, such as a number cast to the enum. With no
    // default in the switch, a compiler can warn when a state is added and not handled.
    return MaterialIconFont::label(MaterialGlyph::accessTime, colour, unlockedIconSize);
}

} // namespace

QColor ChildStyleUnlockedGoalCard::statusColour(UnlockedGoalStatus status)
{
    switch (status) {
    case UnlockedGoalStatus::waiting_approval:
        return KitPalette::color(KitPalette::pink);
    case UnlockedGoalStatus::approved_not_received:
        return KitPalette::color(KitPalette::brandBlue);
    case UnlockedGoalStatus::rejected:
        return KitPalette::color(KitPalette::orange);
    case UnlockedGoalStatus::received:
        return KitPalette::color(KitPalette::switchGreen);
    }
    // As in statusIcon(), a value outside the enum still gets a result, here the colour of
    // approved_not_received.
    return KitPalette::color(KitPalette::brandBlue);
}

const QList<UnlockedGoalStatus>& ChildStyleUnlockedGoalCard::statusOrder()
{
    // Made at the first call and kept for the rest of the run, so callers may hold on to the
    // reference.
    static const QList<UnlockedGoalStatus> order { UnlockedGoalStatus::waiting_approval,
        UnlockedGoalStatus::approved_not_received, UnlockedGoalStatus::rejected,
        UnlockedGoalStatus::received };
    return order;
}

ChildStyleUnlockedGoalCard::ChildStyleUnlockedGoalCard(UnlockedGoal goal, QWidget* parent)
    : RoundedBox(KitPalette::color(KitPalette::white), KitPalette::color(KitPalette::border),
        unlockedCardRadius, parent)
    , goal_(std::move(goal))
{
    // The parameter was moved into goal_, so everything from here on reads goal_. An id of g7
    // gives the object name "unlocked_g7".
    setObjectName(QStringLiteral("unlocked_") + goal_.id());
    const UnlockedGoalStatus status = goal_.status();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(
        unlockedCardPadding, unlockedCardPadding, unlockedCardPadding, unlockedCardPadding);
    column->setSpacing(6);
    column->addWidget(
        new ActivityImageWidgetNew(
            { .image = goal_.fields().img, .art = PlaceholderArt::Kind::goal, .borderRadius = 12 }),
        1);
    column->addWidget(new MarkdownOneLine({ .text = goal_.fields().name,
        .style = KitTextStyle::boldFace(14, KitPalette::color(KitPalette::darkText)),
        .markdown = false }));

    auto* price = new QHBoxLayout;
    price->setSpacing(4);
    price->addWidget(new RewardGlyph(RewardGlyph::Kind::gem, KitPalette::color(KitPalette::brandBlue), 16));
    cost_ = new PlainLabel(QString::number(goal_.fields().cost));
    cost_->setObjectName(QStringLiteral("cost"));
    KitTextStyle::boldFace(14, KitPalette::color(KitPalette::darkText)).applyTo(cost_);
    // Read back after applyTo(), so the strike-out is added to the style's font instead of
    // replacing it.
    QFont font = cost_->font();
    font.setStrikeOut(status == UnlockedGoalStatus::rejected);
    cost_->setFont(font);
    price->addWidget(cost_);
    price->addStretch(1);
    column->addLayout(price);

    auto* line = new QHBoxLayout;
    line->setSpacing(4);
    line->addWidget(statusIcon(status));
    status_ = new PlainLabel(title(status));
    status_->setObjectName(QStringLiteral("status_") + valueName(status));
    KitTextStyle::boldFace(13, statusColour(status)).applyTo(status_);
    line->addWidget(status_, 1);
    column->addLayout(line);
}

} // namespace zentavo

#include "moc_child_style_unlocked_goal_card.cpp"
