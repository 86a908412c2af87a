#pragma once

#include "foundation/document_map.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace zentavo {

class TestStep;

// A kind of step the registry offers: its id, title, help text and required keys, and how a
// step is made from a stored step's values (a FormatError for values it cannot take).
struct TestStepKind {
    QString id {};
    QString title {};
    QString help {};
    QStringList requiredKeys {};
    std::function<std::unique_ptr<TestStep>(const DocumentMap& values)> make {};
};

} // namespace zentavo
