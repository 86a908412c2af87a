#pragma once

#include "foundation/document_map.h"

#include <QString>
#include <optional>

namespace zentavo {

// The catalogue facts of an Android package ("android_apps"/id).
class AndroidAppInfo {
public:
    struct Fields {
        std::optional<QString> name {};
        std::optional<QString> iconUrl {};
        std::optional<QString> categoryName {};
        QString status {};

        bool operator==(const Fields&) const = default;
    };

    AndroidAppInfo(QString id, Fields fields);

    const QString& id() const { return id_; }
    const Fields& fields() const { return f_; }

    // "categoryId" and "developer" must be text when present and are not kept.
    static AndroidAppInfo fromJson(const QString& id, const DocumentMap& map);
    // The stored form of the catalogue entry; absent facts are left out.
    DocumentMap forRequest() const;
    // The status is exactly "OK".
    bool isOk() const { return f_.status == QStringLiteral("OK"); }

    bool operator==(const AndroidAppInfo&) const = default;

private:
    QString id_;
    Fields f_;
};

} // namespace zentavo
