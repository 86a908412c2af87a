#pragma once

#include "foundation/outcome.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>

namespace zentavo {

class FileChooser;

// Offers a CSV export in the save dialog titled "Save CSV file", with each of < > : " / \ | ?
// * in the suggested name replaced by "-". True when saved, false when the user cancelled,
// an Error when the file could not be written (an existing file is then left as it was), so
// the caller can tell the user. The chooser must outlive the task.
[[nodiscard]] QCoro::Task<Outcome<bool>> saveCsvBytes(
    FileChooser& chooser, QByteArray bytes, QString fileName);

} // namespace zentavo
