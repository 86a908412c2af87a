/*
 * Nests the child in a padded content widget, and that in an InkWellT filling the rounded box, so
 * the padding is tappable too.
 */
#include "widgets/layout/mv_card.h"

#include "widgets/buttons/ink_well_t.h"

#include <QVBoxLayout>

namespace zentavo {

// The base is initialised first and reads params before params_ moves from it.
MVCard::MVCard(Params params, QWidget* parent)
    // The toolkit's grey 400 around the card.
    : RoundedBox(params.color, QColor::fromRgba(0xFFBDBDBD), params.borderRadius, parent)
    , params_(std::move(params))
{
    auto* content = new QWidget;
    auto* inner = new QVBoxLayout(content);
    inner->setContentsMargins(params_.contentInsets);
    if (params_.child) {
        // Lets presses on the child fall through to the widgets around it.
        params_.child->setAttribute(Qt::WA_TransparentForMouseEvents);
        inner->addWidget(params_.child);
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new InkWellT(content, params_.onTap));
}

} // namespace zentavo

#include "moc_mv_card.cpp"
