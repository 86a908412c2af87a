#pragma once

#include <QDateTime>
#include <QString>

#include <memory>

namespace zentavo {

// One date format for a CLDR pattern ("d MMM y") or skeleton ("j", "jm": the letter j is
// valid only in skeletons, so a text holding it is resolved to the locale's preferred
// pattern) in a locale code ("en", "de"), writing what ICU's SimpleDateFormat writes. It
// formats the wall-clock fields of the given date-time exactly as they are, so Qt's zone
// database alone decides every offset.
class DateFormatter {
public:
    DateFormatter(const QString& pattern, const QString& localeCode);
    ~DateFormatter();
    DateFormatter(const DateFormatter&) = delete;
    DateFormatter& operator=(const DateFormatter&) = delete;

    QString format(const QDateTime& dateTime) const;
    // The CLDR pattern in use (a skeleton's resolved pattern).
    QString pattern() const;

    // The process-wide formatter for locale code and pattern, built on first request and
    // kept for the life of the process (keyed by code + "|" + pattern).
    static const DateFormatter& getDateFormat(const QString& pattern, const QString& localeCode);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace zentavo
