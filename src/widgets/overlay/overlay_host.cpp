#include "widgets/overlay/overlay_host.h"

#include "widgets/overlay/blurred_popup.h"
#include "widgets/overlay/popup_tab_chain.h"
#include "widgets/overlay/tool_tip_bubble.h"

#include <QApplication>
#include <QEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>
#include <algorithm>
#include <optional>

namespace zentavo {

namespace {
QPointer<OverlayHost>& toastHostRef()
{
    static QPointer<OverlayHost> host;
    return host;
}

bool isInputEvent(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::ContextMenu:
        return true;
    default:
        return false;
    }
}

bool within(const QWidget* target, const QWidget* layer)
{
    return layer && (target == layer || layer->isAncestorOf(target));
}

bool keepsItsGeometry(OverlayHost::Layer kind)
{
    return kind == OverlayHost::Layer::Toast || kind == OverlayHost::Layer::Tip;
}

bool isPlainEscape(const QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    return key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier;
}

// Tab or Shift+Tab, nothing else held: the keys that move the focus; empty for any other event.
std::optional<bool> tabBackwards(const QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return std::nullopt;
    const auto* key = static_cast<const QKeyEvent*>(event);
    const Qt::KeyboardModifiers held = key->modifiers() & ~Qt::KeypadModifier;
    if (key->key() == Qt::Key_Tab && held == Qt::NoModifier)
        return false;
    if (key->key() == Qt::Key_Backtab && (held == Qt::NoModifier || held == Qt::ShiftModifier))
        return true;
    return std::nullopt;
}

// The control that was let have the last Tab itself (a text browser walking its links) and the
// way it went, until that key has been handled: when it hands the focus on, the focus goes on
// in the popup's order from it, not in the window's.
struct PassedTab {
    QPointer<QWidget> from;
    bool backwards = false;
};

PassedTab& passedTab()
{
    static PassedTab passed;
    return passed;
}
} // namespace

OverlayHost::OverlayHost(QWidget* window)
    : QObject(window)
    , window_(window)
{
    setObjectName(QStringLiteral("overlay_host"));
    window_->installEventFilter(this);
    qApp->installEventFilter(this);
    // The focus moved below the open popup (by a control's own Tab, or by a page that took it),
    // where every key is dropped: it goes back into the popup.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        QWidget* top = topPopup();
        if (!top || !now || now->window() != window_)
            return;
        if (PassedTab& passed = passedTab(); passed.from && old == passed.from && within(old, top)) {
            passed.from = nullptr;
            if (QWidget* stop = PopupTabChain::next(top, old, passed.backwards); stop && stop != now)
                stop->setFocus(passed.backwards ? Qt::BacktabFocusReason : Qt::TabFocusReason);
            return;
        }
        if (admitsInput(now))
            return;
        if (QWidget* stop = PopupTabChain::next(top, within(old, top) ? old : nullptr, false))
            stop->setFocus(Qt::TabFocusReason);
        else
            top->setFocus(Qt::PopupFocusReason);
    });
}

OverlayHost::~OverlayHost()
{
    if (toastHostRef() == this)
        toastHostRef() = nullptr;
}

OverlayHost* OverlayHost::of(const QWidget* widget)
{
    if (!widget)
        return nullptr;
    return widget->window()->findChild<OverlayHost*>(QString(), Qt::FindDirectChildrenOnly);
}

OverlayHost* OverlayHost::ensure(QWidget* widget)
{
    if (OverlayHost* host = of(widget))
        return host;
    return new OverlayHost(widget->window());
}

OverlayHost* OverlayHost::toastHost()
{
    return toastHostRef();
}

void OverlayHost::setToastHost(OverlayHost* host)
{
    toastHostRef() = host;
}

void OverlayHost::add(QWidget* layer, Layer kind)
{
    remove(layer);
    layer->setParent(window_);
    // Keep the kinds in order: a new entry goes after the last one of its kind or below.
    auto pos = std::find_if(entries_.begin(), entries_.end(),
        [kind](const Entry& e) { return static_cast<int>(e.kind) > static_cast<int>(kind); });
    entries_.insert(pos, Entry { layer, kind });
    if (!keepsItsGeometry(kind))
        layer->setGeometry(window_->rect());
    layer->show();
    restack();
    if (kind == Layer::Popup)
        layer->setFocus(Qt::PopupFocusReason);
}

