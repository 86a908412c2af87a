#pragma once

#include "foundation/lang_enum.h"
#include "foundation/outcome.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace zentavo {

// The texts' CSV file, in the layout of the editor's export: a header row, then one row per
// entry of language code (lower case), page key, text key and value; fields separated by ",",
// rows by CR LF with none after the last, a field quoted (inner quotes doubled) when it holds a
// comma, a line break or a quote or begins or ends with a space. UTF-8 without a byte-order
// mark. Texts that begin with "-", "=" or "+" stay as they are: they are texts of the program,
// not formulas of a spreadsheet.
class LocalisationCsv {
public:
    struct Row {
        LangEnum language = LangEnum::EN;
        QString pageKey;
        QString textKey;
        QString value;

        bool operator==(const Row&) const = default;
    };

    LocalisationCsv() = delete;

    static QString field(const QString& text);
    static QByteArray encode(const QList<QStringList>& rows);
    // The header row's texts, in the shown language.
    static QStringList header();
    // "localisations_fr_en_2026-01-02.csv": the chosen codes in their order and the day.
    static QString fileName(const QList<LangEnum>& languages, const QDate& day);

    // The rows of fields of a CSV text (CR LF or LF between rows, a final line break or none);
    // an error for a quoted field that does not end.
    static Outcome<QList<QStringList>> parse(const QString& text);
    // The entries of an export's file, every row checked before any is given: four fields, a
    // known language code, page and text keys not blank. A first row that does not start with
    // a language code is the header. The error says which row fails and why.
    static Outcome<QList<Row>> readImport(const QByteArray& bytes);
};

} // namespace zentavo
