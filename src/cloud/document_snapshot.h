#pragma once

#include "foundation/document_map.h"

#include <QString>

namespace zentavo {

// A document as read: id, path, whether it exists and its data (empty when missing).
class DocumentSnapshot {
public:
    DocumentSnapshot() = default;
    DocumentSnapshot(QString collectionPath, QString id, bool exists, DocumentMap data);

    const QString& id() const { return id_; }
    QString path() const { return collectionPath_ + QLatin1Char('/') + id_; }
    const QString& collectionPath() const { return collectionPath_; }
    bool exists() const { return exists_; }
    const DocumentMap& data() const { return data_; }

    // Same document, same existence and identical data (kinds and key order included).
    bool operator==(const DocumentSnapshot& other) const;

private:
    QString collectionPath_;
    QString id_;
    bool exists_ = false;
    // Snapshots are copied into every listener's result; copies of a map share its fields.
    DocumentMap data_;
};

} // namespace zentavo
