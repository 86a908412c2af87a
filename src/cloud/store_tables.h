#pragma once

#include "cloud/field_path.h"
#include "foundation/document_map.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace zentavo {

class StoreConnection;
struct WriteOperation;

// The document store's tables as its other parts read them: the small ids that collection
// paths and field names are interned into, the fields each collection keeps in the index (and
// the building of a new one), the index keys of a document, and the stored rows of documents.
class StoreTables {
public:
    struct StoredDocument {
        qint64 version = 0;
        DocumentMap data;
    };
    // A field of one collection kept in the index: its value, or each element of its
    // array value (for array-contains).
    struct IndexedField {
        qint64 id = 0;
        QStringList segments;
        bool elements = false;
    };
    // How many names the open transaction had interned at some point.
    struct InternMark {
        qsizetype collections = 0;
        qsizetype fields = 0;
    };

    explicit StoreTables(StoreConnection& connection);

    qint64 collectionId(const QString& path, bool create);
    qint64 fieldId(const QByteArray& name, bool create);
    InternMark internMark() const { return { internedCollections_.size(), internedFields_.size() }; }
    // Forgets the collection and field ids interned since the mark (their rows rolled back).
    void forgetInterned(InternMark mark);
    void rollbackInterned();
    // The transaction committed: the ids interned in it stay.
    void keepInterned();

    // The field's index in the collection, built from the stored documents on first use;
    // -1 when it cannot be built now (the caller scans instead).
    qint64 indexedField(qint64 collection, const FieldPath& path, bool elements);
    // The collection's indexed fields; null when it has none.
    const QList<IndexedField>* indexedFields(qint64 collection) const;
    // Reloads the indexed fields when another connection added one.
    void loadIndexedFields();
    // The field's index keys in the document, ascending and without repeats.
    static QList<QByteArray> indexKeys(const IndexedField& field, const DocumentMap& data);

    std::optional<StoredDocument> load(qint64 collection, const QString& id);
    // The same with the id in UTF-8, as the write path holds it.
    std::optional<StoredDocument> loadUtf8(qint64 collection, QByteArrayView id);
    // The stored rows of the documents the writes touch, one per write in their order (none
    // for a document without a row; a document written twice has its row at its first
    // write), read with one statement for many ids; empty for a single write. idsUtf8 holds
    // each write's id in UTF-8, as the caller converted it.
    QList<std::optional<StoredDocument>> loadTouched(
        const QList<WriteOperation>& writes, const QList<QByteArray>& idsUtf8);
    std::optional<DocumentMap> lookup(const QString& collectionPath, const QString& id);
    // A hand-off past its time, which reads as missing.
    static bool isExpiredHandOff(const QString& collectionPath, const DocumentMap& data);

private:
    bool isIndexed(qint64 collection, qint64 field) const;

    StoreConnection& connection_;
    QHash<QString, qint64> collections_;
    QHash<QByteArray, qint64> fields_;
    QList<QString> internedCollections_;
    QList<QByteArray> internedFields_;
    QHash<qint64, QList<IndexedField>> indexed_;
    qint64 indexGeneration_ = -1;
};

} // namespace zentavo
