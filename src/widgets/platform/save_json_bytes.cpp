/*
 * Awaits saveExportBytes() and turns its Outcome into a bool or an Exception.
 */
#include "widgets/platform/save_json_bytes.h"

#include "foundation/exception.h"
#include "widgets/platform/save_export_bytes.h"

namespace zentavo {

QCoro::Task<bool> saveJsonBytes(FileChooser& chooser, QByteArray bytes, QString fileName)
{
    const Outcome<bool> saved = co_await saveExportBytes(
        chooser, QStringLiteral("Save JSON file"), std::move(bytes), std::move(fileName));
    // A cancel is a value, false, and not an error, so it passes this test.
    if (!saved) {
        throw Exception(saved.error().toString());
    }
    co_return saved.value();
}

} // namespace zentavo
