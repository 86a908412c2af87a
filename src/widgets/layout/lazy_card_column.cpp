#include "widgets/layout/lazy_card_column.h"

#include <QEvent>
#include <QScrollBar>

#include <algorithm>

namespace zentavo {

namespace {

// What a card counts as before any has been measured.
constexpr int lazyCardColumnFirstGuess = 120;
// Passes of one layout at most: each builds what the measured heights brought into view.
constexpr int lazyCardColumnRounds = 8;

} // namespace

LazyCardColumn::LazyCardColumn(Builder builder, QMargins insets, int spacing, QWidget* parent)
    : QScrollArea(parent)
    , builder_(std::move(builder))
    , insets_(insets)
    , spacing_(std::max(0, spacing))
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The column places its cards itself, on one content widget kept for its life: moving a
    // kept card into a new parent would polish it all again.
    setWidgetResizable(false);
    content_ = new QWidget;
    content_->installEventFilter(this);
    setWidget(content_);
}

void LazyCardColumn::setHead(QWidget* head)
{
    if (head_)
        drop(head_);
    head_ = head;
    headHeight_ = 0;
    if (head_) {
        if (head_->parentWidget() != content_)
            head_->setParent(content_);
        headHeight_ = measure(head_);
    }
    relayout();
}

void LazyCardColumn::setIds(const QStringList& ids, const QSet<QString>& changed)
{
    QStringList listed;
    listed.reserve(ids.size());
    positions_.clear();
    for (const QString& id : ids) {
        if (positions_.contains(id))
            continue;
        positions_.insert(id, static_cast<int>(listed.size()));
        listed.append(id);
    }
    for (auto it = built_.begin(); it != built_.end();) {
        if (positions_.contains(it.key()) && !changed.contains(it.key())) {
            ++it;
            continue;
        }
        drop(it.value());
        it = built_.erase(it);
    }
    ids_ = std::move(listed);
    remeasure();
    relayout();
}

void LazyCardColumn::rebuildAll()
{
    for (QWidget* built : std::as_const(built_))
        drop(built);
    built_.clear();
    remeasure();
    relayout();
}

void LazyCardColumn::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    relayout();
}

bool LazyCardColumn::viewportEvent(QEvent* event)
{
    const bool handled = QScrollArea::viewportEvent(event);
    // A scroll bar that comes or goes changes the viewport's width alone.
    if (event->type() == QEvent::Resize)
        relayout();
    return handled;
}

void LazyCardColumn::scrollContentsBy(int dx, int dy)
{
    QScrollArea::scrollContentsBy(dx, dy);
    relayout();
}

bool LazyCardColumn::eventFilter(QObject* watched, QEvent* event)
{
    // A card changed its size hint, or was shown or hidden: the built ones are measured
    // again. Qt keeps one such request per widget waiting, so this runs once a turn at most.
    if (watched == content_ && event->type() == QEvent::LayoutRequest) {
        remeasure_ = true;
        relayout();
    }
    return QScrollArea::eventFilter(watched, event);
}

int LazyCardColumn::cardWidth() const
{
    return std::max(1, viewport()->width() - insets_.left() - insets_.right());
}

int LazyCardColumn::measure(QWidget* widget) const
{
    widget->ensurePolished();
    int height = widget->hasHeightForWidth() ? widget->heightForWidth(cardWidth()) : -1;
    if (height < 0)
        height = widget->sizeHint().height();
    return std::clamp(std::max(height, 0), widget->minimumHeight(), widget->maximumHeight());
}

long long LazyCardColumn::cardsTop() const
{
    return insets_.top() + (head_ ? headHeight_ + spacing_ : 0);
}

long long LazyCardColumn::contentHeight() const
{
    const long long cards = ids_.isEmpty() ? 0 : heights_.total() - spacing_;
    return cardsTop() + cards + insets_.bottom();
}

