#pragma once

#include "cloud/collection_reference.h"
#include "foundation/document_map.h"
#include "foundation/outcome.h"
#include "foundation/stream.h"
#include "model/mode_allowance.h"
#include "model/profile.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace zentavo {

class Activity;
class Device;
class DocumentDatabase;
class FirestoreProvider;
class LogService;
class ModeRule;
class ModeRuleLookup;
class SelectedIdsSource;
class Session;
class TimeService;
class WriteBatch;

// The account's modes ("accounts"/{account}/"profiles") and which of them a child may use.
// Each call addresses the account selected at that moment; without one it is inert.
class ProfileService {
public:
    // The selection and the log must outlive the service.
    ProfileService(FirestoreProvider& firestoreProvider, SelectedIdsSource& ids, LogService& log,
        const TimeService& timeService);

    // The account's modes in delivery order; documents without data are left out, unreadable
    // ones come as their blocked placeholder. Errors are logged and the stream goes on.
    std::optional<Stream<QList<Profile>>> profilesStream() const;
    // Replaces the whole mode document.
    [[nodiscard]] QCoro::Task<Outcome<void>> set(const QString& id, const Profile& profile);
    // Puts "updatedAt" (the corrected now) into `fields`, even without an account, then
    // updates those fields (dotted paths and the store's sentinels allowed).
    [[nodiscard]] QCoro::Task<Outcome<void>> update(const QString& id, DocumentMap& fields);
    [[nodiscard]] QCoro::Task<Outcome<void>> remove(const QString& id);
    // The same update in a caller's batch, "updatedAt" stamped; false (nothing added) without
    // an account.
    bool update(WriteBatch& batch, const QString& id, DocumentMap fields) const;

    // The modes the child may use: linked (or linked to the whole account) and not blocked,
    // or named by an enabled allowing rule for the child itself; sorted by
    // ModeAllowance::compareTo at the corrected now. The lookup must outlive the allowances.
    QList<ModeAllowance> getAllowedModesForAvatar(const QString& avatarId,
        const std::optional<Device>& device, const QList<ModeRule>& rules, const QList<Profile>& modes,
        const QList<Activity>& activities, const QList<Session>& sessions,
        const ModeRuleLookup& modeRuleService) const;

private:
    std::optional<CollectionReference> profiles() const;

    std::shared_ptr<DocumentDatabase> database_;
    SelectedIdsSource& ids_;
    LogService& log_;
    const TimeService& time_;
};

} // namespace zentavo
