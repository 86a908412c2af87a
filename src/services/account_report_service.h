#pragma once

#include "cloud/collection_reference.h"
#include "foundation/stream.h"
#include "model/account_report.h"

#include <QList>

#include <optional>

namespace zentavo {

class CustomDateRange;
class FirestoreProvider;
class LogService;

// Every account's usage reports ("account_reports"), for the staff console; independent of
// the selected account.
class AccountReportService {
public:
    static constexpr int tableLimit = 1000;

    AccountReportService(FirestoreProvider& provider, LogService& log);

    // The reports created in the range (ends included), at most tableLimit.
    std::optional<Stream<QList<AccountReport>>> accountReportTableStream(
        const CustomDateRange& dateRange) const;

private:
    LogService& log_;
    CollectionReference collection_;
};

} // namespace zentavo
