#include "model/session.h"

#include "foundation/double_extensions.h"
#include "foundation/parsing_utils.h"
#include "foundation/text_form.h"
#include "foundation/timestamp_extensions.h"
#include "model/avatar.h"
#include "model/record_reading.h"

#include <algorithm>
#include <cmath>

namespace zentavo {

namespace {
const QString kEmDash = QString(QChar(0x2014));

double oneDecimal(const DocumentMap& data, const QString& key)
{
    return DoubleExtensions::toPrecision(ParsingUtils::parseDouble(data, key, 0.0), 1);
}

QString twoDecimals(double value)
{
    return QString::number(value, 'f', 2);
}
} // namespace

Session::Session(QString id, Fields fields)
    : id_(std::move(id))
    , fields_(std::move(fields))
{
}

Session Session::fromDocumentSnapshot(const QString& documentId, const DocumentMap& data)
{
    using RecordReading::optionalOf;
    using RecordReading::required;
    try {
        Fields f;
        f.avatarId = required<QString>(data, QStringLiteral("avatarId"));
        f.deviceId = required<QString>(data, QStringLiteral("deviceId"));
        f.profileId = required<QString>(data, QStringLiteral("profileId"));
        f.userId = required<QString>(data, QStringLiteral("userId"));
        f.createdAt = required<Timestamp>(data, QStringLiteral("createdAt"));
        f.updatedAt = required<Timestamp>(data, QStringLiteral("updatedAt"));
        f.finished = required<bool>(data, QStringLiteral("finished"));
        f.illegally = optionalOf<bool>(data, QStringLiteral("illegally")).value_or(false);
        f.illegallyReason = ParsingUtils::parseString(data, QStringLiteral("illegallyReason"), QString());
        f.discountedSeconds = oneDecimal(data, QStringLiteral("discountedSeconds"));
        f.secondsOffline = oneDecimal(data, QStringLiteral("secondsOffline"));
        f.secondsOnline = oneDecimal(data, QStringLiteral("secondsOnline"));
        f.secondsOnPoints = oneDecimal(data, QStringLiteral("secondsOnPoints"));
        f.timeInTokens = oneDecimal(data, QStringLiteral("timeInTokens"));
        f.info = SessionInfo::fromJson(required<DocumentMap>(data, QStringLiteral("info")));
        f.paid = optionalOf<bool>(data, QStringLiteral("paid"));
        const auto entries = optionalOf<QList<DocumentMap>>(data, QStringLiteral("historicalMultipliers"));
        for (const DocumentMap& entry : entries.value_or(QList<DocumentMap>())) {
            if (auto multiplier = HistoricalMultiplier::fromDocumentSnapshot(entry))
                f.historicalMultipliers.append(*multiplier);
        }
        return Session(documentId, std::move(f));
    } catch (const std::exception& error) {
        RecordReading::warnPlaceholder(QStringLiteral("Session"), documentId, error);
        Fields f;
        f.createdAt = Timestamp::fromMillisecondsSinceEpoch(0);
        f.updatedAt = f.createdAt;
        f.illegallyReason = RecordReading::placeholderName(RecordReading::failureText(error));
        Session session(documentId, std::move(f));
        session.placeholder_ = true;
        return session;
    }
}

DocumentMap Session::forRequest() const
{
    DocumentMap map = forTickRequest();
    DocumentMap ordered;
    for (const auto& [key, value] : map) {
        ordered.insert(key, value);
        if (key == QLatin1String("discountedSeconds"))
            ordered.insert(QStringLiteral("finished"), fields_.finished);
        if (key == QLatin1String("userId"))
            ordered.insert(QStringLiteral("paid"), toDocumentValue(fields_.paid));
    }
    return ordered;
}

DocumentMap Session::forTickRequest() const
{
    const Fields& f = fields_;
    DocumentList multipliers;
    for (const HistoricalMultiplier& entry : f.historicalMultipliers)
        multipliers.append(entry.forRequest());
    return DocumentMap {
        { QStringLiteral("id"), id_ },
        { QStringLiteral("avatarId"), f.avatarId },
        { QStringLiteral("createdAt"), f.createdAt },
        { QStringLiteral("deviceId"), f.deviceId },
        { QStringLiteral("discountedSeconds"), f.discountedSeconds },
        { QStringLiteral("illegally"), f.illegally },
        { QStringLiteral("illegallyReason"), f.illegallyReason },
        { QStringLiteral("info"), f.info.toMap() },
        { QStringLiteral("profileId"), f.profileId },
        { QStringLiteral("secondsOffline"), f.secondsOffline },
        { QStringLiteral("secondsOnPoints"), f.secondsOnPoints },
        { QStringLiteral("secondsOnline"), f.secondsOnline },
        { QStringLiteral("timeInTokens"), f.timeInTokens },
        { QStringLiteral("updatedAt"), f.updatedAt },
        { QStringLiteral("userId"), f.userId },
        { QStringLiteral("historicalMultipliers"), multipliers },
    };
}

Session Session::copyWith(Changes c) const
{
    Session copy = *this;
    Fields& f = copy.fields_;
    f.discountedSeconds = c.discountedSeconds.value_or(f.discountedSeconds);
    f.finished = c.finished.value_or(f.finished);
    if (c.historicalMultipliers)
        f.historicalMultipliers = std::move(*c.historicalMultipliers);
    if (c.info)
        f.info = *c.info;
    if (c.paid)
        f.paid = c.paid;
    f.secondsOffline = c.secondsOffline.value_or(f.secondsOffline);
    f.secondsOnPoints = c.secondsOnPoints.value_or(f.secondsOnPoints);
    f.secondsOnline = c.secondsOnline.value_or(f.secondsOnline);
    f.timeInTokens = c.timeInTokens.value_or(f.timeInTokens);
    f.updatedAt = c.updatedAt.value_or(f.updatedAt);
    return copy;
}

double Session::getRealDurationSeconds() const
{
    return double(fields_.updatedAt.toMillisecondsSinceEpoch() - fields_.createdAt.toMillisecondsSinceEpoch())
        / 1000.0;
}

double Session::getSecondsSinceLastUpdate(const Timestamp& now) const
{
    const qint64 ms = now.toMillisecondsSinceEpoch() - fields_.updatedAt.toMillisecondsSinceEpoch();
    return std::round(double(ms) / 1000.0);
}

double Session::getCountedFreeTime() const
{
    return fields_.secondsOffline + fields_.secondsOnline - fields_.secondsOnPoints;
}

std::optional<HistoricalMultiplier> Session::getLastHistoricalMultiplier() const
{
    const auto& entries = fields_.historicalMultipliers;
    if (entries.isEmpty())
        return std::nullopt;
    return *std::max_element(
        entries.cbegin(), entries.cend(), [](const HistoricalMultiplier& a, const HistoricalMultiplier& b) {
            return a.createdAt() < b.createdAt();
        });
}

double Session::getLastMultiplier() const
{
    const auto last = getLastHistoricalMultiplier();
    return last ? last->multiplier() : 1.0;
}

SessionStatusEnum Session::getSessionStatus(const Timestamp& now) const
{
    if (fields_.finished)
        return fields_.illegally ? SessionStatusEnum::FINISHED_ILLEGAL : SessionStatusEnum::FINISHED_NORMAL;
    if (TimestampExtensions::isRecent(fields_.updatedAt, now, liveWindowSeconds))
        return fields_.illegally ? SessionStatusEnum::LIVE_ILLEGAL : SessionStatusEnum::LIVE;
    return SessionStatusEnum::LIVE_OFFLINE;
}

bool Session::isFreeSession() const
{
    return std::trunc(fields_.secondsOnPoints) == 0
        && std::trunc(fields_.secondsOffline + fields_.secondsOnline) == 0
        && !fields_.historicalMultipliers.isEmpty() && getLastMultiplier() == 0;
}

Tuple<QString, bool> Session::getHistoricalMultiplier() const
{
    const auto& entries = fields_.historicalMultipliers;
    if (entries.isEmpty()) {
        const SessionInfo& info = fields_.info;
        const double p = info.profileMplr() * info.concurrencyMplr() * info.illegalTimeMplr();
        return { p == 1 ? kEmDash : twoDecimals(p), false };
    }
    double low = entries.first().multiplier();
    double high = low;
    for (const HistoricalMultiplier& entry : entries) {
        low = std::min(low, entry.multiplier());
        high = std::max(high, entry.multiplier());
    }
    if (low != high)
        return { twoDecimals(low) + QStringLiteral(" - ") + twoDecimals(high), true };
    if (low != 1)
        return { twoDecimals(low), true };
    return { kEmDash, false };
}

Session Session::addNewHistoricalMultiplier(
    const QDateTime& time, qint64 elapsedSeconds, const QString& note, double multiplier) const
{
    const QTime began = time.addSecs(-elapsedSeconds).time();
    const HistoricalMultiplier entry(
        began.hour() * 3600 + began.minute() * 60, multiplier, note, Timestamp::fromDateTime(time));
    const auto newest = getLastHistoricalMultiplier();
    if (newest && *newest == entry)
        return *this;
    QList<HistoricalMultiplier> entries = fields_.historicalMultipliers;
    entries.append(entry);
    return copyWith({ .historicalMultipliers = std::move(entries) });
}

Session Session::recalculateSpentTokens(
    const std::optional<Avatar>& avatar, const QList<Session>& otherSessions) const
{
    if (!avatar)
        return *this;
    double used = 0;
    for (const Session& other : otherSessions)
        used += other.fields_.secondsOffline + other.fields_.secondsOnline;
    const double limit
        = double(avatar->allowances().get(TimestampExtensions::toDateTime(fields_.createdAt)).limitSeconds());
    const double freeSeconds = std::max(0.0, limit - used);
    const double own = fields_.secondsOnline + fields_.secondsOffline;
    if (own <= freeSeconds)
        return *this;
    const double over = own - freeSeconds;
    const double rate = avatar->tokenTimeRate();
    const double tokens = (over == 0 || rate == 0) ? 0.0 : over / 60.0 / rate;
    return copyWith({ .paid = false, .secondsOnPoints = over, .timeInTokens = tokens });
}

QString Session::toString() const
{
    const Fields& f = fields_;
    const QStringList parts {
        QStringLiteral("id: ") + id_,
        QStringLiteral("avatarId: ") + f.avatarId,
        QStringLiteral("createdAt: ") + f.createdAt.toString(),
        QStringLiteral("deviceId: ") + f.deviceId,
        QStringLiteral("discountedSeconds: ") + textFormOf(f.discountedSeconds),
        QStringLiteral("finished: ") + textFormOf(f.finished),
        QStringLiteral("illegally: ") + textFormOf(f.illegally),
        QStringLiteral("illegallyReason: ") + f.illegallyReason,
        QStringLiteral("info: ") + f.info.toString(),
        QStringLiteral("profileId: ") + f.profileId,
        QStringLiteral("secondsOffline: ") + textFormOf(f.secondsOffline),
        QStringLiteral("secondsOnPoints: ") + textFormOf(f.secondsOnPoints),
        QStringLiteral("secondsOnline: ") + textFormOf(f.secondsOnline),
        QStringLiteral("timeInTokens: ") + textFormOf(f.timeInTokens),
        QStringLiteral("updatedAt: ") + f.updatedAt.toString(),
        QStringLiteral("userId: ") + f.userId,
        QStringLiteral("historicalMultipliers: ") + textFormOf(f.historicalMultipliers),
    };
    return QStringLiteral("Session{") + parts.join(QStringLiteral(", ")) + QLatin1Char('}');
}

bool Session::operator==(const Session& o) const
{
    const Fields& a = fields_;
    const Fields& b = o.fields_;
    if (a.historicalMultipliers.size() != b.historicalMultipliers.size())
        return false;
    return id_ == o.id_ && a.avatarId == b.avatarId && a.createdAt == b.createdAt && a.deviceId == b.deviceId
        && a.discountedSeconds == b.discountedSeconds && a.finished == b.finished
        && a.illegally == b.illegally && a.info == b.info && a.profileId == b.profileId
        && a.secondsOffline == b.secondsOffline && a.secondsOnPoints == b.secondsOnPoints
        && a.secondsOnline == b.secondsOnline && a.timeInTokens == b.timeInTokens
        && a.updatedAt == b.updatedAt && a.userId == b.userId && a.paid == b.paid
        && a.historicalMultipliers == b.historicalMultipliers;
}

} // namespace zentavo
