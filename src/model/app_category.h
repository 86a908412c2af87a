#pragma once

#include "foundation/document_map.h"
#include "model/app_identifier.h"
#include "model/manual_app.h"

#include <QList>
#include <QString>
#include <optional>

namespace zentavo {

// A named group of applications per platform that modes allow or block as a whole
// ("accounts"/a/"app_categories"/id): parents' own, the one always-allowed category, and a
// mode's private lists.
class AppCategory {
public:
    static inline const QString alwaysAllowed = QStringLiteral("ALWAYS_ALLOWED");

    struct Fields {
        QString name {};
        std::optional<QString> defaultAppCategory {};
        QList<AppIdentifier> iosApps {};
        QList<AppIdentifier> androidApps {};
        QList<AppIdentifier> macOSApps {};
        QList<AppIdentifier> windowsApps {};
        QList<ManualApp> manualApps {};
        // Nothing: the check mark for the always-allowed category, the star otherwise.
        std::optional<qint64> icon {};
        QString localizedName {};
        bool isPrivate = false;
    };

    // id, defaultAppCategory and private always stay.
    struct Changes {
        // Trimmed; "" when it equals the localised text of localizedName.
        std::optional<QString> name {};
        std::optional<qint64> icon {};
        std::optional<QString> localizedName {};
        std::optional<QList<AppIdentifier>> iosApps {};
        std::optional<QList<AppIdentifier>> androidApps {};
        std::optional<QList<AppIdentifier>> macOSApps {};
        std::optional<QList<AppIdentifier>> windowsApps {};
        std::optional<QList<ManualApp>> manualApps {};
    };

    AppCategory(QString id, Fields fields);

    // TypeError on a present value of the wrong type ("icon": null included).
    static AppCategory fromDocumentSnapshot(const QString& documentId, const DocumentMap& data);
    DocumentMap forRequest() const;
    AppCategory copyWith(Changes changes) const;

    const QString& id() const { return id_; }
    const Fields& fields() const { return f_; }
    const QString& name() const { return f_.name; }
    qint64 icon() const { return *f_.icon; }
    bool isPrivate() const { return f_.isPrivate; }

    QString displayName() const;
    bool isAlwaysAllowedCategory() const;
    int iOSWebDomainsCount() const;
    int iOSAppCategoriesCount() const;
    int iOSAppsCount() const;

    QString toString() const;
    // All but localizedName and private.
    bool operator==(const AppCategory& other) const;

private:
    QString id_;
    Fields f_;
};

// Value streams compare categories by every field.
bool streamEquals(const AppCategory& a, const AppCategory& b);

} // namespace zentavo
