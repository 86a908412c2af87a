#pragma once

#include "cloud/document_snapshot.h"
#include "cloud/document_store.h"
#include "cloud/query_snapshot.h"
#include "cloud/query_spec.h"
#include "cloud/write_operation.h"
#include "foundation/error.h"

#include <QList>
#include <QString>

#include <optional>

namespace zentavo {

// The figures of the store protocol that both ends keep (docs/design.md, "The store protocol").
namespace StoreProtocol {
inline constexpr qint64 version = 1;
// The path of the protocol on the backend's HTTP port.
inline constexpr char path[] = "/store/v1";
inline constexpr qsizetype maxMessageBytes = 4 * 1024 * 1024;
inline constexpr int maxRequestsInFlight = 256;
inline constexpr int maxListeners = 1000;
inline constexpr qint64 maxSendQueueBytes = 16 * 1024 * 1024;
// A query holds at most this many filters and orders; a field path this many segments.
inline constexpr int maxQueryTerms = 100;
inline constexpr int maxFieldPathSegments = 100;
// Texts that are not documents (ids, tokens, write ids) are at most this long.
inline constexpr qsizetype maxTokenBytes = 64 * 1024;
inline constexpr qsizetype maxWriteIdBytes = 256;
// The client pings after this long without traffic; the server closes a connection silent
// for the second figure.
inline constexpr int keepAliveMilliseconds = 25 * 1000;
inline constexpr int idleCloseMilliseconds = 75 * 1000;
// The WebSocket close code for a frame over maxMessageBytes ("message too big").
inline constexpr int closeCodeTooBig = 1009;
} // namespace StoreProtocol

// One message of the store protocol, either way. The type says which fields it carries
// (docs/design.md lists them); the others keep their empty values. A value: the codec
// (StoreMessageCodec) makes and reads its binary form.
struct StoreMessage {
    enum class Type {
        Hello, // client: version, token (empty: signed out)
        Welcome, // server: version
        Token, // client: rid, token (a renewed ID token; empty signs out)
        Get, // client: rid, collectionPath, id
        Query, // client: rid, query
        Commit, // client: rid, writes, expected, queryReads, writeId
        ListenDocument, // client: rid, lid, collectionPath, id, resume
        ListenQuery, // client: rid, lid, query, resume
        Unlisten, // client: rid, lid
        Ping, // client: rid (optional)
        Pong, // server: rid (echoed)
        Result, // server: rid; a get's document and documentVersion, a query's querySnapshot
        Error, // server: rid (absent when the request could not be read), error
        Snapshot, // server: lid, resume; document or querySnapshot
        ListenError, // server: lid, error; the listener has ended
    };

    Type type = Type::Ping;
    std::optional<qint64> requestId; // "rid", chosen by the client, echoed by the server
    std::optional<qint64> listenerId; // "lid", chosen by the client
    qint64 protocolVersion = 0; // hello, welcome
    QString token; // hello, token
    QString collectionPath; // get, listenDoc
    QString id; // get, listenDoc
    QuerySpec query; // query, listenQuery
    QList<WriteOperation> writes; // commit
    QList<ReadVersion> expected; // commit
    QList<QueryRead> queryReads; // commit
    QString writeId; // commit: "wid", so that a re-sent commit is applied once
    // listenDoc, listenQuery: where a re-attached listener resumes; snapshot: the server's
    // change number when the snapshot was taken.
    std::optional<qint64> resume;
    std::optional<DocumentSnapshot> document; // get's result, a document listener's snapshot
    qint64 documentVersion = 0; // get's result: 0 for a missing document
    std::optional<QuerySnapshot> querySnapshot; // query's result, a query listener's snapshot
    std::optional<zentavo::Error> error; // error, listenError

    // The wire name of a type ("hello", "listenDoc", ...), and the type of a wire name.
    static QString typeName(Type type);
    static std::optional<Type> typeNamed(const QString& name);
};

} // namespace zentavo
