#pragma once

#include "foundation/document_map.h"
#include "foundation/timestamp.h"

#include <QString>

namespace zentavo {

// One family account's vote for a report on the board, stored under issueId + "_" + accountId.
class ReportVote {
public:
    struct Fields {
        QString id {};
        QString issueId {};
        QString accountId {};
        // The report was scheduled or released: the vote no longer counts against the limit.
        bool released = false;
        QString userEmail {};

        bool operator==(const Fields&) const = default;
    };

    ReportVote() = default;
    explicit ReportVote(Fields fields);

    static QString idFor(const QString& issueId, const QString& accountId);

    const QString& id() const { return fields_.id; }
    const QString& issueId() const { return fields_.issueId; }
    const QString& accountId() const { return fields_.accountId; }
    bool released() const { return fields_.released; }
    const QString& userEmail() const { return fields_.userEmail; }

    // Absent values are "" and false; a value of the wrong type throws TypeError.
    static ReportVote fromDocumentSnapshot(const QString& id, const DocumentMap& data);
    // "createdAt" stamped with `now`.
    DocumentMap forRequest(const Timestamp& now) const;

    bool operator==(const ReportVote&) const = default;

private:
    Fields fields_;
};

} // namespace zentavo
