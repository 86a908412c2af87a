#pragma once

#include "foundation/document_map.h"
#include "foundation/document_value.h"
#include "foundation/timestamp.h"

#include <QByteArray>
#include <QtGlobal>

// How QCOMPARE shows foundation values when they differ: the kind and the text form, so
// 7 and 7.0 or 7 and "7" are told apart in a failure message.
namespace zentavo {

inline char* toString(const DocumentValue& value)
{
    const QString text
        = value.isText() ? QLatin1Char('"') + value.toText() + QLatin1Char('"') : value.toString();
    return qstrdup((DocumentValue::kindName(value.kind()) + QLatin1Char(' ') + text).toUtf8().constData());
}

inline char* toString(const DocumentMap& map)
{
    return toString(DocumentValue(map));
}

inline char* toString(const Timestamp& timestamp)
{
    return qstrdup(timestamp.toString().toUtf8().constData());
}

} // namespace zentavo
