#pragma once

#include "cloud/storage_task_snapshot.h"
#include "foundation/outcome.h"
#include "foundation/stream.h"
#include "foundation/stream_controller.h"

#include <QCoro/QCoroTask>
#include <QObject>

#include <functional>
#include <optional>

namespace zentavo {

// One running upload. Progress comes as snapshots (the total is known from the
// first one); the task ends once, in success, failure or cancellation, and any
// number of callers may wait for that end.
class StorageUploadTask : public QObject {
    Q_OBJECT
public:
    using Completion = std::function<void(const Outcome<StorageTaskSnapshot>&)>;

    explicit StorageUploadTask(QObject* parent = nullptr);
    ~StorageUploadTask() override;

    StorageTaskSnapshot snapshot() const { return snapshot_; }
    bool isComplete() const { return outcome_.has_value(); }
    bool isCancelRequested() const { return cancelRequested_; }

    // Every snapshot from now on; the stream ends with the task, with an error when it fails.
    Stream<StorageTaskSnapshot> snapshotEvents() const { return events_.stream(); }
    // The final snapshot, or the failure ("canceled" after cancel()).
    [[nodiscard]] QCoro::Task<Outcome<StorageTaskSnapshot>> result();
    // Calls done once with the end (at once when the task has already ended).
    void onComplete(Completion done);

    // Stops the upload before its object is written; nothing is stored.
    void cancel();

    // Called by the storage that runs the upload.
    void reportProgress(qint64 bytesTransferred, qint64 totalBytes);
    void finish(Outcome<StorageTaskSnapshot> outcome);

Q_SIGNALS:
    void progressed(const zentavo::StorageTaskSnapshot& snapshot);
    void completed();

private:
    StorageTaskSnapshot snapshot_;
    std::optional<Outcome<StorageTaskSnapshot>> outcome_;
    StreamController<StorageTaskSnapshot> events_;
    QList<Completion> completions_;
    bool cancelRequested_ = false;
};

} // namespace zentavo
