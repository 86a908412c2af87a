/*
 * Adjusts the suggested name, then leaves the dialog and the writing to the chooser: "a/b:c.csv"
 * is offered as "a-b-c.csv".
 */
#include "widgets/platform/save_export_bytes.h"

#include "foundation/file_chooser.h"

namespace zentavo {

QCoro::Task<Outcome<bool>> saveExportBytes(
    FileChooser& chooser, QString title, QByteArray bytes, QString fileName)
{
    for (const QChar c : QStringLiteral("<>:\"/\\|?*"))
        fileName.replace(c, QLatin1Char('-'));
    co_return co_await chooser.saveBytes(std::move(title), std::move(bytes), std::move(fileName), QString());
}

} // namespace zentavo
