#pragma once

#include <QList>

#include <utility>

class QWidget;

namespace zentavo {

// The keyboard's way through an open popup (a dialog, a frame, a picker). Tab and Shift+Tab walk
// the popup's own controls in reading order and come round inside it: the page below drops every
// key while a popup is open, so a focus that left the popup would be lost. Reading order is top
// to bottom and left to right on a row, each part of the popup (a column, a scrolled area, a row
// of buttons) read through before the next: a control's place is its row and left edge among its
// siblings, then its holder's among theirs, up to the popup. So a field a form adds once its
// records are read (a member's list above the amount) is reached where it shows, not last. A stop is
// a shown, enabled control that takes Tab focus; the popup's layer itself and a scroll area that
// holds such a control are no stops (its controls are, each scrolled into view as it takes the
// focus), while a scroll area around text alone stays one, so the keys can scroll it.
class PopupTabChain {
public:
    PopupTabChain() = delete;

    // Row and left edge at each level from the popup down to the widget; compared in order.
    using Place = QList<std::pair<int, int>>;

    // Whether `widget` is a stop of the popup `layer`.
    static bool isStop(const QWidget* widget, const QWidget* layer);
    // The stop after (or before) `from` in `layer`, coming round at the end; `from` may be any
    // widget (the layer, a stop, something that is none, or nothing: the first or the last stop).
    // Nullptr when the layer has no stop.
    static QWidget* next(QWidget* layer, QWidget* from, bool backwards);
    // Whether the focused `widget` takes Tab itself: a text box that types a tab, a text browser
    // walking its links (one without links is a single stop), a table that moves between its
    // cells. When it hands the focus on, the host goes on from it in the popup's order.
    static bool takesTabItself(const QWidget* widget);
    // The stops of `layer`, in reading order.
    static QList<QWidget*> inReadingOrder(QWidget* layer);
    static Place placeOf(const QWidget* widget, const QWidget* layer);
    // The first text field of `layer` in reading order, where a form's focus starts; nullptr when
    // it has none.
    static QWidget* firstField(QWidget* layer);
};

} // namespace zentavo
