/*
 * Measures how fast the parsing helpers read fields out of document maps. A thousand documents of
 * 30 fields are built once, and each iteration reads every field of each one. A field's number
 * modulo 10 decides both the kind of value stored in makeDocuments and the reader used in
 * readEveryField, so the two switches must be changed together.
 */
#include "foundation/document_map.h"
#include "foundation/document_value.h"
#include "foundation/parsing_utils.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace zentavo;

namespace {

// Documents shaped like the records the readers serve: numbers stored as integers,
// doubles and numeric texts, texts, flags, nulls, timestamps, lists and maps.
std::vector<DocumentMap> makeDocuments(int count)
{
    std::vector<DocumentMap> documents;
    documents.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i) {
        DocumentMap doc;
        for (int f = 0; f < 30; ++f) {
            const QString key = QStringLiteral("field%1").arg(f);
            switch (f % 10) {
            case 0:
                doc.insert(key, qint64(i) * 1000 + f);
                break;
            case 1:
                doc.insert(key, 0.5 + i);
                break;
            case 2:
                // Digits held as text, for parseInt to convert: i = 2 and f = 12 store "26".
                doc.insert(key, QString::number(i * 7 + f));
                break;
            case 3:
                // The spaces are part of the value, so i = 7 stores " 7.25 " and parseDouble meets
                // padding around the number.
                doc.insert(key, QStringLiteral(" %1.25 ").arg(i));
                break;
            case 4:
                doc.insert(key, QStringLiteral("name-%1").arg(i));
                break;
            case 5:
                // f is 5, 15 or 25 here, always odd, so the flag is true for odd i. It is read
                // back through parseString, which makes this a read across types.
                doc.insert(key, (i + f) % 2 == 0);
                break;
            case 6:
                doc.insert(key, DocumentValue());
                break;
            case 7:
                doc.insert(key, Timestamp(1700000000 + i, 0));
                break;
            case 8:
                // "a" stands twice, so reading the list as a set also meets a duplicate: four
                // items, three distinct texts.
                doc.insert(key, DocumentList { "a", "b", "a", QString::number(i) });
                break;
            case 9:
                // A whole number stored as a double, read back with parseInt.
                doc.insert(key, 3.0);
                break;
            }
        }
        documents.push_back(std::move(doc));
    }
    return documents;
}

// Takes the key's position in the list as the field number, so keys must hold field0, field1 and
// so on in that order.
void readEveryField(const DocumentMap& doc, const std::vector<QString>& keys)
{
    for (std::size_t f = 0; f < keys.size(); ++f) {
        const QString& key = keys[f];
        switch (f % 10) {
        case 0:
        case 2:
        case 9:
            benchmark::DoNotOptimize(ParsingUtils::parseInt(doc, key));
            break;
        case 1:
        case 3:
            benchmark::DoNotOptimize(ParsingUtils::parseDouble(doc, key));
            break;
        case 4:
            benchmark::DoNotOptimize(ParsingUtils::parseStringNullable(doc, key));
            break;
        case 5:
            benchmark::DoNotOptimize(ParsingUtils::parseString(doc, key, QString()));
            break;
        case 6:
            benchmark::DoNotOptimize(ParsingUtils::parseDoubleNullable(doc, key));
            break;
        case 7:
            benchmark::DoNotOptimize(ParsingUtils::parseTimestampNullable(doc, key));
            break;
        case 8:
            benchmark::DoNotOptimize(ParsingUtils::parseStringSet(doc, key));
            break;
        }
    }
}

void BM_ParseThousandDocuments(benchmark::State& state)
{
    const std::vector<DocumentMap> documents = makeDocuments(1000);
    // The key texts are built before the loop, which keeps string formatting out of the figure.
    std::vector<QString> keys;
    for (int f = 0; f < 30; ++f)
        keys.push_back(QStringLiteral("field%1").arg(f));
    for (auto _ : state) {
        for (const DocumentMap& doc : documents)
            readEveryField(doc, keys);
    }
    // Items are documents, not fields: one iteration counts 1,000 items but makes 30,000 reads.
    state.SetItemsProcessed(state.iterations() * 1000);
}

} // namespace

BENCHMARK(BM_ParseThousandDocuments)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
