#pragma once

#include "cloud/collection_reference.h"
#include "foundation/document_map.h"
#include "foundation/outcome.h"
#include "foundation/stream.h"
#include "model/report_issue.h"
#include "model/report_vote.h"

#include <QCoro/QCoroTask>
#include <QList>

#include <optional>

namespace zentavo {

class FirestoreProvider;
class LogService;
class TimeService;

// The shared ideas-and-issues board: reports in "report_issue", one vote per family account
// and report in "report_votes". Every write hands back its pending outcome and logs a failure.
class ReportIssueService {
public:
    static const QString issuesCollection;
    static const QString votesCollection;
    // An account holds at most this many votes that are not released.
    static constexpr int maxUnreleasedVotes = 5;
    // The refusal of a vote over the limit; the board shows its localised warning.
    static const QString maxVotesReached;

    ReportIssueService(FirestoreProvider& provider, LogService& log, TimeService& time);

    // A new report under a generated id.
    [[nodiscard]] QCoro::Task<Outcome<void>> add(const ReportIssue& issue) const;
    // Nothing for an empty id.
    [[nodiscard]] QCoro::Task<Outcome<void>> update(const QString& id, const DocumentMap& fields) const;

    // One report as it changes; none while it does not exist (and once, then done, for an empty
    // id). For a viewer of another account without `showAll` the report carries only what the
    // board shows, as in getAllIssues. An unreadable report is logged and not delivered.
    Stream<std::optional<ReportIssue>> getIssueById(
        const QString& id, const QString& viewerAccountId, bool showAll) const;
    // Every family's reports in the store's order, without the reports of other accounts that
    // are still under review, unless `showAll` (staff). Without `showAll` the reports of other
    // accounts carry only what the board shows (ReportIssue::boardView). An unreadable report
    // is left out and logged.
    Stream<QList<ReportIssue>> getAllIssues(const QString& accountId, bool showAll) const;
    // The account's votes that are not released.
    Stream<QList<ReportVote>> getAccountVotes(const QString& accountId) const;
    [[nodiscard]] QCoro::Task<Outcome<QList<ReportVote>>> getVotesForIssue(const QString& issueId) const;

    // In one store transaction: removes the account's vote for the report when there is one
    // (released or not), else casts it, and moves the report's "votes" by the same step. Casting
    // is refused with maxVotesReached while the account holds maxUnreleasedVotes unreleased
    // votes. Gives the step (+1, -1), or 0 when an id is missing (nothing happens).
    [[nodiscard]] QCoro::Task<Outcome<int>> toggleVote(
        QString issueId, QString accountId, QString userEmail) const;
    // The report's votes stop (or start again) counting against their accounts' limits, one
    // after the other; a failure stops the loop and is the outcome.
    [[nodiscard]] QCoro::Task<Outcome<void>> releaseVotesForIssue(QString issueId) const;
    [[nodiscard]] QCoro::Task<Outcome<void>> resetVotesForIssue(QString issueId) const;
    // The report and then its votes; nothing for an empty id.
    [[nodiscard]] QCoro::Task<Outcome<void>> remove(QString id) const;

private:
    [[nodiscard]] QCoro::Task<Outcome<void>> setReleased(
        QString issueId, bool released, QString methodName) const;
    [[nodiscard]] QCoro::Task<Outcome<QList<ReportVote>>> readVotes(Query query, QString trackerName) const;

    LogService& log_;
    TimeService& time_;
    CollectionReference issues_;
    CollectionReference votes_;
};

} // namespace zentavo
