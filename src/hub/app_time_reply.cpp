#include "hub/app_time_reply.h"

#include "foundation/document_map.h"
#include "foundation/document_value.h"
#include "foundation/format_error.h"
#include "foundation/json_codec.h"
#include "foundation/time_service.h"

#include <QDateTime>
#include <QLocale>

namespace zentavo {

namespace {

const QString kPattern = QStringLiteral("M/dd/yyyy, hh:mm:ss AP");

} // namespace

AppTimeReply::AppTimeReply(qint64 instantMs, std::optional<QString> zoneId)
    : instantMs_(instantMs)
    , zoneId_(std::move(zoneId))
{
}

AppTimeReply AppTimeReply::fromClientTime(const QString& clientTime, const QTimeZone& fallbackZone)
{
    const qsizetype bar = clientTime.indexOf(u'|');
    const QString wallClock = bar < 0 ? clientTime : clientTime.left(bar);
    std::optional<QString> zoneId;
    if (bar >= 0)
        zoneId = clientTime.mid(bar + 1);

    const QDateTime local = QLocale::c().toDateTime(wallClock, kPattern);
    if (!local.isValid())
        throw FormatError(QStringLiteral("Trying to read %1 from %2").arg(kPattern, wallClock));

    // The wall clock belongs to the zone sent with it: reading it in this program's zone
    // would put the instant off by the difference of the two zones.
    QTimeZone zone = fallbackZone;
    if (zoneId) {
        QString error;
        if (const auto named = TimeService::lookUpZone(*zoneId, &error))
            zone = *named;
    }
    const QDateTime instant(local.date(), local.time(), zone);
    return AppTimeReply(instant.toMSecsSinceEpoch(), std::move(zoneId));
}

AppTimeReply AppTimeReply::fromBody(const QString& body, const QTimeZone& fallbackZone)
{
    const DocumentValue parsed = JsonCodec::parse(body.toUtf8());
    if (!parsed.isMap())
        throw FormatError(QStringLiteral("The time reply is not a JSON object"));
    const DocumentValue* clientTime = parsed.toMap().find(QStringLiteral("clientTime"));
    if (!clientTime || !clientTime->isText())
        throw FormatError(QStringLiteral("The time reply holds no clientTime"));
    return fromClientTime(clientTime->toText(), fallbackZone);
}

} // namespace zentavo
