#include "services/mode_rule_service.h"

#include "cloud/firestore_provider.h"
#include "cloud/query_snapshot.h"
#include "foundation/log_service.h"
#include "foundation/time_service.h"
#include "model/avatar.h"
#include "model/profile.h"
#include "services/selected_ids_source.h"

namespace zentavo {

ModeRuleService::ModeRuleService(TimeService& timeService, const CalendarService& calendarService,
    FirestoreProvider& firestoreProvider, SelectedIdsSource& selectedIds, LogService& log)
    : time_(timeService)
    , calendars_(calendarService)
    , firestore_(firestoreProvider)
    , selectedIds_(selectedIds)
    , log_(log)
{
}

std::optional<CollectionReference> ModeRuleService::modeRuleCollection() const
{
    return std::nullopt;
}

Stream<QList<ModeRule>> ModeRuleService::modeRuleStream() const
{
    return Stream<QList<ModeRule>>::closed();
}

QList<ModeRule> ModeRuleService::modeRuleListFromSnapshot(const QuerySnapshot&)
{
    return {};
}

QCoro::Task<std::optional<ModeRule>> ModeRuleService::modeRuleFuture(std::optional<QString>) const
{
    co_return std::nullopt;
}

QCoro::Task<Outcome<QString>> ModeRuleService::add(const ModeRule&) const
{
    co_return Error(noAccountCode, QStringLiteral("No account selected"));
}

QCoro::Task<Outcome<QString>> ModeRuleService::set(std::optional<QString>, std::optional<ModeRule>) const
{
    co_return Error(noAccountCode, QStringLiteral("No account selected"));
}

QCoro::Task<Outcome<void>> ModeRuleService::update(std::optional<QString>, DocumentMap) const
{
    co_return Error(noAccountCode, QStringLiteral("No account selected"));
}

QCoro::Task<Outcome<void>> ModeRuleService::remove(std::optional<QString>) const
{
    co_return Error(noAccountCode, QStringLiteral("No account selected"));
}

QCoro::Task<Outcome<void>> ModeRuleService::addExcludedCalendars(
    std::optional<QString>, QList<ModeRule::Exclusion>) const
{
    co_return Error(noAccountCode, QStringLiteral("No account selected"));
}

QCoro::Task<Outcome<QString>> ModeRuleService::accessPassAvatarUntil(
    const Avatar&, const QStringList&, const Timestamp&, AccessType) const
{
    co_return Error(noAccountCode, QStringLiteral("No account selected"));
}

QCoro::Task<Outcome<QString>> ModeRuleService::blockAvatarUntil(
    const Avatar&, const Timestamp&, const QStringList&) const
{
    co_return Error(noAccountCode, QStringLiteral("No account selected"));
}

QCoro::Task<Outcome<QString>> ModeRuleService::blockModeForDevice(const Profile&, const QString&) const
{
    co_return Error(noAccountCode, QStringLiteral("No account selected"));
}

ModeRule ModeRuleService::accessPassRule(
    const Avatar&, const QStringList&, const Timestamp&, const Timestamp&, AccessType)
{
    return ModeRule::instance();
}

ModeRule ModeRuleService::userBlockRule(const Avatar&, const QStringList&, const Timestamp&, const Timestamp&)
{
    return ModeRule::instance();
}

ModeRule ModeRuleService::deviceBlockRule(const Profile&, const QString&, const Timestamp&)
{
    return ModeRule::instance();
}

Timestamp ModeRuleService::todayStart() const
{
    return {};
}

void ModeRuleService::logFailure(const Error&, const QString&) const { }

} // namespace zentavo
