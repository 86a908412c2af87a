#include "cloud/query.h"

#include "cloud/document_database.h"
#include "cloud/store_error.h"
#include "foundation/argument_error.h"

namespace zentavo {

Query::Query(std::shared_ptr<DocumentDatabase> database, QuerySpec spec)
    : database_(std::move(database))
    , spec_(std::move(spec))
{
}

Query Query::where(const QString& field, QueryOperator op, const std::optional<DocumentValue>& value) const
{
    if (!value.has_value()) {
        return *this;
    }
    try {
        return where(FieldPath::fromDotted(field), op, value);
    } catch (const ArgumentError& error) {
        return Query(database_,
            spec_.withError(StoreError::make(
                QString::fromLatin1(StoreErrorCode::invalidArgument), error.message(), field)));
    }
}

Query Query::where(const FieldPath& field, QueryOperator op, const std::optional<DocumentValue>& value) const
{
    if (!value.has_value()) {
        return *this;
    }
    return Query(database_, spec_.withFilter(field, op, *value));
}

Query Query::whereDocumentId(QueryOperator op, const std::optional<DocumentValue>& value) const
{
    return where(FieldPath::documentId(), op, value);
}

Query Query::orderBy(const QString& field, bool descending) const
{
    try {
        return orderBy(FieldPath::fromDotted(field), descending);
    } catch (const ArgumentError& error) {
        return Query(database_,
            spec_.withError(StoreError::make(
                QString::fromLatin1(StoreErrorCode::invalidArgument), error.message(), field)));
    }
}

Query Query::orderBy(const FieldPath& field, bool descending) const
{
    return Query(database_, spec_.withOrder(field, descending));
}

Query Query::limit(int count) const
{
    return Query(database_, spec_.withLimit(count));
}

QCoro::Task<Outcome<QuerySnapshot>> Query::get() const
{
    return database_->runQuery(spec_);
}

ListenerRegistration Query::snapshots(
    std::function<void(const QuerySnapshot&)> onNext, std::function<void(const Error&)> onError) const
{
    ListenerCallbacks callbacks;
    callbacks.onQuery = std::move(onNext);
    callbacks.onError = std::move(onError);
    return database_->listenQuery(spec_, std::move(callbacks));
}

ListenerRegistration Query::changes(
    std::function<void()> onChange, std::function<void(const Error&)> onError) const
{
    ListenerCallbacks callbacks;
    callbacks.onQuery = [onChange = std::move(onChange)](const QuerySnapshot&) { onChange(); };
    callbacks.onError = std::move(onError);
    callbacks.changesOnly = true;
    return database_->listenQuery(spec_, std::move(callbacks));
}

} // namespace zentavo
