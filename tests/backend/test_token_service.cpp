#include "backend/token_service.h"
#include "backend/token_signing_key.h"
#include "cloud/auth_error_codes.h"
#include "foundation/json_codec.h"
#include "support/foundation/fake_clock.h"

#include <QDir>
#include <QFile>
#include <QMessageAuthenticationCode>
#include <QTemporaryDir>
#include <QTest>

using namespace zentavo;

namespace {

const QByteArray::Base64Options base64Url = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;
const QByteArray secret(32, 'k');

QByteArray encoded(const DocumentMap& map)
{
    return JsonCodec::serialize(DocumentValue(map)).toBase64(base64Url);
}

DocumentMap decoded(const QString& part)
{
    return JsonCodec::parse(QByteArray::fromBase64(part.toLatin1(), base64Url)).toMap();
}

QString hmacToken(const QByteArray& header, const QByteArray& body, const QByteArray& key)
{
    const QByteArray input = header + '.' + body;
    return QString::fromLatin1(input + '.'
        + QMessageAuthenticationCode::hash(input, key, QCryptographicHash::Sha256).toBase64(base64Url));
}

// The token with one of its three parts replaced.
QString withPart(const QString& token, int index, const QString& part)
{
    QStringList parts = token.split(u'.');
    parts[index] = part;
    return parts.join(u'.');
}

// Flips one bit in the middle of a part's bytes.
QString tampered(const QString& part)
{
    QByteArray bytes = QByteArray::fromBase64(part.toLatin1(), base64Url);
    bytes[bytes.size() / 2] = char(bytes.at(bytes.size() / 2) ^ 0x01);
    return QString::fromLatin1(bytes.toBase64(base64Url));
}

TokenSigningKey newKey()
{
    auto made = TokenSigningKey::generate();
    if (!made.ok()) {
        qFatal("no key: %s", qPrintable(made.error().toString()));
    }
    return made.takeValue();
}

} // namespace

class TestTokenService : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<FakeClock> m_clock;

