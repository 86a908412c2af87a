#pragma once

#include "foundation/document_map.h"

#include <QString>
#include <QStringList>

namespace zentavo {

// The counts of a day's activities in a daily summary.
class DailySummaryActivities {
public:
    DailySummaryActivities(qint64 completed, qint64 created, qint64 opening, qint64 forApproval);

    // "completed" must be a list (TypeError otherwise) and counts its elements; the other
    // counts read leniently with 0 as default.
    static DailySummaryActivities fromJson(const DocumentMap& map);
    // The stored form; the day's completed activities are listed by their ids, whose number
    // must be completed().
    DocumentMap forRequest(const QStringList& completedIds) const;

    qint64 completed() const { return completed_; }
    qint64 created() const { return created_; }
    qint64 opening() const { return opening_; }
    qint64 forApproval() const { return forApproval_; }

    QString toString() const;
    bool operator==(const DailySummaryActivities&) const = default;

private:
    qint64 completed_;
    qint64 created_;
    qint64 opening_;
    qint64 forApproval_;
};

} // namespace zentavo
