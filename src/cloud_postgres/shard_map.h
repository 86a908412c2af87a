#pragma once

#include "foundation/outcome.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace zentavo {

// Which databases a family server on several PostgreSQL databases uses, read from a JSON file:
//
//   { "root": "postgresql://…/zentavo_root",
//     "shards": [ { "name": "a", "database": "postgresql://…/zentavo_a" },
//                 { "name": "b", "database": "postgresql://…/zentavo_b", "newFamilies": false } ] }
//
// The root database holds the root collections ("users", "devices", …) and the record of
// which shard each family was placed on; each shard holds whole families. A shard's name is
// what the record keeps, so a database may move (a new address) without moving its families.
// "newFamilies" (true when left out) says whether families not yet placed may go there.
class ShardMap {
public:
    struct Shard {
        QString name;
        QString database;
        bool takesNewFamilies = true;
    };

    static Outcome<ShardMap> read(const QString& filePath);
    // Checks the map: a root, at least one shard, unique non-empty names, every database
    // named once, and at least one shard that takes new families.
    static Outcome<ShardMap> parse(const QByteArray& json);

    const QString& root() const { return root_; }
    const QList<Shard>& shards() const { return shards_; }
    // The shard a family not yet placed goes to: a stable hash of its account id (the first
    // eight bytes of its SHA-256) modulo the number of shards that take new families, in the
    // map's order. The same in every process and every build; a family once placed stays
    // where it was placed whatever the map says later.
    QString shardForNewFamily(const QString& account) const;

private:
    QString root_;
    QList<Shard> shards_;
};

} // namespace zentavo
