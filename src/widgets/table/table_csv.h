#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The CSV form of the table's export.
namespace zentavo::TableCsv {

// Records joined by CR LF (none after the last), fields by ",", UTF-8 without a byte-order
// mark. A field that a spreadsheet would take as a formula (it begins with "=", "+", "-",
// "@", a tab or a carriage return and is neither a plain number nor a lone "-") gets a
// leading apostrophe; then a field holding a comma, a line break or a double quote, or beginning or ending
// with a blank, is quoted with its quotes doubled. A null text is written as nothing.
QByteArray encode(const QList<QStringList>& records);

// One field as encode writes it.
QString encodeField(const QString& field);

} // namespace zentavo::TableCsv
