/*
 * Prints each line at once and keeps its entry for a later upload. The level methods all pass
 * through write(), which sends the line to the sink, appends the entry to buffer_ and arms one
 * flush timer. A flush moves the buffer into the preferences under time-based keys and records
 * those keys in an index; uploading and clearing start from that index. flushing_ lets one flush
 * run at a time, and alive_ tells a resumed flush or upload whether the log still exists.
 */
#include "foundation/log_service.h"

#include "foundation/app_shared_preferences.h"
#include "foundation/async_preferences.h"
#include "foundation/clock_source.h"
#include "foundation/document_value.h"
#include "foundation/journal_stream.h"
#include "foundation/permission_sign_out_hook.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstdio>
#include <exception>

namespace zentavo {

namespace {

// Rethrowing is the way to get at the type behind an exception_ptr; a thrown object that is not a
// std::exception gets a fixed text.
QString describe(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown failure");
    }
}

// Keys are decimal milliseconds; anything else is not a key of ours.
std::optional<qint64> keyTime(const QString& key)
{
    bool ok = false;
    const qint64 value = key.toLongLong(&ok);
    return ok && !key.isEmpty() ? std::optional(value) : std::nullopt;
}

} // namespace

LogService& LogService::instance()
{
    // Lives to the end of the process, like the lines it may still be asked to write.
    static LogService* const log = [] {
        // The provider is asked anew at each use, so lines logged before the preferences open are
        // buffered and stored by a later flush.
        auto* service = new LogService([]() -> AsyncPreferences* {
            AppSharedPreferences& prefs = AppSharedPreferences::instance();
            return prefs.isInitialized() ? &prefs.asyncPrefs() : nullptr;
        });
        // Reported through console() and not error(): a new entry would cause another write, which
        // could fail in the same way.
        QObject::connect(&AppSharedPreferences::instance(), &AppSharedPreferences::writeFailed, service,
            [service](const Error& error) {
                service->console(QStringLiteral("Preferences were not written: ") + error.toString());
            });
        return service;
    }();
    return *log;
}

LogService::LogService(StoreProvider store, QObject* parent)
    : QObject(parent)
    , store_(std::move(store))
    , sink_(standardErrorSink())
{
    // Does nothing while no application object exists yet; write() tries again with each line.
    hookApplicationQuit();
}

LogService::~LogService() = default;

LogService::Sink LogService::standardErrorSink()
{
    return [](const QString& line) {
        const QByteArray bytes = line.toUtf8() + '\n';
        std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stderr);
    };
}

void LogService::setSink(Sink sink)
{
    // Calling an empty std::function throws, so an empty sink is replaced and console() can call
    // sink_ unchecked.
    sink_ = sink ? std::move(sink) : standardErrorSink();
}

void LogService::setPermissionSignOutHook(std::shared_ptr<PermissionSignOutHook> hook)
{
    hook_ = std::move(hook);
}

void LogService::debug(const QString& message, const std::optional<DocumentMap>& extraInfo)
{
    write(LogLevel::debug, message, extraInfo);
}

void LogService::info(const QString& message, const std::optional<DocumentMap>& extraInfo)
{
    write(LogLevel::info, message, extraInfo);
}

void LogService::infoN(const QString& message, const std::optional<DocumentMap>& extraInfo)
{
    write(LogLevel::info, message, extraInfo);
}

void LogService::warnN(const QString& message, const std::optional<DocumentMap>& extraInfo)
{
    write(LogLevel::warn, message, extraInfo);
}

void LogService::error(const QString& message, const std::optional<DocumentMap>& extraInfo)
{
    if (hook_) {
        const QString marker = hook_->permissionDeniedMarker();
        // The empty check matters because every text contains the empty text: without it, an empty
        // marker would sign the user out on any error.
        if (!marker.isEmpty() && message.contains(marker))
            hook_->signOut(permissionDeniedReason, true);
    }
    write(LogLevel::error, message, extraInfo);
}

void LogService::fatal(const QString& message)
{
    write(LogLevel::fatal, message, std::nullopt);
}

