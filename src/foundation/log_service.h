#pragma once

#include "foundation/document_map.h"
#include "foundation/log_level.h"
#include "foundation/log_local_entity.h"
#include "foundation/log_uploader.h"
#include "foundation/timer_handle.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace zentavo {

class AsyncPreferences;
class PermissionSignOutHook;

// The program's one diagnostic log. A line goes at once to the console sink; the entry is
// kept for 48 hours in the asynchronous preferences, written by a flush at most 10 s after the
// first entry that found none pending (on the clock's shared grid of whole seconds, within the
// last second of the 10), and when the application quits. An operator can have the
// kept entries uploaded as one text file. Failures of the log's own flush and upload go to
// the console only, never back into the log. UI thread only.
class LogService : public QObject {
    Q_OBJECT
public:
    using Sink = std::function<void(const QString& line)>;
    // The store, or nullptr while the preferences are not open yet (entries then wait).
    using StoreProvider = std::function<AsyncPreferences*()>;

    static constexpr qint64 flushIntervalMs = 10'000;
    static constexpr qint64 flushGridMs = 1'000;
    static constexpr qint64 retentionMs = 172'800'000;
    static inline const QString logKeysKey = QStringLiteral("log_keys");
    static inline const QString permissionDeniedReason = QStringLiteral("Permission denied. Login required");

    // The process-wide log over the application's preferences, writing to standard error.
    static LogService& instance();

    explicit LogService(StoreProvider store, QObject* parent = nullptr);
    ~LogService() override;

    void debug(const QString& message, const std::optional<DocumentMap>& extraInfo = std::nullopt);
    void info(const QString& message, const std::optional<DocumentMap>& extraInfo = std::nullopt);
    void infoN(const QString& message, const std::optional<DocumentMap>& extraInfo = std::nullopt);
    void warnN(const QString& message, const std::optional<DocumentMap>& extraInfo = std::nullopt);
    // Starts the hook's sign-out first when the message carries its permission-denied marker.
    void error(const QString& message, const std::optional<DocumentMap>& extraInfo = std::nullopt);
    void fatal(const QString& message);

    // Writes the buffer to the store and drops kept entries older than 48 hours. Completes
    // with false when it could not (the entries then wait for the next flush, which is
    // scheduled); never throws. Does nothing while another flush runs.
    [[nodiscard]] QCoro::Task<bool> flushLogBuffer();

    // Flushes, then puts the kept entries as one text file at
    // "zentavo_logs/<account>/<device>/<dd-MM-yyyy_HH-mm-ss>.txt". Nothing (and no flush)
    // without an account id. Entries that cannot be read are skipped and counted in a last line.
    [[nodiscard]] std::optional<QCoro::Task<LogUpload>> uploadLogs(LogUploader& uploader,
        const std::optional<QString>& accountId, const QString& deviceId, const QString& bucket);

    // Removes every kept entry and the key index.
    [[nodiscard]] QCoro::Task<bool> clearLogs();
    // Removes only these kept entries (those an upload carried); later ones stay.
    [[nodiscard]] QCoro::Task<bool> clearLogs(QStringList keys);

    void setSink(Sink sink);
    static Sink standardErrorSink();
    // The hook the application binds; nullptr unbinds.
    void setPermissionSignOutHook(std::shared_ptr<PermissionSignOutHook> hook);

    // Entries not yet flushed.
    qsizetype bufferedCount() const { return buffer_.size(); }
    bool isFlushing() const { return flushing_; }

    // The console line of an entry made now: sign, device time, message, extra information.
    static QString consoleLine(LogLevel level, const QString& date, const QString& message,
        const std::optional<DocumentMap>& extraInfo);

private:
    void write(LogLevel level, const QString& message, const std::optional<DocumentMap>& extraInfo);
    void scheduleFlush();
    void console(const QString& line) const;
    void hookApplicationQuit();
    QCoro::Task<bool> flushBatch();
    QCoro::Task<LogUpload> upload(LogUploader& uploader, QString accountId, QString deviceId, QString bucket);

    StoreProvider store_;
    Sink sink_;
    std::shared_ptr<PermissionSignOutHook> hook_;
    QList<LogLocalEntity> buffer_;
    TimerHandle flushTimer_;
    bool flushing_ = false;
    bool quitHooked_ = false;
    qint64 lastKey_ = 0;
    // Flushes and uploads that resume after the log is gone touch nothing of it.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace zentavo
