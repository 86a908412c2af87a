/*
 * Describes an InkWellT to assistive tools and lets them press it. Role, name, focus state and
 * actions are read from the widget at each query, so they follow a later change of its action or
 * texts. A press goes to the widget's activate(), the same route that mouse and keyboard taps end
 * in.
 */
#include "widgets/buttons/ink_well_accessible.h"

#include "widgets/buttons/ink_well_t.h"
#include "widgets/state/accessible_factory.h"
#include "widgets/state/accessible_text.h"

namespace zentavo {

InkWellAccessible::InkWellAccessible(InkWellT* well)
    : QAccessibleWidget(well, QAccessible::Button)
{
}

void InkWellAccessible::install()
{
    AccessibleFactory<InkWellT, InkWellAccessible>::install();
}

InkWellT* InkWellAccessible::well() const
{
    // Holds because the constructor accepts no other widget type.
    return static_cast<InkWellT*>(widget());
}

QString InkWellAccessible::text(QAccessible::Text type) const
{
    if (type == QAccessible::Name)
        return AccessibleText::nameOf(well());
    return QAccessibleWidget::text(type);
}

QAccessible::Role InkWellAccessible::role() const
{
    return well()->isTappable() ? QAccessible::Button : QAccessible::Grouping;
}

QAccessible::State InkWellAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    // Taken from the focus policy, which InkWellT switches along with its action.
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
