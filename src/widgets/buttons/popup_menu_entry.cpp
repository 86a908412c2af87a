/*
 * Draws a single menu row and reports on it without deciding anything: it emits hovered() and
 * tapped(), and its owner answers with setHighlighted(), which asks for the repaint.
 */
#include "widgets/buttons/popup_menu_entry.h"

#include "widgets/state/testable_wrapper.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>

namespace zentavo {

PopupMenuEntry::PopupMenuEntry(std::optional<QString> id, QWidget* child, QWidget* parent)
    : QWidget(parent)
    , id_(std::move(id))
    , child_(child)
{
    setFixedHeight(entryHeight);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 0, 16, 0);
    if (child_) {
        row->addWidget(child_);
        TestableWrapper::wrapTestable(child_, id_);
    }
}

void PopupMenuEntry::setHighlighted(bool highlighted)
{
    // The menu calls this on all its entries at each move, so the unchanged ones skip the repaint.
    if (highlighted_ == highlighted)
        return;
    highlighted_ = highlighted;
    update();
}

void PopupMenuEntry::paintEvent(QPaintEvent*)
{
    if (!highlighted_)
        return;
    QPainter painter(this);
    QColor fill = QColor::fromRgba(0xFF008CEA);
    fill.setAlphaF(0.1f);
    painter.fillRect(rect(), fill);
}

void PopupMenuEntry::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    Q_EMIT hovered();
}

void PopupMenuEntry::mousePressEvent(QMouseEvent* event)
{
    pressed_ = event->button() == Qt::LeftButton;
    // Presses of other buttons are left unaccepted and pass on to the parent.
    event->setAccepted(pressed_);
}

void PopupMenuEntry::mouseReleaseEvent(QMouseEvent* event)
{
    // A press dragged off the row is no tap, say when released at y = 60 of 48.
    const bool tap
        = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    // Cleared before the signal, whose receiver may close the menu.
    pressed_ = false;
    if (tap)
        Q_EMIT tapped();
}

} // namespace zentavo

#include "moc_popup_menu_entry.cpp"
