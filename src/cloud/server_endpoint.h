#pragma once

#include "foundation/outcome.h"
#include "foundation/single_flight.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QString>
#include <QUrl>

#include <optional>

namespace zentavo {

// The family's server a program is a client of (setting "familyServerUrl", or --server):
// its https address and the TLS configuration that trusts it. A certificate the system's
// certificate authorities vouch for is checked as usual. Otherwise the certificate the
// server offers the first time is pinned by its SHA-256 fingerprint (kept in the program's
// data folder, `pinsFileName`), and from then on only that certificate is trusted: a server
// offering another one is refused with an error naming both fingerprints, never re-pinned
// silently. Removing the server's entry from the file lets the next start pin again.
//
// The authentication, function and storage clients reach the server through the HTTP client
// that carries this trust (NetworkHttpClient::setServer); the store's client takes `storeUrl`
// and `trust()`.
class ServerEndpoint : public QObject {
    Q_OBJECT
public:
    static inline const QString pinsFileName = QStringLiteral("server_pins.json");
    static inline const QString storePath = QStringLiteral("/store/v1");
    static constexpr qint64 probeTimeoutMs = 15'000;

    // The server's address from what a person typed: an https address with a host and no
    // path, query or fragment ("https://family.lan:8443"); "invalid-argument" otherwise.
    [[nodiscard]] static Outcome<QUrl> parse(const QString& text);

    ServerEndpoint(QUrl url, QString pinsFile, QObject* parent = nullptr);
    ~ServerEndpoint() override;

    const QUrl& url() const { return url_; }
    // The store's WebSocket address on the server: "wss://host:port/store/v1".
    QUrl storeUrl() const;
    // True for an address on this server (same scheme, host and port).
    bool serves(const QUrl& address) const;

    // The fingerprint pinned for this server ("ab:cd:…", SHA-256 of the certificate), none
    // while none is (or the certificate is one the system's authorities check).
    std::optional<QString> pinnedFingerprint() const;
    // The configuration as decided so far: the pinned certificate alone when one is pinned,
    // else the system's authorities.
    QSslConfiguration sslConfiguration() const;
    // Decides the trust once per run (callers that ask meanwhile share the answer): connects to
    // the server and reads the certificate it offers. "unavailable" when the server cannot be
    // reached (nothing is pinned then), "tls" when its certificate is refused: another than the
    // pinned one (both fingerprints named), one that does not name the server's host, or one
    // that fails for another reason than being unknown to the authorities.
    [[nodiscard]] QCoro::Task<Outcome<QSslConfiguration>> trust();
    // For a connection made with sslConfiguration(): the refusal naming both fingerprints when
    // a certificate is pinned and the one offered is another; none otherwise.
    std::optional<Error> mismatch(const QSslCertificate& offered) const;

    // The refusal told by `refused` in this run, none before (for a screen made after it).
    const std::optional<QString>& refusal() const { return refusal_; }

    static QString fingerprintOf(const QSslCertificate& certificate);
    // A fingerprint as browsers and `openssl x509 -fingerprint -sha256` show it, for a person to
    // compare: upper-case hex pairs joined by colons ("AB:CD:…").
    static QString shownFingerprint(const QString& fingerprint);

Q_SIGNALS:
    // A certificate was pinned on first use: the fingerprint to show the parent.
    void pinned(const QString& fingerprint);
    // The server's certificate was refused (told once per run; the calls that meet the
    // refusal fail with it as well): the text to log, with both fingerprints when it is another
    // than the pinned one.
    void refused(const QString& message);

private:
    struct Offer;
    [[nodiscard]] QCoro::Task<Outcome<QSslConfiguration>> decide();
    [[nodiscard]] QCoro::Task<Offer> probe();
    std::optional<QSslCertificate> pinnedCertificate() const;
    [[nodiscard]] Outcome<void> pin(const QSslCertificate& certificate);
    QString key() const;

    QUrl url_;
    QString pinsFile_;
    std::optional<QSslConfiguration> decided_;
    std::optional<QString> refusal_;
    SingleFlight<Outcome<QSslConfiguration>> deciding_;
};

} // namespace zentavo
