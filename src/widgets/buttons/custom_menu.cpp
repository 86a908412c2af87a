#include "widgets/buttons/custom_menu.h"

#include "widgets/buttons/custom_menu_accessible.h"
#include "widgets/state/focus_ring.h"

#include "foundation/log_service.h"
#include "widgets/layout/measure_size.h"
#include "widgets/overlay/overlay_host.h"

#include <QApplication>
#include <QFrame>
#include <QGraphicsDropShadowEffect>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace zentavo {

namespace {
// The full-window entry: it takes every tap that no widget of the card took.
class MenuEntry : public QWidget {
public:
    explicit MenuEntry(std::function<void(QPoint)> onTap)
        : onTap_(std::move(onTap))
    {
        setObjectName(QStringLiteral("custom_menu_entry"));
    }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        event->accept();
        if (onTap_)
            onTap_(event->position().toPoint());
    }

private:
    std::function<void(QPoint)> onTap_;
};
} // namespace

CustomMenu::CustomMenu(TriggerBuilder triggerBuilder, MenuBuilder menuBuilder, QWidget* parent)
    : QWidget(parent)
    , triggerBuilder_(std::move(triggerBuilder))
    , menuBuilder_(std::move(menuBuilder))
{
    // A click focuses it (its loss of focus closes the menu) and so does Tab.
    setFocusPolicy(Qt::StrongFocus);
    CustomMenuAccessible::install();
    FocusRing::attach(this, cardPadding);
    setCursor(Qt::PointingHandCursor);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    rerender();
    QObject::connect(qApp, &QApplication::focusChanged, this,
        [this](QWidget* old, QWidget* now) { onFocusChanged(old, now); });
}

CustomMenu::~CustomMenu()
{
    // Nothing is rebuilt any more: the trigger's builder may belong to a view being destroyed.
    disposed_ = true;
    // The focus leaves this widget while QWidget's part is destroyed: no call back into it then.
    QObject::disconnect(qApp, &QApplication::focusChanged, this, nullptr);
    hideOverlay();
}

void CustomMenu::toggleOverlay()
{
    if (open_)
        hideOverlay();
    else
        showOverlay();
}

void CustomMenu::showOverlay()
{
    Q_EMIT aboutToShow();
    open_ = true;
    createOverlayEntry();
    rerender();
}

void CustomMenu::hideOverlay()
{
    selectedValue_.reset();
    removeEntry();
    open_ = false;
    rerender();
}

void CustomMenu::setSelectedValue(std::any value)
{
    selectedValue_ = std::move(value);
    rerender();
}

void CustomMenu::setOffset(QPoint offset)
{
    offset_ = offset;
    placeCard();
}

void CustomMenu::rerender()
{
    if (disposed_)
        return;
    if (triggerBuilder_) {
        QWidget* old = trigger_;
        trigger_ = triggerBuilder_(this, [this] { rerender(); });
        if (trigger_ && trigger_ != old) {
            // Taps on the trigger are the menu's.
            trigger_->setAttribute(
                Qt::WA_TransparentForMouseEvents, !trigger_->property("keepsTaps").toBool());
            layout()->addWidget(trigger_);
        }
        if (old && old != trigger_) {
            old->hide();
            old->setObjectName(QString());
            old->deleteLater();
        }
    }
    placeCard();
}

void CustomMenu::mousePressEvent(QMouseEvent* event)
{
    event->setAccepted(event->button() == Qt::LeftButton);
}

void CustomMenu::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        toggleOverlay();
}

void CustomMenu::keyPressEvent(QKeyEvent* event)
{
    const bool opens
        = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space;
    if (!opens || open_ || (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    if (!event->isAutoRepeat())
        showOverlay();
}

void CustomMenu::createOverlayEntry()
{
    removeEntry();
    OverlayHost* host = OverlayHost::ensure(this);
    if (!host) {
        LogService::instance().error(
            QStringLiteral("Class: CustomMenu. Error: no window to show the menu in"));
        return;
    }
    auto* entry = new MenuEntry([this](QPoint at) {
        if (card_ && card_->geometry().contains(at))
            return;
        // Closed, but the unapplied choice stays for the next opening.
        removeEntry();
        open_ = false;
        rerender();
    });
    auto* card = new QFrame(entry);
    card->setObjectName(QStringLiteral("custom_menu_card"));
    card->setStyleSheet(QStringLiteral("#custom_menu_card{background:white;border-radius:8px;}"));
    auto* shadow = new QGraphicsDropShadowEffect(card);
    shadow->setBlurRadius(16);
    shadow->setOffset(0, 2);
    shadow->setColor(QColor(0, 0, 0, 60));
    card->setGraphicsEffect(shadow);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(cardPadding, cardPadding, cardPadding, cardPadding);
    column->setSizeConstraint(QLayout::SetFixedSize);
    QWidget* content = menuBuilder_ ? menuBuilder_(*this, card) : new QWidget(card);
    QPointer<CustomMenu> self(this);
    column->addWidget(UIExtension::wrapMeasureSize(content, [self](const QSize& size) {
        if (!self || self->menuSize_ == size)
            return;
        self->menuSize_ = size;
        self->sizeChanged();
    }));
    card->installEventFilter(this);
    entry_ = entry;
    card_ = card;
    host->add(entry, OverlayHost::Layer::Floating);
    placeCard();
}

void CustomMenu::removeEntry()
{
    if (!entry_)
        return;
    QWidget* entry = entry_;
    entry_ = nullptr;
    card_ = nullptr;
    if (OverlayHost* host = OverlayHost::of(entry))
        host->remove(entry);
    entry->hide();
    // It may hold the widget whose handler is running.
    entry->deleteLater();
}

void CustomMenu::sizeChanged()
{
    if (disposed_ || !entry_)
        return;
    // Focus leaving the old entry is no loss of focus.
    rebuilding_ = true;
    createOverlayEntry();
    rebuilding_ = false;
}

void CustomMenu::placeCard()
{
    if (!entry_ || !card_)
        return;
    card_->adjustSize();
    const QWidget* window = entry_->parentWidget();
    if (!window)
        return;
    const QPoint at = mapTo(window, offset_);
    const int W = window->width();
    const int H = window->height();
    const QSize measured = menuSize_.value_or(QSize(0, 0));
    const int x = at.x() > W - measured.width() ? W - card_->width() : at.x();
    const int y = at.y() > H - measured.height() ? H - card_->height() : at.y();
    card_->move(x, y);
}

bool CustomMenu::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == card_ && event->type() == QEvent::LayoutRequest)
        QMetaObject::invokeMethod(
            this, [this] { placeCard(); }, Qt::QueuedConnection);
    return QWidget::eventFilter(watched, event);
}

bool CustomMenu::ownsWidget(const QWidget* widget) const
{
    return widget == this || isAncestorOf(widget) || (entry_ && entry_->isAncestorOf(widget));
}

void CustomMenu::onFocusChanged(QWidget* old, QWidget* now)
{
    if (!open_ || rebuilding_ || !entry_ || !now || !old)
        return;
    if (ownsWidget(old) && !ownsWidget(now))
        hideOverlay();
}

} // namespace zentavo

#include "moc_custom_menu.cpp"
