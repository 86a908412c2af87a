/*
 * Builds a self-signed certificate in memory with OpenSSL and hands it to Qt as PEM text. make()
 * fills in an X509, signs it with a fresh key and keeps just the two PEM arrays; the Qt
 * configurations and the written files are derived from those arrays, so they describe the same
 * pair. A failed allocation, a bad alternative name or a failed signature ends the process through
 * qFatal.
 */
#include "support/cloud/test_certificate.h"

#include <QFile>

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>

namespace zentavo {

namespace {

// Returns a copy, because BIO_get_mem_data only points into the BIO's own buffer, which goes when
// the BIO is freed.
QByteArray bioText(BIO* bio)
{
    char* data = nullptr;
    const long length = BIO_get_mem_data(bio, &data);
    return QByteArray(data, qsizetype(length));
}

} // namespace

TestCertificate TestCertificate::make(const QString& commonName, const QStringList& altNames)
{
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_EC_gen("P-256"), &EVP_PKEY_free);
    std::unique_ptr<X509, decltype(&X509_free)> certificate(X509_new(), &X509_free);
    if (!key || !certificate) {
        qFatal("no test certificate");
    }
    // X.509 versions count from zero, so 2 means v3, the version that allows extensions such as
    // subjectAltName.
    X509_set_version(certificate.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(certificate.get()), 1);
    X509_gmtime_adj(X509_getm_notBefore(certificate.get()), -24L * 3600);
    X509_gmtime_adj(X509_getm_notAfter(certificate.get()), 30L * 24 * 3600);
    X509_set_pubkey(certificate.get(), key.get());
    X509_NAME* name = X509_get_subject_name(certificate.get());
    const QByteArray cn = commonName.toUtf8();
    X509_NAME_add_entry_by_txt(
        name, "CN", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>(cn.constData()), -1, -1, 0);
    // Issuer and subject are the same name, as a self-signed certificate needs; the name is
    // copied, so its entry has to be added first.
    X509_set_issuer_name(certificate.get(), name);
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, certificate.get(), certificate.get(), nullptr, nullptr, 0);
    if (!altNames.isEmpty()) {
        const QByteArray names = altNames.join(u',').toUtf8();
        X509_EXTENSION* extension
            = X509V3_EXT_conf_nid(nullptr, &context, NID_subject_alt_name, names.constData());
        if (!extension) {
            qFatal("bad subjectAltName: %s", names.constData());
        }
        // X509_add_ext stores a copy, so the extension still has to be freed here.
        X509_add_ext(certificate.get(), extension, -1);
        X509_EXTENSION_free(extension);
    }
    // The signature covers the fields and extensions set above, so signing comes last. X509_sign
    // returns the signature's size, or 0 on failure.
    if (X509_sign(certificate.get(), key.get(), EVP_sha256()) == 0) {
        qFatal("the test certificate cannot be signed");
    }
    TestCertificate made;
    std::unique_ptr<BIO, decltype(&BIO_free)> certificateBio(BIO_new(BIO_s_mem()), &BIO_free);
    std::unique_ptr<BIO, decltype(&BIO_free)> keyBio(BIO_new(BIO_s_mem()), &BIO_free);
    PEM_write_bio_X509(certificateBio.get(), certificate.get());
    PEM_write_bio_PrivateKey(keyBio.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr);
    made.certificatePem = bioText(certificateBio.get());
    made.keyPem = bioText(keyBio.get());
    return made;
}

QSslConfiguration TestCertificate::serverConfiguration() const
{
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setLocalCertificate(certificate());
    configuration.setPrivateKey(key());
    // The server requests no certificate from its clients.
    configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
    return configuration;
}

QSslConfiguration TestCertificate::trustingConfiguration() const
{
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setCaCertificates({ certificate() });
    return configuration;
}

bool TestCertificate::writeTo(const QString& certificatePath, const QString& keyPath) const
{
    QFile certificateFile(certificatePath);
    QFile keyFile(keyPath);
    // The chain stops at the first failure: if the certificate cannot be written, the key file is
    // not even opened.
    return certificateFile.open(QIODevice::WriteOnly)
        && certificateFile.write(certificatePem) == certificatePem.size()
        && keyFile.open(QIODevice::WriteOnly) && keyFile.write(keyPem) == keyPem.size();
}

} // namespace zentavo
