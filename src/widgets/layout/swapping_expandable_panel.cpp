/*
 * Switches between two views that both stay in the layout, showing one and hiding the other. A tap
 * goes through toggleHeader(), which flips the flag, has rerender() build a new header in its new
 * place, and then tells the callback.
 */
#include "widgets/layout/swapping_expandable_panel.h"

#include "widgets/buttons/ink_well_t.h"

#include <QVBoxLayout>

namespace zentavo {

SwappingExpandablePanel::SwappingExpandablePanel(Params params, QWidget* parent)
    : QWidget(parent)
    , params_(std::move(params))
    , expanded_(params_.initiallyExpanded)
    , layout_(new QVBoxLayout(this))
{
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    if (params_.summary)
        layout_->addWidget(params_.summary);
    if (params_.full)
        layout_->addWidget(params_.full);
    rerender();
}

void SwappingExpandablePanel::setInitiallyExpanded(bool expanded)
{
    if (expanded == params_.initiallyExpanded)
        return;
    params_.initiallyExpanded = expanded;
    expanded_ = expanded;
    rerender();
}

void SwappingExpandablePanel::toggleHeader()
{
    expanded_ = !expanded_;
    rerender();
    // Called last, so the callback finds the panel already in its new state.
    if (params_.onExpansionChanged)
        params_.onExpansionChanged(expanded_);
}

// With both views given, the layout holds 2 items once the old header is out. A collapsed header
// then goes in at index 2, after the hidden full view, and an expanded one at index 0.
void SwappingExpandablePanel::rerender()
{
    if (header_) {
        // The old header may be running its own tap.
        header_->hide();
        layout_->removeWidget(header_);
        header_->deleteLater();
    }
    // Cleared because a panel that cannot expand returns below without a new header, and header()
    // must not give out the old one.
    header_ = nullptr;
    if (!params_.expandable) {
        if (params_.summary)
            params_.summary->show();
        if (params_.full)
            params_.full->hide();
        return;
    }
    header_ = new InkWellT(
        params_.header ? params_.header(expanded_) : new QWidget, [this] { toggleHeader(); }, params_.id);
    if (params_.summary)
        params_.summary->setVisible(!expanded_);
    if (params_.full)
        params_.full->setVisible(expanded_);
    // Collapsed: summary, then header. Expanded: header, then the full view.
    layout_->insertWidget(expanded_ ? 0 : layout_->count(), header_);
}

} // namespace zentavo

#include "moc_swapping_expandable_panel.cpp"
