#pragma once

#include "cloud/document_reference.h"
#include "foundation/outcome.h"

#include <QCoro/QCoroTask>

namespace zentavo::AddedDocument {

// The outcome of adding a document, for callers that do not need its new reference.
[[nodiscard]] QCoro::Task<Outcome<void>> outcome(QCoro::Task<Outcome<DocumentReference>> add);

} // namespace zentavo::AddedDocument
