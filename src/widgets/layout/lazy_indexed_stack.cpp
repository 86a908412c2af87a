/*
 * Fills a stacked layout with empty placeholders and swaps each for its real page when show()
 * first reaches that index. The factories, the built widgets and the layout share one numbering,
 * which setPages() and show() have to keep in step.
 */
#include "widgets/layout/lazy_indexed_stack.h"

#include <QStackedLayout>

namespace zentavo {

LazyIndexedStack::LazyIndexedStack(QList<PageFactory> pages, int index, QWidget* parent)
    : QWidget(parent)
    , stack_(new QStackedLayout(this))
{
    setPages(std::move(pages), index);
}

void LazyIndexedStack::setIndex(int index)
{
    show(index);
}

void LazyIndexedStack::setPages(QList<PageFactory> pages, int index)
{
    // Pages already shown at indexes that remain are kept; a new factory counts only where no page
    // has been built.
    factories_ = std::move(pages);
    const int count = static_cast<int>(factories_.size());
    // Every position holds an empty placeholder until its page is first shown.
    while (built_.size() > count) {
        QWidget* gone = built_.takeLast();
        stack_->removeWidget(gone);
        delete gone;
        // After takeLast the size equals the index removed: of 5 entries, index 4 goes.
        shown_.remove(static_cast<int>(built_.size()));
    }
    while (built_.size() < count) {
        auto* placeholder = new QWidget(this);
        built_.append(placeholder);
        stack_->addWidget(placeholder);
    }
    show(index);
}

QWidget* LazyIndexedStack::page(int index) const
{
    if (!shown_.contains(index) || index < 0 || index >= built_.size())
        return nullptr;
    return built_.at(index);
}

void LazyIndexedStack::show(int index)
{
    // Recorded even when out of range, in which case the visible page does not change.
    index_ = index;
    if (index < 0 || index >= built_.size())
        return;
    if (!shown_.contains(index)) {
        QWidget* placeholder = built_.at(index);
        QWidget* page = factories_.at(index)(this);
        // The page pushes its placeholder to index + 1, and removing that restores the numbering
        // of the later pages.
        stack_->insertWidget(index, page);
        stack_->removeWidget(placeholder);
        delete placeholder;
        built_[index] = page;
        shown_.insert(index);
    }
    stack_->setCurrentIndex(index);
}

} // namespace zentavo

#include "moc_lazy_indexed_stack.cpp"
