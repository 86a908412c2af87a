#include "cloud/network_http_client.h"

#include "cloud/http_cancellation.h"
#include "cloud/http_error_codes.h"
#include "cloud/http_log_redaction.h"
#include "cloud/pending_value.h"
#include "cloud/server_endpoint.h"
#include "foundation/clock_source.h"
#include "foundation/error.h"

#include <QLoggingCategory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

Q_LOGGING_CATEGORY(lcHttp, "zentavo.http", QtInfoMsg)

namespace zentavo {

namespace {

enum class EndReason { None, Timeout, Cancelled, TooLarge };

Error transportError(QNetworkReply::NetworkError error, const QString& text)
{
    switch (error) {
    case QNetworkReply::SslHandshakeFailedError:
        return Error(http_error::tls, QStringLiteral("The secure connection failed"), text);
    case QNetworkReply::TimeoutError:
        return Error(http_error::timeout, QStringLiteral("The server did not answer in time"), text);
    case QNetworkReply::OperationCanceledError:
        return Error(http_error::cancelled, QStringLiteral("The request was cancelled"), text);
    default:
        return Error(http_error::unavailable, QStringLiteral("The server could not be reached"), text);
    }
}

} // namespace

NetworkHttpClient::NetworkHttpClient(QObject* parent)
    : QObject(parent)
{
    m_manager.setAutoDeleteReplies(false);
}

NetworkHttpClient::~NetworkHttpClient()
{
    Q_EMIT aboutToBeDestroyed();
}

void NetworkHttpClient::setServer(std::shared_ptr<ServerEndpoint> server)
{
    m_server = std::move(server);
}

QCoro::Task<Outcome<HttpReply>> NetworkHttpClient::send(HttpRequest request)
{
    qCDebug(lcHttp).noquote() << "->" << HttpLogRedaction::describe(request);

    auto pending = std::make_shared<PendingValue<Outcome<HttpReply>>>();
    if (request.cancellation && request.cancellation->isCancelled()) {
        co_return Error(http_error::cancelled, QStringLiteral("The request was cancelled"));
    }

    QNetworkRequest networkRequest(request.url);
    const std::shared_ptr<ServerEndpoint> server
        = m_server && m_server->serves(request.url) ? m_server : std::shared_ptr<ServerEndpoint>();
    if (server) {
        QPointer<NetworkHttpClient> self(this);
        const Outcome<QSslConfiguration> trust = co_await server->trust();
        if (!self) {
            co_return Error(http_error::cancelled, QStringLiteral("The request was cancelled"));
        }
        if (!trust.ok()) {
            co_return trust.error();
        }
        networkRequest.setSslConfiguration(trust.value());
    }
    for (const auto& [name, value] : request.headers) {
        networkRequest.setRawHeader(name, value);
    }
    networkRequest.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    QNetworkReply* reply = request.body.isEmpty() && request.method == "GET"
        ? m_manager.get(networkRequest)
        : m_manager.sendCustomRequest(networkRequest, request.method, request.body);
    QPointer<QNetworkReply> guard(reply);

    auto reason = std::make_shared<EndReason>(EndReason::None);
    auto received = std::make_shared<QByteArray>();
    const qint64 cap = request.maxBodyBytes;
    const auto end = [reply, reason](EndReason why) {
        if (*reason == EndReason::None) {
            *reason = why;
        }
        if (reply->isRunning()) {
            reply->abort();
        }
    };

    const qint64 limit = request.timeoutMs > 0 ? request.timeoutMs : defaultTimeoutMs;
    TimerHandle timer = ClockSource::singleShot(limit, reply, [end] { end(EndReason::Timeout); });

    int cancelId = 0;
    if (request.cancellation) {
        cancelId = request.cancellation->onCancel([guard, end] {
            if (guard) {
                end(EndReason::Cancelled);
            }
        });
    }
    const auto destroyed
        = connect(this, &NetworkHttpClient::aboutToBeDestroyed, reply, [end] { end(EndReason::Cancelled); });

    connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, cap, end] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (cap > 0 && length.isValid() && length.toLongLong() > cap) {
            end(EndReason::TooLarge);
        }
    });
    connect(reply, &QNetworkReply::readyRead, reply, [reply, cap, received, end] {
        received->append(reply->readAll());
        if (cap > 0 && received->size() > cap) {
            end(EndReason::TooLarge);
        }
    });
    // A certificate other than the pinned one: the error names both.
    auto refusedCertificate = std::make_shared<std::optional<Error>>();
    if (server) {
        connect(reply, &QNetworkReply::sslErrors, reply, [reply, server, refusedCertificate] {
            *refusedCertificate = server->mismatch(reply->sslConfiguration().peerCertificate());
        });
    }
    connect(reply, &QNetworkReply::finished, reply, [reply, reason, received, pending, refusedCertificate] {
        switch (*reason) {
        case EndReason::Timeout:
            pending->set(Error(http_error::timeout, QStringLiteral("The server did not answer in time")));
            return;
        case EndReason::Cancelled:
            pending->set(Error(http_error::cancelled, QStringLiteral("The request was cancelled")));
            return;
        case EndReason::TooLarge:
            pending->set(Error(http_error::tooLarge, QStringLiteral("The reply is larger than allowed")));
            return;
        case EndReason::None:
            break;
        }
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (!status.isValid()) {
            pending->set(*refusedCertificate ? **refusedCertificate
                                             : transportError(reply->error(), reply->errorString()));
            return;
        }
        received->append(reply->readAll());
        HttpReply result;
        result.status = status.toInt();
        for (const auto& pair : reply->rawHeaderPairs()) {
            result.headers.emplaceBack(pair.first, pair.second);
        }
        result.body = std::move(*received);
        pending->set(std::move(result));
    });

    Outcome<HttpReply> outcome = co_await pending->wait();
    timer.cancel();
    disconnect(destroyed);
    if (request.cancellation && cancelId != 0) {
        request.cancellation->remove(cancelId);
    }
    if (guard) {
        guard->disconnect();
        guard->deleteLater();
    }
    if (outcome.ok()) {
        qCDebug(lcHttp).noquote() << "<-" << outcome.value().status << HttpLogRedaction::url(request.url);
    } else {
        qCDebug(lcHttp).noquote() << "<-" << outcome.error().code() << HttpLogRedaction::url(request.url);
    }
    co_return outcome;
}

} // namespace zentavo

#include "moc_network_http_client.cpp"
