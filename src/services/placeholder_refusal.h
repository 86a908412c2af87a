#pragma once

#include "foundation/error.h"

#include <QString>

namespace zentavo::PlaceholderRefusal {

// The refusal of a store write whose record could not be read when it was loaded: writing
// the placeholder back would overwrite the stored document.
Error of(const QString& documentId);

} // namespace zentavo::PlaceholderRefusal
