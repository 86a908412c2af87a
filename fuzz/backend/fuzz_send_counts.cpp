// The backend's send counts ("pin_code_mails.json" in its data folder: how many PIN-code mails
// went to an account's address within the hour, SendRateLimit) as another program sharing the
// folder could leave the file. The input is the file.
//
// What must hold: reading never throws; a key's count is its whole-number times within the
// window and a damaged file counts nothing; a send counted is in the file (a second reader, as
// another program, counts it too), the other keys' counts are kept, and a count taken back
// leaves the key as it was; a key at its limit allows nothing more.

#include "fuzz/fuzz_target.h"

#include "backend/send_rate_limit.h"
#include "foundation/clock_source.h"
#include "foundation/document_value.h"
#include "foundation/exception.h"
#include "foundation/json_codec.h"

#include <QFile>
#include <QTemporaryDir>

using namespace zentavo;

namespace {

constexpr qint64 sendCountsNowMs = 1'767'225'600'000;
constexpr qint64 sendCountsWindowMs = 3'600'000;
constexpr int sendCountsPerWindow = 3;

// The clock stands still, so that the window is the same for every look.
class StillClock final : public ClockSource {
public:
    qint64 nowMs() const override { return sendCountsNowMs; }
    qint64 elapsedMs() const override { return 0; }
    quint64 schedule(qint64, qint64, std::function<void()>) override { return ++last_; }
    void cancel(quint64) override { }

private:
    quint64 last_ = 0;
};

// The counts the file holds within the window, read here without the limit.
QHash<QString, int> countsOf(const QByteArray& bytes)
{
    QHash<QString, int> counts;
    try {
        const DocumentValue parsed = JsonCodec::parse(bytes);
        if (!parsed.isMap())
            return {};
        for (const auto& [key, times] : parsed.toMap()) {
            if (!times.isList())
                continue;
            int& count = counts[key];
            for (const DocumentValue& at : times.toList()) {
                if (at.isInteger() && at.toInteger() > sendCountsNowMs - sendCountsWindowMs)
                    ++count;
            }
        }
    } catch (const Exception&) {
        return {};
    }
    return counts;
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

ZENTAVO_FUZZ_TARGET(send_counts)
{
    static StillClock* clock = [] {
        auto* made = new StillClock;
        ClockSource::install(made);
        return made;
    }();
    (void)clock;
    QTemporaryDir folder;
    ZENTAVO_FUZZ_CHECK(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("pin_code_mails.json"));
    const QByteArray input = fuzz::bytes(data, size);
    {
        QFile file(path);
        ZENTAVO_FUZZ_CHECK(file.open(QIODevice::WriteOnly) && file.write(input) == input.size());
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    const QHash<QString, int> counts = countsOf(input);
    QStringList keys = counts.keys();
    keys.sort();
    keys = keys.mid(0, 4);
    keys.append(QStringLiteral("account/parent@example.com"));
    try {
        SendRateLimit limit(path, sendCountsPerWindow, sendCountsWindowMs);
        for (const QString& key : std::as_const(keys))
            ZENTAVO_FUZZ_CHECK(limit.allows(key) == (counts.value(key) < sendCountsPerWindow));
        ZENTAVO_FUZZ_CHECK(fileBytes(path) == input);
        const QString key = keys.first();
        ZENTAVO_FUZZ_CHECK(limit.record(key).ok());
        const QHash<QString, int> recorded = countsOf(fileBytes(path));
        ZENTAVO_FUZZ_CHECK(recorded.value(key) == counts.value(key) + 1);
        for (const QString& other : std::as_const(keys)) {
            if (other != key)
                ZENTAVO_FUZZ_CHECK(recorded.value(other) == counts.value(other));
        }
        SendRateLimit another(path, sendCountsPerWindow, sendCountsWindowMs);
        ZENTAVO_FUZZ_CHECK(another.allows(key) == (counts.value(key) + 1 < sendCountsPerWindow));
        ZENTAVO_FUZZ_CHECK(limit.forget(key).ok());
        ZENTAVO_FUZZ_CHECK(countsOf(fileBytes(path)).value(key) == counts.value(key));
        ZENTAVO_FUZZ_CHECK(another.allows(key) == (counts.value(key) < sendCountsPerWindow));
        // To its limit, then no more.
        while (limit.allows(key))
            ZENTAVO_FUZZ_CHECK(limit.record(key).ok());
        ZENTAVO_FUZZ_CHECK(countsOf(fileBytes(path)).value(key) >= sendCountsPerWindow);
        ZENTAVO_FUZZ_CHECK(!another.allows(key));
    } catch (...) {
        ZENTAVO_FUZZ_CHECK(!"the send counts let an exception out");
    }
    return 0;
}
