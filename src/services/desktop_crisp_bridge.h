#pragma once

#include "foundation/document_map.h"
#include "foundation/value_stream_controller.h"

#include <QCoro/QCoroTask>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QUrl>

#include <optional>

namespace zentavo {

class Account;
class Avatar;
class ChatOverlayWindow;
class HttpClient;
class LogService;

// The support chat on the desktop, process-wide: the chat service's website and REST
// credentials from the build settings, who is asking and the session data staff see, the
// chat overlay, the conversation's metadata written through the service's REST interface,
// and the unread staff replies counted for a badge. Without a usable "crisp" settings entry
// the chat stays off: no overlay opens and the count stays 0.
class DesktopCrispBridge {
public:
    static constexpr qint64 requestTimeoutMs = 10'000;
    static constexpr qint64 metaRetryDelayMs = 5'000;
    static constexpr int metaAttempts = 5;
    static constexpr int panelWidth = 420;
    static constexpr int panelHeight = 620;
    static constexpr int edgeGap = 20;

    // What the bridge talks through; the root hands these over at start-up.
    struct Services {
        HttpClient* http = nullptr;
        LogService* log = nullptr;
        // The REST interface's base address.
        QUrl apiBase;
        // The web application's base address, for staff's link to the family's account.
        QString webBaseUrl;
    };

    DesktopCrispBridge() = delete;

    // Reads "websiteId", "identifier" and "key" of the settings' "crisp" entry and returns the
    // bridge to its start-up state. A missing or malformed entry is logged and disables the chat.
    static void init(const DocumentMap& configuration, Services services);
    static bool isEnabled();

    // Who asks (the avatar's name, the e-mail) and the account, avatar and extra session data,
    // written over earlier values of the same keys; reaches the service at the next session report.
    static void setChatUser(const std::optional<Account>& account, const std::optional<Avatar>& avatar,
        const DocumentMap& extraData, const std::optional<QString>& email);
    // The screen help was asked from ("targetScreen").
    static void setSessionString(const QString& targetScreen);

    // Shows the chat over the window, unless it is shown already: count 0 and the unread
    // checks from their first step.
    static void openChat(ChatOverlayWindow& window);
    // Takes the overlay away; the unread checks go on.
    static void closeChat();
    // Sign-out: back to the start-up state (the settings kept), and the next chat begins a
    // fresh session so the next family does not see this conversation.
    static void resetChat();

    // The unread staff messages of the current session; none without one and on any failure.
    [[nodiscard]] static QCoro::Task<std::optional<int>> getUnreadMessagesCount();
    static void updateUnreadCrispMessages();
    // Writes nickname, e-mail and session data into the conversation; a 404 (the session not
    // yet known to the service) is tried again 5 s later, five requests at most.
    [[nodiscard]] static QCoro::Task<void> updateConversationMeta(int attempt = 1);

    static ValueStreamController<int>& crispUnreadMessagesStreamController();

    // Top-left of the panel: 20 px from the right and 60 px from the bottom, kept 20 px
    // inside the window.
    static QPoint overlayPosition(QSize window);
    // A session identifier the REST path accepts: letters, digits, "_" and "-" only.
    static bool isValidSessionId(const QString& sessionId);

    // The state as the overlay would be built from it now.
    static bool isChatShown();
    static std::optional<QString> sessionId();
    static const DocumentMap& sessionStrings();
    static std::optional<QString> nickname();
    static std::optional<QString> email();
    static bool resetSessionPending();
    static int unreadCheckStep();
    static bool unreadCheckPending();
};

} // namespace zentavo
