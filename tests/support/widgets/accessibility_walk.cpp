#include "support/widgets/accessibility_walk.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QAccessibleInterface>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <QTextEdit>
#include <QWidget>

namespace zentavo::testing::AccessibilityWalk {

namespace {

void walkAccessible(QAccessibleInterface* node, QList<Control>& controls, int depth)
{
    if (!node || !node->isValid() || depth > 64)
        return;
    const QAccessible::State state = node->state();
    if (state.invisible)
        return;
    auto* widget = qobject_cast<QWidget*>(node->object());
    if (state.focusable && widget && widget->isVisible() && widget->isEnabled()) {
        controls.append(Control {
            .widget = widget,
            .role = node->role(),
            .name = node->text(QAccessible::Name),
            .describe
            = widget->objectName() + QLatin1Char(' ') + QLatin1String(widget->metaObject()->className()),
        });
    }
    for (int i = 0; i < node->childCount(); ++i)
        walkAccessible(node->child(i), controls, depth + 1);
}

} // namespace

QList<Control> focusableControls(QWidget* root)
{
    QList<Control> controls;
    walkAccessible(QAccessible::queryAccessibleInterface(root), controls, 0);
    return controls;
}

QStringList unnamedOrRoleless(QWidget* root)
{
    QStringList faults;
    for (const Control& control : focusableControls(root)) {
        // A bare scroll area is a frame Qt itself describes; the rows in it are the controls.
        if (qobject_cast<QAbstractScrollArea*>(control.widget) && control.role == QAccessible::Client)
            continue;
        if (control.name.trimmed().isEmpty())
            faults.append(QStringLiteral("no name: ") + control.describe);
        if (control.role == QAccessible::Client || control.role == QAccessible::Grouping
            || control.role == QAccessible::NoRole)
            faults.append(QStringLiteral("no control's role: ") + control.describe);
    }
    return faults;
}

QList<QWidget*> tabChain(QWidget* window, int bound)
{
    QList<QWidget*> chain;
    for (int i = 0; i < bound; ++i) {
        QWidget* target = window->focusWidget();
        QTest::keyClick(target ? target : window, Qt::Key_Tab);
        QWidget* now = window->focusWidget();
        if (!now || (!chain.isEmpty() && now == chain.first()))
            break;
        if (chain.contains(now))
            break;
        chain.append(now);
    }
    return chain;
}

bool within(const QWidget* widget, const QWidget* target)
{
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (w == target)
            return true;
    }
    return false;
}

namespace {

QString described(const QWidget* widget)
{
    if (!widget)
        return QStringLiteral("nothing");
    QString text = widget->objectName() + QLatin1Char(' ') + QLatin1String(widget->metaObject()->className());
    if (QAccessibleInterface* node = QAccessible::queryAccessibleInterface(const_cast<QWidget*>(widget))) {
        if (const QString name = node->text(QAccessible::Name); !name.isEmpty())
            text += QStringLiteral(" '") + name + QLatin1Char('\'');
    }
    return text;
}

// The widgets from `form`'s child down to `widget`, the form left out.
QList<const QWidget*> pathFrom(const QWidget* form, const QWidget* widget)
{
    QList<const QWidget*> path;
    for (const QWidget* w = widget; w && w != form; w = w->parentWidget())
        path.prepend(w);
    return path;
}

// As Qt's own Tab chooses its stops.
bool takesTab(const QWidget* widget)
{
    return (widget->focusPolicy() & Qt::TabFocus) && !widget->focusProxy() && widget->isVisible()
        && widget->isEnabled();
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

// A stop that is nothing a person works: a bare frame, a layer, a scroll area around controls
// (they are the stops; one around text alone is kept, so the keys scroll it).
bool isInert(QWidget* widget)
{
    if (isTextField(widget) || qobject_cast<QAbstractItemView*>(widget) || qobject_cast<QTextEdit*>(widget)
        || qobject_cast<QPlainTextEdit*>(widget))
        return false;
    if (qobject_cast<QAbstractScrollArea*>(widget)) {
        for (const QWidget* child : widget->findChildren<QWidget*>()) {
            if (takesTab(child) && !qobject_cast<const QAbstractScrollArea*>(child))
                return true;
        }
        return false;
    }
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(widget);
    if (!node)
        return true;
    const QAccessible::Role role = node->role();
    return role == QAccessible::Client || role == QAccessible::Grouping || role == QAccessible::NoRole
        || role == QAccessible::Pane || role == QAccessible::Window;
}

// The stop that reads first of all of `stops`, or -1 when their places disagree.
qsizetype firstInReadingOrder(const QList<QWidget*>& stops, const QWidget* form)
{
    for (qsizetype i = 0; i < stops.size(); ++i) {
        bool first = true;
        for (qsizetype j = 0; j < stops.size() && first; ++j)
            first = i == j || readsAfter(stops[i], stops[j], form);
        if (first)
            return i;
    }
    return -1;
}

} // namespace

bool readsAfter(const QWidget* first, const QWidget* second, const QWidget* form)
{
    const QList<const QWidget*> a = pathFrom(form, first);
    const QList<const QWidget*> b = pathFrom(form, second);
    qsizetype at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at])
        ++at;
    // One holds the other: neither reads before.
    if (at == a.size() || at == b.size())
        return true;
    // The parts of their common holder that hold each, in its own coordinates (so a scrolled
    // area compares its rows as laid out, whatever is scrolled into view).
    const QRect before = a[at]->geometry();
    const QRect after = b[at]->geometry();
    if (after.bottom() < before.top())
        return false;
    if (before.bottom() < after.top())
        return true;
    return after.right() >= before.left();
}

