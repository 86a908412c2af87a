// The web-block catalogue manifest as downloaded: never fails, every category it gives has
// an id, and there are no more categories than the manifest lists. Written back as a
// manifest, the categories read as themselves.

#include "fuzz/fuzz_target.h"

#include "foundation/document_map.h"
#include "foundation/json_codec.h"
#include "model/web_block_category.h"

using namespace zentavo;

ZENTAVO_FUZZ_TARGET(web_block_manifest)
{
    const QList<WebBlockCategory> categories
        = WebBlockCategory::parseWebBlockManifest(fuzz::bytes(data, size));
    DocumentList written;
    for (const WebBlockCategory& category : categories) {
        ZENTAVO_FUZZ_CHECK(!category.id().isEmpty());
        written.append(DocumentMap { { QStringLiteral("id"), category.id() },
            { QStringLiteral("version"), category.version() },
            { QStringLiteral("ruleCount"), category.ruleCount() } });
    }
    ZENTAVO_FUZZ_CHECK(categories.size() <= qsizetype(size));
    const QByteArray manifest
        = JsonCodec::serialize(DocumentMap { { QStringLiteral("categories"), written } });
    ZENTAVO_FUZZ_CHECK(WebBlockCategory::parseWebBlockManifest(manifest) == categories);
    return 0;
}
