#include "widgets/buttons/custom_menu_accessible.h"

#include "widgets/buttons/custom_menu.h"
#include "widgets/state/accessible_factory.h"
#include "widgets/state/accessible_text.h"

namespace zentavo {

CustomMenuAccessible::CustomMenuAccessible(CustomMenu* menu)
    : QAccessibleWidget(menu, QAccessible::ButtonMenu)
{
}

void CustomMenuAccessible::install()
{
    AccessibleFactory<CustomMenu, CustomMenuAccessible>::install();
}

CustomMenu* CustomMenuAccessible::menu() const
{
    return static_cast<CustomMenu*>(widget());
}

QString CustomMenuAccessible::text(QAccessible::Text type) const
{
    if (type == QAccessible::Name)
        return AccessibleText::nameOf(menu());
    return QAccessibleWidget::text(type);
}

QAccessible::State CustomMenuAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.hasPopup = true;
    state.expandable = true;
    state.expanded = menu()->isOpen();
    state.collapsed = !menu()->isOpen();
    return state;
}

QStringList CustomMenuAccessible::actionNames() const
{
    return QStringList { pressAction(), showMenuAction() } + QAccessibleWidget::actionNames();
}

void CustomMenuAccessible::doAction(const QString& actionName)
{
    if (actionName == pressAction() || actionName == showMenuAction()) {
        menu()->toggleOverlay();
        return;
    }
    QAccessibleWidget::doAction(actionName);
}

} // namespace zentavo
