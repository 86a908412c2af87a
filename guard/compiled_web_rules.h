#pragma once

#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

namespace zentavo {

// What the guard enforces for one account: the mode, the domains (normalised, each once,
// none covered by another), the category lists' versions they were expanded from and the
// category each of their domains came from, and the session ids the visits are tagged with.
struct CompiledWebRules {
    enum class Mode { allowAll, blockSome, allowSome };

    Mode mode = Mode::allowAll;
    // The blocked domains (blockSome) or the only allowed ones (allowSome).
    QStringList domains;
    // Category id → version of its list.
    QMap<QString, int> categoryVersions;
    // Domain of the list → the category it came from (the visits' category).
    QMap<QString, QString> categories;
    // "accountId", "userId", "avatarId", "deviceId", "modeId", "sessionId" as they came.
    QMap<QString, QString> ids;

    // Whether the resolver and firewall would differ (ids and categories only tag the visits).
    bool enforcesLike(const CompiledWebRules& other) const
    {
        return mode == other.mode && domains == other.domains;
    }
    bool operator==(const CompiledWebRules& other) const = default;

    static QString modeName(Mode mode);
    QJsonObject toJson() const;
    static std::optional<CompiledWebRules> fromJson(const QJsonObject& object);
};

} // namespace zentavo
