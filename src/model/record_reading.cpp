/*
 * Gives record readers a lenient text lookup and one wording for read failures. Both logging
 * functions take their text from failureText and attach the same method and class names, but only
 * the warning puts the document id in its message.
 */
#include "model/record_reading.h"

#include "foundation/exception.h"

namespace zentavo::RecordReading {

QString textOrEmpty(const DocumentMap& map, const QString& key)
{
    const DocumentValue* value = map.find(key);
    // The kind is checked before the text is taken. The null QString given otherwise compares
    // equal to "".
    return value && value->isText() ? value->toText() : QString();
}

QString failureText(const std::exception& error)
{
    // The error must arrive by reference, since a sliced copy would never match this cast.
    if (const auto* own = dynamic_cast<const Exception*>(&error))
        return own->message();
    return QString::fromUtf8(error.what());
}

QString placeholderName(const QString& failure)
{
    return QStringLiteral("Error: ") + failure;
}

namespace {
const QString kReaderMethod = QStringLiteral("fromDocumentSnapshot");
} // namespace

void warnPlaceholder(
    const QString& className, const QString& documentId, const std::exception& error, LogService& log)
{
    log.warnN(className + QLatin1Char(' ') + documentId
            + QStringLiteral(" could not be read and stands as a placeholder: ") + failureText(error),
        DocumentMap {
            { QStringLiteral("methodName"), kReaderMethod }, { QStringLiteral("className"), className } });
}

void logReadError(const QString& className, const std::exception& error, LogService& log)
{
    log.error(failureText(error),
        DocumentMap {
            { QStringLiteral("methodName"), kReaderMethod }, { QStringLiteral("className"), className } });
}

} // namespace zentavo::RecordReading
