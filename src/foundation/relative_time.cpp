#include "foundation/relative_time.h"

#include <QHash>

#include <unicode/locid.h>
#include <unicode/reldatefmt.h>
#include <unicode/unistr.h>

#include <cstdlib>
#include <memory>

namespace zentavo {

namespace {

icu::Locale icuLocale(const QString& languageCode)
{
    if (languageCode == QLatin1String("pt"))
        return icu::Locale("pt", "BR");
    return icu::Locale(languageCode.toLatin1().constData());
}

// One formatter per language, made at first use; everything runs on the UI thread.
icu::RelativeDateTimeFormatter* formatterFor(const QString& languageCode)
{
    static QHash<QString, std::shared_ptr<icu::RelativeDateTimeFormatter>> formatters;
    if (auto found = formatters.constFind(languageCode); found != formatters.constEnd())
        return found->get();
    UErrorCode status = U_ZERO_ERROR;
    auto formatter = std::make_shared<icu::RelativeDateTimeFormatter>(icuLocale(languageCode), status);
    if (U_FAILURE(status)) {
        status = U_ZERO_ERROR;
        formatter = std::make_shared<icu::RelativeDateTimeFormatter>(icu::Locale::getEnglish(), status);
        if (U_FAILURE(status))
            return nullptr;
    }
    formatters.insert(languageCode, formatter);
    return formatter.get();
}

QString fromIcu(const icu::UnicodeString& text)
{
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

} // namespace

void RelativeTime::setUp(const QString& languageCode)
{
    formatterFor(languageCode);
}

QString RelativeTime::phrase(qint64 instantMs, qint64 nowMs, const QString& languageCode)
{
    icu::RelativeDateTimeFormatter* formatter = formatterFor(languageCode);
    if (formatter == nullptr)
        return {};

    constexpr qint64 second = 1000;
    constexpr qint64 minute = 60 * second;
    constexpr qint64 hour = 60 * minute;
    constexpr qint64 day = 24 * hour;
    constexpr qint64 week = 7 * day;
    constexpr qint64 month = 30 * day;
    constexpr qint64 year = 365 * day;

    const qint64 distance = instantMs - nowMs;
    const qint64 magnitude = std::llabs(distance);
    icu::UnicodeString result;
    UErrorCode status = U_ZERO_ERROR;
    if (magnitude < second) {
        formatter->format(UDAT_DIRECTION_PLAIN, UDAT_ABSOLUTE_NOW, result, status);
    } else {
        struct Unit {
            qint64 length;
            URelativeDateTimeUnit unit;
        };
        static constexpr Unit units[] = { { year, UDAT_REL_UNIT_YEAR }, { month, UDAT_REL_UNIT_MONTH },
            { week, UDAT_REL_UNIT_WEEK }, { day, UDAT_REL_UNIT_DAY }, { hour, UDAT_REL_UNIT_HOUR },
            { minute, UDAT_REL_UNIT_MINUTE }, { second, UDAT_REL_UNIT_SECOND } };
        for (const Unit& unit : units) {
            if (magnitude >= unit.length) {
                const qint64 count = magnitude / unit.length;
                formatter->formatNumeric(
                    static_cast<double>(distance < 0 ? -count : count), unit.unit, result, status);
                break;
            }
        }
    }
    if (U_FAILURE(status))
        return {};
    return fromIcu(result);
}

} // namespace zentavo
