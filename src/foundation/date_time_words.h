#pragma once

#include "foundation/loc_key.h"

#include <QString>

namespace zentavo {

// The words of the date, time and duration formats: page "data_time_extensions".
inline QString dateTimeWord(const QString& key)
{
    return LocKey(QStringLiteral("data_time_extensions"), key).text();
}

} // namespace zentavo
