#include "cloud/write_batch.h"

#include "cloud/document_database.h"

namespace zentavo {

WriteBatch::WriteBatch(std::shared_ptr<DocumentDatabase> database)
    : database_(std::move(database))
{
}

QCoro::Task<Outcome<void>> WriteBatch::commit() const
{
    if (error()) {
        return database_->fail(*error());
    }
    return database_->commitWrites(writes());
}

} // namespace zentavo
