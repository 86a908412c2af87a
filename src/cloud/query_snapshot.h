#pragma once

#include "cloud/document_snapshot.h"

#include <QList>

namespace zentavo {

// The documents of a query in result order, and whether they come from the local copy
// while the network is off.
class QuerySnapshot {
public:
    QuerySnapshot() = default;
    QuerySnapshot(QList<DocumentSnapshot> documents, bool fromCache)
        : documents_(std::move(documents))
        , fromCache_(fromCache)
    {
    }

    const QList<DocumentSnapshot>& documents() const { return documents_; }
    qsizetype size() const { return documents_.size(); }
    bool isEmpty() const { return documents_.isEmpty(); }
    bool fromCache() const { return fromCache_; }

    bool operator==(const QuerySnapshot& other) const = default;

private:
    QList<DocumentSnapshot> documents_;
    bool fromCache_ = false;
};

} // namespace zentavo
