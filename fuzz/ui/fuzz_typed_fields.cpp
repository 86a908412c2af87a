// The typed fields' texts as the program reads them into values: an amount typed into an
// exchange field (ExchangeRule::parse, positive), hours and minutes as a test step sets a time
// or a duration ("H:MM", HoursMinutes::parse), a time field's stored "HH:mm[:ss]" text
// (TimeField::parse), and the wrong-PIN record's lock-out time (PinWrongAttemptRecord::parseTime)
// kept in the preferences. The input is the text.
//
// What must hold: each gives a value or nothing, never an exception. An amount is finite, a
// positive one above 0, and the figure the dialog writes for it reads back within its rounding;
// hours and minutes are not negative and their own text reads back the same; a time field
// always holds a valid time of day, the one the same hours and minutes give when they fit a day;
// a lock-out time writes back to the same instant.

#include "fuzz/fuzz_target.h"

#include "ui/economy/exchange_rule.h"
#include "widgets/fields/hours_minutes.h"
#include "widgets/fields/time_field.h"
#include "widgets/pin/pin_wrong_attempt_record.h"

#include <cmath>

using namespace zentavo;

namespace {

void amount(const QString& text)
{
    const std::optional<double> value = ExchangeRule::parse(text);
    const std::optional<double> positive = ExchangeRule::positive(text);
    if (!value) {
        ZENTAVO_FUZZ_CHECK(!positive);
        return;
    }
    ZENTAVO_FUZZ_CHECK(std::isfinite(*value));
    ZENTAVO_FUZZ_CHECK(positive.has_value() == (*value > 0));
    const QString figure = ExchangeRule::figure(*value);
    const std::optional<double> back = ExchangeRule::parse(figure);
    ZENTAVO_FUZZ_CHECK(back.has_value());
    ZENTAVO_FUZZ_CHECK(std::abs(*back - *value) <= 0.05 + std::abs(*value) * 1e-12);
}

void hoursMinutes(const QString& text)
{
    const std::optional<HoursMinutes> parsed = HoursMinutes::parse(text);
    const QTime time = TimeField::parse(text);
    ZENTAVO_FUZZ_CHECK(time.isValid() && time.second() == 0 && time.msec() == 0);
    if (!parsed)
        return;
    ZENTAVO_FUZZ_CHECK(parsed->hours >= 0 && parsed->minutes >= 0);
    ZENTAVO_FUZZ_CHECK(parsed->seconds() == parsed->hours * 3600LL + parsed->minutes * 60LL);
    const QString own
        = QStringLiteral("%1:%2").arg(parsed->hours).arg(parsed->minutes, 2, 10, QLatin1Char('0'));
    const std::optional<HoursMinutes> again = HoursMinutes::parse(own);
    ZENTAVO_FUZZ_CHECK(again && again->hours == parsed->hours && again->minutes == parsed->minutes);
    if (parsed->hours < 24 && parsed->minutes < 60)
        ZENTAVO_FUZZ_CHECK(time == QTime(parsed->hours, parsed->minutes));
    ZENTAVO_FUZZ_CHECK(TimeField::parse(time.toString(QStringLiteral("HH:mm:ss"))) == time);
}

void lockOut(const QString& text)
{
    const std::optional<QDateTime> time = PinWrongAttemptRecord::parseTime(text);
    if (!time)
        return;
    ZENTAVO_FUZZ_CHECK(time->isValid());
    const QString written = PinWrongAttemptRecord::timeText(*time);
    const std::optional<QDateTime> back = PinWrongAttemptRecord::parseTime(written);
    ZENTAVO_FUZZ_CHECK(back && back->toMSecsSinceEpoch() == time->toMSecsSinceEpoch());
    ZENTAVO_FUZZ_CHECK(PinWrongAttemptRecord::timeText(*back) == written);
}

} // namespace

ZENTAVO_FUZZ_TARGET(typed_fields)
{
    const QString text = fuzz::text(data, size);
    amount(text);
    hoursMinutes(text);
    lockOut(text);
    return 0;
}
