#pragma once

#include "foundation/document_map.h"

#include <QString>

#include <optional>

namespace zentavo {

// How the steps read their stored values.
class StepValues {
public:
    StepValues() = delete;

    // The text under `key`; a FormatError when it is missing or not a text.
    static QString requiredText(const DocumentMap& values, const QString& key);
    // Whole seconds under "timeout": a whole number, or numeric text; none when absent or null,
    // a FormatError for anything else.
    static std::optional<qint64> timeoutSeconds(const DocumentMap& values);
    // The description template with every "{{key}}" replaced by its value.
    static QString fill(QString text, const QString& key, const QString& value);
};

} // namespace zentavo
