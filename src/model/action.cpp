#include "model/action.h"

#include "foundation/document_cast.h"
#include "foundation/int_extensions.h"
#include "foundation/loc_key.h"
#include "foundation/string_extensions.h"
#include "foundation/text_form.h"
#include "foundation/timestamp_extensions.h"
#include "model/avatar.h"
#include "model/record_reading.h"

#include <QRegularExpression>

#include <algorithm>
#include <chrono>

namespace zentavo {

namespace {
const QString kPropPage = QStringLiteral("prop_log");
const QString kDiffNow = QStringLiteral("diffNow");
const QString kDiffWas = QStringLiteral("diffWas");

// Every character CommonMark lets a backslash escape that could start emphasis, a link, a
// heading, a list, a table cell, raw HTML or an entity, so a stored value shows as written.
QString escapeMarkdown(const QString& text)
{
    static const QString special = QStringLiteral("\\`*_~[](){}<>#+-.!|&");
    QString escaped;
    escaped.reserve(text.size() * 2);
    for (const QChar c : text) {
        if (special.contains(c))
            escaped.append(QLatin1Char('\\'));
        escaped.append(c);
    }
    return escaped;
}

template <class T> size_t hashOptional(const std::optional<T>& value, size_t seed)
{
    return value ? qHashMulti(seed, true, *value) : qHashMulti(seed, false);
}
} // namespace

Action::Action(Fields fields)
    : fields_(std::move(fields))
{
    if (!fields_.ttl)
        fields_.ttl = TimestampExtensions::add(fields_.createdAt, std::chrono::seconds(ttlSeconds));
    relatedUsers_.append(fields_.userId);
    if (fields_.targetUserId)
        relatedUsers_.append(*fields_.targetUserId);
    if (fields_.deviceId)
        relatedDevices_.append(*fields_.deviceId);
    if (fields_.targetDeviceId)
        relatedDevices_.append(*fields_.targetDeviceId);
}

Action Action::fromDocumentSnapshot(const QString& documentId, const DocumentMap& data)
{
    using RecordReading::optionalOf;
    using RecordReading::required;
    Fields f;
    f.id = documentId;
    f.action = required<QString>(data, QStringLiteral("action"));
    f.createdAt = required<Timestamp>(data, QStringLiteral("createdAt"));
    f.userId = required<QString>(data, QStringLiteral("userId"));
    f.deviceId = optionalOf<QString>(data, QStringLiteral("deviceId"));
    f.failureReason = optionalOf<QString>(data, QStringLiteral("failureReason"));
    f.messageId = optionalOf<QString>(data, QStringLiteral("messageId"));
    f.parentId = optionalOf<QString>(data, QStringLiteral("parentId"));
    f.reason = optionalOf<QString>(data, QStringLiteral("reason"));
    f.targetUserId = optionalOf<QString>(data, QStringLiteral("targetUserId"));
    f.intentKey = optionalOf<QString>(data, QStringLiteral("intentKey"));
    f.targetDeviceId = optionalOf<QString>(data, QStringLiteral("targetDeviceId"));
    f.doneAt = optionalOf<Timestamp>(data, QStringLiteral("doneAt"));
    f.failedAt = optionalOf<Timestamp>(data, QStringLiteral("failedAt"));
    f.ttl = optionalOf<Timestamp>(data, QStringLiteral("ttl"));
    f.payload = data.value(QStringLiteral("payload"));
    return Action(std::move(f));
}

DocumentMap Action::forRequest() const
{
    const Fields& f = fields_;
    return DocumentMap {
        { QStringLiteral("action"), f.action },
        { QStringLiteral("createdAt"), f.createdAt },
        { QStringLiteral("deviceId"), toDocumentValue(f.deviceId) },
        { QStringLiteral("doneAt"), toDocumentValue(f.doneAt) },
        { QStringLiteral("failedAt"), toDocumentValue(f.failedAt) },
        { QStringLiteral("failureReason"), toDocumentValue(f.failureReason) },
        { QStringLiteral("messageId"), toDocumentValue(f.messageId) },
        { QStringLiteral("parentId"), toDocumentValue(f.parentId) },
        { QStringLiteral("reason"), toDocumentValue(f.reason) },
        { QStringLiteral("userId"), f.userId },
        { QStringLiteral("targetUserId"), toDocumentValue(f.targetUserId) },
        { QStringLiteral("relatedUsers"), toDocumentValue(relatedUsers_) },
        { QStringLiteral("relatedDevices"), toDocumentValue(relatedDevices_) },
        { QStringLiteral("payload"), f.payload },
        { QStringLiteral("intentKey"), toDocumentValue(f.intentKey) },
        { QStringLiteral("targetDeviceId"), toDocumentValue(f.targetDeviceId) },
        { QStringLiteral("ttl"), toDocumentValue(f.ttl) },
    };
}

DocumentMap Action::toJson() const
{
    DocumentMap json { { QStringLiteral("id"), toDocumentValue(fields_.id) } };
    const DocumentMap stored = forRequest();
    for (const auto& [key, value] : stored)
        json.insert(key, value);
    return json;
}

Action Action::copyWith(Changes changes) const
{
    const Fields& f = fields_;
    using RecordReading::replacedOr;
    return Action(Fields {
        .id = f.id,
        .userId = changes.userId.value_or(f.userId),
        .targetUserId = replacedOr(changes.targetUserId, f.targetUserId),
        .action = changes.action.value_or(f.action),
        .createdAt = changes.createdAt.value_or(f.createdAt),
        .deviceId = replacedOr(changes.deviceId, f.deviceId),
        .doneAt = replacedOr(changes.doneAt, f.doneAt),
        .failedAt = replacedOr(changes.failedAt, f.failedAt),
        .failureReason = replacedOr(changes.failureReason, f.failureReason),
        .messageId = replacedOr(changes.messageId, f.messageId),
        .parentId = replacedOr(changes.parentId, f.parentId),
        .reason = replacedOr(changes.reason, f.reason),
        .payload = changes.payload.value_or(f.payload),
        .intentKey = replacedOr(changes.intentKey, f.intentKey),
        .targetDeviceId = replacedOr(changes.targetDeviceId, f.targetDeviceId),
        .ttl = replacedOr(changes.ttl, f.ttl),
    });
}

Avatar Action::systemAvatar()
{
    return Avatar(systemUserId,
        Avatar::Fields { .userType = UserType::ACCOUNT_MANAGER, .name = QStringLiteral("SYSTEM") });
}

Tuple<DocumentMap, DocumentMap> Action::getPayloadDiffAsMap() const
{
    if (!fields_.payload.isMap())
        return {};
    const DocumentMap& payload = fields_.payload.toMap();
    const DocumentValue* after = payload.find(kDiffNow);
    const DocumentValue* before = payload.find(kDiffWas);
    if (!after || !before || !after->isMap() || !before->isMap())
        return {};
    return { after->toMap(), before->toMap() };
}

QString Action::getPayloadDiffAsString() const
{
    const auto diff = getPayloadDiffAsMap();
    const DocumentMap& after = diff.first();
    const DocumentMap& before = diff.second();
    QStringList keys = after.keys();
    std::sort(keys.begin(), keys.end());
    QStringList lines;
    try {
        for (const QString& key : keys) {
            const QString name = getFriendlyPropName(key);
            const QString now = escapeMarkdown(getFriendlyPropValue(key, *after.find(key)));
            const DocumentValue* was = before.find(key);
            if (!was || was->isNull()) {
                lines.append(name + QStringLiteral(" : **") + now + QStringLiteral("**"));
            } else {
                lines.append(name + QStringLiteral(" : ~~") + escapeMarkdown(getFriendlyPropValue(key, *was))
                    + QStringLiteral("~~ -> **") + now + QStringLiteral("**"));
            }
        }
    } catch (const std::exception&) {
        // A value of another shape than its property's makes the whole payload malformed.
        return QString();
    }
    return lines.join(QStringLiteral("  \n"));
}

QString Action::getFriendlyPropName(const QString& path)
{
    static const QList<QPair<QRegularExpression, QString>> slotPatterns {
        { QRegularExpression(QStringLiteral("timeSlots_(\\d+)_days.?")), QStringLiteral("timeSlots_days") },
        { QRegularExpression(QStringLiteral("timeSlots_(\\d+)_endTime.?")),
            QStringLiteral("timeSlots_endTime") },
        { QRegularExpression(QStringLiteral("timeSlots_(\\d+)_startTime.?")),
            QStringLiteral("timeSlots_startTime") },
    };
    for (const auto& [pattern, key] : slotPatterns) {
        const QRegularExpressionMatch match = pattern.match(path);
        if (match.hasMatch())
            return StringExtensions::inject(LocKey(kPropPage, key).text(), match.captured(1));
    }
    return LocKey(kPropPage, path).text();
}

QString Action::getFriendlyPropValue(const QString& path, const DocumentValue& value)
{
    if (value.isNull())
        return QString();
    if (path.contains(QStringLiteral("_limitSeconds")))
        return IntExtensions::formatSeconds_HHmm(fromDocumentValue<qint64>(&value, path));
    if (path.contains(QStringLiteral("_warningSeconds")))
        return IntExtensions::formatSecondsToHrsMin(fromDocumentValue<qint64>(&value, path));
    if (!path.contains(QStringLiteral("timeSlots")) && path.contains(QStringLiteral("bgColor")))
        return LocKey(kPropPage, QStringLiteral("avatar_color_") + value.toString()).text();
    return value.toString();
}

QString Action::toString() const
{
    const Fields& f = fields_;
    return QStringLiteral("ActionEntity{id: ") + textFormOf(f.id) + QStringLiteral(", userId: ") + f.userId
        + QStringLiteral(", targetUserId: ") + textFormOf(f.targetUserId) + QStringLiteral(", deviceId: ")
        + textFormOf(f.deviceId) + QStringLiteral(", action: ") + f.action + QStringLiteral(", reason: ")
        + textFormOf(f.reason) + QStringLiteral(", failureReason: ") + textFormOf(f.failureReason)
        + QStringLiteral(", createdAt: ") + f.createdAt.toString() + QStringLiteral(", doneAt: ")
        + textFormOf(f.doneAt) + QStringLiteral(", failedAt: ") + textFormOf(f.failedAt)
        + QStringLiteral(", parentId: ") + textFormOf(f.parentId) + QStringLiteral(", intentKey: ")
        + textFormOf(f.intentKey) + QLatin1Char('}');
}

bool Action::operator==(const Action& other) const
{
    const Fields& a = fields_;
    const Fields& b = other.fields_;
    return a.id == b.id && a.action == b.action && a.createdAt == b.createdAt && a.deviceId == b.deviceId
        && a.doneAt == b.doneAt && a.failedAt == b.failedAt && a.failureReason == b.failureReason
        && a.messageId == b.messageId && a.parentId == b.parentId && a.reason == b.reason
        && a.userId == b.userId && a.targetUserId == b.targetUserId && a.payload == b.payload
        && a.intentKey == b.intentKey && a.targetDeviceId == b.targetDeviceId && a.ttl == b.ttl;
}

size_t qHash(const Action& action, size_t seed)
{
    seed = hashOptional(action.id(), seed);
    seed = qHashMulti(seed, action.action(), action.createdAt());
    seed = hashOptional(action.deviceId(), seed);
    seed = hashOptional(action.doneAt(), seed);
    seed = hashOptional(action.failedAt(), seed);
    seed = hashOptional(action.failureReason(), seed);
    seed = hashOptional(action.messageId(), seed);
    seed = hashOptional(action.parentId(), seed);
    seed = hashOptional(action.reason(), seed);
    seed = qHashMulti(seed, action.userId());
    seed = hashOptional(action.targetUserId(), seed);
    seed = qHashMulti(seed, action.payload());
    seed = hashOptional(action.intentKey(), seed);
    seed = hashOptional(action.targetDeviceId(), seed);
    return qHashMulti(seed, action.ttl());
}

} // namespace zentavo
