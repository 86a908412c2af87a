#pragma once

#include "foundation/document_value.h"
#include "foundation/outcome.h"
#include "foundation/stream.h"

#include <QCoro/QCoroTask>
#include <QStringList>

#include <optional>

namespace zentavo {

class NativeHost;

// The phone's screen-time component, which lets a parent pick apps and grant the program its
// authorisation on that platform. The component lives outside the program; this side only
// speaks its channel. A desktop host has no such component and answers "not implemented",
// which reaches the caller.
class FamilyControl {
public:
    static inline const QString channel = QStringLiteral("family_control_events");
    static inline const QString logChannel = QStringLiteral("family_control_log_stream");

    FamilyControl() = delete;

    // The app tokens the parent chose, starting from the given ones; none answered gives the
    // empty list.
    [[nodiscard]] static QCoro::Task<Outcome<QStringList>> showAppSelectionDialog(
        NativeHost& host, const QStringList& tokens, const QString& subtitle);
    // The outcome arrives on the log stream.
    [[nodiscard]] static QCoro::Task<Outcome<void>> requestAuthorizationForIndividual(NativeHost& host);
    [[nodiscard]] static QCoro::Task<Outcome<void>> revokeAuthorization(NativeHost& host);

    // The component's messages, one process-wide stream made on first use (none for an event
    // without a text message).
    static Stream<std::optional<QString>> logStream();
    // What the component's event channel delivers: each event's "message" entry.
    static void deliverLogEvent(const DocumentValue& event);
};

} // namespace zentavo
