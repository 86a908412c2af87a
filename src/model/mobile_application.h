#pragma once

#include "foundation/document_map.h"

#include <QString>

namespace zentavo {

// One application on a phone or tablet ("devices"/d/"mobile_applications"/id).
class MobileApplication {
public:
    MobileApplication(QString id, QString appName, QString deviceId);

    const QString& id() const { return id_; }
    const QString& appName() const { return appName_; }
    const QString& deviceId() const { return deviceId_; }

    // "id" and "appName" must be text (TypeError for the caller).
    static MobileApplication fromJson(const DocumentMap& map, const QString& deviceId);
    DocumentMap toMap() const;

    QString toString() const;
    bool operator==(const MobileApplication&) const = default;

private:
    QString id_;
    QString appName_;
    QString deviceId_;
};

} // namespace zentavo
