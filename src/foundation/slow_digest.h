#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

namespace zentavo {

// Salted slow digests of PINs and one-time codes: PBKDF2-HMAC-SHA256 over the UTF-8 text,
// a fresh random 16-byte salt each time, stored as
// "pbkdf2-sha256$<iterations>$<salt base64>$<digest base64>" (32-byte digest).
// Verification derives with the stored salt and count and compares in constant time; a
// stored text that cannot be read (wrong form, bad base64, a count out of range) is simply
// not a match.
//
// hash(), verify() and verifyAny() derive on the worker pool and complete on the event loop. hashNow() and
// verifyNow() do the same work on the calling thread and block it for the whole derivation (about half a
// second at the default count): they are for code that must answer synchronously and runs off the event loop,
// and for tests.
class SlowDigest {
public:
    static constexpr int defaultIterations = 600000;
    // Stored counts above this are refused as unreadable, so a hostile text cannot make a
    // verification run for hours.
    static constexpr int maxIterations = 10000000;

    [[nodiscard]] static QCoro::Task<QString> hash(QString secret);
    [[nodiscard]] static QCoro::Task<bool> verify(QString secret, QString stored);
    // Whether the secret matches any of the stored texts. The forms are checked side by side,
    // one per worker of the pool (as many as the machine has cores), and the answer comes at
    // the first match: checks not started by then are skipped.
    [[nodiscard]] static QCoro::Task<bool> verifyAny(QString secret, QStringList stored);

    [[nodiscard]] static QString hashNow(const QString& secret);
    [[nodiscard]] static bool verifyNow(const QString& secret, const QString& stored);

    // The count new digests are made with.
    static int iterations();
    // Test hook: lowers the count for new digests; 0 restores the default.
    static void setIterations(int iterations);
};

} // namespace zentavo
