/*
 * Shows five stars and hands the chosen rating to a callback, at once or after a question. A click
 * on a star goes to sendRate, which fills the stars and then either calls onRated_ or starts
 * elaborate for a low rating. That coroutine waits for the popup and may outlive the widget, so it
 * checks a shared alive flag before it touches any member.
 */
#include "ui/learning_cards/rating_widget.h"

#include "foundation/loc_key.h"
#include "services/learning_cards_service.h"
#include "ui/learning_cards/elaborate_dialog.h"
#include "widgets/layout/painted_ground.h"
#include "widgets/overlay/widget_extension.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"
#include "widgets/theme/material_icon_font.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace zentavo {

namespace {

constexpr char32_t ratingStarGlyph = 0xe838;
constexpr char32_t ratingStarOutlineGlyph = 0xe83a;
constexpr char32_t ratingCheckCircleGlyph = 0xe86c;
constexpr int ratingStarSize = 24;
constexpr int ratingStarCount = 5;
// The lowest rating passed on without asking for a comment.
constexpr int ratingLowestPlainRating = 3;

} // namespace

RatingWidget::RatingWidget(OnRated onRated, QWidget* parent)
    : QWidget(parent)
    , onRated_(std::move(onRated))
{
    setObjectName(QStringLiteral("RatingWidget"));
    PaintedGround::under(this, QColor(KitPalette::white), 16, PaintedGround::Rounded::bottomOnly);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 8, 16, 8);
    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    auto* title = new PlainLabel(
        LocKey(LearningCardsService::cardsPage, QStringLiteral("rate_overlay_title")).text());
    KitTextStyle::boldFace(13, KitPalette::color(KitPalette::darkText)).applyTo(title);
    column->addWidget(title);
    auto* starRow = new QHBoxLayout;
    starRow->setSpacing(0);
    // Stars are made in order of their value, so the star of value 3 sits at index 2 of stars_, as
    // star() expects.
    for (int value = 1; value <= ratingStarCount; ++value) {
        auto* star = new QToolButton;
        star->setObjectName(QStringLiteral("learning_card_star_%1").arg(value));
        star->setAutoRaise(true);
        star->setCursor(Qt::PointingHandCursor);
        star->setIconSize(QSize(ratingStarSize, ratingStarSize));
        connect(star, &QToolButton::clicked, this, [this, value] { sendRate(value); });
        starRow->addWidget(star);
        stars_.append(star);
    }
    starRow->addStretch(1);
    column->addLayout(starRow);
    row->addLayout(column, 1);
    row->addWidget(
        MaterialIconFont::label(ratingCheckCircleGlyph, KitPalette::color(KitPalette::switchGreen), 32));
    // Gives the stars their first icons; with rating_ at 0 all of them are outlines.
    showStars();
}

RatingWidget::~RatingWidget()
{
    *alive_ = false;
}

void RatingWidget::showStars()
{
    for (int i = 0; i < stars_.size(); ++i) {
        // The index counts from 0 and the rating from 1: a rating of 3 fills indexes 0 to 2.
        const bool filled = i + 1 <= rating_;
        stars_[i]->setIcon(MaterialIconFont::icon(filled ? ratingStarGlyph : ratingStarOutlineGlyph,
            KitPalette::color(KitPalette::amber), ratingStarSize));
        stars_[i]->setProperty("filled", filled);
    }
}

void RatingWidget::sendRate(int value)
{
    // The stars fill before any question is asked, so the parent sees the choice behind the popup.
    rating_ = value;
    showStars();
    if (value < ratingLowestPlainRating) {
        static_cast<void>(elaborate(value));
        return;
    }
    if (onRated_)
        onRated_(value, std::nullopt);
}

QCoro::Task<void> RatingWidget::elaborate(int value)
{
    // Copied before the await, so the flag can be read even if the widget is destroyed while the
    // dialog is open.
    const std::shared_ptr<bool> alive = alive_;
    const std::optional<QVariant> result = co_await WidgetExtension::showInPopup(this, new ElaborateDialog);
    if (!*alive)
        co_return;
    // No result means that the question was cancelled: the rating goes back to 0 and the callback
    // is not called. Any result, whatever its text, counts as an answer.
    if (!result) {
        rating_ = 0;
        showStars();
        co_return;
    }
    if (onRated_)
        onRated_(value, result->toString());
}

} // namespace zentavo

#include "moc_rating_widget.cpp"
