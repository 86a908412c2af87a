#pragma once

#include "foundation/document_map.h"
#include "foundation/outcome.h"

#include <QCoro/QCoroTask>
#include <QString>

namespace zentavo {

// Writes named fields (dotted paths reach into maps; a null value clears a field) of one
// user's document. The family stores implement it; the pending outcome comes back at once and
// a failure is logged there.
class UserFieldUpdates {
public:
    virtual ~UserFieldUpdates() = default;

    [[nodiscard]] virtual QCoro::Task<Outcome<void>> updateUser(QString userId, DocumentMap fields) = 0;
};

} // namespace zentavo
