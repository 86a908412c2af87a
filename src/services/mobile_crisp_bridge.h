#pragma once

#include "foundation/value_stream_controller.h"

#include <QCoro/QCoroTask>

#include <optional>

namespace zentavo {

// The phones' support chat, as far as the desktop program reaches it: opening starts the
// unread count at 0 and the unread checks from their first step; the native chat view and
// its configuration belong to phone builds, which this program is not, so the chat itself
// does not open and the count stays where it is.
class MobileCrispBridge {
public:
    MobileCrispBridge() = delete;

    [[nodiscard]] static QCoro::Task<void> openChat();
    static void updateUnreadCrispMessages();
    // None: the phone chat has no configuration here.
    [[nodiscard]] static QCoro::Task<std::optional<int>> getUnreadMessagesCount();
    static ValueStreamController<int>& crispUnreadMessagesStreamController();

    static int unreadCheckStep();
    static bool unreadCheckPending();
    // Stops the checks (sign-out, tests).
    static void stopChecks();
};

} // namespace zentavo
