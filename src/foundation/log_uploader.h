#pragma once

#include "foundation/outcome.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

namespace zentavo {

// Where an uploaded log goes: one object put into a cloud-storage bucket. The storage layer
// implements it; the log only knows this much.
class LogUploader {
public:
    virtual ~LogUploader();
    [[nodiscard]] virtual QCoro::Task<Outcome<void>> putBytes(
        QString bucket, QString path, QByteArray bytes, QString contentType)
        = 0;
};

// What an upload did: its outcome and the keys of the kept entries it carried, which are the
// only ones to clear after a success.
struct LogUpload {
    Outcome<void> outcome = Outcome<void>::success();
    QStringList keys;
    QString path;
};

} // namespace zentavo
