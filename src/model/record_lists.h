#pragma once

#include "foundation/document_value.h"

#include <QList>

namespace zentavo {

// The document forms of nested records, in order.
template <class T> DocumentList forRequestList(const QList<T>& records)
{
    DocumentList list;
    list.reserve(records.size());
    for (const T& record : records)
        list.append(record.forRequest());
    return list;
}

} // namespace zentavo
