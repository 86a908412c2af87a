/*
 * Offers CSV bytes through the chooser's save dialog, with the suggested name adjusted first:
 * "1/2.csv" becomes "1-2.csv".
 */
#include "widgets/save_csv_bytes.h"

#include "foundation/file_chooser.h"

namespace zentavo {

QCoro::Task<Outcome<bool>> saveCsvBytes(FileChooser& chooser, QByteArray bytes, QString fileName)
{
    for (const QChar c : QStringLiteral("<>:\"/\\|?*"))
        fileName.replace(c, QLatin1Char('-'));
    co_return co_await chooser.saveBytes(
        QStringLiteral("Save CSV file"), std::move(bytes), fileName, QString());
}

} // namespace zentavo
