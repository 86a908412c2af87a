#include "widgets/layout/pinned_sections_view.h"

#include "foundation/ui_busy.h"

#include <QScrollBar>
#include <QVBoxLayout>

namespace zentavo {

PinnedSectionsView::PinnedSectionsView(QWidget* parent)
    : QScrollArea(parent)
{
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void PinnedSectionsView::setSections(
    QList<Section> sections, int headerHeight, bool pinned, const QMargins& insets)
{
    const UiBusy::Scope busy;
    sections_ = std::move(sections);
    headerHeight_ = headerHeight;
    pinnedOn_ = pinned;
    headers_.clear();
    delete pinned_;
    pinned_ = nullptr;
    pinnedIndex_ = -1;
    content_ = new QWidget;
    layout_ = new QVBoxLayout(content_);
    layout_->setContentsMargins(insets);
    layout_->setSpacing(0);
    for (const Section& section : sections_) {
        QWidget* header = nullptr;
        if (section.header) {
            header = section.header(content_);
            header->setFixedHeight(headerHeight_);
            layout_->addWidget(header);
        }
        headers_.append(header);
        for (const Factory& item : section.items)
            layout_->addWidget(item(content_));
    }
    layout_->addStretch(1);
    setWidget(content_);
    updatePinned();
}

void PinnedSectionsView::setFooter(QWidget* footer)
{
    if (!layout_)
        return;
    layout_->insertWidget(layout_->count() - 1, footer);
}

QWidget* PinnedSectionsView::sectionHeader(int index) const
{
    return index >= 0 && index < headers_.size() ? headers_.at(index) : nullptr;
}

void PinnedSectionsView::scrollContentsBy(int dx, int dy)
{
    QScrollArea::scrollContentsBy(dx, dy);
    updatePinned();
}

void PinnedSectionsView::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    updatePinned();
}

void PinnedSectionsView::updatePinned()
{
    if (!pinnedOn_ || !content_) {
        if (pinned_)
            pinned_->hide();
        return;
    }
    content_->adjustSize();
    const int top = verticalScrollBar()->value();
    // The section whose header lies at or above the viewport's top.
    int current = -1;
    int next = -1;
    for (int i = 0; i < headers_.size(); ++i) {
        if (!headers_.at(i))
            continue;
        if (headers_.at(i)->y() <= top)
            current = i;
        else if (next < 0) {
            next = i;
        }
        if (headers_.at(i)->y() > top && current >= 0)
            break;
    }
    if (current < 0 || headers_.at(current)->y() == top) {
        if (pinned_)
            pinned_->hide();
        pinnedIndex_ = current;
        return;
    }
    if (current != pinnedIndex_ || !pinned_) {
        delete pinned_;
        pinned_ = sections_.at(current).header(viewport());
        pinned_->setFixedHeight(headerHeight_);
        pinnedIndex_ = current;
    }
    // The next header pushes the pinned one up once it reaches it.
    int offset = 0;
    if (next >= 0) {
        const int gap = headers_.at(next)->y() - top;
        if (gap < headerHeight_)
            offset = gap - headerHeight_;
    }
    pinned_->setGeometry(0, offset, viewport()->width(), headerHeight_);
    pinned_->show();
    pinned_->raise();
}

} // namespace zentavo
