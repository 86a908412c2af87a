/*
 * Awaits an add and reduces its result to success or the error, dropping the new reference.
 */
#include "services/added_document.h"

namespace zentavo::AddedDocument {

QCoro::Task<Outcome<void>> outcome(QCoro::Task<Outcome<DocumentReference>> add)
{
    const Outcome<DocumentReference> added = co_await std::move(add);
    if (!added)
        co_return added.error();
    co_return Outcome<void>::success();
}

} // namespace zentavo::AddedDocument
