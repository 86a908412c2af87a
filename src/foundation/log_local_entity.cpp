/*
 * Builds log entries, stamps them with local time and converts them to and from JSON and a
 * readable line. instance() makes a new entry, toJson() gives the form that is stored, and
 * fromJson() followed by toString() turns a stored one back into a line of text. The only state
 * shared between calls is the per-thread text of the last second that isoDate() formatted.
 */
#include "foundation/log_local_entity.h"

#include "foundation/clock_source.h"
#include "foundation/format_error.h"
#include "foundation/json_codec.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

namespace zentavo {

namespace {

// Throws instead of returning an empty text, so fromJson() can tell a missing field from one
// stored as "".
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
    // Stays unset when no extra information was given, which toJson() writes as null; an empty map
    // stays an empty map.
    std::optional<DocumentMap> texts;
    if (extraInfo) {
        // Most extra information is texts already ({methodName, className}): kept as given.
        const bool allTexts = std::all_of(extraInfo->begin(), extraInfo->end(),
            [](const DocumentMap::Entry& entry) { return entry.second.isText(); });
        if (allTexts) {
            texts = *extraInfo;
        } else {
            texts.emplace();
            for (const auto& [key, value] : *extraInfo)
                texts->insert(key, value.toString());
        }
    }
    return LogLocalEntity(isoDate(ClockSource::instance().nowMs()), message, logLevel, std::move(texts));
}

QString LogLocalEntity::isoDate(qint64 millisecondsSinceEpoch)
{
    // Device local time on purpose: the operator reads it beside the machine's own clock. The
    // conversion to local time (which asks the system for its zone file every time) is made
    // once a second: within one second and one zone only the milliseconds change.
    struct SecondText {
        // No millisecond count divided by 1000 reaches this value, so the first call on a thread
        // fills the cache.
        qint64 second = std::numeric_limits<qint64>::min();
        std::string zone;
        char text[32] = {};
    };
    // One cache per thread, so no lock is needed.
    thread_local SecondText cached;
    qint64 second = millisecondsSinceEpoch / 1000;
    qint64 millisecond = millisecondsSinceEpoch % 1000;
    // Division truncates toward zero, so times before 1970 need a correction: -1 ms gives second 0
    // and millisecond -1, which become second -1 and millisecond 999.
    if (millisecond < 0) {
        --second;
        millisecond += 1000;
    }
    const char* zoneVariable = std::getenv("TZ");
    // The "=" keeps a TZ that is set but empty ("=") apart from one that is not set (""), so a
    // change between the two refreshes the cache.
    const std::string zone = zoneVariable != nullptr ? std::string("=") + zoneVariable : std::string();
    if (second != cached.second || zone != cached.zone) {
        const QDateTime local = QDateTime::fromMSecsSinceEpoch(second * 1000, Qt::LocalTime);
        const QDate date = local.date();
        const QTime time = local.time();
        std::snprintf(cached.text, sizeof cached.text, "%04d-%02d-%02dT%02d:%02d:%02d", date.year(),
            date.month(), date.day(), time.hour(), time.minute(), time.second());
        cached.second = second;
        cached.zone = zone;
    }
    char text[40];
    // The cached 19 characters get their milliseconds here, padded to three digits: 7 ms after
    // 12:30:05 ends in "12:30:05.007".
    std::snprintf(text, sizeof text, "%s.%03d", cached.text, static_cast<int>(millisecond));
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
    // An unknown level name does not fail the entry; it is read as `all`.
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
    // An empty map adds nothing to the line, just like no extra information.
    if (extraInfo_ && !extraInfo_->isEmpty()) {
        QStringList parts;
        for (const auto& [key, value] : *extraInfo_)
            parts.append(key + QStringLiteral(": ") + value.toString());
        text += QStringLiteral(" - Extra Info: { ") + parts.join(QLatin1Char(',')) + QStringLiteral(" }");
    }
    return text;
}

} // namespace zentavo
