/*
 * Numbers the headers and items of all sections as one run of entries, and keeps widgets only for
 * the entries near the viewport. setSections() sets up the numbering, the height index and a fresh
 * content widget, and has to come before setFooter(). Scrolling, resizing and a child's layout
 * request then all lead to relayout(), which corrects heights, moves the scroll position to match,
 * drops and builds widgets, places them and ends in updatePinned(). The entry number is the shared
 * key of firstEntry_, heights_ and built_, so these have to change together.
 */
#include "widgets/layout/pinned_sections_view.h"

#include "foundation/ui_busy.h"

#include <QEvent>
#include <QScrollBar>

#include <algorithm>

namespace zentavo {

namespace {

// Passes of one relayout at most: each builds what the measured heights brought into view.
constexpr int layoutRounds = 8;

} // namespace

PinnedSectionsView::PinnedSectionsView(QWidget* parent)
    : QScrollArea(parent)
{
    // relayout() sizes the content itself, to the viewport's width and the sum of the heights, so
    // the scroll area must not resize it and there is nothing to scroll sideways.
    setWidgetResizable(false);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void PinnedSectionsView::setSections(Sections sections, int headerHeight, bool pinned, const QMargins& insets)
{
    const UiBusy::Scope busy;
    sections_ = std::move(sections);
    headerHeight_ = std::max(1, headerHeight);
    pinnedOn_ = pinned;
    insets_ = insets;
    // The old widgets go with the old content.
    built_.clear();
    // The footer is a child of the old content, which setWidget() deletes below; the pinned copy
    // is a child of the viewport and has to be deleted by hand.
    footer_ = nullptr;
    footerHeight_ = 0;
    delete pinned_;
    pinned_ = nullptr;
    pinnedIndex_ = -1;
    const size_t count = sections_.itemCounts.size();
    // One slot more than there are sections: the last holds the number of entries. Two headed
    // sections of 2 and 3 items give 0, 3, 7.
    firstEntry_.assign(count + 1, 0);
    headed_.assign(count, 0);
    // The headers' entries are the index's fixed lines, so that neither this nor a new width
    // walks the entries.
    std::vector<int> headerEntries;
    headerEntries.reserve(count);
    const bool headers = static_cast<bool>(sections_.header);
    const bool asked = static_cast<bool>(sections_.hasHeader);
    for (size_t s = 0; s < count; ++s) {
        const int section = static_cast<int>(s);
        // hasHeader is asked here only, and the answer is kept as 0 or 1 so that it can be added
        // straight into entry numbers. A section whose answer changes needs a new setSections().
        headed_[s]
            = headers && section >= sections_.headlessSections && (!asked || sections_.hasHeader(section))
            ? 1
            : 0;
        if (headed_[s])
            headerEntries.push_back(firstEntry_[s]);
        // A negative item count is taken as no items, so the starts never decrease, which the
        // binary search in sectionOfEntry() relies on.
        firstEntry_[s + 1] = firstEntry_[s] + headed_[s] + std::max(0, sections_.itemCounts[s]);
    }
    heights_.reset(entryCount(), estimate_, std::move(headerEntries), headerHeight_);
    // contentWidth() is at least 1, so -1 never matches it and the relayout() below measures anew.
    measuredWidth_ = -1;
    content_ = new QWidget;
    content_->installEventFilter(this);
    setWidget(content_);
    // A change of value scrolls and so runs relayout() from here; sections, index and content have
    // to be ready by now.
    verticalScrollBar()->setValue(0);
    relayout();
}

void PinnedSectionsView::setFooter(QWidget* footer)
{
    // Without content there is nothing to hold a footer, and the widget passed in is not taken
    // over. Passing null later removes the current footer.
    if (!content_)
        return;
    delete footer_;
    footer_ = footer;
    footerHeight_ = 0;
    if (footer_) {
        footer_->setParent(content_);
        footerHeight_ = measure(footer_);
        // A widget given a new parent is hidden until it is shown.
        footer_->show();
    }
    relayout();
}

QWidget* PinnedSectionsView::sectionHeader(int index) const
{
    if (index < 0 || index >= sectionCount() || !headed_[static_cast<size_t>(index)])
        return nullptr;
    const auto found = built_.find(firstEntry_[static_cast<size_t>(index)]);
    return found == built_.end() ? nullptr : found->second;
}

QWidget* PinnedSectionsView::itemWidget(int section, int item) const
{
    if (section < 0 || section >= sectionCount() || item < 0
        || item >= sections_.itemCounts[static_cast<size_t>(section)])
        return nullptr;
    const auto found = built_.find(entryOfItem(section, item));
    return found == built_.end() ? nullptr : found->second;
}

int PinnedSectionsView::builtItemCount() const
{
    int count = 0;
    for (const auto& [entry, widget] : built_)
        count += isHeaderEntry(entry) ? 0 : 1;
    return count;
}

void PinnedSectionsView::scrollContentsBy(int dx, int dy)
{
    QScrollArea::scrollContentsBy(dx, dy);
    relayout();
}

void PinnedSectionsView::resizeEvent(QResizeEvent* event)
{
    // The base class goes first, so that relayout() sees the new viewport; it compares widths
    // itself and measures everything again only when the width changed.
    QScrollArea::resizeEvent(event);
    relayout();
}

bool PinnedSectionsView::eventFilter(QObject* watched, QEvent* event)
{
    // A child of the content changed its size hint (or was shown or hidden): the built ones
    // are measured again. Qt keeps one such request per widget waiting, so this runs once per
    // turn of the event loop at most.
    if (watched == content_ && event->type() == QEvent::LayoutRequest) {
        // The flag outlasts a relayout() that returns early because one is already running; the
        // next one that runs picks it up.
        remeasureBuilt_ = true;
        relayout();
    }
    return QScrollArea::eventFilter(watched, event);
}

int PinnedSectionsView::sectionOfEntry(int entry) const
{
    // The last section starting at or before the entry. Sections without entries share their start
    // with the next one, and the search passes over them: with starts 0, 0, 3, entry 0 belongs to
    // section 1.
    const auto after = std::upper_bound(firstEntry_.begin(), firstEntry_.end(), entry);
    return static_cast<int>(after - firstEntry_.begin()) - 1;
}

bool PinnedSectionsView::isHeaderEntry(int entry) const
{
    const int section = sectionOfEntry(entry);
    return headed_[static_cast<size_t>(section)] && firstEntry_[static_cast<size_t>(section)] == entry;
}

int PinnedSectionsView::entryOfItem(int section, int item) const
{
    const size_t s = static_cast<size_t>(section);
    return firstEntry_[s] + headed_[s] + item;
}

QWidget* PinnedSectionsView::buildEntry(int entry)
{
    const int section = sectionOfEntry(entry);
    QWidget* widget = nullptr;
    if (isHeaderEntry(entry)) {
        widget = sections_.header(section, content_);
        if (widget)
            widget->setFixedHeight(headerHeight_);
    } else if (sections_.item) {
        // The reverse of entryOfItem(): with starts 0, 3, 7 and both sections headed, entry 5 is
        // item 5 - 3 - 1 = 1 of section 1.
        widget = sections_.item(section,
            entry - firstEntry_[static_cast<size_t>(section)] - headed_[static_cast<size_t>(section)],
            content_);
    }
    // A missing builder, or one that returns null, gets an empty widget, so callers can use the
    // result unchecked.
    if (!widget)
        widget = new QWidget(content_);
    // Covers a builder that ignored the parent it was given: the content has to own the widget for
    // it to scroll and be deleted with the list.
    widget->setParent(content_);
    return widget;
}

int PinnedSectionsView::measure(QWidget* widget) const
{
    // The widget may not have been shown yet; polishing applies its style and font, on which its
    // size hint depends.
    widget->ensurePolished();
    int height = widget->hasHeightForWidth() ? widget->heightForWidth(contentWidth()) : -1;
    if (height < 0)
        height = widget->sizeHint().height();
    // A plain widget without a layout hints -1 and counts as 0 here. A fixed height sets both
    // limits, so it wins over any hint.
    return std::clamp(std::max(height, 0), widget->minimumHeight(), widget->maximumHeight());
}

int PinnedSectionsView::contentWidth() const
{
    return std::max(1, viewport()->width() - insets_.left() - insets_.right());
}

long long PinnedSectionsView::contentHeight() const
{
    return insets_.top() + heights_.total() + footerHeight_ + insets_.bottom();
}

void PinnedSectionsView::remeasure()
{
    measuredWidth_ = contentWidth();
    // Unbuilt items count as high as the first item measured at this width.
    int first = -1;
    for (const auto& [entry, widget] : built_) {
        if (!isHeaderEntry(entry)) {
            first = entry;
            break;
        }
    }
    // With no item built, the first item of the first section that has one is built as the sample.
    // If it lies far from the viewport, relayout() drops it again.
    if (first < 0) {
        for (size_t s = 0; s < sections_.itemCounts.size() && first < 0; ++s) {
            if (sections_.itemCounts[s] > 0)
                first = entryOfItem(static_cast<int>(s), 0);
        }
        if (first >= 0)
            built_[first] = buildEntry(first);
    }
    // At least 1: at 0 the unbuilt items would take up no room, and the range near the viewport
    // could span them all.
    if (first >= 0)
        estimate_ = std::max(1, measure(built_[first]));
    // Before measureBuilt(), which writes the built items' real heights over the estimate.
    heights_.resetHeights(estimate_);
    measureBuilt();
}

void PinnedSectionsView::measureBuilt()
{
    for (const auto& [entry, widget] : built_) {
        if (!isHeaderEntry(entry))
            heights_.setHeight(entry, measure(widget));
    }
    if (footer_)
        footerHeight_ = measure(footer_);
}

void PinnedSectionsView::relayout()
{
    if (!content_ || laying_)
        return;
    // Resizing the content and setting the scroll bar below can call back into relayout(); this
    // flag makes such calls return at once.
    laying_ = true;
    const UiBusy::Scope busy;
    QScrollBar* bar = verticalScrollBar();
    const int viewportHeight = viewport()->height();
    // What stays in place while heights change: the end of a list scrolled to its end, else
    // the entry at the top of the viewport.
    const bool atEnd = bar->maximum() > 0 && bar->value() >= bar->maximum();
    int anchor = -1;
    long long anchorOffset = 0;
    if (entryCount() > 0) {
        const long long y = std::max(0LL, static_cast<long long>(bar->value()) - insets_.top());
        anchor = heights_.lineAt(y);
        // With no insets, a value of 500 and entry 10 starting at 480, the offset is 20. If the
        // entries above grow by 30 in all, the value becomes 510 + 20 = 530.
        anchorOffset = y - heights_.top(anchor);
    }
    if (contentWidth() != measuredWidth_) {
        remeasure();
        remeasureBuilt_ = false;
    } else if (remeasureBuilt_) {
        remeasureBuilt_ = false;
        measureBuilt();
    }
    for (int round = 0; round < layoutRounds; ++round) {
        // Comes before the scroll position is set, since the bar's range follows the content's
        // size and would cut off a value beyond the old end.
        content_->resize(
            viewport()->width(), static_cast<int>(std::max<long long>(contentHeight(), viewportHeight)));
        const long long maxTop = std::max(0, content_->height() - viewportHeight);
        long long top = bar->value();
        if (atEnd)
            top = maxTop;
        else if (anchor >= 0)
            top = insets_.top() + heights_.top(anchor) + anchorOffset;
        top = std::clamp<long long>(top, 0, maxTop);
        if (bar->value() != top)
            bar->setValue(static_cast<int>(top));
        if (entryCount() == 0)
            break;
        // Positions within the entries, without the top inset. For a viewport 600 high at 2000
        // with no inset they run from 1520 to 3080.
        const long long from = top - insets_.top() - overscanPixels;
        const long long to = top - insets_.top() + viewportHeight + overscanPixels;
        const int first = heights_.lineAt(std::max(0LL, from));
        const int last = heights_.lineAt(std::max(0LL, to));
        for (auto it = built_.begin(); it != built_.end();) {
            if (it->first < first || it->first > last) {
                it->second->hide();
                // Deleted only once control is back in the event loop, as the scroll may have
                // started in one of this widget's own event handlers; hidden until then.
                it->second->deleteLater();
                it = built_.erase(it);
            } else {
                ++it;
            }
        }
        bool changed = false;
        for (int entry = first; entry <= last; ++entry) {
            QWidget*& widget = built_[entry];
            if (widget)
                continue;
            widget = buildEntry(entry);
            // Headers keep the fixed height the index was given and are not measured.
            if (isHeaderEntry(entry))
                continue;
            const int height = measure(widget);
            if (height != heights_.height(entry)) {
                heights_.setHeight(entry, height);
                changed = true;
            }
        }
        // Another round is needed only when a measured height differed from the estimate, since
        // that shifts what lies in range.
        if (!changed)
            break;
    }
    placeWidgets();
    laying_ = false;
    updatePinned();
}

void PinnedSectionsView::placeWidgets()
{
    const int width = contentWidth();
    for (const auto& [entry, widget] : built_) {
        widget->setGeometry(insets_.left(), static_cast<int>(insets_.top() + heights_.top(entry)), width,
            heights_.height(entry));
        // Shown only after being placed, so a new widget does not appear at the content's corner
        // first.
        if (widget->isHidden())
            widget->show();
    }
    if (footer_)
        footer_->setGeometry(
            insets_.left(), static_cast<int>(insets_.top() + heights_.total()), width, footerHeight_);
}

void PinnedSectionsView::updatePinned()
{
    const auto hide = [this](int index) {
        if (pinned_)
            pinned_->hide();
        pinnedIndex_ = index;
    };
    if (!pinnedOn_ || !content_ || entryCount() == 0) {
        hide(-1);
        return;
    }
    const int top = verticalScrollBar()->value();
    const long long y = static_cast<long long>(top) - insets_.top();
    // The section at the viewport's top, or the nearest one above it with a header.
    int current = y < 0 ? -1 : sectionOfEntry(heights_.lineAt(y));
    // A section without a header leaves the one above it in charge; above the first headed section
    // nothing is pinned.
    while (current >= 0 && !headed_[static_cast<size_t>(current)])
        --current;
    if (current < 0) {
        hide(-1);
        return;
    }
    const long long headerTop = insets_.top() + heights_.top(firstEntry_[static_cast<size_t>(current)]);
    if (headerTop == top) {
        hide(current);
        return;
    }
    if (current != pinnedIndex_ || !pinned_) {
        delete pinned_;
        pinned_ = sections_.header(current, viewport());
        if (!pinned_)
            pinned_ = new QWidget(viewport());
        pinned_->setFixedHeight(headerHeight_);
        pinnedIndex_ = current;
    }
    // The next header pushes the pinned one up once it reaches it.
    int next = current + 1;
    while (next < sectionCount() && !headed_[static_cast<size_t>(next)])
        ++next;
    int offset = 0;
    if (next < sectionCount()) {
        const long long gap = insets_.top() + heights_.top(firstEntry_[static_cast<size_t>(next)]) - top;
        // With headers 48 high and the next one 30 below the viewport's top, the copy moves to 30
        // - 48 = -18, so its lower edge touches that header.
        if (gap < headerHeight_)
            offset = static_cast<int>(gap) - headerHeight_;
    }
    // Where the list's own headers lie, inside the list's side insets.
    pinned_->setGeometry(insets_.left(), offset, contentWidth(), headerHeight_);
    pinned_->show();
    // The content is a sibling in the viewport and would otherwise be able to cover the copy.
    pinned_->raise();
}

} // namespace zentavo

#include "moc_pinned_sections_view.cpp"
