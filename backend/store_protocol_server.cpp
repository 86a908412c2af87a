#include "backend/store_protocol_server.h"

#include "backend/applied_write_ids.h"
#include "backend/store_session.h"
#include "cloud/numbered_changes.h"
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
        // The engines that number their changes let listeners resume; an engine of several
        // databases with the numbers of the one that holds the listener's documents.
        if (auto* numbered = dynamic_cast<NumberedChanges*>(store_.get())) {
            context.changeNumber = [numbered](const QString& collectionPath, const QString& id) {
                return numbered->changeNumberFor(collectionPath, id);
            };
            context.changedSince
                = [numbered](qint64 number, const QString& collectionPath, const QString& id) {
                      return numbered->changedSince(number, collectionPath, id);
                  };
        }
        auto* session = new StoreSession(socket, std::move(context), this);
        connect(session, &StoreSession::ended, session, &QObject::deleteLater);
        Q_EMIT sessionStarted(session);
    }
}

} // namespace zentavo

#include "moc_store_protocol_server.cpp"
