/*
 * Turns records of text into CSV bytes. encode() passes every field through encodeField(), which
 * first defuses formula starts and then decides on quoting, and joins the results.
 */
#include "widgets/table/table_csv.h"

#include <QRegularExpression>

namespace zentavo::TableCsv {

namespace {

// Accepts "-5", "+1.5e3" and ".5", but not "-A1", so signed numbers keep their form.
bool isPlainNumber(const QString& field)
{
    static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)([eE][+-]?\\d+)?$"));
    return number.match(field).hasMatch();
}

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

} // namespace

QString encodeField(const QString& field)
{
    if (field.isEmpty())
        return QString();
    QString text = field;
    // front() needs a non-empty text, which the early return ensures.
    const QChar first = text.front();
    const bool formulaStart = first == QLatin1Char('=') || first == QLatin1Char('+')
        || first == QLatin1Char('-') || first == QLatin1Char('@') || first == QLatin1Char('\t')
        || first == QLatin1Char('\r');
    // A lone "-" (the ledger's zero) is no formula.
    if (formulaStart && !isPlainNumber(text) && text != QStringLiteral("-"))
        text.prepend(QLatin1Char('\''));
    // Looks at the text after the apostrophe was added: "=A,B" becomes '=A,B and is then quoted
    // for its comma.
    const bool quote = text.contains(QLatin1Char(',')) || text.contains(QLatin1Char('\n'))
        || text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('"')) || isBlank(text.front())
        || isBlank(text.back());
    if (!quote)
        return text;
    // Inner quotes are doubled before the outer ones are added, or those would double too.
    text.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

QByteArray encode(const QList<QStringList>& records)
{
    QStringList lines;
    lines.reserve(records.size());
    for (const QStringList& record : records) {
        QStringList fields;
        fields.reserve(record.size());
        for (const QString& field : record)
            fields.append(encodeField(field));
        lines.append(fields.join(QLatin1Char(',')));
    }
    return lines.join(QStringLiteral("\r\n")).toUtf8();
}

} // namespace zentavo::TableCsv