private Q_SLOTS:
    void init() { m_clock = std::make_unique<FakeClock>(1'767'358'245'000); }
    void cleanup() { m_clock.reset(); }

    void mintsEs256WithTheKeysId()
    {
        const TokenService tokens(secret, newKey());
        const QString token = tokens.mint(TokenService::Kind::Id, QStringLiteral("u1"));
        const QStringList parts = token.split(u'.');
        QCOMPARE(parts.size(), 3);
        const DocumentMap header = decoded(parts.at(0));
        QCOMPARE(header.value(QStringLiteral("alg")), DocumentValue(QStringLiteral("ES256")));
        QCOMPARE(header.value(QStringLiteral("kid")), DocumentValue(tokens.key().keyId()));
        // r and s side by side, not DER.
        QCOMPARE(
            QByteArray::fromBase64(parts.at(2).toLatin1(), base64Url).size(), TokenSigningKey::signatureSize);
        QVERIFY(!TokenService::isEarlierForm(token));

        const DocumentList keys = tokens.publicKeySet().value(QStringLiteral("keys")).toList();
        QCOMPARE(keys.size(), 1);
        const DocumentMap jwk = keys.first().toMap();
        QCOMPARE(jwk.value(QStringLiteral("kid")), DocumentValue(tokens.key().keyId()));
        QCOMPARE(jwk.value(QStringLiteral("crv")), DocumentValue(QStringLiteral("P-256")));
        QCOMPARE(
            QByteArray::fromBase64(jwk.value(QStringLiteral("x")).toText().toLatin1(), base64Url).size(), 32);
        QVERIFY(!jwk.contains(QStringLiteral("d")));
    }

    void checksTheSignatureAndTheAlgorithm_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("code");
        const int id = int(TokenService::Kind::Id);
        const int refresh = int(TokenService::Kind::Refresh);
        QTest::addRow("as minted") << "none" << id << "ok";
        QTest::addRow("refresh token as minted") << "none" << refresh << "ok";
        QTest::addRow("header tampered") << "header" << id << auth_error::invalidCredential;
        QTest::addRow("payload tampered") << "payload" << id << auth_error::invalidCredential;
        QTest::addRow("signature tampered") << "signature" << id << auth_error::invalidCredential;
        QTest::addRow("signature in DER form") << "der" << id << auth_error::invalidCredential;
        QTest::addRow("signature cut short") << "short" << id << auth_error::invalidCredential;
        QTest::addRow("signed by another key") << "other key" << id << auth_error::invalidCredential;
        QTest::addRow("another key's id") << "kid" << id << auth_error::invalidCredential;
        QTest::addRow("alg none, no signature") << "alg none" << id << auth_error::invalidCredential;
        QTest::addRow("HS256 keyed with the public key")
            << "hmac public" << id << auth_error::invalidCredential;
        QTest::addRow("HS256 ID token of the earlier form")
            << "hmac secret" << id << auth_error::invalidCredential;
        QTest::addRow("HS256 refresh token of the earlier form") << "hmac secret" << refresh << "ok";
        QTest::addRow("HS256 refresh token, wrong secret")
            << "hmac other" << refresh << auth_error::invalidCredential;
        QTest::addRow("another kind") << "kind" << id << auth_error::invalidCredential;
        QTest::addRow("expired") << "expired" << id << auth_error::userTokenExpired;
    }

    void checksTheSignatureAndTheAlgorithm()
    {
        QFETCH(QString, change);
        QFETCH(int, kind);
        QFETCH(QString, code);
        const auto tokenKind = TokenService::Kind(kind);
        const TokenService tokens(secret, newKey());
        QString token = tokens.mint(tokenKind, QStringLiteral("u1"));
        const QStringList parts = token.split(u'.');
        DocumentMap header = decoded(parts.at(0));
        const QByteArray body = parts.at(1).toLatin1();
        const auto withHeader = [&header](const QString& alg) {
            DocumentMap changed = header;
            changed.insert(QStringLiteral("alg"), alg);
            return encoded(changed);
        };
        if (change == "header") {
            token = withPart(token, 0, tampered(parts.at(0)));
        } else if (change == "payload") {
            token = withPart(token, 1, tampered(parts.at(1)));
        } else if (change == "signature") {
            token = withPart(token, 2, tampered(parts.at(2)));
        } else if (change == "der") {
            // What OpenSSL gives before it is turned into r||s.
            token = withPart(token, 2, QString::fromLatin1(QByteArray(72, '\x30').toBase64(base64Url)));
        } else if (change == "short") {
            const QByteArray signature = QByteArray::fromBase64(parts.at(2).toLatin1(), base64Url);
            token = withPart(token, 2, QString::fromLatin1(signature.left(63).toBase64(base64Url)));
        } else if (change == "other key") {
            const TokenService other(secret, newKey());
            DocumentMap otherHeader = decoded(other.mint(tokenKind, QStringLiteral("u1")).split(u'.').at(0));
            otherHeader.insert(QStringLiteral("kid"), tokens.key().keyId());
            const QByteArray input = encoded(otherHeader) + '.' + body;
            token = QString::fromLatin1(input + '.' + other.key().sign(input).toBase64(base64Url));
        } else if (change == "kid") {
            header.insert(QStringLiteral("kid"), QStringLiteral("another"));
            const QByteArray input = encoded(header) + '.' + body;
            token = QString::fromLatin1(input + '.' + tokens.key().sign(input).toBase64(base64Url));
        } else if (change == "alg none") {
            token = QString::fromLatin1(withHeader(QStringLiteral("none")) + '.' + body + '.');
        } else if (change == "hmac public") {
            const QByteArray publicKey = JsonCodec::serialize(DocumentValue(tokens.publicKeySet()));
            token = hmacToken(withHeader(QStringLiteral("HS256")), body, publicKey);
        } else if (change == "hmac secret") {
            token = hmacToken(withHeader(QStringLiteral("HS256")), body, secret);
            QVERIFY(TokenService::isEarlierForm(token));
        } else if (change == "hmac other") {
            token = hmacToken(withHeader(QStringLiteral("HS256")), body, QByteArray(32, 'x'));
        } else if (change == "kind") {
            token = tokens.mint(TokenService::Kind::Custom, QStringLiteral("u1"));
        } else if (change == "expired") {
            m_clock->advance(TokenService::lifetimeSeconds * 1000);
        }
        const Outcome<DocumentMap> verified = tokens.verify(tokenKind, token);
        QCOMPARE(verified.ok() ? QStringLiteral("ok") : verified.error().code(), code);
        if (verified.ok()) {
            QCOMPARE(verified.value().value(QStringLiteral("uid")), DocumentValue(QStringLiteral("u1")));
        }
    }

    // The key is made once, kept owner-only, and read back the same by a later start.
    void keptKeyIsReadBack()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("token_key.pem"));
        auto first = TokenSigningKey::loadOrCreate(path);
        QVERIFY(first.ok());
        const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup
            | QFileDevice::ReadOther | QFileDevice::WriteOther;
        QCOMPARE(QFile::permissions(path) & others, QFileDevice::Permissions());
        auto again = TokenSigningKey::loadOrCreate(path);
        QVERIFY(again.ok());
        QCOMPARE(again.value().keyId(), first.value().keyId());
        const TokenService minted(secret, first.takeValue());
        const TokenService reading(secret, again.takeValue());
        QVERIFY(
            reading.verify(TokenService::Kind::Id, minted.mint(TokenService::Kind::Id, QStringLiteral("u1")))
                .ok());

        // A file that holds no key is replaced by a new one.
        QFile broken(path);
        QVERIFY(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
        broken.write("not a key");
        broken.close();
        auto replaced = TokenSigningKey::loadOrCreate(path);
        QVERIFY(replaced.ok());
        QVERIFY(replaced.value().keyId() != minted.key().keyId());
        QVERIFY(TokenSigningKey::fromPem(replaced.value().privatePem()).ok());
    }

    void keptFileWithoutAKeyIsReplacedOnFirstUse_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("not a key") << QByteArray("not a key");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("a P-384 key") << QByteArray(
            "-----BEGIN PRIVATE KEY-----\n"
            "MIG2AgEAMBAGByqGSM49AgEGBSuBBAAiBIGeMIGbAgEBBDDDhF4azf081EzBNnpQ\n"
            "W2WAAT7NylL/qUnIZFba0080NUuZMmr/mvcaAKBiS+SCEluhZANiAARxsU8g4tjp\n"
            "BStFx6/y0wNqzqTZ8h01lM/nkXcg1aJ40xUh7Xvw6YEkOD2H865N2sLliXXY0lzB\n"
            "mq7dfCkLw2p9tCCOkGzQGlTqcS+sgIDQ6HpyX1znK+1iV8M/ISAZYeg=\n"
            "-----END PRIVATE KEY-----\n");
    }

    // A kept key is read at load and decoded only when first used, so a start that makes no
    // token leaves the file as it is. Two programs on one file that holds no key make one key
    // between them, whichever uses it first.
    void keptFileWithoutAKeyIsReplacedOnFirstUse()
    {
        QFETCH(QByteArray, content);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("token_key.pem"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        auto first = TokenSigningKey::loadOrCreate(path);
        auto second = TokenSigningKey::loadOrCreate(path);
        QVERIFY(first.ok() && second.ok());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), content);
        file.close();

        const TokenService minted(secret, first.takeValue());
        const QString token = minted.mint(TokenService::Kind::Id, QStringLiteral("u1"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray replaced = file.readAll();
        file.close();
        QVERIFY(replaced != content);
        auto readBack = TokenSigningKey::fromPem(replaced);
        QVERIFY(readBack.ok());
        QCOMPARE(readBack.value().keyId(), minted.key().keyId());
        const TokenService reading(secret, second.takeValue());
        QCOMPARE(reading.key().keyId(), minted.key().keyId());
        QVERIFY(reading.verify(TokenService::Kind::Id, token).ok());
    }

    void keyThatCannotBeReadOrKeptFailsAtLoad_data()
    {
        QTest::addColumn<QString>("place");
        QTest::newRow("a folder in its place") << QStringLiteral("token_key.pem");
        QTest::newRow("its folder missing") << QStringLiteral("missing/token_key.pem");
    }

    // What cannot be read, or made and kept, fails when the backend opens, not at its first
    // token.
    void keyThatCannotBeReadOrKeptFailsAtLoad()
    {
        QFETCH(QString, place);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("token_key.pem")));
        QVERIFY(!TokenSigningKey::loadOrCreate(dir.filePath(place)).ok());
    }
};

QTEST_GUILESS_MAIN(TestTokenService)
#include "test_token_service.moc"
