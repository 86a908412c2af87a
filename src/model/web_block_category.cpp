#include "model/web_block_category.h"

#include "foundation/document_map.h"
#include "foundation/json_codec.h"

namespace zentavo {

namespace {
qint64 integerOr0(const DocumentMap& map, const QString& key)
{
    const DocumentValue* value = map.find(key);
    return value && value->isInteger() ? value->toInteger() : 0;
}
} // namespace

WebBlockCategory::WebBlockCategory(QString id, qint64 version, qint64 ruleCount)
    : id_(std::move(id))
    , version_(version)
    , ruleCount_(ruleCount)
{
}

QList<WebBlockCategory> WebBlockCategory::parseWebBlockManifest(const QByteArray& manifest)
{
    QList<WebBlockCategory> categories;
    DocumentValue root;
    try {
        root = JsonCodec::parse(manifest);
    } catch (const std::exception&) {
        return categories;
    }
    if (!root.isMap())
        return categories;
    const DocumentValue* list = root.toMap().find(QStringLiteral("categories"));
    if (!list || !list->isList())
        return categories;
    for (const DocumentValue& element : list->toList()) {
        if (!element.isMap())
            continue;
        const DocumentMap& entry = element.toMap();
        const DocumentValue* id = entry.find(QStringLiteral("id"));
        const QString idText = id && id->isText() ? id->toText() : QString();
        if (idText.isEmpty())
            continue;
        categories.append(WebBlockCategory(idText, integerOr0(entry, QStringLiteral("version")),
            integerOr0(entry, QStringLiteral("ruleCount"))));
    }
    return categories;
}

QString WebBlockCategory::toString() const
{
    return QStringLiteral("WebBlockCategory{id: %1, version: %2, ruleCount: %3}")
        .arg(id_)
        .arg(version_)
        .arg(ruleCount_);
}

} // namespace zentavo
