#pragma once

#include "foundation/document_map.h"

#include <QString>
#include <optional>

namespace zentavo {

// An application a parent typed in by hand, for "Win32", "Darwin" or "Android".
class ManualApp {
public:
    struct Changes {
        std::optional<QString> identifier {};
        std::optional<std::optional<QString>> name {};
        std::optional<QString> platform {};
    };

    ManualApp(QString identifier, std::optional<QString> name, QString platform);

    const QString& identifier() const { return identifier_; }
    const std::optional<QString>& name() const { return name_; }
    const QString& platform() const { return platform_; }

    // "identifier" and "platform" default to ""; TypeError on a value of another type.
    static ManualApp fromDocumentSnapshot(const DocumentMap& map);
    static ManualApp fromJson(const DocumentMap& map) { return fromDocumentSnapshot(map); }
    DocumentMap forRequest() const;
    DocumentMap toJson() const { return forRequest(); }
    ManualApp copyWith(Changes changes) const;

    QString toString() const;
    bool operator==(const ManualApp&) const = default;

private:
    QString identifier_;
    std::optional<QString> name_;
    QString platform_;
};

} // namespace zentavo