void LazyCardColumn::drop(QWidget* card)
{
    // Once the event that dropped it has returned: it may be running its own action.
    card->hide();
    card->deleteLater();
}

void LazyCardColumn::remeasure()
{
    measuredWidth_ = cardWidth();
    remeasure_ = false;
    if (head_)
        headHeight_ = measure(head_);
    estimate_ = 0;
    for (const QString& id : std::as_const(ids_)) {
        if (QWidget* built = built_.value(id)) {
            estimate_ = std::max(1, measure(built));
            break;
        }
    }
    heights_.reset(
        static_cast<int>(ids_.size()), (estimate_ > 0 ? estimate_ : lazyCardColumnFirstGuess) + spacing_);
    for (auto it = built_.cbegin(); it != built_.cend(); ++it)
        heights_.setHeight(positions_.value(it.key()), measure(it.value()) + spacing_);
}

void LazyCardColumn::relayout()
{
    if (laying_)
        return;
    laying_ = true;
    QScrollBar* bar = verticalScrollBar();
    const int count = static_cast<int>(ids_.size());
    // The card at the top of the view stays where it is while the heights change.
    int anchor = -1;
    long long anchorOffset = 0;
    const long long intoCards = bar->value() - cardsTop();
    if (count > 0 && intoCards > 0) {
        anchor = heights_.lineAt(intoCards);
        anchorOffset = intoCards - heights_.top(anchor);
    }
    if (remeasure_ || cardWidth() != measuredWidth_)
        remeasure();
    for (int round = 0; round < lazyCardColumnRounds; ++round) {
        const int viewHeight = viewport()->height();
        content_->resize(viewport()->width(), static_cast<int>(std::max<long long>(contentHeight(), 1)));
        const long long maxTop = std::max<long long>(0, content_->height() - viewHeight);
        long long top = anchor >= 0 ? cardsTop() + heights_.top(anchor) + anchorOffset : bar->value();
        top = std::clamp<long long>(top, 0, maxTop);
        if (bar->value() != top)
            bar->setValue(static_cast<int>(top));
        if (count == 0)
            break;
        const int first = std::max(0, heights_.lineAt(std::max<long long>(0, top - cardsTop())) - 1);
        const long long bottom = top + viewHeight - 1 - cardsTop();
        const int last = std::min(count - 1, heights_.lineAt(std::max<long long>(0, bottom)) + 1);
        bool moved = false;
        for (int i = first; i <= last; ++i) {
            const QString& id = ids_.at(i);
            if (built_.contains(id))
                continue;
            QWidget* card = builder_ ? builder_(id, content_) : nullptr;
            if (!card)
                card = new QWidget(content_);
            else if (card->parentWidget() != content_)
                card->setParent(content_);
            built_.insert(id, card);
            if (estimate_ == 0) {
                // The first card measured: the others count as high as it.
                remeasure();
                moved = true;
                continue;
            }
            const int height = measure(card) + spacing_;
            if (height != heights_.height(i)) {
                heights_.setHeight(i, height);
                moved = true;
            }
        }
        if (!moved)
            break;
    }
    place();
    laying_ = false;
}

void LazyCardColumn::place()
{
    const int width = cardWidth();
    if (head_) {
        const QRect area(insets_.left(), insets_.top(), width, headHeight_);
        if (head_->geometry() != area)
            head_->setGeometry(area);
        if (head_->isHidden())
            head_->show();
    }
    const long long top = cardsTop();
    for (auto it = built_.cbegin(); it != built_.cend(); ++it) {
        const int position = positions_.value(it.key());
        const QRect area(insets_.left(), static_cast<int>(top + heights_.top(position)), width,
            std::max(0, heights_.height(position) - spacing_));
        QWidget* card = it.value();
        if (card->geometry() != area)
            card->setGeometry(area);
        if (card->isHidden())
            card->show();
    }
}

} // namespace zentavo

#include "moc_lazy_card_column.cpp"
