/*
 * Supplies the CSV dialog's title and returns saveExportBytes()'s task directly, without a
 * coroutine of its own.
 */
#include "widgets/platform/save_csv_bytes.h"

#include "widgets/platform/save_export_bytes.h"

namespace zentavo {

QCoro::Task<Outcome<bool>> saveCsvBytes(FileChooser& chooser, QByteArray bytes, QString fileName)
{
    return saveExportBytes(chooser, QStringLiteral("Save CSV file"), std::move(bytes), std::move(fileName));
}

} // namespace zentavo
