/*
 * Turns the widgets below a popup's layer into an ordered ring of stops and finds the way through
 * it. The focus chain supplies the candidates, a filter keeps the real stops, and a sort by place
 * puts them in reading order. Both the Tab step and the search for a form's first field start from
 * that list. It is rebuilt at each call, so controls that appeared, moved or were disabled since
 * the last key are taken into account.
 */
#include "widgets/overlay/popup_tab_chain.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextEdit>
#include <QWidget>

#include <algorithm>
#include <utility>

namespace zentavo {

namespace {

// As Qt's own Tab chooses a widget.
bool takesTabFocus(const QWidget* widget)
{
    // A widget with a focus proxy is skipped because focus given to it lands on the proxy, which
    // is judged as a stop in its own right.
    return (widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !widget->focusProxy()
        && widget->isVisible() && widget->isEnabled();
}

bool isTextBox(const QWidget* widget)
{
    // These classes are scroll areas too, so isStop needs this test to keep them as stops whatever
    // children they hold.
    return qobject_cast<const QAbstractItemView*>(widget) || qobject_cast<const QTextEdit*>(widget)
        || qobject_cast<const QPlainTextEdit*>(widget);
}

bool holdsTabStop(const QWidget* area)
{
    for (const QWidget* child : area->findChildren<QWidget*>()) {
        // The search covers all depths, so a button in a nested scroll area counts, but the nested
        // area itself does not.
        if (takesTabFocus(child) && !qobject_cast<const QAbstractScrollArea*>(child))
            return true;
    }
    return false;
}

bool isTextField(const QWidget* widget)
{
    if (const auto* line = qobject_cast<const QLineEdit*>(widget))
        return !line->isReadOnly();
    if (const auto* text = qobject_cast<const QTextEdit*>(widget))
        return !text->isReadOnly();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(widget))
        return !plain->isReadOnly();
    if (const auto* combo = qobject_cast<const QComboBox*>(widget))
        return combo->isEditable();
    return qobject_cast<const QAbstractSpinBox*>(widget) != nullptr;
}

// A widget's row and its left edge among its shown siblings: siblings whose spans overlap
// vertically share a row, read left to right.
std::pair<int, int> rowAndLeft(const QWidget* widget)
{
    const QWidget* parent = widget->parentWidget();
    if (!parent)
        return { 0, widget->x() };
    QList<QRect> siblings;
    for (const QObject* child : parent->children()) {
        const auto* sibling = qobject_cast<const QWidget*>(child);
        if (sibling && !sibling->isWindow() && sibling->isVisible())
            siblings.append(sibling->geometry());
    }
    // Sorting by top edge lets one downward sweep form the rows. With spans 0-20, 10-30 and 40-60,
    // the second starts above 20 and stretches row 0 to 30; the third starts below 30 and opens
    // row 1.
    std::sort(siblings.begin(), siblings.end(), [](const QRect& a, const QRect& b) {
        return a.top() != b.top() ? a.top() < b.top() : a.left() < b.left();
    });
    int row = 0;
    int rowBottom = siblings.isEmpty() ? 0 : siblings.first().bottom();
    const QRect own = widget->geometry();
    for (const QRect& rect : siblings) {
        if (rect.top() > rowBottom) {
            ++row;
            rowBottom = rect.bottom();
        } else {
            rowBottom = std::max(rowBottom, rect.bottom());
        }
        // Siblings with identical geometry fall in the same row, so stopping at the first match
        // gives the right answer for each of them.
        if (rect == own)
            break;
    }
    return { row, own.left() };
}

bool hasLinks(const QTextBrowser* browser)
{
    for (QTextBlock block = browser->document()->begin(); block.isValid(); block = block.next()) {
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            if (fragment.fragment().charFormat().isAnchor())
                return true;
        }
    }
    return false;
}

} // namespace

PopupTabChain::Place PopupTabChain::placeOf(const QWidget* widget, const QWidget* layer)
{
    Place place;
    // Climbing from the widget and prepending puts the outermost level first. Lists compare level
    // by level, so a field low in the left column, {(0,0),(5,10)}, still comes before one at the
    // top of the right column, {(0,300),(0,10)}. A holder's place is a prefix of its content's and
    // sorts before it.
    for (const QWidget* w = widget; w && w != layer; w = w->parentWidget())
        place.prepend(rowAndLeft(w));
    return place;
}

