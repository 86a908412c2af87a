#pragma once

#include "services/web_history_storage.h"
#include "support/foundation/gate.h"

#include <QMap>
#include <QSet>
#include <QStringList>

namespace zentavo {

// Web-history chunk files in memory, listed in name order like the storage lists them.
// Records what was listed and downloaded; folders and objects can be made to fail, and
// downloads can be held at a gate.
class MemoryWebHistoryStorage final : public WebHistoryStorage {
public:
    // The object name of a chunk whose latest record ends at maxEndMs.
    static QString chunkName(qint64 maxEndMs, const QString& rest = QStringLiteral("dev_1"));
    // The gzip file of these lines, joined by line feeds.
    static QByteArray chunkOf(const QList<QByteArray>& lines);

    void put(const QString& path, const QByteArray& bytes) { objects_.insert(path, bytes); }
    void putChunk(const QString& path, const QList<QByteArray>& lines) { put(path, chunkOf(lines)); }
    void remove(const QString& path) { objects_.remove(path); }

    QCoro::Task<Outcome<WebHistoryListPage>> list(
        QString prefix, int pageSize, std::optional<QString> pageToken) override;
    QCoro::Task<Outcome<QByteArray>> download(QString path) override;

    // Every page request's prefix and every download's path, in order.
    QStringList listed;
    QStringList downloads;
    QSet<QString> failingPrefixes;
    QSet<QString> failingDownloads;
    // While set and closed, downloads wait here.
    Gate* hold = nullptr;

private:
    QMap<QString, QByteArray> objects_;
};

} // namespace zentavo
