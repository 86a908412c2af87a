#pragma once

#include "foundation/outcome.h"

#include <QList>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QString>
#include <QStringList>

namespace zentavo {

// The certificate (with the chain behind it) and private key a family's server presents,
// read from PEM files, and the names the certificate is good for.
class TlsIdentity {
public:
    // "invalid-argument" naming the file for a missing or unreadable file, a file without a
    // certificate or key in PEM form, or a key that does not belong to the certificate.
    [[nodiscard]] static Outcome<TlsIdentity> load(const QString& certificateFile, const QString& keyFile);

    // The server's side of the handshake: this certificate and key, no client certificates.
    QSslConfiguration serverConfiguration() const;
    const QSslCertificate& certificate() const { return m_chain.first(); }
    // The certificate's DNS names and IP addresses (subjectAltName), then its common name when
    // it is not among them.
    QStringList names() const;

private:
    TlsIdentity(QList<QSslCertificate> chain, QSslKey key);

    QList<QSslCertificate> m_chain;
    QSslKey m_key;
};

} // namespace zentavo