QString LogService::consoleLine(
    LogLevel level, const QString& date, const QString& message, const std::optional<DocumentMap>& extraInfo)
{
    QString line = LogLevels::sign(level) + date + QLatin1Char(' ') + message + QLatin1Char(' ');
    if (extraInfo)
        line += DocumentValue(*extraInfo).toString();
    return line;
}

void LogService::write(LogLevel level, const QString& message, const std::optional<DocumentMap>& extraInfo)
{
    // Made first so that the plain console line and the kept entry carry the same time. The
    // console gets the extra information as passed in, not the entry's text copy.
    LogLocalEntity entry = LogLocalEntity::instance(message, level, extraInfo);
    console(JournalStream::isStandardError() ? JournalStream::logLine(level, message, extraInfo)
                                             : consoleLine(level, entry.date(), message, extraInfo));
    buffer_.append(std::move(entry));
    hookApplicationQuit();
    scheduleFlush();
}

void LogService::console(const QString& line) const
{
    sink_(line);
}

// The first entry arms the timer and later ones join it, so a steady stream of lines cannot keep
// postponing the flush. The earliest delay is 10,000 - 1,000 + 1 = 9,001 ms: an entry at 12,345 ms
// may flush from 21,346 ms on, and the next whole second is 22,000 ms, a wait of 9,655 ms.
void LogService::scheduleFlush()
{
    if (flushTimer_.isActive())
        return;
    // On the shared grid of whole seconds, so the flush comes in the wake-up of a timer due
    // then (a shown countdown's tick) rather than in one of its own; the last whole second
    // within the interval, so an entry waits no longer than it did for a timer of its own.
    flushTimer_
        = ClockSource::alignedSingleShot(flushIntervalMs - flushGridMs + 1, flushGridMs, this, [this] {
              // The task runs on by itself; it never throws.
              [[maybe_unused]] auto task = flushLogBuffer();
          });
}

void LogService::hookApplicationQuit()
{
    // The flag keeps repeated calls from write() from connecting the quit signal more than once.
    if (quitHooked_ || !QCoreApplication::instance())
        return;
    quitHooked_ = true;
    // The last lines before an orderly quit (a forced exit's reason among them) would be
    // lost with the 10 s timer. The flush changes the preferences at once; the store writes
    // what is pending when it closes.
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this,
        [this] { [[maybe_unused]] auto task = flushLogBuffer(); });
}

QCoro::Task<bool> LogService::flushLogBuffer()
{
    // True here means there was nothing to start, not that the buffer is stored: entries added
    // during a running flush are still waiting.
    if (flushing_ || buffer_.isEmpty())
        co_return true;
    flushing_ = true;
    // Held in the coroutine's own frame, so it can still be asked after the wait, when the log
    // itself may be gone. No member may be touched before that check.
    const std::weak_ptr<bool> alive = alive_;
    const bool ok = co_await flushBatch();
    if (alive.expired())
        co_return ok;
    // Cleared before the timer is armed again, because a flush that finds the flag set returns
    // without writing.
    flushing_ = false;
    // Entries that came meanwhile may have met their timer during this flush.
    if (!buffer_.isEmpty())
        scheduleFlush();
    co_return ok;
}

