#pragma once

#include <QWidget>

namespace zentavo {

class FormFieldItem;

// The container of a form: the fields laid out inside it (at any depth) are its fields.
// validate() asks every field that is not hidden to validate and show its message, and
// answers whether all passed; save() hands each field's value to its save handler.
class FormContainer : public QWidget {
    Q_OBJECT

public:
    explicit FormContainer(QWidget* parent = nullptr);

    // Every field is asked, also after one failed, so each shows its own message.
    bool validate();
    void save();
    // The fields in tree order, hidden ones left out.
    QList<FormFieldItem*> fields() const;
};

} // namespace zentavo
