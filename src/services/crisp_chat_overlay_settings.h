#pragma once

#include "foundation/document_map.h"

#include <QPoint>
#include <QString>

#include <functional>
#include <optional>

namespace zentavo {

// What the support-chat overlay is built from: the chat website, who is asking, the session
// data shown to staff (texts by key), whether to begin a fresh chat session, where its panel
// starts, and the three actions it calls back.
struct CrispChatOverlaySettings {
    QString websiteId;
    std::optional<QString> nickname;
    std::optional<QString> email;
    DocumentMap sessionData;
    bool resetSession = false;
    QPoint position;
    std::function<void()> onClose;
    std::function<void()> onSessionReset;
    std::function<void(const QString& sessionId)> onSessionId;
};

} // namespace zentavo
