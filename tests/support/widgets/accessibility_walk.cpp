#include "support/widgets/accessibility_walk.h"

#include <QAbstractScrollArea>
#include <QAccessibleInterface>
#include <QTest>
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

} // namespace zentavo::testing::AccessibilityWalk
