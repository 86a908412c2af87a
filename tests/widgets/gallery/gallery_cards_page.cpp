#include "kit_gallery.h"

#include "widgets/cards/card_outlined_button.h"
#include "widgets/kit_palette.h"

namespace zentavo {

namespace {
QWidget* buildGalleryCardsPage()
{
    const QColor blue = KitPalette::color(KitPalette::brandBlue);
    const QColor pink = KitPalette::color(KitPalette::pink);
    const QColor green = KitPalette::color(KitPalette::green);
    return KitGallery::page({
        KitGallery::section(QStringLiteral("Counter pills"),
            QStringLiteral("Today's activity counters of a child's card: the count in a circle of the pill's "
                           "colour, the label beside it. Display only."),
            {
                KitGallery::captioned(
                    QStringLiteral("to do"), new CardOutlinedButton(blue, blue, 3, QStringLiteral("To do"))),
                KitGallery::captioned(QStringLiteral("nothing waiting"),
                    new CardOutlinedButton(pink, pink, 0, QStringLiteral("For approval"))),
                KitGallery::captioned(QStringLiteral("two digits"),
                    new CardOutlinedButton(
                        green, KitPalette::color(KitPalette::darkGreen), 12, QStringLiteral("Completed"))),
            }),
    });
}
} // namespace

const KitGallery::Registration galleryCardsPage(QStringLiteral("Cards"), buildGalleryCardsPage);

} // namespace zentavo
