/*
 * Settles which TLS configuration connections to one https server use, and keeps that server's
 * certificate as an entry in a JSON file. trust() brings its callers together on one run of
 * decide(), which probes the server for its certificate and then compares it with the entry,
 * accepts the verdict of the system's authorities, or writes a new entry. A successful decision is
 * held in decided_, which trust() and sslConfiguration() answer from afterwards. A failed one
 * leaves decided_ empty, so a later trust() asks again.
 */
#include "cloud/server_endpoint.h"

#include "cloud/http_error_codes.h"
#include "cloud/pending_value.h"
#include "foundation/clock_source.h"
#include "foundation/exception.h"
#include "foundation/json_codec.h"

#include <QFile>
#include <QPointer>
#include <QSaveFile>
#include <QSslSocket>

namespace zentavo {

namespace {

// The errors of a certificate that is only unknown to the system's authorities: a family's
// own, self-signed one. Anything else (expired, revoked, not for this host) is no reason to
// pin it.
bool onlyUnknownToTheAuthorities(const QList<QSslError>& errors)
{
    // One error outside the list decides: self-signed alone gives true, self-signed together with
    // a host name mismatch gives false. An empty list also gives true, so decide() tests for that
    // case first.
    for (const QSslError& error : errors) {
        switch (error.error()) {
        case QSslError::SelfSignedCertificate:
        case QSslError::SelfSignedCertificateInChain:
        case QSslError::UnableToGetLocalIssuerCertificate:
        case QSslError::UnableToGetIssuerCertificate:
        case QSslError::UnableToVerifyFirstCertificate:
        case QSslError::CertificateUntrusted:
            break;
        default:
            return false;
        }
    }
    return true;
}

QString describe(const QList<QSslError>& errors)
{
    QStringList texts;
    for (const QSslError& error : errors) {
        texts.append(error.errorString());
    }
    return texts.join(QStringLiteral("; "));
}

DocumentMap readPins(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened, as before the first pin, counts as no pins and is not logged.
    // Broken JSON, or JSON that is not a map, also gives an empty map but leaves a warning.
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    try {
        const DocumentValue parsed = JsonCodec::parse(file.readAll());
        if (parsed.isMap()) {
            return parsed.toMap();
        }
    } catch (const Exception&) {
    }
    qWarning("The pinned server certificates cannot be read: %s", qPrintable(path));
    return {};
}

} // namespace

// What one probe learned. The socket's slots and the timer fill it in, and decide() judges it
// after the wait.
struct ServerEndpoint::Offer {
    // None when no certificate was offered (the server was not reached).
    std::optional<QSslCertificate> certificate;
    // The handshake's complaints with the system's authorities; empty when it passed.
    QList<QSslError> errors;
    // Goes into the "unavailable" error as its detail; decide() reads it only when there is no
    // certificate.
    QString failure;
};

Outcome<QUrl> ServerEndpoint::parse(const QString& text)
{
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    const QString path = url.path();
    if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty()
        || !(path.isEmpty() || path == QLatin1String("/")) || url.hasQuery() || url.hasFragment()
        || !url.userInfo().isEmpty()) {
        return Error(QStringLiteral("invalid-argument"),
            QStringLiteral("The family's server is an https address such as https://family.lan:8443"), text);
    }
    return url.adjusted(QUrl::RemovePath);
}

ServerEndpoint::ServerEndpoint(QUrl url, QString pinsFile, QObject* parent)
    : QObject(parent)
    , url_(std::move(url))
    , pinsFile_(std::move(pinsFile))
{
}

ServerEndpoint::~ServerEndpoint() = default;

QUrl ServerEndpoint::storeUrl() const
{
    QUrl store = url_;
    store.setScheme(QStringLiteral("wss"));
    store.setPath(storePath);
    return store;
}

bool ServerEndpoint::serves(const QUrl& address) const
{
    return address.scheme() == url_.scheme() && address.host().compare(url_.host(), Qt::CaseInsensitive) == 0
        && address.port(443) == url_.port(443);
}

QString ServerEndpoint::key() const
{
    return QStringLiteral("%1:%2").arg(url_.host().toLower()).arg(url_.port(443));
}

