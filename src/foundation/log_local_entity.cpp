#include "foundation/log_local_entity.h"

#include "foundation/clock_source.h"
#include "foundation/format_error.h"
#include "foundation/json_codec.h"

#include <cstdio>

namespace zentavo {

namespace {

QString logLocalEntityRequiredText(const DocumentMap& map, const char* key)
{
    const DocumentValue* value = map.find(QLatin1String(key));
    if (!value || !value->isText())
        throw FormatError(
            QStringLiteral("Log entry field \"%1\" is missing or not a text").arg(QLatin1String(key)));
    return value->toText();
}

} // namespace

LogLocalEntity::LogLocalEntity(
    QString date, QString message, LogLevel logLevel, std::optional<DocumentMap> extraInfo)
    : date_(std::move(date))
    , message_(std::move(message))
    , logLevel_(logLevel)
    , extraInfo_(std::move(extraInfo))
{
}

LogLocalEntity LogLocalEntity::instance(
    const QString& message, LogLevel logLevel, const std::optional<DocumentMap>& extraInfo)
{
    std::optional<DocumentMap> texts;
    if (extraInfo) {
        texts.emplace();
        for (const auto& [key, value] : *extraInfo)
            texts->insert(key, value.toString());
    }
    return LogLocalEntity(isoDate(ClockSource::instance().nowMs()), message, logLevel, std::move(texts));
}

QString LogLocalEntity::isoDate(qint64 millisecondsSinceEpoch)
{
    // Device local time on purpose: the operator reads it beside the machine's own clock.
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(millisecondsSinceEpoch, Qt::LocalTime);
    const QDate date = local.date();
    const QTime time = local.time();
    // Every log line makes one; a format string would be parsed again each time.
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03d", date.year(), date.month(),
        date.day(), time.hour(), time.minute(), time.second(), time.msec());
    return QString::fromLatin1(text);
}

QByteArray LogLocalEntity::toJson() const
{
    DocumentMap map;
    map.insert(QStringLiteral("date"), date_);
    map.insert(QStringLiteral("message"), message_);
    map.insert(QStringLiteral("logLevel"), valueName(logLevel_));
    map.insert(QStringLiteral("extraInfo"), extraInfo_ ? DocumentValue(*extraInfo_) : DocumentValue());
    return JsonCodec::serialize(map);
}

LogLocalEntity LogLocalEntity::fromJson(const QByteArray& json)
{
    const DocumentValue parsed = JsonCodec::parse(json);
    if (!parsed.isMap())
        throw FormatError(QStringLiteral("A log entry is not a JSON object"));
    const DocumentMap& map = parsed.toMap();
    const QString date = logLocalEntityRequiredText(map, "date");
    const QString message = logLocalEntityRequiredText(map, "message");
    const LogLevel level = LogLevels::evaluate(logLocalEntityRequiredText(map, "logLevel"));
    std::optional<DocumentMap> extra;
    const DocumentValue extraValue = map.value(QStringLiteral("extraInfo"));
    if (extraValue.isMap())
        extra = extraValue.toMap();
    else if (!extraValue.isNull())
        throw FormatError(QStringLiteral("Log entry field \"extraInfo\" is neither an object nor null"));
    return LogLocalEntity(date, message, level, std::move(extra));
}

QString LogLocalEntity::toString() const
{
    QString text = date_ + QStringLiteral(" - Type: ") + valueName(logLevel_) + QStringLiteral(" - Message: ")
        + message_;
    if (extraInfo_ && !extraInfo_->isEmpty()) {
        QStringList parts;
        for (const auto& [key, value] : *extraInfo_)
            parts.append(key + QStringLiteral(": ") + value.toString());
        text += QStringLiteral(" - Extra Info: { ") + parts.join(QLatin1Char(',')) + QStringLiteral(" }");
    }
    return text;
}

} // namespace zentavo
