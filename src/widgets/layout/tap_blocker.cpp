/*
 * Puts a tap area over an element and turns the element's own mouse input off. The layout sizes
 * the element, while the tap area is kept out of the layout and follows each resize by hand.
 */
#include "widgets/layout/tap_blocker.h"

#include "widgets/buttons/ink_well_t.h"

#include <QVBoxLayout>

namespace zentavo {

TapBlocker::TapBlocker(QWidget* element, std::function<void()> onTap, QWidget* parent)
    : QWidget(parent)
    , element_(element)
    , shield_(new InkWellT(nullptr, std::move(onTap), std::nullopt, this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(element_);
    // Covers the element's children too.
    element_->setAttribute(Qt::WA_TransparentForMouseEvents);
    shield_->raise();
}

void TapBlocker::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    shield_->setGeometry(rect());
    // Raised again so that it stays above its siblings.
    shield_->raise();
}

} // namespace zentavo

#include "moc_tap_blocker.cpp"
