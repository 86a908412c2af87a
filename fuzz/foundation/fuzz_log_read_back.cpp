// The log read back: the kept entries in the preferences file (the index "log_keys" and one
// JSON text per entry, which the account can write), as an upload reads them
// (LogService::uploadLogs, LogLocalEntity::fromJson). The input is the preferences file.
//
// What must hold: the upload carries, in the index's order, the line of every entry that reads
// and skips every other one, counting them in a last line (an absent entry is no entry); an
// index that is not a list of texts fails the upload with a clear error and puts nothing; an
// entry either reads or is a FormatError, and an entry read writes back to the same entry.

#include "fuzz/fuzz_target.h"

#include "foundation/async_preferences.h"
#include "foundation/format_error.h"
#include "foundation/log_local_entity.h"
#include "foundation/log_service.h"
#include "foundation/log_uploader.h"
#include "foundation/preference_store.h"
#include "foundation/type_error.h"

#include "fuzz/fuzz_finish.h"

#include <QFile>
#include <QTemporaryDir>

using namespace zentavo;

namespace {

class KeptUpload : public LogUploader {
public:
    int puts = 0;
    QByteArray bytes;

    QCoro::Task<Outcome<void>> putBytes(QString, QString, QByteArray given, QString) override
    {
        ++puts;
        bytes = std::move(given);
        co_return Outcome<void>::success();
    }
};

// The entry's line, or none when it does not read.
std::optional<QString> lineOf(const QString& json)
{
    try {
        const LogLocalEntity entry = LogLocalEntity::fromJson(json.toUtf8());
        ZENTAVO_FUZZ_CHECK(LogLocalEntity::fromJson(entry.toJson()) == entry);
        return entry.toString();
    } catch (const FormatError& error) {
        ZENTAVO_FUZZ_CHECK(!error.message().isEmpty());
        return std::nullopt;
    } catch (...) {
        ZENTAVO_FUZZ_CHECK(!"a log entry let another exception out");
    }
}

} // namespace

ZENTAVO_FUZZ_TARGET(log_read_back)
{
    fuzz::ensureApplication();
    QTemporaryDir folder;
    ZENTAVO_FUZZ_CHECK(folder.isValid());
    const QByteArray input = fuzz::bytes(data, size);
    {
        QFile file(folder.filePath(PreferenceStore::fileName()));
        ZENTAVO_FUZZ_CHECK(file.open(QIODevice::WriteOnly) && file.write(input) == input.size());
    }
    std::optional<PreferenceStore> store;
    try {
        store.emplace(folder.path());
    } catch (const FormatError&) {
        return 0; // not a preferences file (the preferences target reads those)
    }
    // What the upload must carry, read here without the log.
    std::optional<QStringList> keys;
    try {
        keys = store->stringListValue(LogService::logKeysKey).value_or(QStringList());
    } catch (const TypeError&) {
    }
    QStringList lines;
    int skipped = 0;
    if (keys) {
        for (const QString& key : *keys) {
            const DocumentValue* value = store->find(key);
            if (!value)
                continue;
            const std::optional<QString> line = value->isText() ? lineOf(value->toText()) : std::nullopt;
            if (line)
                lines.append(*line);
            else
                ++skipped;
        }
        if (skipped > 0)
            lines.append(QStringLiteral("%1 malformed log entries were skipped").arg(skipped));
    }
    AsyncPreferences preferences(*store);
    LogService log([&preferences] { return &preferences; });
    log.setSink([](const QString&) {});
    KeptUpload uploader;
    std::optional<QCoro::Task<LogUpload>> upload = log.uploadLogs(
        uploader, QStringLiteral("account"), QStringLiteral("device"), QStringLiteral("logs"));
    ZENTAVO_FUZZ_CHECK(upload.has_value());
    const LogUpload done = fuzz::finish(std::move(*upload));
    if (!keys) {
        ZENTAVO_FUZZ_CHECK(!done.outcome.ok() && !done.outcome.error().message().isEmpty());
        ZENTAVO_FUZZ_CHECK(uploader.puts == 0);
        return 0;
    }
    ZENTAVO_FUZZ_CHECK(done.outcome.ok() && uploader.puts == 1);
    ZENTAVO_FUZZ_CHECK(done.keys == *keys);
    ZENTAVO_FUZZ_CHECK(uploader.bytes == lines.join(QLatin1Char('\n')).toUtf8());
    return 0;
}
