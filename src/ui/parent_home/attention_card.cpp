/*
 * Builds a small clickable card with an icon, a title and an action line, and forwards clicks to
 * the callback given in its parameters. The constructor lays out the whole card once; later only
 * the action line's visible text can change. When that line is set to be cut, each resize runs
 * elide(), which fits the full text kept in params_ to the label's new width.
 */
#include "ui/parent_home/attention_card.h"

#include "widgets/buttons/ink_well_t.h"
#include "widgets/layout/rounded_box.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace zentavo {

namespace {
constexpr int cardSideMargin = 24;
constexpr int cardBottomMargin = 8;
constexpr int cardPadding = 16;
constexpr int cardIconSize = 20;
constexpr int cardTextSize = 14;
constexpr double cardRadius = 12;
constexpr double cardTint = 0.1;
} // namespace

AttentionCard::AttentionCard(Params params, QWidget* parent)
    : QWidget(parent)
    , params_(std::move(params))
{
    auto* box = new RoundedBox(KitPalette::color(KitPalette::white),
        KitPalette::withAlpha(params_.colour.rgba(), cardTint), cardRadius);
    auto* shadow = new QGraphicsDropShadowEffect(box);
    shadow->setBlurRadius(16);
    shadow->setOffset(0, 2);
    shadow->setColor(KitPalette::color(KitPalette::black, 0.08));
    box->setGraphicsEffect(shadow);

    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(cardPadding, cardPadding, cardPadding, cardPadding);
    row->setSpacing(12);
    auto* icon = new PlainLabel;
    icon->setPixmap(params_.icon.pixmap(cardIconSize, cardIconSize));
    icon->setFixedSize(cardIconSize, cardIconSize);
    row->addWidget(icon, 0, Qt::AlignTop);

    auto* lines = new QVBoxLayout;
    lines->setSpacing(2);
    title_ = new PlainLabel(params_.title);
    title_->setObjectName(params_.titleId);
    title_->setWordWrap(true);
    KitTextStyle::boldFace(cardTextSize, KitPalette::color(KitPalette::darkText)).applyTo(title_);
    action_ = new PlainLabel(params_.action);
    action_->setObjectName(params_.titleId + QStringLiteral("_action"));
    action_->setWordWrap(!params_.elideAction);
    KitTextStyle::boldFace(cardTextSize, params_.colour).applyTo(action_);
    // A label that does not wrap would otherwise demand the width of its whole text. With a
    // minimum of 1 the layout may shrink it, which gives elide() a width to cut to.
    if (params_.elideAction)
        action_->setMinimumWidth(1);
    lines->addWidget(title_);
    lines->addWidget(action_);
    row->addLayout(lines, 1);

    auto* well = new InkWellT(box, [this] { tap(); });
    well->setBorderRadius(cardRadius);
    well->setHoverColor(KitPalette::withAlpha(params_.colour.rgba(), cardTint));
    well->setCursor(Qt::PointingHandCursor);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(cardSideMargin, 0, cardSideMargin, cardBottomMargin);
    outer->addWidget(well);
}

QString AttentionCard::title() const
{
    return title_->text();
}

QString AttentionCard::action() const
{
    // Answers from the parameters because the label may hold a text already cut with an ellipsis.
    return params_.action;
}

void AttentionCard::tap()
{
    // An empty std::function throws when called, so a card without a callback ignores the click.
    if (params_.onTap)
        params_.onTap();
}

void AttentionCard::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    elide();
}

void AttentionCard::elide()
{
    if (!params_.elideAction || action_->width() <= 0)
        return;
    // Cuts from the full text, not from what the label shows, so widening the card brings the lost
    // words back.
    action_->setText(action_->fontMetrics().elidedText(params_.action, Qt::ElideRight, action_->width()));
}

} // namespace zentavo

#include "moc_attention_card.cpp"
