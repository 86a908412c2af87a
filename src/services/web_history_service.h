#pragma once

#include "foundation/stream.h"
#include "foundation/timestamp.h"
#include "foundation/value_stream_controller.h"
#include "model/web_history_record.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QTimeZone>

#include <memory>
#include <optional>

namespace zentavo {

class CustomDateRange;
class LogService;
class SelectedIdsSource;
class TimeService;
class WebHistoryStorage;

// The children's browsing on the parents' web-history screen. The records are chunk files
// in the storage, one folder per account and UTC day:
//   web_history/v1/{accountId}/{yyyy-MM-dd}/{9999999999999 - latest end ms}_{…}_{…}.jsonl.gz
// each a gzip text of JSON lines, one page view a line. A load lists the day folders of the
// range (at most the last 8 days), downloads the chunks that can hold records of the range,
// five at a time, and delivers the merged visits after each batch, so the table fills as
// chunks arrive. Listings and parsed chunks are kept for as long as the account stays
// selected, so a repeated request answers from them at once and then only looks for news.
class WebHistoryService {
public:
    static constexpr qint64 dayMs = 86'400'000;
    static constexpr qint64 lookBackMs = 8 * dayMs;
    static constexpr int listPageSize = 100;
    static constexpr int batchSize = 5;
    static constexpr int maxCachedChunks = 500;
    // A chunk inflating past this is refused like a failed download.
    static constexpr qint64 maxInflatedBytes = 32LL * 1024 * 1024;

    WebHistoryService(std::shared_ptr<WebHistoryStorage> storage, SelectedIdsSource& ids, LogService& log,
        TimeService& time, QTimeZone localZone = QTimeZone::systemTimeZone());
    ~WebHistoryService();
    WebHistoryService(const WebHistoryService&) = delete;
    WebHistoryService& operator=(const WebHistoryService&) = delete;

    // None without a selected account. Otherwise a new stream that runs one load of the
    // range (its saved window) and is done when the load is.
    std::optional<Stream<QList<WebHistoryRecord>>> webHistoryTableStream(const CustomDateRange& range);
    std::optional<Stream<QList<WebHistoryRecord>>> webHistoryTableStream(
        std::optional<Timestamp> start, std::optional<Timestamp> end);

    // The latest end a chunk's name declares; none for names out of form.
    static std::optional<qint64> chunkMaxEnd(const QString& path);
    // The records of a chunk's inflated text, one a line; blank lines are skipped, and so are
    // lines that are not JSON objects, the first of which is described in `firstError`.
    static QList<WebHistoryRecord> readLines(const QByteArray& text, std::optional<QString>* firstError);
    // 00:00 UTC of the UTC day holding `ms`, and that day's folder name.
    static qint64 utcDayMs(qint64 ms);
    static QString utcDayName(qint64 ms);

    // The state the loads share, defined with them.
    struct Core;

private:
    SelectedIdsSource& ids_;
    std::shared_ptr<Core> core_;
    ValueStreamController<QString>::Handle accountListener_;
};

} // namespace zentavo
