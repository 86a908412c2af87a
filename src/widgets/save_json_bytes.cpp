/*
 * Saves JSON bytes through the chooser and reduces the Outcome to a bool, throwing when it holds
 * an error.
 */
#include "widgets/save_json_bytes.h"

#include "foundation/exception.h"
#include "foundation/file_chooser.h"

namespace zentavo {

namespace {

const QString dialogTitle = QStringLiteral("Save JSON file");

// Changes its own copy of the name: "a:b?.json" gives "a-b-.json".
QString safeFileName(QString name)
{
    for (const QChar c : QStringLiteral("<>:\"/\\|?*")) {
        name.replace(c, QLatin1Char('-'));
    }
    return name;
}

} // namespace

QCoro::Task<bool> saveJsonBytes(FileChooser& chooser, QByteArray bytes, QString fileName)
{
    const Outcome<bool> saved
        = co_await chooser.saveBytes(dialogTitle, bytes, safeFileName(fileName), QString());
    // A cancelled dialog is the value false and does not throw.
    if (!saved) {
        throw Exception(saved.error().toString());
    }
    co_return saved.value();
}

} // namespace zentavo
