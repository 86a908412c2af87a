#include "backend/distribution_seeder.h"

#include "backend/appcast_seeder.h"
#include "backend/text_export_seeder.h"
#include "backend/web_block_manifest_seeder.h"
#include "foundation/outcome.h"

namespace zentavo {

namespace {

QString distributionSetting(const DocumentMap& settings, const QString& key)
{
    const DocumentValue* value = settings.find(key);
    return value != nullptr && value->isText() ? value->toText() : QString();
}

void warnUnpublished(const char* what, const Outcome<bool>& seeded)
{
    if (!seeded.ok()) {
        qWarning("%s cannot be published: %s", what, qPrintable(seeded.error().toString()));
    }
}

} // namespace

void DistributionSeeder::publish(const FirebaseStorage& shareDrive, const DocumentMap& settings)
{
    const QString manifestToken = distributionSetting(settings, QStringLiteral("localisationManifestToken"));
    if (!manifestToken.isEmpty()) {
        warnUnpublished("The texts", TextExportSeeder::seed(shareDrive, manifestToken));
    }
    const QString downloadUrl = distributionSetting(settings, QStringLiteral("orvaneWebsiteUrl"));
    if (!downloadUrl.isEmpty()) {
        warnUnpublished("The companion browser's manifests",
            AppcastSeeder::seed(shareDrive,
                AppcastSeeder::environmentOf(distributionSetting(settings, QStringLiteral("buildType"))),
                downloadUrl));
    }
    const QString webBlockToken = distributionSetting(settings, QStringLiteral("webBlockManifestToken"));
    if (!webBlockToken.isEmpty()) {
        warnUnpublished("The web-block catalogue", WebBlockManifestSeeder::seed(shareDrive, webBlockToken));
    }
}

} // namespace zentavo
