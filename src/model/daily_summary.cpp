/*
 * Converts a stored daily summary into a record and back, and picks the avatars it names. Reading
 * fills a Fields value entry by entry through RecordReading and leaves the nested rewards,
 * activity counts and steps to their own types; writing takes the same route in reverse. The
 * record keeps only the number of completed activities, so writing needs their ids from the
 * caller. Errors in reading pass through to the caller.
 */
#include "model/daily_summary.h"

#include "foundation/document_cast.h"
#include "foundation/format_error.h"
#include "foundation/parsing_utils.h"
#include "foundation/text_form.h"
#include "model/avatar.h"
#include "model/record_reading.h"

#include <cmath>

namespace zentavo {

namespace {
// Reads a count by way of its text, so a stored fraction is accepted where required<qint64> would
// insist on a whole number.
qint64 truncatedSeconds(const DocumentMap& data, const QString& key)
{
    const DocumentValue* stored = data.find(key);
    // An absent key is given the text "null", which is no number, so it ends in the same
    // FormatError as unreadable text.
    const auto number = ParsingUtils::tryParseNumber(stored ? stored->toString() : QStringLiteral("null"));
    // Infinity and NaN have to be refused before the cast below, because converting them to an
    // integer is undefined in C++.
    if (!number || !std::isfinite(*number))
        throw FormatError(QStringLiteral("Expected a number of seconds in \"%1\"").arg(key));
    // Truncation goes toward zero: 90.9 gives 90 and -90.9 gives -90.
    return static_cast<qint64>(std::trunc(*number));
}
} // namespace

DailySummary::DailySummary(QString id, Fields fields)
    : id_(std::move(id))
    , fields_(std::move(fields))
{
}

DailySummary DailySummary::fromDocumentSnapshot(const QString& documentId, const DocumentMap& data)
{
    using RecordReading::optionalOf;
    using RecordReading::required;
    // The record is built only after the last entry has been read, so an exception on the way
    // never lets a half-filled summary out.
    Fields f;
    f.linkedSmartIds = required<QStringList>(data, QStringLiteral("linkedSmartIds"));
    f.avatarMap = required<DocumentMap>(data, QStringLiteral("avatarMap"));
    f.deviceMap = required<DocumentMap>(data, QStringLiteral("deviceMap"));
    f.profileMap = required<DocumentMap>(data, QStringLiteral("profileMap"));
    f.date = required<Timestamp>(data, QStringLiteral("date"));
    // The four entries about the last session may be missing, and stay empty then. The entries
    // read with required make the whole read fail instead.
    f.lastSessionUpdatedAt = optionalOf<Timestamp>(data, QStringLiteral("lastSessionUpdatedAt"));
    f.lastSessionCreatedAt = optionalOf<Timestamp>(data, QStringLiteral("lastSessionCreatedAt"));
    f.lastSessionFinished = optionalOf<bool>(data, QStringLiteral("lastSessionFinished"));
    f.lastSessionDeviceId = optionalOf<QString>(data, QStringLiteral("lastSessionDeviceId"));
    f.countOfSessions = required<qint64>(data, QStringLiteral("countOfSessions"));
    f.earned = ActivityReward::fromJson(required<DocumentMap>(data, QStringLiteral("earned")));
    f.spent = ActivityReward::fromJson(required<DocumentMap>(data, QStringLiteral("spent")));
    f.start = ActivityReward::fromJson(required<DocumentMap>(data, QStringLiteral("start")));
    f.spentSeconds = truncatedSeconds(data, QStringLiteral("spentSeconds"));
    f.secondsOnPoints = truncatedSeconds(data, QStringLiteral("secondsOnPoints"));
    f.activities
        = DailySummaryActivities::fromJson(required<DocumentMap>(data, QStringLiteral("activities")));
    // Only the absence of the map is forgiven; a map that is there goes through
    // StepsReward::fromJson like the other nested parts.
    const auto steps = optionalOf<DocumentMap>(data, QStringLiteral("steps"));
    f.steps = steps ? StepsReward::fromJson(*steps) : StepsReward();
    return DailySummary(documentId, std::move(f));
}

// The ids go on to DailySummaryActivities::forRequest, which expects exactly as many as the
// completed count. With a count of 2, the caller passes two ids.
DocumentMap DailySummary::forRequest(const QStringList& completedActivityIds) const
{
    const Fields& f = fields_;
    DocumentMap data { { QStringLiteral("linkedSmartIds"), toDocumentValue(f.linkedSmartIds) },
        { QStringLiteral("avatarMap"), f.avatarMap }, { QStringLiteral("deviceMap"), f.deviceMap },
        { QStringLiteral("profileMap"), f.profileMap }, { QStringLiteral("date"), f.date },
        { QStringLiteral("countOfSessions"), f.countOfSessions },
        { QStringLiteral("earned"), f.earned.forRequest() },
        { QStringLiteral("spent"), f.spent.forRequest() }, { QStringLiteral("start"), f.start.forRequest() },
        { QStringLiteral("spentSeconds"), f.spentSeconds },
        { QStringLiteral("secondsOnPoints"), f.secondsOnPoints },
        { QStringLiteral("activities"), f.activities.forRequest(completedActivityIds) },
        { QStringLiteral("steps"), f.steps.forRequest() } };
    // Empty session entries are left out instead of being written as null. fromDocumentSnapshot
    // reads a missing key back as empty, so the round trip keeps them. A new optional field needs
    // the same treatment here and an optionalOf there.
    if (f.lastSessionUpdatedAt)
        data.insert(QStringLiteral("lastSessionUpdatedAt"), *f.lastSessionUpdatedAt);
    if (f.lastSessionCreatedAt)
        data.insert(QStringLiteral("lastSessionCreatedAt"), *f.lastSessionCreatedAt);
    if (f.lastSessionFinished)
        data.insert(QStringLiteral("lastSessionFinished"), *f.lastSessionFinished);
    if (f.lastSessionDeviceId)
        data.insert(QStringLiteral("lastSessionDeviceId"), *f.lastSessionDeviceId);
    return data;
}

QList<Avatar> DailySummary::getAvatar(const QList<Avatar>& avatars) const
{
    QList<Avatar> named;
    for (const Avatar& avatar : avatars) {
        // Only the keys of avatarMap count, not the values stored under them. An id in the map
        // without an avatar in the list is passed over, and an avatar listed twice comes back
        // twice.
        if (fields_.avatarMap.contains(avatar.id()))
            named.append(avatar);
    }
    return named;
}

QString DailySummary::toString() const
{
    const Fields& f = fields_;
    return QStringLiteral("DailySummary{id: ") + id_ + QStringLiteral(", activities: ")
        + f.activities.toString() + QStringLiteral(", avatarMap: ") + textFormOf(f.avatarMap)
        + QStringLiteral(", profileMap: ") + textFormOf(f.profileMap) + QStringLiteral(", deviceMap: ")
        + textFormOf(f.deviceMap) + QStringLiteral(", date: ") + f.date.toString()
        + QStringLiteral(", lastSessionUpdatedAt: ") + textFormOf(f.lastSessionUpdatedAt)
        + QStringLiteral(", lastSessionCreatedAt: ") + textFormOf(f.lastSessionCreatedAt)
        + QStringLiteral(", lastSessionFinished: ") + textFormOf(f.lastSessionFinished)
        + QStringLiteral(", lastSessionDeviceId: ") + textFormOf(f.lastSessionDeviceId)
        + QStringLiteral(", countOfSessions: ") + QString::number(f.countOfSessions)
        + QStringLiteral(", earned: ") + f.earned.toString() + QStringLiteral(", linkedSmartIds: ")
        + textFormOf(f.linkedSmartIds) + QStringLiteral(", spent: ") + f.spent.toString()
        + QStringLiteral(", spentSeconds: ") + QString::number(f.spentSeconds)
        + QStringLiteral(", secondsOnPoints: ") + QString::number(f.secondsOnPoints)
        + QStringLiteral(", start: ") + f.start.toString() + QStringLiteral(", steps: ") + f.steps.toString()
        + QLatin1Char('}');
}

} // namespace zentavo
