#pragma once

#include "foundation/document_map.h"

#include <QString>
#include <optional>

namespace zentavo {

// One application of an app category's platform list: the process name (or display name)
// on desktops, the application id on phones.
class AppIdentifier {
public:
    AppIdentifier(QString identifier, std::optional<QString> name, std::optional<QString> deviceId);

    const QString& identifier() const { return identifier_; }
    const std::optional<QString>& name() const { return name_; }
    const std::optional<QString>& deviceId() const { return deviceId_; }

    // "identifier" defaults to ""; TypeError on a value of another type.
    static AppIdentifier fromDocumentSnapshot(const DocumentMap& map);
    static AppIdentifier fromJson(const DocumentMap& map) { return fromDocumentSnapshot(map); }
    DocumentMap forRequest() const;
    DocumentMap toJson() const { return forRequest(); }
    AppIdentifier copyWith() const { return *this; }

    QString toString() const;
    bool operator==(const AppIdentifier&) const = default;

private:
    QString identifier_;
    std::optional<QString> name_;
    std::optional<QString> deviceId_;
};

} // namespace zentavo
