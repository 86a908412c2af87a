#pragma once

#include "foundation/document_map.h"
#include "foundation/document_value.h"

#include <QString>

#include <optional>

namespace zentavo {

// One UI automation test of the staff console: its suite, name and steps (the JSON the test
// runner executes), a version counter, whether it is active and runs on CI, and the outcome of
// its last run as stored.
class AutomationTest {
public:
    struct Fields {
        std::optional<QString> id {};
        QString name {};
        QString suiteName {};
        bool runOnCI = false;
        bool active = false;
        qint64 version = 0;
        // Milliseconds since the epoch.
        qint64 timestamp = 0;
        DocumentList steps {};
        // The name of an AutomationTestStatus value, kept as read.
        QString status = QStringLiteral("PENDING");

        bool operator==(const Fields&) const = default;
    };

    AutomationTest() = default;
    explicit AutomationTest(Fields fields);

    const std::optional<QString>& id() const { return fields_.id; }
    const QString& name() const { return fields_.name; }
    const QString& suiteName() const { return fields_.suiteName; }
    bool runOnCI() const { return fields_.runOnCI; }
    bool active() const { return fields_.active; }
    qint64 version() const { return fields_.version; }
    qint64 timestamp() const { return fields_.timestamp; }
    const DocumentList& steps() const { return fields_.steps; }
    const QString& status() const { return fields_.status; }

    // Absent keys take the defaults; a value of the wrong type throws TypeError.
    static AutomationTest fromDocumentSnapshot(const QString& id, const DocumentMap& data);
    DocumentMap toJson() const;

    bool operator==(const AutomationTest&) const = default;

private:
    Fields fields_;
};

} // namespace zentavo
