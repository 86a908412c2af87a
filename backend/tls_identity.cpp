/*
 * Loads a server's certificate chain and private key from two PEM files and turns them into a TLS
 * configuration. Loading stops at the first problem with an error naming the file concerned, so an
 * identity that load returns has a non-empty chain and a key that belongs to its first
 * certificate. The other methods rely on this and check nothing again. Qt parses what the
 * configuration needs, while OpenSSL parses the same bytes a second time just to compare key and
 * certificate.
 */
#include "backend/tls_identity.h"

#include "foundation/open_ssl_library.h"

#include <QFile>

#include <openssl/bio.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <memory>

namespace zentavo {

namespace {

Error unusable(const QString& file, const QString& why)
{
    return Error(QStringLiteral("invalid-argument"), why, file);
}

Outcome<QByteArray> readWhole(const QString& file)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) {
        return unusable(file, QStringLiteral("The file cannot be read: %1").arg(in.errorString()));
    }
    return in.readAll();
}

// Whether the private key in keyPem is that of the certificate in certificatePem.
bool keyMatches(const QByteArray& certificatePem, const QByteArray& keyPem)
{
    // The memory BIOs read straight from the byte arrays without copying them, so both arrays must
    // outlive the BIOs. The library's free functions serve as deleters, which covers every return
    // below.
    const std::unique_ptr<BIO, decltype(OpenSslLibrary::BIO_free)> certificateBio(
        openSsl().BIO_new_mem_buf(certificatePem.constData(), int(certificatePem.size())),
        openSsl().BIO_free);
    const std::unique_ptr<BIO, decltype(OpenSslLibrary::BIO_free)> keyBio(
        openSsl().BIO_new_mem_buf(keyPem.constData(), int(keyPem.size())), openSsl().BIO_free);
    if (!certificateBio || !keyBio) {
        return false;
    }
    // Only the first certificate of the PEM text is read. That is the server's own; those after it
    // are its issuers and have other keys.
    const std::unique_ptr<X509, decltype(OpenSslLibrary::X509_free)> certificate(
        openSsl().PEM_read_bio_X509(certificateBio.get(), nullptr, nullptr, nullptr), openSsl().X509_free);
    const std::unique_ptr<EVP_PKEY, decltype(OpenSslLibrary::EVP_PKEY_free)> key(
        openSsl().PEM_read_bio_PrivateKey(keyBio.get(), nullptr, nullptr, nullptr), openSsl().EVP_PKEY_free);
    // A certificate or key that OpenSSL cannot parse counts as no match.
    return certificate && key && openSsl().X509_check_private_key(certificate.get(), key.get()) == 1;
}

} // namespace

TlsIdentity::TlsIdentity(QList<QSslCertificate> chain, QSslKey key)
    : m_chain(std::move(chain))
    , m_key(std::move(key))
{
}

Outcome<TlsIdentity> TlsIdentity::load(const QString& certificateFile, const QString& keyFile)
{
    const Outcome<QByteArray> certificatePem = readWhole(certificateFile);
    if (!certificatePem.ok()) {
        return certificatePem.error();
    }
    const QList<QSslCertificate> chain = QSslCertificate::fromData(certificatePem.value(), QSsl::Pem);
    // This check is what lets certificate() take the first element of the chain without looking.
    if (chain.isEmpty() || chain.first().isNull()) {
        return unusable(certificateFile, QStringLiteral("The file holds no certificate in PEM form"));
    }
    const Outcome<QByteArray> keyPem = readWhole(keyFile);
    if (!keyPem.ok()) {
        return keyPem.error();
    }
    QSslKey key;
    // QSslKey has to be told the algorithm, so each is tried in turn: an RSA file gives a null key
    // in the first round and is read in the second.
    for (const QSsl::KeyAlgorithm algorithm : { QSsl::Ec, QSsl::Rsa }) {
        key = QSslKey(keyPem.value(), algorithm, QSsl::Pem, QSsl::PrivateKey);
        if (!key.isNull()) {
            break;
        }
    }
    if (key.isNull()) {
        return unusable(
            keyFile, QStringLiteral("The file holds no unencrypted EC or RSA private key in PEM form"));
    }
    if (!keyMatches(certificatePem.value(), keyPem.value())) {
        return unusable(keyFile, QStringLiteral("The key is not the certificate's"));
    }
    return TlsIdentity(chain, key);
}

QSslConfiguration TlsIdentity::serverConfiguration() const
{
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setLocalCertificateChain(m_chain);
    configuration.setPrivateKey(m_key);
    configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
    // Clients that offer nothing newer than TLS 1.1 are refused.
    configuration.setProtocol(QSsl::TlsV1_2OrLater);
    return configuration;
}

QStringList TlsIdentity::names() const
{
    QStringList names;
    const auto alternatives = certificate().subjectAlternativeNames();
    // DNS names come before IP addresses. Names differing only in case count as one: a DNS entry
    // Host and a common name HOST give just Host.
    for (const QSsl::AlternativeNameEntryType type : { QSsl::DnsEntry, QSsl::IpAddressEntry }) {
        for (const QString& name : alternatives.values(type)) {
            if (!names.contains(name, Qt::CaseInsensitive)) {
                names.append(name);
            }
        }
    }
    for (const QString& common : certificate().subjectInfo(QSslCertificate::CommonName)) {
        if (!common.isEmpty() && !names.contains(common, Qt::CaseInsensitive)) {
            names.append(common);
        }
    }
    return names;
}

} // namespace zentavo