QCoro::Task<bool> LogService::flushBatch()
{
    AsyncPreferences* store = store_ ? store_() : nullptr;
    // The caller finds the buffer still filled and arms the timer again, so the store is asked for
    // anew until it opens.
    if (!store) {
        // Preferences not open yet: the entries wait in the buffer.
        co_return false;
    }
    const std::weak_ptr<bool> alive = alive_;
    // Emptying the buffer before the first wait lets lines logged during the flush collect in it
    // without mixing with this batch.
    const QList<LogLocalEntity> batch = std::exchange(buffer_, {});
    const qint64 now = ClockSource::instance().nowMs();
    QStringList previousIndex;
    QStringList newKeys;
    bool ok = true;
    QString failure;
    try {
        // Every change is made before the first wait, so a quit right after still finds
        // them all in the store's memory.
        previousIndex = (co_await store->getStringList(logKeysKey)).value_or(QStringList());
        // Example: with now at 200,000,000 the limit is 27,200,000, so key "27200000" is kept and
        // "27199999" expires. A key that is not a number expires too.
        const qint64 limit = now - retentionMs;
        QStringList kept;
        QStringList expired;
        // Starts from the last key this log handed out, so the next key lies above it even when
        // the index no longer lists it.
        qint64 newest = lastKey_;
        for (const QString& key : std::as_const(previousIndex)) {
            const std::optional<qint64> time = keyTime(key);
            if (time && *time >= limit) {
                kept.append(key);
                newest = std::max(newest, *time);
            } else {
                expired.append(key);
            }
        }
        // Keys only ever grow: a clock step back or a large batch never reuses a key.
        const qint64 first = std::max(now, newest + 1);
        // QCoro tasks start running when they are called, so collecting them here starts every
        // write; the loop of waits below gathers the results.
        std::vector<QCoro::Task<bool>> writes;
        writes.reserve(static_cast<size_t>(batch.size() + expired.size() + 1));
        for (qsizetype i = 0; i < batch.size(); ++i) {
            const QString key = QString::number(first + i);
            newKeys.append(key);
            writes.push_back(store->setString(key, QString::fromUtf8(batch[i].toJson())));
        }
        for (const QString& key : std::as_const(expired))
            writes.push_back(store->remove(key));
        writes.push_back(store->setStringList(logKeysKey, kept + newKeys));
        if (!batch.isEmpty())
            lastKey_ = first + batch.size() - 1;
        // The wait stands left of && so that each task is awaited even after one has failed.
        for (auto& write : writes)
            ok = (co_await std::move(write)) && ok;
        // The log is gone, so neither console() nor buffer_ may be used and the batch is not put
        // back.
        if (alive.expired())
            co_return false;
        if (!ok)
            failure = QStringLiteral("the preferences file was not written");
    } catch (...) {
        ok = false;
        failure = describe(std::current_exception());
    }
    if (ok)
        co_return true;

    console(QStringLiteral("Log flush failed, keeping %1 entries for the next flush: %2")
                .arg(batch.size())
                .arg(failure));
    // Take this batch back out of the store and retry it as a whole later.
    try {
        for (const QString& key : std::as_const(newKeys))
            [[maybe_unused]] auto removed = store->remove(key);
        // The earlier index still lists the expired keys, so the next flush tries to remove them
        // again.
        QStringList index = previousIndex;
        index.removeIf([&newKeys](const QString& key) { return newKeys.contains(key); });
        [[maybe_unused]] auto restored = store->setStringList(logKeysKey, index);
    } catch (...) {
        console(QStringLiteral("Log flush could not restore the key index: ")
            + describe(std::current_exception()));
    }
    // The batch goes in front of the lines logged meanwhile, which keeps the entries in time
    // order.
    buffer_ = batch + buffer_;
    scheduleFlush();
    co_return false;
}

std::optional<QCoro::Task<LogUpload>> LogService::uploadLogs(LogUploader& uploader,
    const std::optional<QString>& accountId, const QString& deviceId, const QString& bucket)
{
    // Decided before any coroutine starts, so the caller can tell "nothing begun" from an upload
    // that failed.
    if (!accountId || accountId->isEmpty())
        return std::nullopt;
    return upload(uploader, *accountId, deviceId, bucket);
}

