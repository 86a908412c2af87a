/*
 * Draws the face of a learning card and places its few child widgets over it by hand. The
 * constructor makes the text column and, depending on the params, the review controls and the done
 * mark, then calls place, which runs again on each resize. paintEvent draws the backdrop and
 * pictures beneath those children. Both work from frameRect, so the outer padding stays empty and
 * takes no taps. A left-button release inside the frame opens the steps unless the card waits for
 * review.
 */
#include "ui/learning_cards/learning_card_widget.h"

#include "foundation/image_file_name.h"
#include "ui/learning_cards/rating_widget.h"
#include "ui/learning_cards/steps_widget.h"
#include "widgets/images/image_u.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"
#include "widgets/theme/material_icon_font.h"

#include <QFile>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QVBoxLayout>

namespace zentavo {

namespace {

constexpr char32_t faceCloseGlyph = 0xe5cd;
constexpr char32_t faceCheckCircleGlyph = 0xe86c;
constexpr char32_t faceSchoolGlyph = 0xe80c;
constexpr double faceCardRadius = 16;
constexpr double faceTintAlpha = 0.12;
constexpr double faceAspectRatio = 1.875;
constexpr int faceCardMargin = 16;
constexpr int faceMarkSize = 28;
constexpr int facePreferredWidth = 347;
const QString faceBackgroundPicture = QStringLiteral("parent_learning_cards/bg.svg");

QColor colourOf(const LearningCard& card)
{
    return QColor::fromRgba(card.color());
}

// A bundled picture, or nothing when the program does not ship it.
std::optional<QString> shipped(const QString& fileName)
{
    // The check comes first so that paintEvent can choose its own substitute drawing instead of
    // loading a missing file.
    const QString path = ImageFileName::getSVG(fileName);
    return QFile::exists(path) ? std::optional(path) : std::nullopt;
}

} // namespace

LearningCardWidget::LearningCardWidget(const LearningCardsServices& services, Params params, QWidget* parent)
    : QWidget(parent)
    , services_(services)
    , params_(std::move(params))
{
    setObjectName(QStringLiteral("learning_card_") + params_.card.id());
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Makes a parent layout ask heightForWidth, which keeps the card's proportions when the column
    // width changes.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    if (isTappable())
        setCursor(Qt::PointingHandCursor);

    // The text column is a child without a layout around it, so place sets its geometry. Mouse
    // events pass through it, otherwise a tap on the title would not go straight to the card.
    texts_ = new QWidget(this);
    texts_->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* column = new QVBoxLayout(texts_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto* title = new PlainLabel(params_.card.title().text());
    title->setObjectName(QStringLiteral("learning_card_title"));
    title->setWordWrap(true);
    // White is used on a gradient. On the plain tint the text takes the card's own colour, because
    // the tint is only a faint shade of it.
    KitTextStyle::boldFace(
        20, params_.card.gradient() ? KitPalette::color(KitPalette::white) : colourOf(params_.card))
        .applyTo(title);
    column->addWidget(title);
    if (params_.card.subtitle()) {
        auto* subtitle = new PlainLabel(*params_.card.subtitle());
        subtitle->setWordWrap(true);
        KitTextStyle::regular(
            14, params_.card.gradient() ? KitPalette::color(KitPalette::white) : colourOf(params_.card))
            .applyTo(subtitle);
        column->addWidget(subtitle);
    }
    // Takes up the spare height, so the title and subtitle stay together at the top.
    column->addStretch(1);

    // These controls depend on the callback, while tapping depends on the status. Both lambdas
    // call onReview without a check, which holds because they are made only when it is set.
    if (params_.onReview) {
        dismiss_ = new QToolButton(this);
        dismiss_->setObjectName(QStringLiteral("learning_card_dismiss"));
        dismiss_->setIcon(MaterialIconFont::icon(faceCloseGlyph, KitPalette::label(), 22));
        dismiss_->setAutoRaise(true);
        dismiss_->setCursor(Qt::PointingHandCursor);
        // An empty optional tells the receiver that the card was closed without a rating.
        connect(dismiss_, &QToolButton::clicked, this, [this] { params_.onReview(std::nullopt); });
        rating_ = new RatingWidget(
            [this](int rating, std::optional<QString> comment) {
                params_.onReview(Review { .rating = rating, .comment = std::move(comment) });
            },
            this);
    }
    if (params_.status == LearningCardStatus::HISTORY) {
        doneMark_ = MaterialIconFont::label(
            faceCheckCircleGlyph, KitPalette::color(KitPalette::switchGreen), faceMarkSize, this);
        doneMark_->setObjectName(QStringLiteral("learning_card_done"));
        doneMark_->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    // Has to come after the children are made, since place tests dismiss_, rating_ and doneMark_
    // to see what there is to position.
    place();
}

QSize LearningCardWidget::sizeHint() const
{
    // The padding is added to the width here and taken off again in heightForWidth. With no
    // padding the hint is 347 by 185, as 347 / 1.875 is 185.06 and is cut to a whole number.
    const int width = facePreferredWidth + params_.padding.left() + params_.padding.right();
    return { width, heightForWidth(width) };
}

int LearningCardWidget::heightForWidth(int width) const
{
    // A width smaller than the side padding counts as zero, so the height never falls below the
    // vertical padding.
    const int inner = qMax(0, width - params_.padding.left() - params_.padding.right());
    return int(inner / faceAspectRatio) + params_.padding.top() + params_.padding.bottom();
}

void LearningCardWidget::openSteps()
{
    StepsWidget::open(this, services_, params_.account, params_.card, params_.status, 0);
}

void LearningCardWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

void LearningCardWidget::place()
{
    const QRect frame = frameRect();
    const int ratingHeight = rating_ ? rating_->sizeHint().height() : 0;
    // The texts keep to the left two thirds, leaving the right side to the picture and marks. A
    // frame 347 wide gives 231 - 16 = 215. The rating's height is taken off as well, and qMax
    // stops a low frame from giving a negative height.
    texts_->setGeometry(frame.left() + faceCardMargin, frame.top() + faceCardMargin,
        frame.width() * 2 / 3 - faceCardMargin, qMax(0, frame.height() - 2 * faceCardMargin - ratingHeight));
    if (dismiss_) {
        const QSize size = dismiss_->sizeHint();
        dismiss_->setGeometry(frame.right() - 8 - size.width(), frame.top() + 8, size.width(), size.height());
    }
    // QRect::bottom() is the last row inside the rectangle, hence the + 1. With a frame 185 high
    // starting at 0 and a rating 40 high, the strip starts at 145 and ends on row 184.
    if (rating_)
        rating_->setGeometry(frame.left(), frame.bottom() + 1 - ratingHeight, frame.width(), ratingHeight);
    if (doneMark_)
        doneMark_->setGeometry(frame.right() - faceCardMargin - faceMarkSize, frame.top() + faceCardMargin,
            faceMarkSize, faceMarkSize);
}

void LearningCardWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF frame = frameRect();
    QPainterPath shape;
    shape.addRoundedRect(frame, faceCardRadius, faceCardRadius);
    // All later drawing is cut to the rounded shape, including the background picture and the
    // discs that reach past the frame.
    painter.setClipPath(shape);
    const LearningCard& card = params_.card;
    if (card.gradient()) {
        QLinearGradient gradient(frame.topLeft(), frame.bottomRight());
        gradient.setColorAt(0, QColor::fromRgba(card.gradient()->topLeft));
        gradient.setColorAt(1, QColor::fromRgba(card.gradient()->bottomRight));
        painter.fillRect(frame, gradient);
    } else {
        painter.fillRect(frame, KitPalette::color(card.color(), faceTintAlpha));
    }

    // The common background picture, in the card's colour, at the lower right (mirrored: left).
    const QSizeF backgroundSize(frame.height() * 1.2, frame.height() * 0.8);
    const QRectF background(card.mirrored() ? frame.left() : frame.right() - backgroundSize.width(),
        frame.bottom() - backgroundSize.height(), backgroundSize.width(), backgroundSize.height());
    if (const std::optional<QString> path = shipped(faceBackgroundPicture)) {
        // Rendered at the size of its target area and turned into a QImage, because the mirroring
        // below is a QImage operation.
        QImage picture = ImageU::pixmap(*path,
            ImageOptions { .color = colourOf(card),
                .height = int(background.height()),
                .width = int(background.width()) })
                             .toImage();
        // Flips left to right only, to go with the move to the left corner.
        if (card.mirrored())
            picture = picture.mirrored(true, false);
        painter.drawImage(background, picture);
    } else {
        // Without the picture two soft discs stand in for it.
        painter.setPen(Qt::NoPen);
        painter.setBrush(KitPalette::color(card.color(), faceTintAlpha));
        // The discs are centred on the corner itself, so the clip leaves just the part of them
        // inside the card.
        const QPointF corner = card.mirrored() ? background.bottomLeft() : background.bottomRight();
        painter.drawEllipse(corner, background.height(), background.height());
        painter.drawEllipse(corner, background.height() * 0.6, background.height() * 0.6);
    }

    // The card's picture is left out when there is a review callback, since the rating strip then
    // covers the bottom of the frame. Otherwise it is a square of 0.6 of the height: 111 for a
    // height of 185.
    if (!params_.onReview) {
        const int side = int(frame.height() * 0.6);
        const QRectF place(
            frame.right() - faceCardMargin - side, frame.bottom() - faceCardMargin - side, side, side);
        if (const std::optional<QString> path = shipped(card.image())) {
            painter.drawPixmap(
                place.toRect(), ImageU::pixmap(*path, ImageOptions { .height = side, .width = side }));
        } else {
            painter.drawPixmap(place.toRect(),
                MaterialIconFont::pixmap(faceSchoolGlyph,
                    card.gradient() ? KitPalette::color(KitPalette::white) : colourOf(card), side));
        }
    }
}

void LearningCardWidget::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
    // The release position is checked, so letting go over the padding, or after dragging off the
    // card, opens nothing.
    if (event->button() == Qt::LeftButton && isTappable()
        && frameRect().contains(event->position().toPoint()))
        openSteps();
}

} // namespace zentavo

#include "moc_learning_card_widget.cpp"
