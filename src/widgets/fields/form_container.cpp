/*
 * Finds the form's fields by searching the widget tree on each call, so fields added, removed or
 * hidden since the last call are taken into account.
 */
#include "widgets/fields/form_container.h"

#include "widgets/fields/form_field_item.h"

namespace zentavo {

FormContainer::FormContainer(QWidget* parent)
    : QWidget(parent)
{
}

QList<FormFieldItem*> FormContainer::fields() const
{
    QList<FormFieldItem*> found;
    for (QWidget* widget : findChildren<QWidget*>()) {
        // FormFieldItem is not a QObject, so findChildren() cannot look for it directly.
        auto* field = dynamic_cast<FormFieldItem*>(widget);
        if (field && widget->isVisibleTo(this))
            found.append(field);
    }
    return found;
}

bool FormContainer::validate()
{
    bool allPassed = true;
    // validate() stands left of &&, so an earlier failure cannot short-circuit it.
    for (FormFieldItem* field : fields())
        allPassed = field->validate() && allPassed;
    return allPassed;
}

void FormContainer::save()
{
    for (FormFieldItem* field : fields())
        field->save();
}

} // namespace zentavo

#include "moc_form_container.cpp"
