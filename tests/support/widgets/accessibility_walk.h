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

// What is wrong with the keyboard's way through a form shown in `form` (a dialog's card, a
// page), one line each; empty when it is sound. The focus starts in the form, in its first text
// field when it has one; Tab stays in the form, lands on shown, enabled controls only (not on a
// bare frame or scroll area), reaches every focusable control of the form and walks them in
// reading order: top to bottom, left to right on one row, each part of the form (a column, a
// scrolled area, a row of buttons) read through before the next. Tab is pressed until the focus
// comes round; it is left where it started.
QStringList tabOrderFaults(QWidget* form, int bound = 200);

// Whether `second` lies after `first` in reading order inside `form`: below it, or on its row
// and to its right, compared as the parts of `form` that hold each (see above).
bool readsAfter(const QWidget* first, const QWidget* second, const QWidget* form);

} // namespace zentavo::testing::AccessibilityWalk
