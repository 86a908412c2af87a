/*
 * Formats the clock source's time for a time zone and serves it as the "getAppTime" function,
 * which passes the call's "timezone" text to clientTime() and answers with status 200.
 */
#include "backend/app_time_function_handler.h"

#include "backend/function_dispatcher.h"
#include "foundation/clock_source.h"

#include <QDateTime>
#include <QTimeZone>

namespace zentavo {

QString AppTimeFunctionHandler::clientTime(qint64 nowMs, const QString& requestedZone)
{
    // An empty or unknown zone name falls back to the machine's zone instead of failing the call.
    QTimeZone zone(requestedZone.toUtf8());
    if (requestedZone.isEmpty() || !zone.isValid()) {
        zone = QTimeZone::systemTimeZone();
    }
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(nowMs, zone);
    const QDate date = local.date();
    const QTime time = local.time();
    // Hours 0 and 12 both show as 12, and 13 shows as 1; the AM or PM at the end tells them apart.
    const int hour12 = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
    // "M/dd/yyy, hh:mm:ss a": month unpadded, day two digits, year at least three.
    const QString text = QStringLiteral("%1/%2/%3, %4:%5:%6 %7")
                             .arg(date.month())
                             .arg(date.day(), 2, 10, QLatin1Char('0'))
                             .arg(date.year(), 3, 10, QLatin1Char('0'))
                             .arg(hour12, 2, 10, QLatin1Char('0'))
                             .arg(time.minute(), 2, 10, QLatin1Char('0'))
                             .arg(time.second(), 2, 10, QLatin1Char('0'))
                             .arg(time.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
    // The id of the zone really used is appended, so the caller can notice a fallback. At 00:07:09
    // in Europe/Berlin the result ends in "12:07:09 AM|Europe/Berlin".
    return text + u'|' + QString::fromUtf8(zone.id());
}

void AppTimeFunctionHandler::registerWith(FunctionDispatcher& dispatcher)
{
    dispatcher.add(QStringLiteral("getAppTime"), [](FunctionCall call) -> QCoro::Task<HttpReply> {
        const QString time
            = clientTime(ClockSource::instance().nowMs(), call.text(QStringLiteral("timezone")));
        DocumentMap body;
        body.insert(QStringLiteral("clientTime"), time);
        co_return FunctionCall::json(200, body);
    });
}

} // namespace zentavo