QString ServerEndpoint::fingerprintOf(const QSslCertificate& certificate)
{
    // Gives lower-case pairs. Pins are compared as exact strings, so the upper-case form of
    // shownFingerprint() is for display and must not be stored.
    return QString::fromLatin1(certificate.digest(QCryptographicHash::Sha256).toHex(':'));
}

QString ServerEndpoint::shownFingerprint(const QString& fingerprint)
{
    return fingerprint.toUpper();
}

std::optional<QSslCertificate> ServerEndpoint::pinnedCertificate() const
{
    // The file is read anew on each call, so an entry removed while the program runs is gone at
    // the next call.
    const DocumentValue entry = readPins(pinsFile_).value(key());
    if (!entry.isMap()) {
        return std::nullopt;
    }
    const QSslCertificate certificate(
        entry.toMap().value(QStringLiteral("certificate")).toString().toLatin1(), QSsl::Pem);
    // The fingerprint is what the parent compared; a certificate that does not match it is
    // no pin.
    if (certificate.isNull()
        || fingerprintOf(certificate) != entry.toMap().value(QStringLiteral("sha256")).toString()) {
        return std::nullopt;
    }
    return certificate;
}

std::optional<QString> ServerEndpoint::pinnedFingerprint() const
{
    const std::optional<QSslCertificate> certificate = pinnedCertificate();
    return certificate ? std::optional<QString>(fingerprintOf(*certificate)) : std::nullopt;
}

QSslConfiguration ServerEndpoint::sslConfiguration() const
{
    // Once trust() has succeeded the file no longer matters here; before that, the answer follows
    // the file's present content.
    if (decided_) {
        return *decided_;
    }
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    if (const std::optional<QSslCertificate> pinned = pinnedCertificate()) {
        // This replaces the list of authorities instead of adding to it, so the system's own no
        // longer vouch for a connection made with this configuration.
        configuration.setCaCertificates({ *pinned });
    }
    return configuration;
}

std::optional<Error> ServerEndpoint::mismatch(const QSslCertificate& offered) const
{
    const std::optional<QString> pinned = pinnedFingerprint();
    // Without a pin, or without an offered certificate, there is nothing to compare, and that is
    // not reported as a mismatch.
    if (!pinned || offered.isNull() || fingerprintOf(offered) == *pinned) {
        return std::nullopt;
    }
    return Error(http_error::tls,
        QStringLiteral("The family's server %1 offers another certificate than the one pinned: pinned %2, "
                       "offered %3")
            .arg(url_.toString(), *pinned, fingerprintOf(offered)));
}

Outcome<void> ServerEndpoint::pin(const QSslCertificate& certificate)
{
    // The whole map is read, changed and written back, so entries of other servers are kept; one
    // under the same key is replaced.
    DocumentMap pins = readPins(pinsFile_);
    pins.insert(key(),
        DocumentMap { { QStringLiteral("sha256"), fingerprintOf(certificate) },
            { QStringLiteral("certificate"), QString::fromLatin1(certificate.toPem()) },
            { QStringLiteral("pinnedAtMs"), ClockSource::instance().nowMs() } });
    // QSaveFile writes to a temporary file and replaces the real one at commit(), so a failed or
    // short write leaves the earlier pins as they were.
    QSaveFile file(pinsFile_);
    if (!file.open(QIODevice::WriteOnly)) {
        return Error(QStringLiteral("io"), QStringLiteral("The server's certificate cannot be pinned"),
            file.errorString());
    }
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QByteArray bytes = JsonCodec::serialize(DocumentValue(pins));
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        return Error(QStringLiteral("io"), QStringLiteral("The server's certificate cannot be pinned"),
            file.errorString());
    }
    return {};
}

QCoro::Task<Outcome<QSslConfiguration>> ServerEndpoint::trust()
{
    if (decided_) {
        co_return *decided_;
    }
    // The endpoint may be destroyed during the wait, so members are touched afterwards only if
    // self still stands.
    QPointer<ServerEndpoint> self(this);
    Outcome<QSslConfiguration> decided = co_await deciding_.run([this] { return decide(); });
    if (self && !decided.ok() && decided.error().code() == http_error::tls && !refusal_) {
        // Set before the signal, so a slot can already read refusal(). It is also the mark that
        // keeps callers sharing one failed decision from emitting again.
        refusal_ = decided.error().message();
        Q_EMIT refused(*refusal_);
    }
    co_return decided;
}

