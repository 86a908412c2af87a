#pragma once

#include "model/account_report.h"

#include <QList>
#include <QStringList>
#include <QWidget>

namespace zentavo {

struct AccountToolsServices;
template <class T> class AdvancedTableWidget;

// The per-account usage reports the backend writes each night, filtered by the day they were
// made (yesterday's at first), at most a thousand, with the sums of the rows shown under them
// and a CSV export. Only reads.
class AccountReportView : public QWidget {
    Q_OBJECT

public:
    static inline const QString page = QStringLiteral("page_account_report");
    static constexpr int rowLimit = 1000;
    // The eight counters, in the columns' order.
    static QList<qint64> countersOf(const AccountReport& report);
    // The labels' keys of the ten columns, in order.
    static const QStringList& labelKeys();
    static QStringList csvHeader();
    static QStringList csvRow(const AccountReport& report);
    // The counters summed over the rows, in the columns' order.
    static QList<qint64> sums(const QList<AccountReport>& rows);

    explicit AccountReportView(const AccountToolsServices& services, QWidget* parent = nullptr);

    AdvancedTableWidget<AccountReport>* table() const { return table_; }

private:
    AdvancedTableWidget<AccountReport>* table_ = nullptr;
};

} // namespace zentavo
