/*
 * Holds the state of one upload and hands its end to everyone waiting. The code running the upload
 * feeds reportProgress() and then calls finish(), which stores outcome_; from then on further
 * reports, finishes and cancels change nothing. Waiters learn of the end through the event stream,
 * a completion callback or result().
 */
#include "cloud/storage_upload_task.h"

#include "cloud/storage_error_codes.h"
#include "foundation/uncaught_error_registry.h"

#include <QCoro/QCoroSignal>

namespace zentavo {

StorageUploadTask::StorageUploadTask(QObject* parent)
    : QObject(parent)
{
}

StorageUploadTask::~StorageUploadTask() = default;

QCoro::Task<Outcome<StorageTaskSnapshot>> StorageUploadTask::result()
{
    if (!outcome_) {
        co_await qCoro(this, &StorageUploadTask::completed);
    }
    // A copy: the task's promise moves from any non-const value handed to it, and every caller
    // of result() gets the outcome.
    co_return Outcome<StorageTaskSnapshot>(*outcome_);
}

void StorageUploadTask::onComplete(Completion done)
{
    if (outcome_) {
        UncaughtErrorRegistry::guard(QStringLiteral("upload completion"), [&] { done(*outcome_); });
        return;
    }
    completions_.append(std::move(done));
}

void StorageUploadTask::cancel()
{
    // Only raises a flag: the task itself ends when finish() is called.
    if (!outcome_) {
        cancelRequested_ = true;
    }
}

void StorageUploadTask::reportProgress(qint64 bytesTransferred, qint64 totalBytes)
{
    if (outcome_) {
        return;
    }
    snapshot_.bytesTransferred = bytesTransferred;
    snapshot_.totalBytes = totalBytes;
    events_.add(snapshot_);
    Q_EMIT progressed(snapshot_);
}

void StorageUploadTask::finish(Outcome<StorageTaskSnapshot> outcome)
{
    if (outcome_) {
        return;
    }
    if (outcome.ok()) {
        snapshot_ = outcome.value();
    } else {
        // The byte counts stay as last reported: a cancel after 3 of 10 bytes still shows 3 of 10.
        snapshot_.state = outcome.error().code() == storage_error::canceled
            ? StorageTaskSnapshot::State::Canceled
            : StorageTaskSnapshot::State::Error;
    }
    // Set before anyone is told, so a callback that calls onComplete() or result() finds the end
    // already there.
    outcome_ = std::move(outcome);
    if (outcome_->ok()) {
        events_.add(snapshot_);
    } else {
        events_.addError(outcome_->error());
    }
    events_.close();
    const QList<Completion> completions = std::exchange(completions_, {});
    for (const Completion& done : completions) {
        UncaughtErrorRegistry::guard(QStringLiteral("upload completion"), [&] { done(*outcome_); });
    }
    Q_EMIT completed();
}

} // namespace zentavo

#include "moc_storage_upload_task.cpp"
