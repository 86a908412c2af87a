#include "widgets/table/cell_value.h"

#include "foundation/document_value.h"

#include <QStringList>

namespace zentavo {

namespace {

QString durationText(std::chrono::milliseconds duration)
{
    qint64 micros = duration.count() * 1000;
    QString sign;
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

} // namespace

qint64 CellValue::instantMs() const
{
    if (const auto* timestamp = std::get_if<Timestamp>(&value_))
        return timestamp->toMillisecondsSinceEpoch();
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
            return value.typeName + QLatin1Char('.') + value.valueName;
        }
        QString operator()(const List& list) const
        {
            QStringList parts;
            parts.reserve(static_cast<qsizetype>(list.size()));
            for (const CellValue& element : list)
                parts.append(element.toString());
            return QLatin1Char('[') + parts.join(QStringLiteral(", ")) + QLatin1Char(']');
        }
    };
    return std::visit(Visitor {}, value_);
}

bool CellValue::operator==(const CellValue& other) const
{
    return value_ == other.value_;
}

} // namespace zentavo