// The texts are taken by value because the task can outlive the caller's arguments. The uploader
// is held by reference and must live until the task completes.
QCoro::Task<LogUpload> LogService::upload(
    LogUploader& uploader, QString accountId, QString deviceId, QString bucket)
{
    LogUpload result;
    const std::weak_ptr<bool> alive = alive_;
    try {
        // The result is not acted on: if the flush fails, the entries stored earlier are still
        // uploaded.
        [[maybe_unused]] const bool flushed = co_await flushLogBuffer();
        if (alive.expired())
            co_return result;
        AsyncPreferences* store = store_ ? store_() : nullptr;
        if (!store) {
            result.outcome
                = Error(QStringLiteral("unavailable"), QStringLiteral("The preferences are not open"));
            co_return result;
        }
        const QStringList keys = (co_await store->getStringList(logKeysKey)).value_or(QStringList());
        QStringList lines;
        int skipped = 0;
        for (const QString& key : keys) {
            // Added before the entry is read, so a missing or malformed one is also among the keys
            // to clear after a success.
            result.keys.append(key);
            std::optional<QString> json;
            try {
                json = co_await store->getString(key);
                // An indexed key without a stored value is passed over and not counted as
                // malformed.
                if (!json)
                    continue;
                lines.append(LogLocalEntity::fromJson(json->toUtf8()).toString());
            } catch (...) {
                // One unreadable entry must not stop every later upload.
                ++skipped;
            }
        }
        if (skipped > 0)
            lines.append(QStringLiteral("%1 malformed log entries were skipped").arg(skipped));
        const QString fileName
            = QDateTime::fromMSecsSinceEpoch(ClockSource::instance().nowMs(), Qt::LocalTime)
                  .toString(QStringLiteral("dd-MM-yyyy_HH-mm-ss"));
        // The three texts are filled in by one arg() call, so a "%2" inside an account id is left
        // as it is.
        result.path = QStringLiteral("zentavo_logs/%1/%2/%3.txt").arg(accountId, deviceId, fileName);
        result.outcome = co_await uploader.putBytes(
            bucket, result.path, lines.join(QLatin1Char('\n')).toUtf8(), QStringLiteral("text/plain"));
        if (!result.outcome && !alive.expired())
            console(QStringLiteral("Log upload failed: ") + result.outcome.error().toString());
    } catch (...) {
        const QString failure = describe(std::current_exception());
        console(QStringLiteral("Log upload failed: ") + failure);
        // An exception becomes a failed outcome. The keys gathered so far stay in the result, so a
        // caller must check the outcome before clearing them.
        result.outcome = Error(QStringLiteral("failed"), failure);
    }
    co_return result;
}

// Works on the stored entries alone; those still in buffer_ stay there for the next flush.
QCoro::Task<bool> LogService::clearLogs()
{
    AsyncPreferences* store = store_ ? store_() : nullptr;
    if (!store)
        co_return false;
    try {
        const QStringList keys = (co_await store->getStringList(logKeysKey)).value_or(QStringList());
        bool ok = true;
        for (const QString& key : keys)
            ok = (co_await store->remove(key)) && ok;
        // The index goes last: if a removal throws, it is still there to name the remaining
        // entries.
        ok = (co_await store->remove(logKeysKey)) && ok;
        co_return ok;
    } catch (...) {
        console(QStringLiteral("Clearing the log failed: ") + describe(std::current_exception()));
        co_return false;
    }
}

// After the index is read, all changes are started before the next wait, so a flush on the same
// thread cannot change the index between reading it and writing it back.
QCoro::Task<bool> LogService::clearLogs(QStringList keys)
{
    AsyncPreferences* store = store_ ? store_() : nullptr;
    if (!store)
        co_return false;
    try {
        QStringList index = (co_await store->getStringList(logKeysKey)).value_or(QStringList());
        index.removeIf([&keys](const QString& key) { return keys.contains(key); });
        std::vector<QCoro::Task<bool>> writes;
        for (const QString& key : std::as_const(keys))
            writes.push_back(store->remove(key));
        // When no key is left the index itself is removed, and readers treat a missing index as an
        // empty list.
        writes.push_back(
            index.isEmpty() ? store->remove(logKeysKey) : store->setStringList(logKeysKey, index));
        bool ok = true;
        for (auto& write : writes)
            ok = (co_await std::move(write)) && ok;
        co_return ok;
    } catch (...) {
        console(QStringLiteral("Clearing the log failed: ") + describe(std::current_exception()));
        co_return false;
    }
}

} // namespace zentavo

#include "moc_log_service.cpp"
