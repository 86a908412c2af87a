/*
 * Looks up, lists and changes release notes in one Firestore collection. The two streams differ
 * just in their query and share the private live helper, which adds tracking, reading and logging.
 * The single lookup turns every failure into a log line and an empty result, whereas the writes
 * hand their outcome back to the caller as well as logging a failure.
 */
#include "services/release_note_service.h"

#include "cloud/firestore_listener_tracker.h"
#include "cloud/firestore_provider.h"
#include "foundation/log_service.h"
#include "model/record_reading.h"
#include "services/added_document.h"
#include "services/record_stream.h"
#include "services/service_writes.h"

#include <exception>

namespace zentavo {

namespace {

const QString releaseNoteServiceClassName = QStringLiteral("ReleaseNoteService");

// May throw on a document that does not read: get catches it itself, and RecordStream does so for
// the streams.
ReleaseNote readNote(const DocumentSnapshot& document)
{
    return ReleaseNote::fromDocumentSnapshot(document.id(), document.data());
}

} // namespace

const QString ReleaseNoteService::collectionName = QStringLiteral("release_notes");

ReleaseNoteService::ReleaseNoteService(FirestoreProvider& provider, LogService& log)
    : log_(log)
    , releaseNoteCollection_(provider.firestore(), collectionName)
{
}

// The result does not tell a missing note from a failed read; just the log does. The service must
// outlive the task, because log_ is used after the wait.
QCoro::Task<std::optional<ReleaseNote>> ReleaseNoteService::get(
    int platformId, QString version, qint64 build) const
{
    // All three values must match exactly, the version as text: "1.9" does not find a note stored
    // as "1.9.0".
    const Query query
        = releaseNoteCollection_.where(QStringLiteral("platformId"), QueryOperator::Equal, platformId)
              .where(QStringLiteral("version"), QueryOperator::Equal, version)
              .where(QStringLiteral("build"), QueryOperator::Equal, build);
    const Outcome<QuerySnapshot> read = co_await FirestoreListenerTracker::trackFuture(
        releaseNoteServiceClassName + QStringLiteral(".get"), query.get());
    if (!read) {
        log_.error(read.error().message(),
            ServiceWrites::logInfo(releaseNoteServiceClassName, QStringLiteral("get")));
        co_return std::nullopt;
    }
    // first() needs a non-empty list, so this check has to stay ahead of it.
    if (read.value().isEmpty())
        co_return std::nullopt;
    try {
        co_return readNote(read.value().documents().first());
    } catch (const std::exception& e) {
        log_.error(RecordReading::failureText(e),
            ServiceWrites::logInfo(releaseNoteServiceClassName, QStringLiteral("get")));
        co_return std::nullopt;
    }
}

// `methodName` serves twice, in the tracker name, such as "ReleaseNoteService.releaseNotesStream",
// and in the log lines. A query that could not be built is logged and replaced by a default
// stream.
Stream<QList<ReleaseNote>> ReleaseNoteService::live(const QString& methodName, const Query& query) const
{
    return RecordStream::live<ReleaseNote>(releaseNoteServiceClassName + QLatin1Char('.') + methodName, query,
        readNote, RecordStream::Context { &log_, releaseNoteServiceClassName, methodName, false })
        .value_or(Stream<QList<ReleaseNote>>());
}

// Firestore leaves a document out of a query ordered by a field it lacks, so a note needs all
// three fields to be listed here.
Stream<QList<ReleaseNote>> ReleaseNoteService::releaseNotesStream() const
{
    return live(QStringLiteral("releaseNotesStream"),
        releaseNoteCollection_.orderBy(QStringLiteral("platformId"))
            .orderBy(QStringLiteral("version"))
            .orderBy(QStringLiteral("build")));
}

// The equality filter fixes the platform, so ordering starts at the version.
Stream<QList<ReleaseNote>> ReleaseNoteService::releaseNotesByPlatformIdStream(int platformId) const
{
    return live(QStringLiteral("releaseNotesByPlatformIdStream"),
        releaseNoteCollection_.where(QStringLiteral("platformId"), QueryOperator::Equal, platformId)
            .orderBy(QStringLiteral("version"))
            .orderBy(QStringLiteral("build")));
}

QCoro::Task<Outcome<void>> ReleaseNoteService::add(const DocumentMap& fields) const
{
    return ServiceWrites::logged(AddedDocument::outcome(releaseNoteCollection_.add(fields)), log_,
        releaseNoteServiceClassName, QStringLiteral("add"));
}

// Changes just the fields given and, unlike a set, fails when no document has this id.
QCoro::Task<Outcome<void>> ReleaseNoteService::update(const QString& id, const DocumentMap& fields) const
{
    return ServiceWrites::logged(releaseNoteCollection_.doc(id).update(fields), log_,
        releaseNoteServiceClassName, QStringLiteral("update"));
}

QCoro::Task<Outcome<void>> ReleaseNoteService::remove(const QString& id) const
{
    return ServiceWrites::logged(
        releaseNoteCollection_.doc(id).remove(), log_, releaseNoteServiceClassName, QStringLiteral("delete"));
}

} // namespace zentavo
