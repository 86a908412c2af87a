#include "foundation/date_formatter.h"

#include "foundation/format_error.h"

#include <QHash>

#include <unicode/dtptngen.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

namespace zentavo {

namespace {

icu::UnicodeString toUnicode(const QString& text)
{
    return icu::UnicodeString(
        reinterpret_cast<const char16_t*>(text.utf16()), static_cast<int32_t>(text.size()));
}

QString fromUnicode(const icu::UnicodeString& text)
{
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

} // namespace

struct DateFormatter::Private {
    std::unique_ptr<icu::SimpleDateFormat> format;
};

DateFormatter::DateFormatter(const QString& pattern, const QString& localeCode)
    : d(std::make_unique<Private>())
{
    const icu::Locale locale(localeCode.toUtf8().constData());
    UErrorCode status = U_ZERO_ERROR;
    icu::UnicodeString resolved = toUnicode(pattern);
    if (pattern.contains(QLatin1Char('j'))) {
        std::unique_ptr<icu::DateTimePatternGenerator> generator(
            icu::DateTimePatternGenerator::createInstance(locale, status));
        if (U_SUCCESS(status))
            resolved = generator->getBestPattern(resolved, status);
    }
    if (U_SUCCESS(status))
        d->format = std::make_unique<icu::SimpleDateFormat>(resolved, locale, status);
    if (U_FAILURE(status) || !d->format)
        throw FormatError(QStringLiteral("Cannot make a date format for \"%1\" in \"%2\": %3")
                              .arg(pattern, localeCode, QString::fromLatin1(u_errorName(status))));
    // The fields handed to ICU are already the wall clock; UTC keeps ICU from shifting them.
    d->format->adoptTimeZone(icu::TimeZone::getGMT()->clone());
}

DateFormatter::~DateFormatter() = default;

QString DateFormatter::format(const QDateTime& dateTime) const
{
    const qint64 wallMs = dateTime.toMSecsSinceEpoch() + qint64(dateTime.offsetFromUtc()) * 1000;
    icu::UnicodeString out;
    d->format->format(static_cast<UDate>(wallMs), out);
    return fromUnicode(out);
}

QString DateFormatter::pattern() const
{
    icu::UnicodeString out;
    d->format->toPattern(out);
    return fromUnicode(out);
}

const DateFormatter& DateFormatter::getDateFormat(const QString& pattern, const QString& localeCode)
{
    static QHash<QString, std::shared_ptr<DateFormatter>> cache;
    const QString key = localeCode + QLatin1Char('|') + pattern;
    auto it = cache.constFind(key);
    if (it == cache.constEnd())
        it = cache.insert(key, std::make_shared<DateFormatter>(pattern, localeCode));
    return *it.value();
}

} // namespace zentavo
