/*
 * Ties a focus handle to one widget at a time by filtering its events, and turns focus changes
 * into a signal; with no widget attached, requests do nothing.
 */
#include "widgets/fields/focus_node.h"

#include <QEvent>
#include <QWidget>

namespace zentavo {

FocusNode::FocusNode(QObject* parent)
    : QObject(parent)
{
}

void FocusNode::attach(QWidget* widget)
{
    // Without this, the earlier widget would go on sending its events through this filter.
    if (widget_)
        widget_->removeEventFilter(this);
    widget_ = widget;
    if (widget_)
        widget_->installEventFilter(this);
}

bool FocusNode::hasFocus() const
{
    return widget_ && widget_->hasFocus();
}

void FocusNode::requestFocus()
{
    if (widget_)
        widget_->setFocus(Qt::OtherFocusReason);
}

void FocusNode::unfocus()
{
    if (hasFocus())
        widget_->clearFocus();
}

bool FocusNode::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == widget_ && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        Q_EMIT focusChanged(event->type() == QEvent::FocusIn);
    // The event is only observed, so the widget still handles its focus change.
    return QObject::eventFilter(watched, event);
}

} // namespace zentavo

#include "moc_focus_node.cpp"
