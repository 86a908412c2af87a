#include "widgets/state/focus_keeper.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextEdit>
#include <QWidget>

#include <algorithm>

namespace zentavo {

namespace {

void noteCursor(const QWidget* widget, int& cursor, int& anchor)
{
    if (const auto* line = qobject_cast<const QLineEdit*>(widget)) {
        cursor = line->cursorPosition();
        anchor = cursor;
        if (line->hasSelectedText())
            anchor = cursor == line->selectionStart() ? line->selectionEnd() : line->selectionStart();
    } else if (const auto* plain = qobject_cast<const QPlainTextEdit*>(widget)) {
        cursor = plain->textCursor().position();
        anchor = plain->textCursor().anchor();
    } else if (const auto* rich = qobject_cast<const QTextEdit*>(widget)) {
        cursor = rich->textCursor().position();
        anchor = rich->textCursor().anchor();
    }
}

void putCursor(QWidget* widget, int cursor, int anchor)
{
    if (cursor < 0)
        return;
    if (auto* line = qobject_cast<QLineEdit*>(widget)) {
        const int length = static_cast<int>(line->text().size());
        if (cursor > length || anchor > length)
            return;
        if (anchor == cursor)
            line->setCursorPosition(cursor);
        else
            line->setSelection(anchor, cursor - anchor);
        return;
    }
    const auto place = [cursor, anchor](auto* edit) {
        QTextCursor moved = edit->textCursor();
        const int end = edit->document()->characterCount() - 1;
        if (cursor > end || anchor > end)
            return;
        moved.setPosition(anchor);
        moved.setPosition(cursor, QTextCursor::KeepAnchor);
        edit->setTextCursor(moved);
    };
    if (auto* plain = qobject_cast<QPlainTextEdit*>(widget))
        place(plain);
    else if (auto* rich = qobject_cast<QTextEdit*>(widget))
        place(rich);
}

bool insideRoot(const QWidget* root, const QWidget* widget)
{
    return widget && (widget == root || root->isAncestorOf(widget));
}

// The widget that holds the focus in `root`'s window: the application's focus while the
// window is active, else the one the window gives it back to when it is activated again.
QWidget* windowFocus(const QWidget* root)
{
    QWidget* focused = QApplication::focusWidget();
    if (focused && focused->window() == root->window())
        return focused;
    return root->window()->focusWidget();
}

} // namespace

bool FocusKeeper::showAlong(QWidget* root, QWidget* widget)
{
    QList<QWidget*> chain;
    for (QWidget* up = widget; up && up != root; up = up->parentWidget()) {
        if (up->isHidden() && up->testAttribute(Qt::WA_WState_ExplicitShowHide))
            return false;
        chain.prepend(up);
    }
    // New children of a shown widget are shown by Qt on the next turn of the event loop; a key
    // read before then would find no focus. They are shown now, as they are about to be.
    for (QWidget* up : chain) {
        if (up->isHidden())
            up->setVisible(true);
    }
    return true;
}

bool FocusKeeper::focusShown(QWidget* root, QWidget* widget)
{
    if (!root || !widget || !showAlong(root, widget) || !widget->isEnabled())
        return false;
    widget->setFocus(Qt::OtherFocusReason);
    return true;
}

FocusKeeper::FocusKeeper(QWidget* root)
    : root_(root)
{
    QWidget* focused = root ? windowFocus(root) : nullptr;
    if (!root || !focused || focused == root || !root->isAncestorOf(focused))
        return;
    focused_ = focused;
    place_ = placeOf(root, focused);
}

QStringList FocusKeeper::namedAncestors(QWidget* root, QWidget* widget)
{
    QStringList names;
    for (QWidget* up = widget->parentWidget(); up && up != root; up = up->parentWidget()) {
        if (!up->objectName().isEmpty())
            names.append(up->objectName());
    }
    return names;
}

FocusKeeper::Place FocusKeeper::placeOf(QWidget* root, QWidget* focused)
{
    Place place {
        .className = QString::fromLatin1(focused->metaObject()->className()),
        .name = focused->objectName(),
        .ancestors = namedAncestors(root, focused),
    };
    int ordinal = 0;
    for (QWidget* widget : root->findChildren<QWidget*>()) {
        if (widget == focused)
            break;
        if (QString::fromLatin1(widget->metaObject()->className()) == place.className
            && widget->objectName() == place.name && namedAncestors(root, widget) == place.ancestors)
            ++ordinal;
    }
    place.ordinal = ordinal;
    noteCursor(focused, place.cursor, place.anchor);
    return place;
}

QList<QWidget*> FocusKeeper::candidates() const
{
    QList<QWidget*> found;
    for (QWidget* widget : root_->findChildren<QWidget*>()) {
        // What is on its way out (hidden before it is deleted) is no counterpart.
        if (widget->testAttribute(Qt::WA_WState_ExplicitShowHide) && widget->isHidden())
            continue;
        if (QString::fromLatin1(widget->metaObject()->className()) == place_->className
            && widget->objectName() == place_->name && namedAncestors(root_, widget) == place_->ancestors)
            found.append(widget);
    }
    return found;
}

bool FocusKeeper::restore()
{
    if (!place_ || !root_)
        return false;
    // Still in place: nothing was lost.
    if (focused_ && focused_->isVisible() && insideRoot(root_, focused_))
        return false;
    // The focus went on out of this part (a popup the rebuild opened): it stays there.
    QWidget* now = windowFocus(root_);
    if (now && !insideRoot(root_, now))
        return false;
    const QList<QWidget*> found = candidates();
    if (found.isEmpty())
        return false;
    QWidget* target = found.at(std::min(place_->ordinal, static_cast<int>(found.size()) - 1));
    if (!showAlong(root_, target)) {
        // A counterpart kept hidden (an editor behind its field's preview): the nearest
        // ancestor that takes the focus opens it, as a click or Tab would.
        for (QWidget* up = target->parentWidget(); up && up != root_; up = up->parentWidget()) {
            if (up->isEnabled() && up->focusPolicy() != Qt::NoFocus && showAlong(root_, up)) {
                up->setFocus(Qt::OtherFocusReason);
                break;
            }
        }
        now = windowFocus(root_);
    }
    if (!target->isEnabled() || target->focusPolicy() == Qt::NoFocus || !target->isVisibleTo(root_))
        return false;
    if (now != target)
        target->setFocus(Qt::OtherFocusReason);
    putCursor(target, place_->cursor, place_->anchor);
    return true;
}

} // namespace zentavo
