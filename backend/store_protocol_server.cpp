#include "backend/store_protocol_server.h"

#include "backend/applied_write_ids.h"
#include "backend/store_session.h"
#include "cloud/sqlite_document_store.h"
#ifdef ZENTAVO_HAS_POSTGRES
#include "cloud_postgres/postgres_document_store.h"
#include "cloud_postgres/sharded_document_store.h"
#endif
#include "cloud/store_message.h"

#include <QTcpSocket>
#include <QWebSocket>

namespace zentavo {

StoreProtocolServer::StoreProtocolServer(std::shared_ptr<DocumentStore> store, const TokenService& tokens,
    std::unique_ptr<AppliedWriteIds> writeIds, QObject* parent)
    : QObject(parent)
    , store_(std::move(store))
    , tokens_(tokens)
    , writeIds_(std::move(writeIds))
    , server_(QStringLiteral("zentavo-store"), QWebSocketServer::NonSecureMode)
    , sendQueueLimit_(StoreProtocol::maxSendQueueBytes)
{
    // A connection that does not finish its handshake soon is dropped.
    server_.setHandshakeTimeout(10 * 1000);
    connect(&server_, &QWebSocketServer::newConnection, this, &StoreProtocolServer::accept);
}

StoreProtocolServer::~StoreProtocolServer()
{
    // The sessions end their listeners on the store before it may go.
    for (StoreSession* session : findChildren<StoreSession*>(Qt::FindDirectChildrenOnly)) {
        delete session;
    }
}

void StoreProtocolServer::handleConnection(QTcpSocket* socket)
{
    server_.handleConnection(socket);
}

int StoreProtocolServer::sessionCount() const
{
    return static_cast<int>(findChildren<StoreSession*>(Qt::FindDirectChildrenOnly).size());
}

void StoreProtocolServer::accept()
{
    while (QWebSocket* socket = server_.nextPendingConnection()) {
        StoreSession::Context context { *store_, tokens_, *writeIds_, sendQueueLimit_, {}, {} };
        // The engines that number their changes let listeners resume.
        if (auto* file = qobject_cast<SqliteDocumentStore*>(store_.get())) {
            context.changeNumber = [file](const QString&, const QString&) { return file->changeNumber(); };
            context.changedSince = [file](qint64 number, const QString& collectionPath, const QString& id) {
                return file->changedSince(number, collectionPath, id);
            };
        }
#ifdef ZENTAVO_HAS_POSTGRES
        if (auto* database = qobject_cast<PostgresDocumentStore*>(store_.get())) {
            context.changeNumber
                = [database](const QString&, const QString&) { return database->changeNumber(); };
            context.changedSince
                = [database](qint64 number, const QString& collectionPath, const QString& id) {
                      return database->changedSince(number, collectionPath, id);
                  };
        }
        // Each database of a sharded store numbers its own changes: a listener resumes with
        // the numbers of the one that holds its documents.
        if (auto* shards = qobject_cast<ShardedDocumentStore*>(store_.get())) {
            context.changeNumber = [shards](const QString& collectionPath, const QString& id) {
                return shards->changeNumber(collectionPath, id);
            };
            context.changedSince = [shards](qint64 number, const QString& collectionPath, const QString& id) {
                return shards->changedSince(number, collectionPath, id);
            };
        }
#endif
        auto* session = new StoreSession(socket, std::move(context), this);
        connect(session, &StoreSession::ended, session, &QObject::deleteLater);
        Q_EMIT sessionStarted(session);
    }
}

} // namespace zentavo

#include "moc_store_protocol_server.cpp"
