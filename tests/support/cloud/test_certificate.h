#pragma once

#include <QByteArray>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QString>
#include <QStringList>

namespace zentavo {

// A self-signed server certificate made for one test (ECDSA P-256, valid from a day ago for
// thirty days), as a family makes its server's with openssl: its names in subjectAltName
// entries ("DNS:localhost", "IP:127.0.0.1").
struct TestCertificate {
    QByteArray certificatePem;
    QByteArray keyPem;

    static TestCertificate make(const QString& commonName, const QStringList& altNames);

    QSslCertificate certificate() const { return QSslCertificate(certificatePem, QSsl::Pem); }
    QSslKey key() const { return QSslKey(keyPem, QSsl::Ec, QSsl::Pem); }
    // A server's configuration with this certificate and key.
    QSslConfiguration serverConfiguration() const;
    // A client's configuration that trusts this certificate only.
    QSslConfiguration trustingConfiguration() const;
    // Writes the two PEM files; false when either cannot be written.
    bool writeTo(const QString& certificatePath, const QString& keyPath) const;
};

} // namespace zentavo
