#pragma once

#include "foundation/error.h"

#include <QList>

#include <optional>

namespace zentavo {

// Test interface of the file storage: operations that fail on demand and uploads
// that crawl. A planned failure hits the next operation of its kind.
class StorageFaultInjector {
public:
    enum class Operation { Upload, Download, List };

    // code is one of storage_error.
    void failNext(Operation operation, const QString& code);
    // The planned failure of this kind, taken out of the plan.
    std::optional<Error> take(Operation operation);

    // A pause on the clock source after each upload step.
    void setUploadStepDelay(qint64 delayMs) { uploadStepDelayMs_ = delayMs; }
    qint64 uploadStepDelay() const { return uploadStepDelayMs_; }

    void clear();

private:
    QList<std::pair<Operation, QString>> planned_;
    qint64 uploadStepDelayMs_ = 0;
};

} // namespace zentavo
