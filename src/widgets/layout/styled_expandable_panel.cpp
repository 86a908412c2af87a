/*
 * Holds a header above its content and makes the header anew on each change, because the builder
 * draws it for a given flag. toggle() and setInitiallyExpanded() set the flag first and then call
 * rerender(), which reads it.
 */
#include "widgets/layout/styled_expandable_panel.h"

#include "widgets/buttons/ink_well_t.h"

#include <QVBoxLayout>

namespace zentavo {

StyledExpandablePanel::StyledExpandablePanel(std::optional<QString> id, bool initiallyExpanded,
    HeaderBuilder header, QWidget* content, QWidget* parent)
    : QWidget(parent)
    , id_(std::move(id))
    , initial_(initiallyExpanded)
    , expanded_(initiallyExpanded)
    , build_(std::move(header))
    , content_(content)
    , layout_(new QVBoxLayout(this))
{
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    if (content_)
        layout_->addWidget(content_);
    rerender();
}

void StyledExpandablePanel::setInitiallyExpanded(bool expanded)
{
    // Compared with the last initial flag, not with the present state: a panel started closed and
    // opened by a tap stays open when false is passed again.
    if (expanded == initial_)
        return;
    initial_ = expanded;
    expanded_ = expanded;
    rerender();
}

void StyledExpandablePanel::toggle()
{
    expanded_ = !expanded_;
    rerender();
}

void StyledExpandablePanel::rerender()
{
    if (header_) {
        // The old header may be running its own tap.
        header_->hide();
        layout_->removeWidget(header_);
        header_->deleteLater();
    }
    header_ = new InkWellT(
        build_ ? build_(expanded_) : new QWidget, [this] { toggle(); }, id_);
    layout_->insertWidget(0, header_);
    if (content_)
        content_->setVisible(expanded_);
}

} // namespace zentavo

#include "moc_styled_expandable_panel.cpp"
