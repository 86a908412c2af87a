#pragma once

namespace zentavo {

// A field that takes part in its form's validation and saving (see FormContainer).
class FormFieldItem {
public:
    virtual ~FormFieldItem() = default;
    // Runs the field's active validator and shows its message; true when there is none.
    virtual bool validate() = 0;
    // Hands the current value to the field's save handler, when it has one.
    virtual void save() { }
};

} // namespace zentavo
