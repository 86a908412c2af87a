#include "widgets/buttons/custom_menu_accessible.h"

#include "widgets/buttons/custom_menu.h"
#include "widgets/state/accessible_text.h"

namespace zentavo {

namespace {

QAccessibleInterface* customMenuFactory(const QString& className, QObject* object)
{
    if (className != QLatin1String(CustomMenu::staticMetaObject.className()))
        return nullptr;
    if (auto* menu = qobject_cast<CustomMenu*>(object))
        return new CustomMenuAccessible(menu);
    return nullptr;
}

} // namespace

CustomMenuAccessible::CustomMenuAccessible(CustomMenu* menu)
    : QAccessibleWidget(menu, QAccessible::ButtonMenu)
{
}

void CustomMenuAccessible::install()
{
    static const bool installed = [] {
        QAccessible::installFactory(customMenuFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

CustomMenu* CustomMenuAccessible::menu() const
{
    return static_cast<CustomMenu*>(widget());
}

QString CustomMenuAccessible::text(QAccessible::Text type) const
{
    if (type == QAccessible::Name) {
        if (!menu()->accessibleName().isEmpty())
            return menu()->accessibleName();
        const QString shown = AccessibleText::shownText(menu());
        return shown.isEmpty() ? menu()->toolTip() : shown;
    }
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
