#include "services/profile_service.h"

#include "cloud/firestore_provider.h"
#include "cloud/write_batch.h"
#include "foundation/log_service.h"
#include "foundation/time_service.h"
#include "model/activity.h"
#include "model/device.h"
#include "model/mode_rule.h"
#include "model/session.h"
#include "services/account_collection.h"
#include "services/record_stream.h"
#include "services/selected_ids_source.h"
#include "services/service_writes.h"

#include <algorithm>

namespace zentavo {

namespace {

const QString profileServiceClassName = QStringLiteral("ProfileService");

bool bringsModeIn(const ModeRule& rule, const QString& avatarId, const QString& modeId)
{
    return rule.ruleType() == ModeRuleType::ALLOWED && rule.enabled() && rule.avatars().contains(avatarId)
        && (rule.modes().contains(modeId) || rule.modes().contains(ModeRule::all));
}

} // namespace

ProfileService::ProfileService(FirestoreProvider& firestoreProvider, SelectedIdsSource& ids, LogService& log,
    const TimeService& timeService)
    : database_(firestoreProvider.firestore())
    , ids_(ids)
    , log_(log)
    , time_(timeService)
{
}

std::optional<CollectionReference> ProfileService::profiles() const
{
    return AccountCollection::of(database_, ids_, QStringLiteral("profiles"));
}

std::optional<Stream<QList<Profile>>> ProfileService::profilesStream() const
{
    const QString methodName = QStringLiteral("profilesStream");
    const RecordStream::Context context { &log_, profileServiceClassName, methodName, true };
    const std::optional<Stream<QList<std::optional<Profile>>>> documents
        = RecordStream::live<std::optional<Profile>>(
            QStringLiteral("ProfileService.profilesStream"), profiles(),
            [](const DocumentSnapshot& document) -> std::optional<Profile> {
                if (!document.exists() || document.data().isEmpty())
                    return std::nullopt;
                return Profile::fromDocumentSnapshot(document.id(), document.data());
            },
            context);
    if (!documents)
        return std::nullopt;
    return RecordStream::map<QList<std::optional<Profile>>, QList<Profile>>(
        *documents,
        [](const QList<std::optional<Profile>>& list) {
            QList<Profile> modes;
            modes.reserve(list.size());
            for (const std::optional<Profile>& mode : list)
                if (mode)
                    modes.append(*mode);
            return modes;
        },
        context);
}

QCoro::Task<Outcome<void>> ProfileService::set(const QString& id, const Profile& profile)
{
    return ServiceWrites::onCollection(profiles(), log_, profileServiceClassName,
        QStringLiteral("Set profile data"),
        [&](const CollectionReference& collection) { return collection.doc(id).set(profile.forRequest()); });
}

QCoro::Task<Outcome<void>> ProfileService::update(const QString& id, DocumentMap& fields)
{
    fields.insert(QStringLiteral("updatedAt"), time_.now());
    return ServiceWrites::onCollection(profiles(), log_, profileServiceClassName,
        QStringLiteral("updateData"),
        [&](const CollectionReference& collection) { return collection.doc(id).update(fields); });
}

bool ProfileService::update(WriteBatch& batch, const QString& id, DocumentMap fields) const
{
    const std::optional<CollectionReference> collection = profiles();
    if (!collection)
        return false;
    fields.insert(QStringLiteral("updatedAt"), time_.now());
    batch.update(collection->doc(id), fields);
    return true;
}

QCoro::Task<Outcome<void>> ProfileService::remove(const QString& id)
{
    return ServiceWrites::onCollection(profiles(), log_, profileServiceClassName, QStringLiteral("delete"),
        [&](const CollectionReference& collection) { return collection.doc(id).remove(); });
}

QList<ModeAllowance> ProfileService::getAllowedModesForAvatar(const QString& avatarId,
    const std::optional<Device>& device, const QList<ModeRule>& rules, const QList<Profile>& modes,
    const QList<Activity>& activities, const QList<Session>& sessions,
    const ModeRuleLookup& modeRuleService) const
{
    const std::optional<QString> accountId = ids_.accountId().currentValue();
    QList<ModeAllowance> allowed;
    for (const Profile& mode : modes) {
        const bool linked = !mode.blocked() && mode.isAvatarRegistered(avatarId, accountId);
        const bool byRule = std::any_of(rules.begin(), rules.end(),
            [&](const ModeRule& rule) { return bringsModeIn(rule, avatarId, mode.id()); });
        if (linked || byRule)
            allowed.append(
                ModeAllowance(mode, avatarId, device, modeRuleService, sessions, rules, activities));
    }
    const QDateTime now = time_.dateTimeNow();
    std::stable_sort(allowed.begin(), allowed.end(),
        [&now](const ModeAllowance& a, const ModeAllowance& b) { return a.compareTo(b, now) < 0; });
    return allowed;
}

} // namespace zentavo
