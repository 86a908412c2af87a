#pragma once

#include "foundation/document_map.h"

#include <QList>
#include <QString>

#include <optional>

namespace zentavo {

// One step of a stored UI test: its kind ("tap", "ensure_not_exists", …), its arguments and,
// optionally, a picture kept as Base64 text.
struct TestDefinitionStep {
    QString id {};
    DocumentMap values {};
    std::optional<QString> image {};

    bool operator==(const TestDefinitionStep&) const = default;
};

// A UI test the runner can run, read from a stored test document's plain values.
struct TestDefinition {
    QString name {};
    std::optional<QString> suiteName {};
    qint64 version = 1;
    bool active = true;
    // Milliseconds since the epoch, UTC.
    qint64 timestamp = 0;
    QList<TestDefinitionStep> steps {};

    bool operator==(const TestDefinition&) const = default;

    // The test of a document: none when it has no name or no steps (it is not offered). The
    // version is a whole number or numeric text, else 1; "active" is true, "true" or "yes" in any
    // letter case, or 1 (absent: true); a missing timestamp is `loadTimeMs`; a step without a kind
    // gets a random one. A FormatError when a field has a kind that cannot be read.
    static std::optional<TestDefinition> fromDynamic(const DocumentMap& data, qint64 loadTimeMs);
    // The exported form: "active", "name", "steps", "suiteName", "timestamp" and "version", each
    // step with its "id", its "image" only when it has one and its "values" only when not empty.
    DocumentMap toExportJson() const;
};

} // namespace zentavo
