#pragma once

#include <QAccessible>
#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

namespace zentavo::testing::AccessibilityWalk {

// One control as assistive tools see it.
struct Control {
    QWidget* widget = nullptr;
    QAccessible::Role role = QAccessible::NoRole;
    QString name;
    // The widget's object name (its test id where it has one) and class, for messages.
    QString describe;
};

// Every shown control under `root` that takes the keyboard's focus, walked through Qt's
// accessibility interfaces (what a screen reader reads), in tree order.
QList<Control> focusableControls(QWidget* root);

// The shown focusable controls under `root` with an empty accessible name or a role that names
// no control (a bare "client" or "grouping"; a plain scroll area is let be), one line each;
// empty when all are sound.
QStringList unnamedOrRoleless(QWidget* root);

// The widgets the focus lands on as Tab is pressed in `window`, in order, from the one that
// has it now until the focus comes back round (at most `bound` presses).
QList<QWidget*> tabChain(QWidget* window, int bound = 300);

// Whether `target` is `widget` or holds it.
bool within(const QWidget* widget, const QWidget* target);

} // namespace zentavo::testing::AccessibilityWalk
