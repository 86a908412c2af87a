/*
 * Turns a JSON text into a checked map of one root database and its shards, and picks the shard
 * for a family not yet placed. Reading a file ends in the same parse as a text given directly, so
 * both meet the same checks, and the first broken rule returns its error with no map. The choice
 * of a shard relies on what parse has ensured: at least one entry takes new families.
 */
#include "cloud_postgres/shard_map.h"

#include "cloud/store_error.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

namespace zentavo {

namespace {

Error shardMapError(const QString& text)
{
    return StoreError::make(QString::fromLatin1(StoreErrorCode::invalidArgument), text);
}

} // namespace

Outcome<ShardMap> ShardMap::read(const QString& filePath)
{
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly)) {
        return shardMapError(
            QStringLiteral("The shard map %1 cannot be read: %2").arg(filePath, file.errorString()));
    }
    return parse(file.readAll());
}

Outcome<ShardMap> ShardMap::parse(const QByteArray& json)
{
    QJsonParseError parsed;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parsed);
    if (parsed.error != QJsonParseError::NoError || !document.isObject()) {
        return shardMapError(
            QStringLiteral("The shard map is not a JSON object: %1").arg(parsed.errorString()));
    }
    const QJsonObject object = document.object();
    ShardMap map;
    map.root_ = object.value(QLatin1String("root")).toString();
    if (map.root_.isEmpty()) {
        return shardMapError(QStringLiteral("The shard map names no root database (\"root\")"));
    }
    QSet<QString> names;
    // The root's address counts as used from the start, so a shard that repeats it is refused like
    // a second shard on one database.
    QSet<QString> databases { map.root_ };
    bool anyTakesNew = false;
    // A missing "shards" or one that is not an array gives no turn of the loop and is refused
    // below; an entry that is not an object reads as empty and fails the name check.
    for (const QJsonValue& value : object.value(QLatin1String("shards")).toArray()) {
        const QJsonObject entry = value.toObject();
        Shard shard;
        shard.name = entry.value(QLatin1String("name")).toString();
        shard.database = entry.value(QLatin1String("database")).toString();
        shard.takesNewFamilies = entry.value(QLatin1String("newFamilies")).toBool(true);
        if (shard.name.isEmpty() || shard.database.isEmpty()) {
            return shardMapError(QStringLiteral("Each shard needs a \"name\" and a \"database\""));
        }
        if (names.contains(shard.name)) {
            return shardMapError(QStringLiteral("Two shards are named %1").arg(shard.name));
        }
        if (databases.contains(shard.database)) {
            return shardMapError(
                QStringLiteral("The database %1 is named twice in the shard map").arg(shard.database));
        }
        names.insert(shard.name);
        databases.insert(shard.database);
        anyTakesNew = anyTakesNew || shard.takesNewFamilies;
        map.shards_.append(shard);
    }
    if (map.shards_.isEmpty()) {
        return shardMapError(QStringLiteral("The shard map names no shard (\"shards\")"));
    }
    if (!anyTakesNew) {
        return shardMapError(QStringLiteral("No shard of the map takes new families"));
    }
    return map;
}

QString ShardMap::shardForNewFamily(const QString& account) const
{
    // The map's order is kept, so the list is the same wherever the map is the same.
    QList<const Shard*> open;
    for (const Shard& shard : shards_) {
        if (shard.takesNewFamilies) {
            open.append(&shard);
        }
    }
    const QByteArray digest = QCryptographicHash::hash(account.toUtf8(), QCryptographicHash::Sha256);
    quint64 hash = 0;
    for (int i = 0; i < 8; ++i) {
        // The first byte ends up highest: bytes 01 and 02 give 0x0102 after two turns. The cast
        // keeps a byte above 0x7f from being sign-extended over the bits already gathered.
        hash = (hash << 8) | static_cast<quint8>(digest.at(i));
    }
    // With shards a, b and c where b is closed, the list is a, c; a hash of 7 gives 7 % 2 = 1, so
    // c.
    return open.at(static_cast<qsizetype>(hash % static_cast<quint64>(open.size())))->name;
}

} // namespace zentavo
