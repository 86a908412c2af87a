#pragma once

#include "foundation/document_map.h"
#include "foundation/document_value.h"
#include "foundation/timestamp.h"
#include "foundation/tuple.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace zentavo {

class Avatar;

// One entry of a family's command and event log ("accounts"/a/"actions"/id): a command from
// one device to another, or an audit event. New entries are stored without an id and take
// the document id the store gives them.
class Action {
public:
    static constexpr qint64 ttlSeconds = 7'776'000;
    static inline const QString systemUserId = QStringLiteral("SYSTEM_USER");

    // The stored fields in declaration order; the related lists are derived from them.
    struct Fields {
        std::optional<QString> id {};
        QString userId {};
        std::optional<QString> targetUserId {};
        // An ActionType wire value ("Change mode request").
        QString action {};
        Timestamp createdAt {};
        std::optional<QString> deviceId {};
        std::optional<Timestamp> doneAt {};
        std::optional<Timestamp> failedAt {};
        std::optional<QString> failureReason {};
        std::optional<QString> messageId {};
        std::optional<QString> parentId {};
        std::optional<QString> reason {};
        DocumentValue payload {};
        std::optional<QString> intentKey {};
        std::optional<QString> targetDeviceId {};
        // createdAt plus 90 days when not given.
        std::optional<Timestamp> ttl {};
    };

    // Replacements for copyWith; a replacement left out keeps the value.
    struct Changes {
        std::optional<QString> userId {};
        std::optional<QString> targetUserId {};
        std::optional<QString> action {};
        std::optional<Timestamp> createdAt {};
        std::optional<QString> deviceId {};
        std::optional<Timestamp> doneAt {};
        std::optional<Timestamp> failedAt {};
        std::optional<QString> failureReason {};
        std::optional<QString> messageId {};
        std::optional<QString> parentId {};
        std::optional<QString> reason {};
        std::optional<DocumentValue> payload {};
        std::optional<QString> intentKey {};
        std::optional<QString> targetDeviceId {};
        std::optional<Timestamp> ttl {};
    };

    // Sets the expiry when none is given and derives the related users (userId, then the
    // target user) and devices (deviceId, then the target device).
    explicit Action(Fields fields);

    // Fails (TypeError) when "action", "createdAt" or "userId" is missing or any known key
    // holds another type; the stored related lists are not read but derived again.
    static Action fromDocumentSnapshot(const QString& documentId, const DocumentMap& data);
    // The stored form, nulls for absent values, no id.
    DocumentMap forRequest() const;
    // forRequest() with "id" first.
    DocumentMap toJson() const;
    // Keeps the id; the expiry stays unless replaced; the related lists are derived again.
    Action copyWith(Changes changes) const;

    // The pseudo parent shown for entries that nobody caused.
    static Avatar systemAvatar();

    // The change payload as (after, before); two empty maps unless the payload is a map whose
    // "diffNow" and "diffWas" are both maps.
    Tuple<DocumentMap, DocumentMap> getPayloadDiffAsMap() const;
    // One markdown line per changed property ("name : ~~old~~ -> **new**"), joined by hard
    // breaks; the values are escaped so that they show as written. "" for a payload of
    // another shape.
    QString getPayloadDiffAsString() const;
    static QString getFriendlyPropName(const QString& path);
    // Fails (TypeError) for a limit or warning that is not a whole number of seconds.
    static QString getFriendlyPropValue(const QString& path, const DocumentValue& value);

    const std::optional<QString>& id() const { return fields_.id; }
    const QString& userId() const { return fields_.userId; }
    const std::optional<QString>& targetUserId() const { return fields_.targetUserId; }
    const QStringList& relatedUsers() const { return relatedUsers_; }
    const QStringList& relatedDevices() const { return relatedDevices_; }
    const QString& action() const { return fields_.action; }
    const Timestamp& createdAt() const { return fields_.createdAt; }
    const std::optional<QString>& deviceId() const { return fields_.deviceId; }
    const std::optional<Timestamp>& doneAt() const { return fields_.doneAt; }
    const std::optional<Timestamp>& failedAt() const { return fields_.failedAt; }
    const std::optional<QString>& failureReason() const { return fields_.failureReason; }
    const std::optional<QString>& messageId() const { return fields_.messageId; }
    const std::optional<QString>& parentId() const { return fields_.parentId; }
    const std::optional<QString>& reason() const { return fields_.reason; }
    const DocumentValue& payload() const { return fields_.payload; }
    const std::optional<QString>& intentKey() const { return fields_.intentKey; }
    const std::optional<QString>& targetDeviceId() const { return fields_.targetDeviceId; }
    Timestamp ttl() const { return *fields_.ttl; }

    // "ActionEntity{id: ..., intentKey: ...}" without the related lists, messageId, payload,
    // targetDeviceId and ttl.
    QString toString() const;
    // Every stored field; the derived lists follow from them.
    bool operator==(const Action& other) const;

private:
    Fields fields_;
    QStringList relatedUsers_;
    QStringList relatedDevices_;
};

size_t qHash(const Action& action, size_t seed = 0);

} // namespace zentavo
