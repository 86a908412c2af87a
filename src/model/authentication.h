#pragma once

#include "foundation/document_map.h"
#include "foundation/timestamp.h"

#include <QString>
#include <optional>

namespace zentavo {

// The sign-in hand-off ("authentication"/id): what one device (or the backend) leaves for
// another under an id both know. No value equality.
class Authentication {
public:
    static constexpr qint64 lifetimeSeconds = 600;

    struct Fields {
        std::optional<QString> customToken {};
        std::optional<QString> accountId {};
        std::optional<QString> accessToken {};
        std::optional<QString> idToken {};
        std::optional<QString> href {};
        std::optional<QString> deviceName {};
        std::optional<QString> platform {};
        std::optional<Timestamp> ttl {};
        std::optional<DocumentMap> onboarding {};
    };

    // Replacements for copyWith; a replacement left out keeps the value.
    struct Changes {
        std::optional<QString> customToken {};
        std::optional<QString> accountId {};
        std::optional<QString> accessToken {};
        std::optional<QString> idToken {};
        std::optional<QString> href {};
        std::optional<QString> deviceName {};
        std::optional<QString> platform {};
        std::optional<DocumentMap> onboarding {};
    };

    explicit Authentication(Fields fields);

    // Fails (TypeError) when a key holds another type than its field's; every key may be
    // absent. The stored "createdAt" is checked and dropped.
    static Authentication fromDocumentSnapshot(const DocumentMap& data);
    // The document written at `writeTime`: every field (nulls included), "createdAt" the
    // write time and "ttl" the record's own or 600 s after the write.
    DocumentMap forRequest(const Timestamp& writeTime) const;
    // Never carries the expiry, so each write of a copy expires 600 s after it.
    Authentication copyWith(Changes changes) const;

    const Fields& fields() const { return fields_; }

    // Names only which secrets are present, never a token, credential or link.
    QString toString() const;

private:
    Fields fields_;
};

} // namespace zentavo