QStringList tabOrderFaults(QWidget* form, int bound)
{
    QStringList faults;
    QWidget* window = form->window();
    // Focus events reach a window the person works in: a field that opens its editor as it
    // gets the focus does so only there.
    if (!window->isActiveWindow()) {
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window, 1'000))
            faults.append(QStringLiteral("the window does not take the keyboard"));
    }
    // What the walk holds across its presses is watched: a press may make the form drop a
    // control (a lazy list scrolled to the focus drops the cards out of view), and a control
    // that went meanwhile is neither reached nor missed.
    const QPointer<QWidget> start = window->focusWidget();
    if (!start || !within(start, form))
        faults.append(QStringLiteral("the focus starts outside the form, on ") + described(start));

    QList<QPointer<QWidget>> reachable;
    QList<QWidget*> fields;
    for (QWidget* widget : form->findChildren<QWidget*>()) {
        if (!takesTab(widget) || isInert(widget))
            continue;
        reachable.append(widget);
        if (isTextField(widget))
            fields.append(widget);
    }
    if (const qsizetype firstField = firstInReadingOrder(fields, form);
        firstField >= 0 && start && !within(start, fields[firstField])) {
        faults.append(QStringLiteral("the focus starts on ") + described(start)
            + QStringLiteral(", not in the first field ") + described(fields[firstField]));
    }

    QList<QPointer<QWidget>> stops;
    for (int press = 0; press < bound; ++press) {
        QWidget* target = window->focusWidget();
        QTest::keyClick(target ? target : window, Qt::Key_Tab);
        // A field that hands the focus on to its editor does so as it gets it.
        QCoreApplication::processEvents();
        QWidget* now = window->focusWidget();
        if (!now || stops.contains(now))
            break;
        if (!within(now, form)) {
            faults.append(QStringLiteral("Tab leaves the form to ") + described(now));
            break;
        }
        if (!now->isVisible() || !now->isEnabled())
            faults.append(QStringLiteral("Tab stops on a hidden or disabled ") + described(now));
        else if (isInert(now))
            faults.append(
                QStringLiteral("Tab stops on ") + described(now) + QStringLiteral(", which does nothing"));
        stops.append(now);
    }
    if (start)
        start->setFocus(Qt::OtherFocusReason);

    QList<QWidget*> chain;
    for (const QPointer<QWidget>& stop : std::as_const(stops)) {
        if (stop)
            chain.append(stop);
    }
    for (const QPointer<QWidget>& widget : std::as_const(reachable)) {
        if (widget && !chain.contains(widget))
            faults.append(QStringLiteral("Tab never reaches ") + described(widget));
    }
    // The chain is a ring: read from the stop that comes first on the form.
    const qsizetype first = firstInReadingOrder(chain, form);
    if (first > 0) {
        QList<QWidget*> ring = chain.mid(first);
        ring.append(chain.mid(0, first));
        chain = ring;
    }
    for (qsizetype i = 0; i + 1 < chain.size(); ++i) {
        if (!readsAfter(chain[i], chain[i + 1], form)) {
            const auto place = [form](const QWidget* w) {
                const QRect r(w->mapTo(form, QPoint(0, 0)), w->size());
                return QStringLiteral(" (%1,%2 %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
            };
            faults.append(QStringLiteral("Tab goes back from ") + described(chain[i]) + place(chain[i])
                + QStringLiteral(" to ") + described(chain[i + 1]) + place(chain[i + 1]));
        }
    }
    return faults;
}

} // namespace zentavo::testing::AccessibilityWalk
