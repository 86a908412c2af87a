#pragma once

#include "foundation/stream.h"
#include "model/daily_summary.h"
#include "services/account_collection.h"

#include <QList>

#include <optional>

namespace zentavo {

class CustomDateRange;
class FirestoreProvider;
class LogService;
class SelectedIdsSource;

// The selected account's daily summaries ("accounts"/a/"dailysummary"), written by the
// backend and only read here.
class DailySummaryService {
public:
    DailySummaryService(FirestoreProvider& provider, SelectedIdsSource& ids, LogService& log);

    // The summaries whose "date" lies in the range (ends included), at most limit; nothing
    // without an account.
    std::optional<Stream<QList<DailySummary>>> dailySummaryTableStream(
        const CustomDateRange& dateRange, int limit) const;

private:
    LogService& log_;
    AccountCollection collection_;
};

} // namespace zentavo
