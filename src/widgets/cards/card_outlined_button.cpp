/*
 * Lays two labels in a row and paints the pill's shapes beneath them. The texts are set once in
 * the constructor, and paintEvent reads the count label's geometry to place the circle, so the
 * layout alone decides where it sits.
 */
#include "widgets/cards/card_outlined_button.h"

#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace zentavo {

namespace {
// Both sides of the count label, and so the diameter of the circle.
constexpr int outlinedCountSize = 20;
} // namespace

CardOutlinedButton::CardOutlinedButton(
    QColor color, QColor textColor, int count, QString label, QWidget* parent)
    : QWidget(parent)
    , color_(std::move(color))
{
    setObjectName(QStringLiteral("card_outlined_button"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 4, 8, 4);
    row->setSpacing(4);
    count_ = new PlainLabel(QString::number(count), this);
    // A label of "done" with a count of 3 gives "tid_done_3".
    count_->setObjectName(QStringLiteral("tid_") + label + QLatin1Char('_') + QString::number(count));
    count_->setAlignment(Qt::AlignCenter);
    count_->setFixedSize(outlinedCountSize, outlinedCountSize);
    KitTextStyle::boldFace(12, KitPalette::color(KitPalette::white)).applyTo(count_);
    row->addWidget(count_);
    label_ = new PlainLabel(label, this);
    label_->setTextFormat(Qt::PlainText);
    label_->setContentsMargins(4, 0, 4, 0);
    KitTextStyle::boldFace(14, textColor).applyTo(label_);
    row->addWidget(label_);
    // Keeps the pill at its size hint, so a layout does not stretch it.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void CardOutlinedButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QRectF box = QRectF(rect());
    const double radius = box.height() / 2;
    // White goes down first, so the faint tint mixes with white and not with whatever lies behind
    // the pill.
    painter.setBrush(KitPalette::color(KitPalette::white));
    painter.drawRoundedRect(box, radius, radius);
    QColor tint = color_;
    // Scales the colour's own opacity: an opaque colour ends at 0.1, a half-opaque one at 0.05.
    tint.setAlphaF(color_.alphaF() * 0.1);
    painter.setBrush(tint);
    painter.drawRoundedRect(box, radius, radius);
    // The count's circle, under its label.
    painter.setBrush(color_);
    // Child widgets paint after their parent, so the number appears on top of this circle.
    painter.drawEllipse(QRectF(count_->geometry()));
}

} // namespace zentavo

#include "moc_card_outlined_button.cpp"
