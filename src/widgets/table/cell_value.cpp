/*
 * Turns the value of a table cell into text in two ways, reads the epoch milliseconds of an
 * instant and compares values. toString() returns a new string, while appendLowerText() writes the
 * lower-cased form straight into the caller's buffer. Both visit the variant with one overload per
 * alternative and recurse into lists, so a change to one text form has to be made in the other
 * too.
 */
#include "widgets/table/cell_value.h"

#include "foundation/document_value.h"

#include <QStringList>

#include <charconv>
#include <iterator>

namespace zentavo {

namespace {

// Works in microseconds to fill six decimals: 3,723,004 ms becomes "1:02:03.004000". Hours are not
// wrapped at 24.
QString durationText(std::chrono::milliseconds duration)
{
    qint64 micros = duration.count() * 1000;
    QString sign;
    // The sign comes off first, since division and remainder would otherwise make each part
    // negative. -1500 ms gives "-0:00:01.500000", where the zero hours alone could not show the
    // sign.
    if (micros < 0) {
        sign = QStringLiteral("-");
        micros = -micros;
    }
    const qint64 hours = micros / 3'600'000'000LL;
    const qint64 minutes = (micros / 60'000'000LL) % 60;
    const qint64 seconds = (micros / 1'000'000LL) % 60;
    const qint64 fraction = micros % 1'000'000LL;
    return sign + QString::number(hours) + QLatin1Char(':')
        + QStringLiteral("%1").arg(minutes, 2, 10, QLatin1Char('0')) + QLatin1Char(':')
        + QStringLiteral("%1").arg(seconds, 2, 10, QLatin1Char('0')) + QLatin1Char('.')
        + QStringLiteral("%1").arg(fraction, 6, 10, QLatin1Char('0'));
}

// Appends the number's decimal digits.
void appendNumber(QString& out, qint64 number)
{
    // The longest qint64 takes 20 characters with its sign, so to_chars() has room and its error
    // code needs no check. It writes no terminator; result.ptr marks the end.
    char digits[24];
    const auto result = std::to_chars(std::begin(digits), std::end(digits), number);
    out += QLatin1StringView(digits, result.ptr);
}

// Appends the number with at least `width` digits, zeros in front.
void appendPadded(QString& out, qint64 number, int width)
{
    char digits[24];
    const auto result = std::to_chars(std::begin(digits), std::end(digits), number);
    // For 4000 and width 6 this puts two zeros in front. A minus sign would count as a digit and
    // land behind the zeros, so callers take the sign off first.
    for (auto length = result.ptr - digits; length < width; ++length)
        out += QLatin1Char('0');
    out += QLatin1StringView(digits, result.ptr);
}

// Appends `text` lower-cased as QString::toLower() does; ASCII is lowered in place, any other
// text goes through toLower() itself (some letters lower to two).
void appendLower(QString& out, QStringView text)
{
    // The scan ends before anything is appended, so the fallback never follows a half-written
    // text.
    for (const QChar c : text) {
        if (c.unicode() >= 0x80) {
            out += text.toString().toLower();
            return;
        }
    }
    const qsizetype start = out.size();
    out += text;
    // Taken after the append, which may move the buffer. Starting at the old size leaves what the
    // caller had already written untouched.
    QChar* data = out.data() + start;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = data[i].unicode();
        if (c >= u'A' && c <= u'Z')
            data[i] = QChar(static_cast<char16_t>(c + (u'a' - u'A')));
    }
}

// Must produce the same characters as durationText(); there are no letters to lower.
void appendDurationText(QString& out, std::chrono::milliseconds duration)
{
    qint64 micros = duration.count() * 1000;
    if (micros < 0) {
        out += QLatin1Char('-');
        micros = -micros;
    }
    appendNumber(out, micros / 3'600'000'000LL);
    out += QLatin1Char(':');
    appendPadded(out, (micros / 60'000'000LL) % 60, 2);
    out += QLatin1Char(':');
    appendPadded(out, (micros / 1'000'000LL) % 60, 2);
    out += QLatin1Char('.');
    appendPadded(out, micros % 1'000'000LL, 6);
}

} // namespace

qint64 CellValue::instantMs() const
{
    if (const auto* timestamp = std::get_if<Timestamp>(&value_))
        return timestamp->toMillisecondsSinceEpoch();
    // std::get throws std::bad_variant_access for a value that is neither kind of instant, so
    // callers need isInstant() to hold.
    return std::get<QDateTime>(value_).toMSecsSinceEpoch();
}

QString CellValue::toString() const
{
    struct Visitor {
        QString operator()(std::monostate) const { return QStringLiteral("null"); }
        QString operator()(const QString& text) const { return text; }
        QString operator()(qint64 number) const { return QString::number(number); }
        QString operator()(double number) const { return DocumentValue::doubleText(number); }
        QString operator()(bool flag) const
        {
            return flag ? QStringLiteral("true") : QStringLiteral("false");
        }
        QString operator()(std::chrono::milliseconds duration) const { return durationText(duration); }
        QString operator()(const Timestamp& timestamp) const { return timestamp.toString(); }
        QString operator()(const QDateTime& dateTime) const { return dateTime.toString(Qt::ISODateWithMs); }
        QString operator()(const EnumCellValue& value) const
        {
            // The index and the localised title stay out of the text.
            return value.typeName + QLatin1Char('.') + value.valueName;
        }
        QString operator()(const List& list) const
        {
            QStringList parts;
            parts.reserve(static_cast<qsizetype>(list.size()));
            // Elements are not quoted, so a list of the one text "a, b" reads the same as a list
            // of "a" and "b". An empty list gives "[]".
            for (const CellValue& element : list)
                parts.append(element.toString());
            return QLatin1Char('[') + parts.join(QStringLiteral(", ")) + QLatin1Char(']');
        }
    };
    return std::visit(Visitor {}, value_);
}

void CellValue::appendLowerText(QString& out) const
{
    struct Visitor {
        // Being a reference, it can be appended to from the const overloads, and nested lists
        // share the one buffer.
        QString& out;
        void operator()(std::monostate) const { out += QLatin1StringView("null"); }
        void operator()(const QString& text) const { appendLower(out, text); }
        void operator()(qint64 number) const { appendNumber(out, number); }
        void operator()(double number) const { out += DocumentValue::doubleText(number).toLower(); }
        void operator()(bool flag) const
        {
            out += flag ? QLatin1StringView("true") : QLatin1StringView("false");
        }
        void operator()(std::chrono::milliseconds duration) const { appendDurationText(out, duration); }
        void operator()(const Timestamp& timestamp) const
        {
            // Spelled out in lower case to match Timestamp::toString(), so the two must change
            // together.
            out += QLatin1StringView("timestamp(seconds=");
            appendNumber(out, timestamp.seconds());
            out += QLatin1StringView(", nanoseconds=");
            appendNumber(out, timestamp.nanoseconds());
            out += QLatin1Char(')');
        }
        void operator()(const QDateTime& dateTime) const
        {
            out += dateTime.toString(Qt::ISODateWithMs).toLower();
        }
        void operator()(const EnumCellValue& value) const
        {
            appendLower(out, value.typeName);
            out += QLatin1Char('.');
            appendLower(out, value.valueName);
        }
        void operator()(const List& list) const
        {
            out += QLatin1Char('[');
            bool first = true;
            for (const CellValue& element : list) {
                if (!first)
                    out += QLatin1StringView(", ");
                first = false;
                element.appendLowerText(out);
            }
            out += QLatin1Char(']');
        }
    };
    std::visit(Visitor { out }, value_);
}

bool CellValue::operator==(const CellValue& other) const
{
    // The variant compares the held type first, so whole number 1 differs from real 1.0.
    // Enumeration values compare by their names alone, lists element by element, and a NaN real is
    // unequal even to itself.
    return value_ == other.value_;
}

} // namespace zentavo
