// A texts' CSV file staff upload to the localisation editor, as any bytes: the entries or an
// error that says why, never both; the entries are only those of known languages with page
// and text keys; and the entries, exported again in the editor's layout and read back, are
// the same entries.

#include "fuzz/fuzz_target.h"

#include "foundation/lang_enum.h"
#include "ui/localisation/localisation_csv.h"

using namespace zentavo;

ZENTAVO_FUZZ_TARGET(localisation_csv)
{
    const Outcome<QList<LocalisationCsv::Row>> read = LocalisationCsv::readImport(fuzz::bytes(data, size));
    if (!read.ok()) {
        ZENTAVO_FUZZ_CHECK(!read.error().message().isEmpty());
        return 0;
    }
    ZENTAVO_FUZZ_CHECK(!read.value().isEmpty());
    QList<QStringList> exported { LocalisationCsv::header() };
    for (const LocalisationCsv::Row& row : read.value()) {
        ZENTAVO_FUZZ_CHECK(!row.pageKey.trimmed().isEmpty() && !row.textKey.trimmed().isEmpty());
        exported.append({ code(row.language), row.pageKey, row.textKey, row.value });
    }
    const Outcome<QList<LocalisationCsv::Row>> again
        = LocalisationCsv::readImport(LocalisationCsv::encode(exported));
    ZENTAVO_FUZZ_CHECK(again.ok() && again.value() == read.value());
    return 0;
}
