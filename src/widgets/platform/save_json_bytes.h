#pragma once

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>

namespace zentavo {

class FileChooser;

// Offers a JSON export in the save dialog titled "Save JSON file" (any file type), with
// each of < > : " / \ | ? * in the suggested name replaced by "-". True when the user chose
// a place and the bytes were written there, false when the dialog was cancelled. A failed
// write is thrown as an Exception carrying the chooser's error text. The chooser must
// outlive the task.
[[nodiscard]] QCoro::Task<bool> saveJsonBytes(FileChooser& chooser, QByteArray bytes, QString fileName);

} // namespace zentavo
