#include "model/web_history_page.h"

#include "model/record_reading.h"

namespace zentavo {

namespace {
qint64 wholeOrZero(const DocumentMap& map, const QString& key)
{
    const DocumentValue* value = map.find(key);
    return value && value->isInteger() ? value->toInteger() : 0;
}
} // namespace

WebHistoryPage::WebHistoryPage(qint64 start, qint64 end, QString url, QString title)
    : start_(start)
    , end_(end)
    , url_(std::move(url))
    , title_(std::move(title))
{
}

WebHistoryPage WebHistoryPage::fromJson(const DocumentMap& map)
{
    return WebHistoryPage(wholeOrZero(map, QStringLiteral("start")), wholeOrZero(map, QStringLiteral("end")),
        RecordReading::textOrEmpty(map, QStringLiteral("url")),
        RecordReading::textOrEmpty(map, QStringLiteral("title")));
}

qint64 WebHistoryPage::durationInSeconds() const
{
    // A line whose end is missing reads 0; taken as is it would subtract decades.
    return end_ > start_ ? (end_ - start_) / 1000 : 0;
}

QString WebHistoryPage::toString() const
{
    return QStringLiteral("WebHistoryPage{start: %1, end: %2, url: %3, title: %4}")
        .arg(QString::number(start_), QString::number(end_), url_, title_);
}

} // namespace zentavo