bool PopupTabChain::isStop(const QWidget* widget, const QWidget* layer)
{
    if (!widget || widget == layer || !layer->isAncestorOf(widget) || !takesTabFocus(widget))
        return false;
    if (qobject_cast<const QAbstractScrollArea*>(widget) && !isTextBox(widget))
        return !holdsTabStop(widget);
    return true;
}

QWidget* PopupTabChain::next(QWidget* layer, QWidget* from, bool backwards)
{
    const QList<QWidget*> stops = inReadingOrder(layer);
    if (stops.isEmpty())
        return nullptr;
    // From a stop or from inside one: the one after it; from anything else (the layer, a
    // widget that is no stop), the first stop that reads after it, or the first of all.
    qsizetype at = -1;
    // Climbs until an ancestor is a stop, so focus on an inner part of a compound control counts
    // as focus on that control. The innermost stop wins.
    for (const QWidget* w = from; w && w != layer && at < 0; w = w->parentWidget())
        at = stops.indexOf(const_cast<QWidget*>(w));
    if (at >= 0) {
        // Going back is done as size - 1 steps forward, which keeps the index from turning
        // negative: with four stops, from index 0, (0 + 3) % 4 gives 3, the last one.
        const qsizetype step = backwards ? stops.size() - 1 : 1;
        return stops[(at + step) % stops.size()];
    }
    if (from && from != layer && layer->isAncestorOf(from)) {
        // The starting widget is not in the list, so its place is compared with those of the
        // stops. Backwards, the scan runs from the end to find the nearest stop before it; if none
        // qualifies, the return below comes round to the other end.
        const Place place = placeOf(from, layer);
        if (backwards) {
            for (qsizetype i = stops.size() - 1; i >= 0; --i)
                if (placeOf(stops[i], layer) < place)
                    return stops[i];
        } else {
            for (QWidget* stop : stops)
                if (place < placeOf(stop, layer))
                    return stop;
        }
    }
    return backwards ? stops.last() : stops.first();
}

QList<QWidget*> PopupTabChain::inReadingOrder(QWidget* layer)
{
    QList<QWidget*> stops;
    QWidget* at = layer;
    do {
        // The focus chain is a ring that also runs through widgets outside the layer. The walk
        // therefore goes on until it meets the layer again, and isStop drops the outsiders.
        at = at->nextInFocusChain();
        if (isStop(at, layer))
            stops.append(at);
    } while (at && at != layer);
    // Places are computed once per stop before sorting, since each one sorts the siblings at every
    // level up to the layer.
    QList<std::pair<Place, QWidget*>> placed;
    placed.reserve(stops.size());
    for (QWidget* stop : stops)
        placed.append({ placeOf(stop, layer), stop });
    // Stable: stops of one place (a control inside another) keep the focus order.
    std::stable_sort(
        placed.begin(), placed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QList<QWidget*> ordered;
    ordered.reserve(placed.size());
    for (const auto& [place, stop] : placed)
        ordered.append(stop);
    return ordered;
}

bool PopupTabChain::takesTabItself(const QWidget* widget)
{
    // Must come before the QTextEdit test: a text browser is a QTextEdit as well and, being
    // read-only by default, would be answered there without a look at its links.
    if (const auto* browser = qobject_cast<const QTextBrowser*>(widget))
        return hasLinks(browser);
    if (const auto* text = qobject_cast<const QTextEdit*>(widget))
        return !text->tabChangesFocus() && !text->isReadOnly();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(widget))
        return !plain->tabChangesFocus() && !plain->isReadOnly();
    if (const auto* view = qobject_cast<const QAbstractItemView*>(widget))
        return view->tabKeyNavigation();
    return false;
}

QWidget* PopupTabChain::firstField(QWidget* layer)
{
    for (QWidget* stop : inReadingOrder(layer)) {
        if (isTextField(stop))
            return stop;
    }
    return nullptr;
}

} // namespace zentavo
