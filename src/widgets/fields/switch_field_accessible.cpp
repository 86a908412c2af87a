/*
 * Answers accessibility queries about a SwitchField by asking the widget each time. Nothing is
 * cached here, so name, state and actions follow the switch without being told of a change.
 */
#include "widgets/fields/switch_field_accessible.h"

#include "widgets/fields/switch_field.h"
#include "widgets/state/accessible_factory.h"
#include "widgets/state/accessible_text.h"

namespace zentavo {

SwitchFieldAccessible::SwitchFieldAccessible(SwitchField* field)
    : QAccessibleWidget(field, QAccessible::CheckBox)
{
}

void SwitchFieldAccessible::install()
{
    AccessibleFactory<SwitchField, SwitchFieldAccessible>::install();
}

SwitchField* SwitchFieldAccessible::field() const
{
    // Holds because the constructor accepts nothing but a SwitchField.
    return static_cast<SwitchField*>(widget());
}

QString SwitchFieldAccessible::text(QAccessible::Text type) const
{
    if (type == QAccessible::Name) {
        if (!field()->accessibleName().isEmpty())
            return field()->accessibleName();
        // A bare switch in a row: the row's texts say what it switches.
        return AccessibleText::shownText(field()->parentWidget());
    }
    return QAccessibleWidget::text(type);
}

QAccessible::State SwitchFieldAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.checkable = true;
    state.checked = field()->value();
    // A read-only switch that has confirmChange still reacts, so it is not reported as read-only.
    state.readOnly = !field()->reactsToClicks();
    state.focusable = field()->focusPolicy() != Qt::NoFocus;
    return state;
}

QStringList SwitchFieldAccessible::actionNames() const
{
    QStringList names = QAccessibleWidget::actionNames();
    // The switch's own actions go ahead of the base ones, and are left out while a click would do
    // nothing.
    if (field()->reactsToClicks())
        names = QStringList { toggleAction(), pressAction() } + names;
    return names;
}

void SwitchFieldAccessible::doAction(const QString& actionName)
{
    if (actionName == toggleAction() || actionName == pressAction()) {
        // With confirmChange this only asks, so the value may still be the old one on return.
        field()->toggle();
        return;
    }
    QAccessibleWidget::doAction(actionName);
}

} // namespace zentavo
