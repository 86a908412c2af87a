#include "model/survey.h"

#include "model/record_reading.h"

#include <QRegularExpression>

namespace zentavo {

using RecordReading::optionalOf;

namespace {

// Line ends other than the line feed the text is split at end no option: such a line is not one.
const QRegularExpression& optionLine()
{
    static const QRegularExpression pattern(
        QStringLiteral("^\\s*[-*]\\s+(\\S[^\\r\\n\\x{2028}\\x{2029}]*)$"));
    return pattern;
}

} // namespace

Survey::Survey(Fields fields)
    : fields_(std::move(fields))
{
}

QStringList Survey::optionsOf(const QString& content)
{
    QStringList options;
    for (const QString& line : content.split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch match = optionLine().match(line);
        if (!match.hasMatch())
            continue;
        const QString option = match.captured(1).trimmed();
        if (!option.isEmpty())
            options.append(option);
    }
    return options;
}

QString Survey::bodyOf(const QString& content)
{
    QStringList lines;
    for (const QString& line : content.split(QLatin1Char('\n'))) {
        if (!optionLine().match(line).hasMatch())
            lines.append(line);
    }
    return lines.join(QLatin1Char('\n')).trimmed();
}

Survey Survey::fromDocumentSnapshot(const QString& id, const DocumentMap& data)
{
    return Survey(Fields {
        .id = id,
        .mapKey = optionalOf<QString>(data, QStringLiteral("mapKey")).value_or(QString()),
        .enabled = optionalOf<bool>(data, QStringLiteral("enabled")).value_or(false),
        .createdAt = optionalOf<Timestamp>(data, QStringLiteral("createdAt")),
        .createdBy = optionalOf<QString>(data, QStringLiteral("createdBy")),
    });
}

DocumentMap Survey::forRequest(const Timestamp& now) const
{
    return DocumentMap {
        { QStringLiteral("mapKey"), fields_.mapKey },
        { QStringLiteral("enabled"), fields_.enabled },
        { QStringLiteral("createdAt"), fields_.createdAt.value_or(now) },
        { QStringLiteral("createdBy"),
            fields_.createdBy ? DocumentValue(*fields_.createdBy) : DocumentValue() },
    };
}

} // namespace zentavo
