/*
 * Builds two small download manifests, JSON for Windows and XML for macOS, and stores each under
 * its path when nothing is there yet. An existing manifest is left alone, so a changed download
 * address does not reach one that was written earlier.
 */
#include "backend/appcast_seeder.h"

#include "backend/storage_seed.h"
#include "cloud/firebase_storage.h"
#include "cloud/storage_folder.h"
#include "foundation/json_codec.h"

#include <QXmlStreamWriter>

namespace zentavo {

namespace {

QByteArray windowsManifest(const QString& downloadUrl)
{
    DocumentMap manifest;
    manifest.insert(QStringLiteral("url"), downloadUrl);
    return JsonCodec::serialize(manifest, true);
}

// The stream writer escapes characters such as & in the attribute, which a download address may
// well contain.
QByteArray macosManifest(const QString& downloadUrl)
{
    QByteArray xml;
    QXmlStreamWriter writer(&xml);
    writer.setAutoFormatting(true);
    writer.writeStartDocument();
    writer.writeStartElement(QStringLiteral("rss"));
    writer.writeAttribute(QStringLiteral("version"), QStringLiteral("2.0"));
    writer.writeStartElement(QStringLiteral("channel"));
    writer.writeStartElement(QStringLiteral("item"));
    // An empty element closes itself, and its attribute has to follow at once. The three end calls
    // below therefore close item, channel and rss.
    writer.writeEmptyElement(QStringLiteral("enclosure"));
    writer.writeAttribute(QStringLiteral("url"), downloadUrl);
    writer.writeEndElement();
    writer.writeEndElement();
    writer.writeEndElement();
    writer.writeEndDocument();
    return xml;
}

} // namespace

// Any platform other than "macos" gets the json ending. "production" with "macos" gives
// "distribution/orvane/production/macos/appcast.xml".
QString AppcastSeeder::manifestPath(const QString& environment, const QString& platform)
{
    const QString extension
        = platform == QStringLiteral("macos") ? QStringLiteral("xml") : QStringLiteral("json");
    return QStringLiteral("distribution/orvane/") + environment + QLatin1Char('/') + platform
        + QStringLiteral("/appcast.") + extension;
}

// An unknown or empty build type counts as development, so a misspelt one does not touch the
// production manifests.
QString AppcastSeeder::environmentOf(const QString& buildType)
{
    if (buildType == QStringLiteral("prod")) {
        return QStringLiteral("production");
    }
    if (buildType == QStringLiteral("stage")) {
        return QStringLiteral("staging");
    }
    return QStringLiteral("development");
}

Outcome<bool> AppcastSeeder::seed(
    const FirebaseStorage& shareDrive, const QString& environment, const QString& downloadUrl)
{
    StorageFolder& folder = *shareDrive.context().folder;
    StorageMetadata json;
    json.contentType = QStringLiteral("application/json");
    const Outcome<bool> windows = StorageSeed::writeIfAbsent(folder, shareDrive.bucket(),
        manifestPath(environment, QStringLiteral("windows")), windowsManifest(downloadUrl), json);
    // An error here ends the run before the macOS manifest is tried; a later run can still add it.
    if (!windows.ok()) {
        return windows;
    }
    StorageMetadata xml;
    xml.contentType = QStringLiteral("application/xml");
    const Outcome<bool> macos = StorageSeed::writeIfAbsent(folder, shareDrive.bucket(),
        manifestPath(environment, QStringLiteral("macos")), macosManifest(downloadUrl), xml);
    if (!macos.ok()) {
        return macos;
    }
    // Both writes have already run, so the short circuit skips neither of them.
    return windows.value() || macos.value();
}

} // namespace zentavo
