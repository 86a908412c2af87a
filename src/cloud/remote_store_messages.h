#pragma once

#include "cloud/document_store.h"
#include "foundation/document_map.h"
#include "foundation/error.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace zentavo {

// The forms of the store protocol's values inside its messages: a message is a map encoded
// with ValueCodec, holding "t" (its type), "rid" (the request it belongs to) and its fields.
// Queries, writes, the versions and query results a transaction read, and snapshots each
// become a map of plain values here, and come back from one. The readers take outside input:
// a malformed value throws FormatError, never reads past what it was given.
class RemoteStoreMessages {
public:
    static constexpr int protocolVersion = 1;
    // A message is at most this big; a document alone at most 1 MiB.
    static constexpr qsizetype maxMessageBytes = 4 * 1024 * 1024;

    static QByteArray encode(const DocumentMap& message);
    // Throws FormatError on bytes that are not one message.
    static DocumentMap decode(const QByteArray& bytes);

    static DocumentMap queryToMap(const QuerySpec& query);
    static QuerySpec queryFromMap(const DocumentMap& map);

    static DocumentList writesToList(const QList<WriteOperation>& writes);
    static QList<WriteOperation> writesFromList(const DocumentList& list);

    static DocumentList versionsToList(const QList<ReadVersion>& versions);
    static QList<ReadVersion> versionsFromList(const DocumentList& list);

    static DocumentList queryReadsToList(const QList<QueryRead>& reads);
    static QList<QueryRead> queryReadsFromList(const DocumentList& list);

    static DocumentMap documentToMap(const DocumentSnapshot& document);
    static DocumentSnapshot documentFromMap(const DocumentMap& map);
    static DocumentList documentsToList(const QList<DocumentSnapshot>& documents);
    static QList<DocumentSnapshot> documentsFromList(const DocumentList& list);

    static DocumentMap errorToMap(const Error& error);
    static Error errorFromMap(const DocumentMap& map);

    // The fields of a message, with the kinds checked (FormatError otherwise).
    static QString text(const DocumentMap& message, const QString& key);
    static qint64 integer(const DocumentMap& message, const QString& key, qint64 fallback = 0);
    static DocumentMap map(const DocumentMap& message, const QString& key);
    static DocumentList list(const DocumentMap& message, const QString& key);
};

} // namespace zentavo
