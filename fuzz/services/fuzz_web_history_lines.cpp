// A web-history chunk's text (JSON lines written by the family's other devices): records
// for the lines that are JSON objects, the others skipped with the first one described, and
// no record without its line.

#include "fuzz/fuzz_target.h"

#include "services/web_history_service.h"

using namespace zentavo;

ZENTAVO_FUZZ_TARGET(web_history_lines)
{
    const QByteArray text = fuzz::bytes(data, size);
    std::optional<QString> firstError;
    const QList<WebHistoryRecord> records = WebHistoryService::readLines(text, &firstError);
    qsizetype lines = 0;
    for (const QByteArray& line : text.split('\n')) {
        if (!line.trimmed().isEmpty())
            ++lines;
    }
    ZENTAVO_FUZZ_CHECK(records.size() <= lines);
    if (records.size() < lines)
        ZENTAVO_FUZZ_CHECK(firstError && !firstError->isEmpty());
    (void)WebHistoryService::chunkMaxEnd(QString::fromUtf8(text.left(200)));
    return 0;
}
