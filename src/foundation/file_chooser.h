#pragma once

#include "foundation/outcome.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

namespace zentavo {

// Lets the user pick files through the system's dialogs. The widgets layer supplies the
// real one; tests use a fake.
//
// A filter is a name filter such as "JSON files (*.json)"; several are separated by ";;";
// an empty filter allows any file.
class FileChooser {
public:
    virtual ~FileChooser() = default;

    // Asks where to save, offering `suggestedName`, and writes the bytes there, replacing
    // the file. True when saved, false when the user cancelled; an Error when the file
    // could not be written (the old file, if any, is then left as it was).
    [[nodiscard]] virtual QCoro::Task<Outcome<bool>> saveBytes(
        QString title, QByteArray bytes, QString suggestedName, QString filter)
        = 0;

    // Asks for one existing file; its path, or nothing when the user cancelled.
    [[nodiscard]] virtual QCoro::Task<std::optional<QString>> openFile(QString title, QString filter) = 0;
};

} // namespace zentavo
