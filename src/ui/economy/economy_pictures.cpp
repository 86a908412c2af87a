/*
 * Makes the small icon widgets and the painted background that the balance screens share. Nothing
 * is kept between calls: each one returns a new widget without a parent, which the caller must
 * place in a layout or otherwise own, or a newly painted pixmap.
 */
#include "ui/economy/economy_pictures.h"

#include "widgets/images/image_u.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/material_icon_font.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace zentavo {

namespace {

// Material icons: card_giftcard, icecream, sentiment_very_satisfied.
constexpr char32_t giftGlyph = 0xe8f6;
constexpr char32_t iceCreamGlyph = 0xea69;
constexpr char32_t laughingGlyph = 0xe815;

// The label is fixed to a square, so a layout cannot stretch it and icons of one size line up.
QLabel* picture(const QString& path, int size, std::optional<QColor> tint)
{
    QLabel* label = ImageU::asset(path, ImageOptions { .color = tint, .height = size, .width = size });
    label->setFixedSize(size, size);
    return label;
}

} // namespace

QLabel* EconomyPictures::token(int size, std::optional<QColor> tint)
{
    return picture(tokenPicture, size, tint);
}

QLabel* EconomyPictures::gem(int size, std::optional<QColor> tint)
{
    return picture(gemPicture, size, tint);
}

QLabel* EconomyPictures::piggy(int size, std::optional<QColor> tint)
{
    return picture(piggyPicture, size, tint);
}

QWidget* EconomyPictures::treats(int size)
{
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    const QColor pink = KitPalette::color(KitPalette::pink);
    for (const char32_t glyph : { giftGlyph, iceCreamGlyph, laughingGlyph })
        row->addWidget(MaterialIconFont::label(glyph, pink, size));
    return box;
}

QPixmap EconomyPictures::exchangeBackground(QSize size)
{
    // A widget without a size yet would give a null pixmap, which QPainter cannot paint on, so
    // each side is at least 1.
    QPixmap ground(size.expandedTo(QSize(1, 1)));
    ground.fill(Qt::transparent);
    QPainter painter(&ground);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(QPointF(0, 0), QSizeF(ground.size()));
    QPainterPath outline;
    outline.addRoundedRect(box, 16, 16);
    QLinearGradient wash(box.topLeft(), box.bottomRight());
    wash.setColorAt(0, KitPalette::color(KitPalette::badgeBlue, 0.14));
    wash.setColorAt(1, KitPalette::color(KitPalette::brandBlue, 0.24));
    painter.fillPath(outline, wash);
    // From here on the waves and coins are cut at the rounded corners; the clip has to be set
    // before they are drawn.
    painter.setClipPath(outline);
    // Two waves across the lower half.
    for (int wave = 0; wave < 2; ++wave) {
        QPainterPath path;
        // At a height of 100 the waves lie at 62 and 78; being translucent, they look denser where
        // they overlap.
        const double base = box.height() * (0.62 + 0.16 * wave);
        path.moveTo(0, base);
        // Arcs are a quarter of the width each. The one that starts at the right edge ends beyond
        // it, where the clip hides it. The control point is 10 away from the base, so a curve
        // bends by 5 at its middle: upwards for the first wave, downwards for the second.
        for (double x = 0; x <= box.width(); x += box.width() / 4)
            path.quadTo(x + box.width() / 8, base + (wave ? 10 : -10), x + box.width() / 4, base);
        path.lineTo(box.width(), box.height());
        path.lineTo(0, box.height());
        path.closeSubpath();
        painter.fillPath(path, KitPalette::color(KitPalette::white, 0.35));
    }
    // Scattered coins in the currencies' colours.
    const QRgb coins[] = { KitPalette::green, KitPalette::brandBlue, KitPalette::orange };
    for (int i = 0; i < 6; ++i) {
        // Coins sit at 8%, 25%, 42%, 59%, 76% and 93% of the width, alternating between low (86%)
        // and high (18%); with three colours, each is used twice.
        const QPointF centre(box.width() * (0.08 + 0.17 * i), box.height() * (i % 2 ? 0.18 : 0.86));
        painter.setBrush(KitPalette::color(coins[i % 3], 0.18));
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(centre, 7, 7);
    }
    return ground;
}

} // namespace zentavo
