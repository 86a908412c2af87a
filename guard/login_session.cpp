#include "guard/login_session.h"

#include <QRegularExpression>

namespace zentavo {

bool LoginSession::hasPlainId() const
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_-]{1,64}$"));
    return plain.match(id).hasMatch();
}

} // namespace zentavo
