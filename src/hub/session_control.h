#pragma once

#include "foundation/outcome.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

namespace zentavo {

// The part of the session engine the hub drives: starting or stopping the usage session
// and clearing the web rules handed to the host. The engine implements it and is bound
// late, since the hub exists long before the engine; tests use a recording fake.
class SessionControl {
public:
    virtual ~SessionControl() = default;

    // start true starts a session; false stops it, with a reason that may be none.
    virtual QCoro::Task<void> toggleSession(bool start, std::optional<QString> reason = std::nullopt) = 0;
    [[nodiscard]] virtual QCoro::Task<Outcome<void>> clearWebRules() = 0;
};

} // namespace zentavo
