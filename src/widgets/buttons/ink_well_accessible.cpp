#include "widgets/buttons/ink_well_accessible.h"

#include "widgets/buttons/ink_well_t.h"
#include "widgets/state/accessible_text.h"

namespace zentavo {

namespace {

QAccessibleInterface* inkWellFactory(const QString& className, QObject* object)
{
    if (className != QLatin1String(InkWellT::staticMetaObject.className()))
        return nullptr;
    if (auto* well = qobject_cast<InkWellT*>(object))
        return new InkWellAccessible(well);
    return nullptr;
}

} // namespace

InkWellAccessible::InkWellAccessible(InkWellT* well)
    : QAccessibleWidget(well, QAccessible::Button)
{
}

void InkWellAccessible::install()
{
    static const bool installed = [] {
        QAccessible::installFactory(inkWellFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

InkWellT* InkWellAccessible::well() const
{
    return static_cast<InkWellT*>(widget());
}

QString InkWellAccessible::text(QAccessible::Text type) const
{
    if (type == QAccessible::Name) {
        if (!well()->accessibleName().isEmpty())
            return well()->accessibleName();
        const QString shown = AccessibleText::shownText(well());
        return shown.isEmpty() ? well()->toolTip() : shown;
    }
    return QAccessibleWidget::text(type);
}

QAccessible::Role InkWellAccessible::role() const
{
    return well()->isTappable() ? QAccessible::Button : QAccessible::Grouping;
}

QAccessible::State InkWellAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.focusable = well()->focusPolicy() != Qt::NoFocus;
    return state;
}

QStringList InkWellAccessible::actionNames() const
{
    QStringList names = QAccessibleWidget::actionNames();
    if (well()->isTappable())
        names.prepend(pressAction());
    return names;
}

void InkWellAccessible::doAction(const QString& actionName)
{
    if (actionName == pressAction()) {
        well()->activate();
        return;
    }
    QAccessibleWidget::doAction(actionName);
}

} // namespace zentavo
