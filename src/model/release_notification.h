#pragma once

#include "foundation/document_map.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace zentavo {

// Announces a build to the apps of one platform: version and build, where to get it, whether
// the update is forced, which release groups receive it and the text of its release note.
class ReleaseNotification {
public:
    struct Fields {
        std::optional<QString> id {};
        qint64 build = 0;
        QString buildUrl {};
        QString buildVersion {};
        QString forceUpdateVersion {};
        bool forceUpdate = false;
        QString releaseNoteId {};
        int platformId = 1;
        QString platformName {};
        QStringList releaseGroup {};
        QString releaseNotes {};

        bool operator==(const Fields&) const = default;
    };

    struct Changes {
        std::optional<qint64> build {};
        std::optional<QString> buildUrl {};
        std::optional<QString> buildVersion {};
        std::optional<QString> forceUpdateVersion {};
        std::optional<bool> forceUpdate {};
        std::optional<QString> releaseNoteId {};
        std::optional<int> platformId {};
        std::optional<QString> platformName {};
        std::optional<QStringList> releaseGroup {};
        std::optional<QString> releaseNotes {};
    };

    ReleaseNotification() = default;
    explicit ReleaseNotification(Fields fields);

    const std::optional<QString>& id() const { return fields_.id; }
    qint64 build() const { return fields_.build; }
    const QString& buildUrl() const { return fields_.buildUrl; }
    const QString& buildVersion() const { return fields_.buildVersion; }
    const QString& forceUpdateVersion() const { return fields_.forceUpdateVersion; }
    bool forceUpdate() const { return fields_.forceUpdate; }
    const QString& releaseNoteId() const { return fields_.releaseNoteId; }
    int platformId() const { return fields_.platformId; }
    const QString& platformName() const { return fields_.platformName; }
    const QStringList& releaseGroup() const { return fields_.releaseGroup; }
    const QString& releaseNotes() const { return fields_.releaseNotes; }

    QString versionWithBuild() const;
    QString getPlatformName() const;

    // Absent keys take their defaults; the stored "platformName" is ignored (the name always
    // follows the platform id) and the release groups come sorted. A value of the wrong type
    // throws TypeError.
    static ReleaseNotification fromDocumentSnapshot(const QString& id, const DocumentMap& data);
    // The ten keys other than the id, all written, the platform name as held.
    DocumentMap forRequest() const;
    // The id is always kept.
    ReleaseNotification copyWith(const Changes& changes) const;

    QString toString() const;
    bool operator==(const ReleaseNotification&) const = default;

private:
    Fields fields_;
};

} // namespace zentavo
