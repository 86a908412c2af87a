// The backend functions' replies as the client decodes them: the envelope's "result"
// (FunctionClient::resultText, resultIsTrue), the plain replies' bodies (bodyUnlessOk,
// bodyUnlessOkAndEmpty), the body's character set (HttpReply::text), and the time reply with
// its zone id (AppTimeReply::fromBody). The input is the reply: a status line, header lines,
// an empty line and the body.
//
// What must hold: a value or a clear error, never an exception the reader does not name;
// any status but 200 is the status error and never read as an answer; a blank 200 body is no
// result; a body that is not a JSON object is "invalid-reply"; both envelope readers agree; the
// time reply gives an instant within a day of its wall clock read as UTC and the zone id as
// sent, or a FormatError.

#include "fuzz/fuzz_http_replies.h"
#include "fuzz/fuzz_target.h"

#include "cloud/function_client.h"
#include "cloud/function_error_codes.h"
#include "cloud/http_reply.h"
#include "foundation/format_error.h"
#include "hub/app_time_reply.h"

#include <QDateTime>
#include <QLocale>
#include <QTimeZone>

#include <cstdlib>

using namespace zentavo;

namespace {

void envelope(const HttpReply& reply)
{
    const Outcome<std::optional<QString>> text = FunctionClient::resultText(reply);
    const Outcome<bool> flag = FunctionClient::resultIsTrue(reply);
    ZENTAVO_FUZZ_CHECK(text.ok() == flag.ok());
    if (reply.status != 200) {
        ZENTAVO_FUZZ_CHECK(!text.ok() && text.error().code() == function_error::status);
        ZENTAVO_FUZZ_CHECK(flag.error().code() == function_error::status);
        return;
    }
    if (reply.body.trimmed().isEmpty()) {
        ZENTAVO_FUZZ_CHECK(text.ok() && !text.value() && flag.ok() && !flag.value());
        return;
    }
    if (!text.ok()) {
        ZENTAVO_FUZZ_CHECK(text.error().code() == function_error::invalidReply);
        ZENTAVO_FUZZ_CHECK(flag.error().code() == function_error::invalidReply);
        return;
    }
    ZENTAVO_FUZZ_CHECK(flag.value() == (text.value() && text.value()->toLower() == QLatin1String("true")));
}

void plain(const HttpReply& reply)
{
    const std::optional<QString> unlessOk = FunctionClient::bodyUnlessOk(reply);
    ZENTAVO_FUZZ_CHECK(unlessOk.has_value() == (reply.status != 200));
    const std::optional<QString> unlessEmpty = FunctionClient::bodyUnlessOkAndEmpty(reply);
    ZENTAVO_FUZZ_CHECK(unlessEmpty.has_value() == (reply.status != 200 || !reply.body.isEmpty()));
    const QString text = reply.text();
    if (unlessOk)
        ZENTAVO_FUZZ_CHECK(*unlessOk == text);
    ZENTAVO_FUZZ_CHECK(reply.charset() == reply.charset().toLower());
    ZENTAVO_FUZZ_CHECK(reply.text() == text);
}

void appTime(const HttpReply& reply)
{
    const QTimeZone fallback = QTimeZone::utc();
    std::optional<AppTimeReply> time;
    try {
        time = AppTimeReply::fromBody(reply.text(), fallback);
    } catch (const FormatError& error) {
        ZENTAVO_FUZZ_CHECK(!error.message().isEmpty());
        return;
    } catch (...) {
        ZENTAVO_FUZZ_CHECK(!"the time reply let another exception out");
    }
    ZENTAVO_FUZZ_CHECK(time.has_value());
}

// The wall clock of a "clientTime" text read as UTC, as the reply's own pattern reads it.
void appTimeWallClock(const QString& clientTime)
{
    std::optional<AppTimeReply> time;
    try {
        time = AppTimeReply::fromClientTime(clientTime, QTimeZone::utc());
    } catch (const FormatError&) {
        return;
    }
    const qsizetype bar = clientTime.indexOf(u'|');
    ZENTAVO_FUZZ_CHECK(
        time->zoneId() == (bar < 0 ? std::nullopt : std::optional<QString>(clientTime.mid(bar + 1))));
    const QDateTime wall = QLocale::c().toDateTime(
        bar < 0 ? clientTime : clientTime.left(bar), QStringLiteral("M/dd/yyyy, hh:mm:ss AP"));
    ZENTAVO_FUZZ_CHECK(wall.isValid());
    const qint64 asUtc = QDateTime(wall.date(), wall.time(), QTimeZone::utc()).toMSecsSinceEpoch();
    ZENTAVO_FUZZ_CHECK(std::abs(time->instantMs() - asUtc) <= 24LL * 3600 * 1000);
}

} // namespace

ZENTAVO_FUZZ_TARGET(function_replies)
{
    const QByteArray input = fuzz::bytes(data, size);
    const HttpReply reply = fuzz::parsedReply(input);
    envelope(reply);
    plain(reply);
    appTime(reply);
    // The body as the "clientTime" text itself, for the wall clock and zone readers.
    appTimeWallClock(QString::fromUtf8(reply.body));
    return 0;
}