void OverlayHost::remove(QWidget* layer)
{
    const bool wasTop = layer && layer == topPopup();
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                       [layer](const Entry& e) { return e.widget == layer || e.widget.isNull(); }),
        entries_.end());
    // The keyboard goes back to the popup that is now on top, so its Escape and its fields
    // answer without a click first.
    if (QWidget* top = wasTop ? topPopup() : nullptr; top && !within(QApplication::focusWidget(), top))
        top->setFocus(Qt::PopupFocusReason);
}

QList<QWidget*> OverlayHost::popups() const
{
    QList<QWidget*> result;
    for (const Entry& e : entries_) {
        if (e.kind == Layer::Popup && e.widget)
            result.append(e.widget);
    }
    return result;
}

QWidget* OverlayHost::topPopup() const
{
    const QList<QWidget*> open = popups();
    return open.isEmpty() ? nullptr : open.last();
}

bool OverlayHost::admitsInput(const QWidget* target) const
{
    const QWidget* top = topPopup();
    if (!top)
        return true;
    bool above = false;
    for (const Entry& e : entries_) {
        if (e.widget == top)
            above = true;
        if (above && within(target, e.widget))
            return true;
    }
    return false;
}

void OverlayHost::restack()
{
    for (const Entry& e : entries_) {
        if (e.widget)
            e.widget->raise();
    }
}

void OverlayHost::fit()
{
    for (const Entry& e : entries_) {
        if (e.widget && !keepsItsGeometry(e.kind))
            e.widget->setGeometry(window_->rect());
    }
}

bool OverlayHost::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == window_ && event->type() == QEvent::Resize) {
        fit();
        return false;
    }
    if (event->type() == QEvent::ToolTip && watched->isWidgetType())
        return showToolTip(static_cast<QWidget*>(watched), static_cast<QHelpEvent*>(event));
    if (!isInputEvent(event->type()) || !watched->isWidgetType())
        return false;
    auto* target = static_cast<QWidget*>(watched);
    if (target->window() != window_)
        return false;
    // Escape closes the top popup wherever the keyboard focus was left (on the page below, or
    // nowhere); inside the popup it reaches the focused control first and the popup after.
    if (isPlainEscape(event) && topPopup() && (target == window_ || !admitsInput(target))) {
        if (auto* popup = qobject_cast<BlurredPopup*>(topPopup()))
            popup->escape();
        return true;
    }
    // Tab walks the top popup's own controls and comes round inside it (see PopupTabChain),
    // from the page below or the window too; a control that takes Tab itself hears it first.
    if (const std::optional<bool> backwards = tabBackwards(event); backwards && topPopup()) {
        QWidget* top = topPopup();
        const bool inside = within(target, top);
        if (inside && PopupTabChain::takesTabItself(target)) {
            passedTab() = PassedTab { target, *backwards };
            QMetaObject::invokeMethod(
                this, [] { passedTab().from = nullptr; }, Qt::QueuedConnection);
            return false;
        }
        if (inside || !admitsInput(target) || target == window_) {
            if (QWidget* stop = PopupTabChain::next(top, inside ? target : nullptr, *backwards))
                stop->setFocus(*backwards ? Qt::BacktabFocusReason : Qt::TabFocusReason);
            return true;
        }
    }
    if (target == window_)
        return false;
    return !admitsInput(target);
}

bool OverlayHost::showToolTip(QWidget* target, const QHelpEvent* event)
{
    if (target->window() != window_)
        return false;
    // What lies under a popup explains nothing while the popup is open.
    if (!admitsInput(target))
        return true;
    // A widget without a tooltip of its own passes the question on to its parent, as Qt does.
    if (target->toolTip().isEmpty())
        return false;
    ToolTipBubble::show(target, event->globalPos(), target->toolTip(), target->toolTipDuration());
    return true;
}

} // namespace zentavo

#include "moc_overlay_host.cpp"
