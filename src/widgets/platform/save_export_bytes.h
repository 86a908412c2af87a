#pragma once

#include "foundation/outcome.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>

namespace zentavo {

class FileChooser;

// Offers an export in the save dialog titled `title` (any file type), with each of
// < > : " / \ | ? * in the suggested name replaced by "-". True when saved, false when the
// user cancelled, an Error when the file could not be written. The chooser must outlive the
// task.
[[nodiscard]] QCoro::Task<Outcome<bool>> saveExportBytes(
    FileChooser& chooser, QString title, QByteArray bytes, QString fileName);

} // namespace zentavo
