#pragma once

#include "model/web_history_record.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QTimeZone>

#include <vector>

namespace zentavo {

// The records of one web-history load and their merged view: the records grouped by visit
// (WebHistoryRecord::groupKey in the local zone), each group merged, latest end first.
// Groups untouched since the last view keep their merged record, so a view after each batch
// of a progressive load costs only the batch's groups and a sort.
class WebHistoryCollection {
public:
    explicit WebHistoryCollection(QTimeZone localZone = QTimeZone::systemTimeZone());

    void add(const QList<WebHistoryRecord>& records);
    void clear();
    qsizetype recordCount() const { return recordCount_; }

    // Equal to grouping every record added so far, in the order added, merging each group
    // and sorting by end, latest first (equal ends in the order their groups first appeared).
    QList<WebHistoryRecord> mergedView();

private:
    struct Group {
        QList<WebHistoryRecord> members;
        QList<WebHistoryRecord> merged; // empty while members changed since the last view
    };

    QTimeZone localZone_;
    QHash<QString, qsizetype> groupIndex_;
    std::vector<Group> groups_;
    qsizetype recordCount_ = 0;
};

} // namespace zentavo
