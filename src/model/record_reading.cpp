#include "model/record_reading.h"

#include "foundation/exception.h"

#include <QDebug>

namespace zentavo::RecordReading {

QString failureText(const std::exception& error)
{
    if (const auto* own = dynamic_cast<const Exception*>(&error))
        return own->message();
    return QString::fromUtf8(error.what());
}

QString placeholderName(const QString& failure)
{
    return QStringLiteral("Error: ") + failure;
}

void warnPlaceholder(const QString& className, const QString& documentId, const std::exception& error)
{
    qWarning().noquote() << className + QStringLiteral(" ") + documentId
            + QStringLiteral(" could not be read and stands as a placeholder: ") + failureText(error);
}

void logReadError(const QString& className, const std::exception& error)
{
    qCritical().noquote() << failureText(error)
            + QStringLiteral(" {methodName: fromDocumentSnapshot, className: ") + className
            + QLatin1Char('}');
}

} // namespace zentavo::RecordReading
