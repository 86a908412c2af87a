#pragma once

#include "cloud/document_snapshot.h"
#include "cloud/query_spec.h"
#include "foundation/outcome.h"

#include <QList>

namespace zentavo {

class StoreConnection;
class StoreTables;

// Runs a query on the store's tables, without access checks: picks a plan from the query's
// shape (by document id, a walk of the first ordered field's index, the index of the most
// selective condition, or a scan of the collection), matches each candidate in memory and
// sorts and cuts the result.
class StoreQueryRunner {
public:
    StoreQueryRunner(StoreConnection& connection, StoreTables& tables);

    Outcome<QList<DocumentSnapshot>> run(const QuerySpec& query);

private:
    StoreConnection& connection_;
    StoreTables& tables_;
};

} // namespace zentavo
