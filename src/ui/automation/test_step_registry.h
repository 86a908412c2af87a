#pragma once

#include "ui/automation/test_step_kind.h"

#include <QList>

#include <memory>

namespace zentavo {

class TestStep;

// The kinds of step a run can make: the built-in "ensure_exists", "tap" and "set_value", and
// the program's own kinds, which are looked up first.
class TestStepRegistry {
public:
    // The built-in kinds alone.
    static TestStepRegistry withBuiltIns();

    void addCustom(TestStepKind kind);
    // The kind of that id, custom ones first; nullptr when there is none.
    const TestStepKind* find(const QString& id) const;
    // A step of that kind made from the values; a FormatError for an unknown kind or values the
    // kind cannot take.
    std::unique_ptr<TestStep> makeStep(const QString& id, const DocumentMap& values) const;
    // Every kind, custom ones first.
    QList<TestStepKind> kinds() const;

private:
    QList<TestStepKind> custom_;
    QList<TestStepKind> builtIn_;
};

} // namespace zentavo
