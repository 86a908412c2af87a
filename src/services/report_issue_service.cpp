/*
 * Keeps the reports of a shared board and the votes on them in two store collections, behind
 * one-off writes, one-off reads and live streams. A report carries a running vote count beside the
 * separate vote documents, so toggleVote changes both in one transaction. The report streams adapt
 * to the viewer after the read: another account's report is reduced to its board view unless the
 * caller asks to see everything. Releasing and resetting read a report's votes through readVotes
 * and then write them one by one outside a transaction, so a failure can leave part of the votes
 * changed; removing does the same after deleting the report.
 */
#include "services/report_issue_service.h"

#include "cloud/document_database.h"
#include "cloud/field_value.h"
#include "cloud/firestore_listener_tracker.h"
#include "cloud/firestore_provider.h"
#include "cloud/listener_registration.h"
#include "cloud/transaction.h"
#include "foundation/log_service.h"
#include "foundation/time_service.h"
#include "model/record_reading.h"
#include "services/added_document.h"
#include "services/record_stream.h"
#include "services/service_writes.h"

#include <exception>

namespace zentavo {

namespace {

const QString reportIssueServiceClassName = QStringLiteral("ReportIssueService");

// Serves as the record reader of the live stream and is called directly by getIssueById, whose try
// block turns an exception from here into a log entry.
ReportIssue readIssue(const DocumentSnapshot& document)
{
    return ReportIssue::fromDocumentSnapshot(document.id(), document.data());
}

ReportVote readVote(const DocumentSnapshot& document)
{
    return ReportVote::fromDocumentSnapshot(document.id(), document.data());
}

// An increment instead of a computed total, so the store adds the step to the count it holds: a
// count of 7 becomes 6 with a step of -1 and 8 with a step of 1.
DocumentMap votesStep(int step)
{
    return DocumentMap { { QStringLiteral("votes"), FieldValue::increment(step) } };
}

} // namespace

const QString ReportIssueService::issuesCollection = QStringLiteral("report_issue");
const QString ReportIssueService::votesCollection = QStringLiteral("report_votes");
// Travels as the message of the refusal and is also what toggleVote compares with to recognise it,
// so both uses must keep the same text.
const QString ReportIssueService::maxVotesReached = QStringLiteral("max_votes_reached");

ReportIssueService::ReportIssueService(FirestoreProvider& provider, LogService& log, TimeService& time)
    : log_(log)
    , time_(time)
    , issues_(provider.firestore(), issuesCollection)
    , votes_(provider.firestore(), votesCollection)
{
}

QCoro::Task<Outcome<void>> ReportIssueService::add(const ReportIssue& issue) const
{
    return ServiceWrites::logged(AddedDocument::outcome(issues_.add(issue.forRequest(time_.now()))), log_,
        reportIssueServiceClassName, QStringLiteral("add"));
}

QCoro::Task<Outcome<void>> ReportIssueService::update(const QString& id, const DocumentMap& fields) const
{
    // The empty id counts as success, so the caller cannot tell this case from a stored update by
    // the outcome.
    if (id.isEmpty())
        return ServiceWrites::ready(Outcome<void>::success());
    return ServiceWrites::logged(
        issues_.doc(id).update(fields), log_, reportIssueServiceClassName, QStringLiteral("update"));
}

Stream<std::optional<ReportIssue>> ReportIssueService::getIssueById(
    const QString& id, const QString& viewerAccountId, bool showAll) const
{
    using Issue = std::optional<ReportIssue>;
    if (id.isEmpty()) {
        // Both events are delivered while the listener is being attached, before the subscription
        // is returned. Nothing stays open, so the subscription has nothing to cancel.
        return Stream<Issue>([](Stream<Issue>::Listener listener) {
            listener.data(std::nullopt);
            listener.done();
            return StreamSubscription();
        });
    }
    // The closure copies the document reference and the log's address and does not hold the
    // service itself. The stream may therefore outlive this service, but not the log.
    return Stream<Issue>([document = issues_.doc(id), log = &log_, viewerAccountId, showAll](
                             Stream<Issue>::Listener listener) {
        auto link = std::make_shared<StreamSubscription::Link>();
        const auto onNext = [link, listener, log, viewerAccountId, showAll](
                                const DocumentSnapshot& snapshot) {
            // A snapshot that arrives once the link is inactive is dropped, so a cancelled
            // listener hears nothing more.
            if (!link->active)
                return;
            if (!snapshot.exists()) {
                listener.data(std::nullopt);
                return;
            }
            try {
                const ReportIssue issue = readIssue(snapshot);
                // With showAll false, viewer A gets the full report when its account is A and the
                // board view when it is B. With showAll true the account is not compared in
                // effect, and both come in full.
                listener.data(showAll || issue.accountId() == viewerAccountId ? issue : issue.boardView());
            } catch (const std::exception& e) {
                // The exception ends here and does not reach the listener as an error. The
                // subscription stays open, so a later readable snapshot of the same report is
                // delivered as usual.
                log->error(QStringLiteral("Skipped unreadable document %1: %2")
                               .arg(snapshot.path(), QString::fromUtf8(e.what())),
                    ServiceWrites::logInfo(reportIssueServiceClassName, QStringLiteral("getIssueById")));
            }
        };
        const auto onError = [link, listener](const Error& error) {
            if (link->active)
                listener.error(error);
        };
        // Held by a shared pointer that the canceller captures, so the registration stays alive as
        // long as the canceller does and can be removed through it.
        auto registration = std::make_shared<ListenerRegistration>(document.snapshots(onNext, onError));
        link->canceller = [registration] { registration->remove(); };
        return StreamSubscription(link);
    });
}

Stream<QList<ReportIssue>> ReportIssueService::getAllIssues(const QString& accountId, bool showAll) const
{
    const QString methodName = QStringLiteral("getAllIssues");
    const RecordStream::Context context { &log_, reportIssueServiceClassName, methodName, false };
    const std::optional<Stream<QList<ReportIssue>>> all
        = RecordStream::live<ReportIssue>(reportIssueServiceClassName + QLatin1Char('.') + methodName,
            std::optional<Query>(issues_), readIssue, context);
    if (!all)
        return {};
    // The filter runs on the delivered list and not in the query, because it depends on two fields
    // and on the viewer. For account A, its own report under review stays in full, B's report
    // under review is dropped, and B's report in another status is kept as its board view. The
    // order of the list is unchanged.
    return RecordStream::map<QList<ReportIssue>, QList<ReportIssue>>(
        *all,
        [accountId, showAll](const QList<ReportIssue>& issues) {
            if (showAll)
                return issues;
            QList<ReportIssue> shown;
            for (const ReportIssue& issue : issues) {
                if (issue.accountId() == accountId)
                    shown.append(issue);
                else if (issue.status() != IssueStatus::UNDER_REVIEW)
                    shown.append(issue.boardView());
            }
            return shown;
        },
        context);
}

Stream<QList<ReportVote>> ReportIssueService::getAccountVotes(const QString& accountId) const
{
    const QString methodName = QStringLiteral("getAccountVotes");
    // The two conditions are the same as those of the count in toggleVote, so this list shows the
    // votes that use up the account's limit. Keep both queries in step. When no live stream is
    // given, the caller gets a default-constructed one.
    return RecordStream::live<ReportVote>(reportIssueServiceClassName + QLatin1Char('.') + methodName,
        votes_.where(QStringLiteral("accountId"), QueryOperator::Equal, accountId)
            .where(QStringLiteral("released"), QueryOperator::Equal, false),
        readVote, RecordStream::Context { &log_, reportIssueServiceClassName, methodName, false })
        .value_or(Stream<QList<ReportVote>>());
}

// The query and the tracker name are taken by value because the coroutine may be suspended after
// the caller's own objects are gone.
QCoro::Task<Outcome<QList<ReportVote>>> ReportIssueService::readVotes(Query query, QString trackerName) const
{
    QCoro::Task<Outcome<QuerySnapshot>> readPending
        = FirestoreListenerTracker::trackFuture(trackerName, query.get());
    const Outcome<QuerySnapshot> read = co_await std::move(readPending);
    if (!read)
        co_return read.error();
    QList<ReportVote> votes;
    try {
        for (const DocumentSnapshot& document : read.value().documents())
            votes.append(readVote(document));
    } catch (const std::exception& e) {
        // One unreadable vote fails the whole read, where the live streams skip such a record.
        // Callers that go on to write votes thus stop before the first write and do not work from
        // an incomplete list.
        co_return Error(QStringLiteral("data-loss"), RecordReading::failureText(e));
    }
    co_return votes;
}

QCoro::Task<Outcome<QList<ReportVote>>> ReportIssueService::getVotesForIssue(const QString& issueId) const
{
    return readVotes(votes_.where(QStringLiteral("issueId"), QueryOperator::Equal, issueId),
        reportIssueServiceClassName + QStringLiteral(".getVotesForIssue"));
}

QCoro::Task<Outcome<int>> ReportIssueService::toggleVote(
    QString issueId, QString accountId, QString userEmail) const
{
    if (issueId.isEmpty() || accountId.isEmpty())
        co_return 0;
    // The vote's id is derived from the report and the account, so toggling twice addresses the
    // same document and a second vote for the same pair cannot arise beside the first.
    const DocumentReference voteRef = votes_.doc(ReportVote::idFor(issueId, accountId));
    const DocumentReference issueRef = issues_.doc(issueId);
    const Query unreleased = votes_.where(QStringLiteral("accountId"), QueryOperator::Equal, accountId)
                                 .where(QStringLiteral("released"), QueryOperator::Equal, false);
    // The time and the vote are prepared once, outside the closure, so a rerun of the transaction
    // writes the same values as the first attempt.
    const Timestamp now = time_.now();
    const ReportVote vote(ReportVote::Fields { .id = voteRef.id(),
        .issueId = issueId,
        .accountId = accountId,
        .released = false,
        .userEmail = userEmail });
    // Named before the await: GCC 12 destroys a temporary closure of an awaited call twice.
    const auto toggle = [&](Transaction& transaction) -> QCoro::Task<Outcome<int>> {
        const Outcome<DocumentSnapshot> held = co_await transaction.get(voteRef);
        if (!held)
            co_return held.error();
        // Withdrawing a vote returns before the count is read, so an account that has reached its
        // limit can still free a place.
        if (held.value().exists()) {
            transaction.remove(voteRef).update(issueRef, votesStep(-1));
            co_return -1;
        }
        // The count is read inside the transaction: a vote another program commits between
        // this count and this commit changes the result and reruns the attempt, so two
        // parents voting at once cannot pass the limit together.
        QCoro::Task<Outcome<QuerySnapshot>> counting = transaction.get(unreleased);
        const Outcome<QuerySnapshot> counted = co_await std::move(counting);
        if (!counted)
            co_return counted.error();
        // The count does not yet include the new vote: with 4 held the fifth is cast, with 5 held
        // the sixth is refused. The comparison is >= because resetVotesForIssue sets votes back to
        // unreleased without counting them, which can take an account past the limit.
        if (counted.value().size() >= maxUnreleasedVotes)
            co_return Error(QStringLiteral("resource-exhausted"), maxVotesReached);
        // Reads must come before writes in a store transaction, so the vote and the counter are
        // written after both reads have succeeded. Being in one commit, they change together or
        // not at all.
        transaction.set(voteRef, vote.forRequest(now)).update(issueRef, votesStep(1));
        co_return 1;
    };
    QCoro::Task<Outcome<int>> running = issues_.database()->runTransaction<int>(toggle);
    const Outcome<int> step = co_await std::move(running);
    // Reaching the limit is an expected answer and is not logged. It is recognised by its message,
    // since the store can also report "resource-exhausted" for reasons of its own.
    if (!step && step.error().message() != maxVotesReached)
        log_.error(step.error().message(),
            ServiceWrites::logInfo(reportIssueServiceClassName, QStringLiteral("toggleVote")));
    co_return step;
}

QCoro::Task<Outcome<void>> ReportIssueService::setReleased(
    QString issueId, bool released, QString methodName) const
{
    Query query = votes_.where(QStringLiteral("issueId"), QueryOperator::Equal, issueId);
    // Releasing skips votes that are already released, so a repeated call after a partial failure
    // goes on with the ones still open. Resetting has no such filter and rewrites the flag on
    // every vote of the report.
    if (released)
        query = query.where(QStringLiteral("released"), QueryOperator::Equal, false);
    QCoro::Task<Outcome<QList<ReportVote>>> votesPending
        = readVotes(query, reportIssueServiceClassName + QLatin1Char('.') + methodName);
    const Outcome<QList<ReportVote>> votes = co_await std::move(votesPending);
    if (!votes) {
        log_.error(votes.error().message(), ServiceWrites::logInfo(reportIssueServiceClassName, methodName));
        co_return votes.error();
    }
    const DocumentMap fields { { QStringLiteral("released"), released } };
    for (const ReportVote& vote : votes.value()) {
        QCoro::Task<Outcome<void>> writtenPending = ServiceWrites::logged(
            votes_.doc(vote.id()).update(fields), log_, reportIssueServiceClassName, methodName);
        const Outcome<void> written = co_await std::move(writtenPending);
        // Votes written before the failure keep their new flag; nothing is rolled back.
        if (!written)
            co_return written;
    }
    co_return Outcome<void>::success();
}

QCoro::Task<Outcome<void>> ReportIssueService::releaseVotesForIssue(QString issueId) const
{
    return setReleased(std::move(issueId), true, QStringLiteral("releaseVotesForIssue"));
}

QCoro::Task<Outcome<void>> ReportIssueService::resetVotesForIssue(QString issueId) const
{
    return setReleased(std::move(issueId), false, QStringLiteral("resetVotesForIssue"));
}

QCoro::Task<Outcome<void>> ReportIssueService::remove(QString id) const
{
    if (id.isEmpty())
        co_return Outcome<void>::success();
    const QString methodName = QStringLiteral("delete");
    QCoro::Task<Outcome<void>> removedPending
        = ServiceWrites::logged(issues_.doc(id).remove(), log_, reportIssueServiceClassName, methodName);
    const Outcome<void> removed = co_await std::move(removedPending);
    // The votes are touched after the report is gone, so a failed deletion of the report leaves
    // its votes as they were.
    if (!removed)
        co_return removed;
    QCoro::Task<Outcome<QList<ReportVote>>> votesPending
        = readVotes(votes_.where(QStringLiteral("issueId"), QueryOperator::Equal, id),
            reportIssueServiceClassName + QStringLiteral(".delete"));
    const Outcome<QList<ReportVote>> votes = co_await std::move(votesPending);
    if (!votes)
        co_return votes.error();
    for (const ReportVote& vote : votes.value()) {
        QCoro::Task<Outcome<void>> gonePending = ServiceWrites::logged(
            votes_.doc(vote.id()).remove(), log_, reportIssueServiceClassName, methodName);
        const Outcome<void> gone = co_await std::move(gonePending);
        if (!gone)
            co_return gone;
    }
    co_return Outcome<void>::success();
}

} // namespace zentavo
