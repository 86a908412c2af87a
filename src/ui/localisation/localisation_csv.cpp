/*
 * Writes rows of texts as CSV and reads such a file back into checked entries. On the way out,
 * encode() passes every text through field() and joins the results. On the way in, readImport()
 * decodes the bytes, lets parse() split them into plain fields, and only then looks at what the
 * fields mean. The first problem ends the import with an error that names the row, so a caller
 * gets all the entries or none.
 */
#include "ui/localisation/localisation_csv.h"

#include "foundation/loc_key.h"
#include "foundation/string_extensions.h"
#include "ui/localisation/language_badge.h"

#include <optional>

namespace zentavo {

namespace {

QString _loc(const QString& key, const QString& page = QStringLiteral("page_super_admin"))
{
    return LocKey(page, key).text();
}

// The comparison is exact: "en" is found, "EN" or " en" is not.
std::optional<LangEnum> localisationCsvLanguage(const QString& text)
{
    for (const LangEnum language : LanguageBadge::all()) {
        if (code(language) == text)
            return language;
    }
    return std::nullopt;
}

Error localisationCsvRowError(const char* key, qsizetype row, const QString& detail = {})
{
    // The row number is injected first and the detail goes into that result, so the message text
    // has to take them in this order.
    QString message = StringExtensions::inject(_loc(QString::fromLatin1(key)), qint64(row));
    if (!detail.isEmpty())
        message = StringExtensions::inject(message, detail);
    return Error(QStringLiteral("invalid-argument"), message);
}

} // namespace

QString LocalisationCsv::field(const QString& text)
{
    const bool quoted = text.contains(QLatin1Char(',')) || text.contains(QLatin1Char('\n'))
        || text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('"'))
        || text.startsWith(QLatin1Char(' ')) || text.endsWith(QLatin1Char(' '));
    if (!quoted)
        return text;
    // Inner quotes are doubled before the outer pair is added: say "hi" becomes "say ""hi""".
    QString inner = text;
    inner.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

QByteArray LocalisationCsv::encode(const QList<QStringList>& rows)
{
    QStringList lines;
    lines.reserve(rows.size());
    for (const QStringList& row : rows) {
        QStringList fields;
        fields.reserve(row.size());
        for (const QString& text : row)
            fields.append(field(text));
        lines.append(fields.join(QLatin1Char(',')));
    }
    return lines.join(QStringLiteral("\r\n")).toUtf8();
}

QStringList LocalisationCsv::header()
{
    return { _loc(QStringLiteral("label_locale_key")), _loc(QStringLiteral("localisation_page_key")),
        _loc(QStringLiteral("localisation_text_key")), _loc(QStringLiteral("label_locale_value")) };
}

QString LocalisationCsv::fileName(const QList<LangEnum>& languages, const QDate& day)
{
    QStringList codes;
    for (const LangEnum language : languages)
        codes.append(code(language));
    return QStringLiteral("localisations_") + codes.join(QLatin1Char('_')) + QLatin1Char('_')
        + day.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(".csv");
}

Outcome<QList<QStringList>> LocalisationCsv::parse(const QString& text)
{
    QList<QStringList> rows;
    QStringList row;
    QString current;
    bool inQuotes = false;
    // Tells an empty quoted field from no field at all: a text of just "" gives one row with one
    // empty field, an empty text gives no row.
    bool fieldStarted = false;
    // Adds the open field even when it is empty, so a blank line becomes a row of one empty field.
    // Below the first row, readImport() rejects that for its field count.
    const auto endRow = [&] {
        row.append(current);
        rows.append(row);
        row.clear();
        current.clear();
        fieldStarted = false;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (inQuotes) {
            if (c == QLatin1Char('"')) {
                // Two quotes inside a quoted field stand for one, and the second is skipped here;
                // otherwise it would be read as the closing quote.
                if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"')) {
                    current.append(QLatin1Char('"'));
                    ++i;
                } else {
                    inQuotes = false;
                }
            } else {
                current.append(c);
            }
            continue;
        }
        // A quote opens a quoted field only as its very first character. Later it is ordinary
        // text, so a"b stays a"b.
        if (c == QLatin1Char('"') && !fieldStarted && current.isEmpty()) {
            inQuotes = true;
            fieldStarted = true;
        } else if (c == QLatin1Char(',')) {
            row.append(current);
            current.clear();
            fieldStarted = false;
        } else if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n')) {
            ++i;
            endRow();
        } else if (c == QLatin1Char('\n')) {
            endRow();
        } else {
            current.append(c);
            fieldStarted = true;
        }
    }
    // Line breaks inside quotes end no row, so this is the row in which the quote was opened:
    // after two finished rows it is 3.
    if (inQuotes)
        return localisationCsvRowError("import_row_quote", rows.size() + 1);
    // A last row without a line break after it.
    if (!row.isEmpty() || !current.isEmpty() || fieldStarted)
        endRow();
    return rows;
}

Outcome<QList<LocalisationCsv::Row>> LocalisationCsv::readImport(const QByteArray& bytes)
{
    QString text = QString::fromUtf8(bytes);
    // A mark left in front would stick to the first code, and a file without a header would lose
    // its first entry as a supposed header.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    const Outcome<QList<QStringList>> parsed = parse(text);
    if (!parsed.ok())
        return parsed.error();
    QList<QStringList> lines = parsed.value();
    qsizetype first = 0;
    if (!lines.isEmpty() && !localisationCsvLanguage(lines.first().value(0)))
        first = 1;
    QList<Row> rows;
    for (qsizetype i = first; i < lines.size(); ++i) {
        const QStringList& line = lines.at(i);
        // Counts from 1 with the header included, so the first entry below a header is row 2. A
        // value with line breaks still counts as one row.
        const qsizetype number = i + 1;
        if (line.size() != 4)
            return localisationCsvRowError("import_row_fields", number, QString::number(line.size()));
        const std::optional<LangEnum> language = localisationCsvLanguage(line.at(0));
        if (!language)
            return localisationCsvRowError("import_row_language", number, line.at(0));
        // Trimming serves the check alone: the keys are passed on as written. The value may be
        // empty.
        if (line.at(1).trimmed().isEmpty() || line.at(2).trimmed().isEmpty())
            return localisationCsvRowError("import_row_keys", number);
        rows.append(Row { *language, line.at(1), line.at(2), line.at(3) });
    }
    if (rows.isEmpty())
        return Error(QStringLiteral("invalid-argument"), _loc(QStringLiteral("import_empty")));
    return rows;
}

} // namespace zentavo
