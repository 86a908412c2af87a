#include "cloud/write_batch.h"

#include "cloud/document_database.h"

namespace zentavo {

WriteBatch::WriteBatch(std::shared_ptr<DocumentDatabase> database)
    : database_(std::move(database))
{
}

WriteBatch& WriteBatch::set(const DocumentReference& document, const DocumentMap& data, SetOptions options)
{
    writes_.append(document.setOperation(data, options));
    return *this;
}

WriteBatch& WriteBatch::update(const DocumentReference& document, const DocumentMap& fields)
{
    Outcome<WriteOperation> operation = document.updateOperation(fields);
    if (operation.ok()) {
        writes_.append(operation.takeValue());
    } else if (!error_) {
        error_ = operation.error();
    }
    return *this;
}

WriteBatch& WriteBatch::update(const DocumentReference& document, const QList<FieldUpdate>& fields)
{
    writes_.append(document.updateOperation(fields));
    return *this;
}

WriteBatch& WriteBatch::create(const DocumentReference& document, const DocumentMap& data)
{
    writes_.append(document.createOperation(data));
    return *this;
}

WriteBatch& WriteBatch::remove(const DocumentReference& document)
{
    writes_.append(document.removeOperation());
    return *this;
}

QCoro::Task<Outcome<void>> WriteBatch::commit() const
{
    if (error_) {
        return database_->fail(*error_);
    }
    return database_->commitWrites(writes_);
}

} // namespace zentavo
