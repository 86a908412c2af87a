#pragma once

#include "foundation/document_map.h"
#include "model/web_manage_mode.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace zentavo {

// The web filtering handed to the desktop host: the mode's web handling and lists, and the
// ids of the running session (all six set, or none).
class WebRules {
public:
    struct Fields {
        WebManageMode manageMode = WebManageMode::ALL_WEBSITES_ALLOWED;
        QStringList blockedDomains {};
        QStringList allowedDomains {};
        QStringList blockedCategories {};
        QStringList allowedCategories {};
        std::optional<QString> accountId {};
        std::optional<QString> userId {};
        std::optional<QString> avatarId {};
        std::optional<QString> deviceId {};
        std::optional<QString> modeId {};
        std::optional<QString> sessionId {};

        bool operator==(const Fields&) const = default;
    };

    explicit WebRules(Fields fields);

    const Fields& fields() const { return f_; }

    // The arguments of the host's "setWebRules": the mode name and the four lists always,
    // each id only when set.
    DocumentMap toChannelArgs() const;

    QString toString() const;
    bool operator==(const WebRules&) const = default;

private:
    Fields f_;
};

} // namespace zentavo
