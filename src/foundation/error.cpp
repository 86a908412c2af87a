#include "foundation/error.h"

#include <utility>

namespace zentavo {

Error::Error(QString code, QString message, QString detail)
    : code_(std::move(code))
    , message_(std::move(message))
    , detail_(std::move(detail))
{
}

QString Error::toString() const
{
    QString text = code_ + QStringLiteral(": ") + message_;
    if (!detail_.isEmpty()) {
        text += QStringLiteral(" (") + detail_ + QLatin1Char(')');
    }
    return text;
}

} // namespace zentavo
