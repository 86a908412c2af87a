#pragma once

#include "foundation/document_cast.h"
#include "foundation/document_map.h"
#include "foundation/log_service.h"

#include <QString>
#include <exception>
#include <optional>

namespace zentavo::RecordReading {

// A value that must be present with the given type (TypeError naming the key otherwise).
template <class T> T required(const DocumentMap& map, const QString& key)
{
    return fromDocumentValue<T>(map.find(key), key);
}

// Nothing for an absent or null entry; a present value must have the given type.
template <class T> std::optional<T> optionalOf(const DocumentMap& map, const QString& key)
{
    return fromDocumentValue<std::optional<T>>(map.find(key), key);
}

// A copy's optional field: the replacement when one is given, else the current value.
template <class T>
std::optional<T> replacedOr(const std::optional<T>& replacement, const std::optional<T>& current)
{
    return replacement ? replacement : current;
}

// The text under the key, or "" when it holds anything else or nothing.
QString textOrEmpty(const DocumentMap& map, const QString& key);

// The text of a reading failure: the program's own exceptions by their message.
QString failureText(const std::exception& error);

// "Error: " followed by the failure text: the name a placeholder record is shown with.
QString placeholderName(const QString& failure);

// The one warning a placeholder-giving reader writes: class, document id and failure text
// (never the document's values).
void warnPlaceholder(const QString& className, const QString& documentId, const std::exception& error,
    LogService& log = LogService::instance());

// The error line of a reader that logs and gives nothing: the failure text as the message,
// the method and class names as extra information.
void logReadError(
    const QString& className, const std::exception& error, LogService& log = LogService::instance());

} // namespace zentavo::RecordReading
