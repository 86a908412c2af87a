#include "model/web_history_record.h"

#include "foundation/argument_error.h"
#include "foundation/text_form.h"
#include "model/record_reading.h"

#include <QDateTime>

#include <algorithm>

namespace zentavo {

namespace {
std::optional<QString> nonEmptyText(const DocumentMap& map, const QString& key)
{
    const QString text = RecordReading::textOrEmpty(map, key);
    return text.isEmpty() ? std::nullopt : std::optional(text);
}
} // namespace

WebHistoryRecord::WebHistoryRecord(Fields fields)
    : fields_(std::move(fields))
{
}

WebHistoryRecord WebHistoryRecord::fromJson(const DocumentMap& map)
{
    using RecordReading::textOrEmpty;
    const WebHistoryPage page = WebHistoryPage::fromJson(map);
    const DocumentValue* blocked = map.find(QStringLiteral("blocked"));
    return WebHistoryRecord(Fields {
        .start = page.start(),
        .end = page.end(),
        .domain = textOrEmpty(map, QStringLiteral("domain")),
        .userId = textOrEmpty(map, QStringLiteral("userId")),
        .deviceId = textOrEmpty(map, QStringLiteral("deviceId")),
        .modeId = textOrEmpty(map, QStringLiteral("modeId")),
        .avatarId = nonEmptyText(map, QStringLiteral("avatarId")),
        .pages = { page },
        .blocked = blocked && blocked->isBool() && blocked->toBool(),
        .category = nonEmptyText(map, QStringLiteral("category")),
        .sessionId = nonEmptyText(map, QStringLiteral("sessionId")),
    });
}

WebHistoryRecord WebHistoryRecord::merge(const QList<WebHistoryRecord>& records)
{
    if (records.isEmpty())
        throw ArgumentError(
            QStringLiteral("records"), QStringLiteral("Merging web history needs at least one record"));
    Fields merged = records.first().fields_;
    merged.pages.clear();
    for (const WebHistoryRecord& record : records)
        merged.pages.append(record.fields_.pages);
    std::stable_sort(merged.pages.begin(), merged.pages.end(),
        [](const WebHistoryPage& a, const WebHistoryPage& b) { return a.start() > b.start(); });
    if (!merged.pages.isEmpty()) {
        merged.start = merged.pages.last().start();
        merged.end = std::max_element(
            merged.pages.cbegin(), merged.pages.cend(), [](const WebHistoryPage& a, const WebHistoryPage& b) {
                return a.end() < b.end();
            })->end();
    }

    QList<WebHistoryRecord> latestFirst = records;
    std::stable_sort(
        latestFirst.begin(), latestFirst.end(), [](const WebHistoryRecord& a, const WebHistoryRecord& b) {
            return a.fields_.start > b.fields_.start;
        });
    merged.blocked = std::any_of(latestFirst.cbegin(), latestFirst.cend(),
        [](const WebHistoryRecord& record) { return record.fields_.blocked; });
    merged.category.reset();
    for (const WebHistoryRecord& record : latestFirst) {
        if (record.fields_.category) {
            merged.category = record.fields_.category;
            break;
        }
    }
    return WebHistoryRecord(std::move(merged));
}

QString WebHistoryRecord::groupKey(const QTimeZone& localZone) const
{
    const QDate day = QDateTime::fromMSecsSinceEpoch(fields_.start, localZone).date();
    const QString date = QStringLiteral("%1-%2-%3").arg(day.year()).arg(day.month()).arg(day.day());
    return QStringList { fields_.userId, fields_.avatarId.value_or(QString()), fields_.modeId,
        fields_.deviceId, fields_.sessionId.value_or(QString()), fields_.domain, date }
        .join(QLatin1Char('|'));
}

qint64 WebHistoryRecord::durationInSeconds() const
{
    qint64 total = 0;
    for (const WebHistoryPage& page : fields_.pages)
        total += page.durationInSeconds();
    return total;
}

Timestamp WebHistoryRecord::startDate() const
{
    return Timestamp::fromMillisecondsSinceEpoch(fields_.start);
}

Timestamp WebHistoryRecord::endDate() const
{
    return Timestamp::fromMillisecondsSinceEpoch(fields_.end);
}

QString WebHistoryRecord::toString() const
{
    const Fields& f = fields_;
    return QStringLiteral("WebHistoryRecord{start: ") + QString::number(f.start) + QStringLiteral(", end: ")
        + QString::number(f.end) + QStringLiteral(", domain: ") + f.domain + QStringLiteral(", userId: ")
        + f.userId + QStringLiteral(", deviceId: ") + f.deviceId + QStringLiteral(", modeId: ") + f.modeId
        + QStringLiteral(", avatarId: ") + textFormOf(f.avatarId) + QStringLiteral(", pages: ")
        + textFormOf(f.pages) + QStringLiteral(", blocked: ") + textFormOf(f.blocked)
        + QStringLiteral(", category: ") + textFormOf(f.category) + QStringLiteral(", sessionId: ")
        + textFormOf(f.sessionId) + QLatin1Char('}');
}

bool WebHistoryRecord::operator==(const WebHistoryRecord& other) const
{
    const Fields& a = fields_;
    const Fields& b = other.fields_;
    return a.start == b.start && a.end == b.end && a.domain == b.domain && a.userId == b.userId
        && a.deviceId == b.deviceId && a.modeId == b.modeId && a.avatarId == b.avatarId && a.pages == b.pages
        && a.blocked == b.blocked && a.category == b.category && a.sessionId == b.sessionId;
}

} // namespace zentavo
