#pragma once

#include "cloud/listener_registration.h"
#include "cloud/query_snapshot.h"
#include "cloud/query_spec.h"
#include "foundation/outcome.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>

namespace zentavo {

class DocumentDatabase;

// An immutable query of one collection: each call gives a new query. A condition whose
// value is absent (std::nullopt) is left out, so optional conditions need no second query.
class Query {
public:
    Query(std::shared_ptr<DocumentDatabase> database, QuerySpec spec);

    // field is a dotted field path.
    Query where(const QString& field, QueryOperator op, const std::optional<DocumentValue>& value) const;
    Query where(const FieldPath& field, QueryOperator op, const std::optional<DocumentValue>& value) const;
    // Document ids with ==, in, != , not-in and ranges.
    Query whereDocumentId(QueryOperator op, const std::optional<DocumentValue>& value) const;
    Query orderBy(const QString& field, bool descending = false) const;
    Query orderBy(const FieldPath& field, bool descending = false) const;
    Query limit(int count) const;

    QCoro::Task<Outcome<QuerySnapshot>> get() const;
    // Every snapshot, the first included, on the event loop; an error ends the listener.
    ListenerRegistration snapshots(std::function<void(const QuerySnapshot&)> onNext,
        std::function<void(const Error&)> onError = {}) const;
    // After the first result and after each change of it, as snapshots() would deliver them,
    // without the documents: the store need not keep the result, only what tells it changed.
    ListenerRegistration changes(
        std::function<void()> onChange, std::function<void(const Error&)> onError = {}) const;

    const QuerySpec& spec() const { return spec_; }
    const std::shared_ptr<DocumentDatabase>& database() const { return database_; }

private:
    std::shared_ptr<DocumentDatabase> database_;
    QuerySpec spec_;
};

} // namespace zentavo