QCoro::Task<ServerEndpoint::Offer> ServerEndpoint::probe()
{
    auto* socket = new QSslSocket(this);
    QPointer<QSslSocket> guard(socket);
    // Held jointly by this coroutine and the lambdas, so both objects stay valid whichever of them
    // ends first.
    auto offer = std::make_shared<Offer>();
    auto pending = std::make_shared<PendingValue<bool>>();
    // The probe checks with the system's authorities only; the pin is compared afterwards.
    socket->setSslConfiguration(QSslConfiguration::defaultConfiguration());
    connect(socket, &QSslSocket::encrypted, socket, [socket, offer, pending] {
        offer->certificate = socket->peerCertificate();
        pending->set(true);
    });
    // ignoreSslErrors() is not called, so the handshake still fails after this; the certificate
    // and its errors are noted here for decide() to judge.
    connect(socket, &QSslSocket::sslErrors, socket, [socket, offer, pending](const QList<QSslError>& errors) {
        offer->certificate = socket->peerCertificate();
        offer->errors = errors;
        pending->set(true);
    });
    // An unknown host or a refused connection ends here with no certificate set, which decide()
    // reports as "unavailable".
    connect(
        socket, &QSslSocket::errorOccurred, socket, [socket, offer, pending](QAbstractSocket::SocketError) {
            offer->failure = socket->errorString();
            pending->set(true);
        });
    TimerHandle timer = ClockSource::singleShot(probeTimeoutMs, socket, [offer, pending] {
        offer->failure = QStringLiteral("no answer in time");
        pending->set(true);
    });
    socket->connectToHostEncrypted(url_.host(), quint16(url_.port(443)));
    co_await pending->wait();
    timer.cancel();
    // The socket is the endpoint's child and may be gone by now. Disconnecting first keeps abort()
    // from running the lambdas again, and deleteLater() is needed because this code may be
    // resuming inside one of the socket's own signals.
    if (guard) {
        guard->disconnect();
        guard->abort();
        guard->deleteLater();
    }
    co_return *offer;
}

QCoro::Task<Outcome<QSslConfiguration>> ServerEndpoint::decide()
{
    QPointer<ServerEndpoint> self(this);
    const Offer offer = co_await probe();
    if (!self) {
        co_return Error(http_error::cancelled, QStringLiteral("The program is ending"));
    }
    if (!offer.certificate || offer.certificate->isNull()) {
        co_return Error(
            http_error::unavailable, QStringLiteral("The family's server cannot be reached"), offer.failure);
    }
    // An existing pin is looked at before the authorities' verdict: a different certificate is
    // refused even when the handshake raised no errors.
    if (pinnedCertificate()) {
        if (const std::optional<Error> refused = mismatch(*offer.certificate)) {
            co_return *refused;
        }
    } else if (offer.errors.isEmpty()) {
        // Vouched for by an authority: checked as usual from now on.
        decided_ = QSslConfiguration::defaultConfiguration();
        // Nothing is written to the pins file in this case, so the next run judges the server's
        // certificate afresh.
        co_return *decided_;
    } else if (!onlyUnknownToTheAuthorities(offer.errors)) {
        co_return Error(http_error::tls,
            QStringLiteral("The certificate of the family's server %1 is refused: %2")
                .arg(url_.toString(), describe(offer.errors)));
    } else {
        // The family's own certificate, seen for the first time: pinned.
        if (Outcome<void> kept = pin(*offer.certificate); !kept.ok()) {
            // A pin that cannot be saved fails the decision: decided_ stays empty, pinned() is not
            // emitted, and trust() does not emit refused() because the code is not the TLS one.
            co_return kept.error();
        }
        Q_EMIT pinned(fingerprintOf(*offer.certificate));
    }
    // Reached with a matching pin and with a new one; the result is the same configuration
    // sslConfiguration() builds from the file.
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setCaCertificates({ *offer.certificate });
    decided_ = configuration;
    co_return configuration;
}

} // namespace zentavo

#include "moc_server_endpoint.cpp"
