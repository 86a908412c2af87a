/*
 * Reads typed arguments out of a step's stored map and fills description templates, throwing a
 * FormatError for values that cannot be used.
 */
#include "ui/automation/step_values.h"

#include "foundation/format_error.h"

#include <cmath>

namespace zentavo {

QString StepValues::requiredText(const DocumentMap& values, const QString& key)
{
    const DocumentValue* value = values.find(key);
    if (!value || !value->isText())
        throw FormatError(QStringLiteral("The step needs the text \"%1\"").arg(key));
    return value->toText();
}

std::optional<qint64> StepValues::timeoutSeconds(const DocumentMap& values)
{
    const DocumentValue* value = values.find(QStringLiteral("timeout"));
    if (!value || value->isNull())
        return std::nullopt;
    if (value->isInteger())
        return value->toInteger();
    // The bound keeps the cast within qint64, where a larger double would be undefined behaviour;
    // the fraction is cut, so 2.9 becomes 2.
    if (value->isDouble() && std::isfinite(value->toDouble()) && std::abs(value->toDouble()) < 1e12)
        return static_cast<qint64>(value->toDouble());
    if (value->isText()) {
        bool ok = false;
        // Parsed as a double, so " 1.5e1 " gives 15 and "2.9" gives 2; an empty text does not
        // parse and ends in the throw below.
        const double seconds = value->toText().trimmed().toDouble(&ok);
        if (ok && std::isfinite(seconds) && std::abs(seconds) < 1e12)
            return static_cast<qint64>(seconds);
    }
    throw FormatError(QStringLiteral("The step's \"timeout\" is not a number of seconds"));
}

QString StepValues::fill(QString text, const QString& key, const QString& value)
{
    return text.replace(QStringLiteral("{{") + key + QStringLiteral("}}"), value);
}

} // namespace zentavo
