/*
 * Reads, writes, copies and prints the announcement of a build. Reading derives two values instead
 * of taking them as stored: the platform name comes from the platform id, and the release groups
 * are sorted. From then on the name is a plain field that forRequest, copyWith and toString use as
 * held, while getPlatformName looks it up from the id again. A caller that changes the platform id
 * in a copy must therefore give the matching name as well.
 */
#include "model/release_notification.h"

#include "foundation/document_cast.h"
#include "foundation/platforms.h"
#include "model/record_reading.h"

namespace zentavo {

using RecordReading::optionalOf;

ReleaseNotification::ReleaseNotification(Fields fields)
    : fields_(std::move(fields))
{
}

QString ReleaseNotification::versionWithBuild() const
{
    // Version "2.3.0" with build 17 gives "2.3.0 (17)".
    return fields_.buildVersion + QStringLiteral(" (") + QString::number(fields_.build) + QLatin1Char(')');
}

QString ReleaseNotification::getPlatformName() const
{
    // Goes by the id alone and does not look at the held platformName.
    return Platforms::getNameForId(fields_.platformId);
}

ReleaseNotification ReleaseNotification::fromDocumentSnapshot(const QString& id, const DocumentMap& data)
{
    // Read ahead of the other fields because it is used twice below, as the id and for the name
    // lookup. An absent or null entry gives 1, the same default as in Fields.
    const int platformId
        = static_cast<int>(optionalOf<qint64>(data, QStringLiteral("platformId")).value_or(1));
    QStringList groups
        = optionalOf<QList<QString>>(data, QStringLiteral("releaseGroup")).value_or(QStringList());
    // Equality compares the lists item by item, so order matters: stored as "qa", "beta" or as
    // "beta", "qa", the groups both become "beta", "qa" and compare equal. Duplicates are kept.
    groups.sort();
    return ReleaseNotification(Fields {
        .id = id,
        .build = optionalOf<qint64>(data, QStringLiteral("build")).value_or(0),
        .buildUrl = optionalOf<QString>(data, QStringLiteral("buildUrl")).value_or(QString()),
        .buildVersion = optionalOf<QString>(data, QStringLiteral("buildVersion")).value_or(QString()),
        .forceUpdateVersion
        = optionalOf<QString>(data, QStringLiteral("forceUpdateVersion")).value_or(QString()),
        .forceUpdate = optionalOf<bool>(data, QStringLiteral("forceUpdate")).value_or(false),
        .releaseNoteId = optionalOf<QString>(data, QStringLiteral("releaseNoteId")).value_or(QString()),
        .platformId = platformId,
        .platformName = Platforms::getNameForId(platformId),
        .releaseGroup = groups,
        .releaseNotes = optionalOf<QString>(data, QStringLiteral("releaseNotes")).value_or(QString()),
    });
}

DocumentMap ReleaseNotification::forRequest() const
{
    return DocumentMap {
        { QStringLiteral("build"), fields_.build },
        { QStringLiteral("buildUrl"), fields_.buildUrl },
        { QStringLiteral("buildVersion"), fields_.buildVersion },
        { QStringLiteral("forceUpdateVersion"), fields_.forceUpdateVersion },
        { QStringLiteral("forceUpdate"), fields_.forceUpdate },
        { QStringLiteral("releaseNoteId"), fields_.releaseNoteId },
        { QStringLiteral("platformId"), fields_.platformId },
        { QStringLiteral("platformName"), fields_.platformName },
        { QStringLiteral("releaseGroup"), toDocumentValue(fields_.releaseGroup) },
        { QStringLiteral("releaseNotes"), fields_.releaseNotes },
    };
}

ReleaseNotification ReleaseNotification::copyWith(const Changes& changes) const
{
    // Starting from a full copy carries the id over, as Changes has no member for it.
    Fields fields = fields_;
    fields.build = changes.build.value_or(fields.build);
    fields.buildUrl = changes.buildUrl.value_or(fields.buildUrl);
    fields.buildVersion = changes.buildVersion.value_or(fields.buildVersion);
    fields.forceUpdateVersion = changes.forceUpdateVersion.value_or(fields.forceUpdateVersion);
    // A given false differs from no change, so a copy can switch a forced update off.
    fields.forceUpdate = changes.forceUpdate.value_or(fields.forceUpdate);
    fields.releaseNoteId = changes.releaseNoteId.value_or(fields.releaseNoteId);
    fields.platformId = changes.platformId.value_or(fields.platformId);
    fields.platformName = changes.platformName.value_or(fields.platformName);
    // Taken in the order given, without the sorting done on reading.
    fields.releaseGroup = changes.releaseGroup.value_or(fields.releaseGroup);
    fields.releaseNotes = changes.releaseNotes.value_or(fields.releaseNotes);
    return ReleaseNotification(std::move(fields));
}

QString ReleaseNotification::toString() const
{
    const auto text = [](bool flag) { return flag ? QStringLiteral("true") : QStringLiteral("false"); };
    // Joined piece by piece rather than filled in with arg, so a "%1" inside a URL or a note text
    // is printed unchanged.
    return QStringLiteral("ReleaseNotification{id: ") + fields_.id.value_or(QStringLiteral("null"))
        + QStringLiteral(", build: ") + QString::number(fields_.build) + QStringLiteral(", buildUrl: ")
        + fields_.buildUrl + QStringLiteral(", buildVersion: ") + fields_.buildVersion
        + QStringLiteral(", forceUpdateVersion: ") + fields_.forceUpdateVersion
        + QStringLiteral(", forceUpdate: ") + text(fields_.forceUpdate) + QStringLiteral(", releaseNoteId: ")
        + fields_.releaseNoteId + QStringLiteral(", platformId: ") + QString::number(fields_.platformId)
        + QStringLiteral(", platformName: ") + fields_.platformName + QStringLiteral(", releaseGroup: [")
        + fields_.releaseGroup.join(QStringLiteral(", ")) + QStringLiteral("], releaseNotes: ")
        + fields_.releaseNotes + QLatin1Char('}');
}

} // namespace zentavo
