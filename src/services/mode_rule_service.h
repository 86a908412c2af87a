#pragma once

#include "cloud/collection_reference.h"
#include "cloud/staged_writes.h"
#include "foundation/outcome.h"
#include "foundation/result.h"
#include "foundation/stream.h"
#include "foundation/timestamp.h"
#include "model/access_type.h"
#include "model/mode_rule.h"
#include "model/mode_rule_lookup.h"
#include "model/session_info.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace zentavo {

class Avatar;
class CalendarService;
class DocumentDatabase;
class FirestoreProvider;
class LogService;
class Profile;
class QuerySnapshot;
class SelectedIdsSource;
class Session;
class TimeService;

// The account's mode rules: the engine that finds the rule in force for a child, device and
// mode and what time and multipliers it leaves (mode_rule_engine.cpp), and the store of the
// "mode_rule" collection with the temporary rules the program makes itself
// (mode_rule_service.cpp).
//
// The collection follows the selected account id at every call. Writes start at once and
// give their pending outcome; a failure is also logged with {methodName, className}.
// Without an account, or without the id a write needs, nothing is written and the outcome is
// a failure (the store's failed-precondition or invalid-argument code).
class ModeRuleService final : public ModeRuleLookup {
public:
    static inline const QString className = QStringLiteral("ModeRuleService");
    static inline const QString nullRuleMessage = QStringLiteral("ModeRule is null");
    static inline const QString setErrorPrefix = QStringLiteral("Set ModeRule error: ");

    ModeRuleService(TimeService& timeService, const CalendarService& calendarService,
        FirestoreProvider& firestoreProvider, SelectedIdsSource& selectedIds, LogService& log);

    // --- Engine: pure, reads only its arguments and, where said, the corrected clock. ---

    // The rules in force for the child at the moment, the one in force first; a rule may
    // occur once per matching calendar or dated entry. Without a device or mode id only
    // "ALL" matches that list.
    QList<ModeRule> findMatchedRules(const QList<ModeRule>& rules, const QDateTime& moment,
        const QString& avatarId, const std::optional<QString>& deviceId,
        const std::optional<QString>& modeId) const;
    std::optional<ModeRule> findMatchedRule(const QList<ModeRule>& rules, const QDateTime& moment,
        const QString& avatarId, const std::optional<QString>& deviceId,
        const std::optional<QString>& modeId) const;
    std::optional<ModeRule> findMatchedRule(const QList<ModeRule>& rules, const QDateTime& time,
        const QString& avatarId, const std::optional<QString>& deviceId,
        const QString& modeId) const override;

    // The enabled rules naming the child or "ALL".
    static QList<ModeRule> filterByAvatarId(const QList<ModeRule>& rules, const QString& avatarId);
    // The enabled RESTRICTED rules.
    static QList<ModeRule> filterByType(const QList<ModeRule>& rules);

    // The family-wide RESTRICTED rule blocking the mode on the device now; exclusions are
    // not looked at and calendars of every kind count.
    std::optional<ModeRule> isRestrictedModeRuleExist(const QList<ModeRule>& rules, const QDateTime& moment,
        const QString& deviceId, const std::optional<QString>& modeId) const;
    // The block one device's mode switch made: named "Blocked in Device Settings", modes exactly [modeId],
    // devices exactly [deviceId], avatars ["ALL"]. A family-wide block is never this rule.
    static std::optional<ModeRule> findDeviceBlockRule(
        const QList<ModeRule>& rules, const QString& deviceId, const QString& modeId);

    // Whole seconds of the child's sessions in the rule's modes.
    static qint64 getAvatarSpentTime(
        const QString& avatarId, const ModeRule& rule, const QList<Session>& sessions);
    Result<qint64> isAvatarHasFreeTime(
        const QString& avatarId, const ModeRule& rule, const QList<Session>& sessions) const;
    static Result<qint64> isAvatarHasPaidTime(
        const QString& avatarId, const ModeRule& rule, const QList<Session>& sessions);
    static Result<SessionInfo> getMultiplier(const ModeRule& rule, const QList<Session>& sessions);
    static Result<double> spentTimeInTokens(const ModeRule& rule, const Session& session);

    // --- Store ---

    // accounts/{account}/mode_rule; nothing without an account.
    std::optional<CollectionReference> modeRuleCollection() const;
    // The live list of all the account's rules; already closed without an account. Errors
    // are logged and the stream goes on; unreadable documents are skipped.
    Stream<QList<ModeRule>> modeRuleStream() const;
    // The readable rules of the result, in its order.
    static QList<ModeRule> modeRuleListFromSnapshot(const QuerySnapshot& snapshot);
    // Nothing for an absent id, without account, for a missing or unreadable document, or
    // when the read fails (logged).
    QCoro::Task<std::optional<ModeRule>> modeRuleFuture(std::optional<QString> id) const;

    // The new document's id.
    [[nodiscard]] QCoro::Task<Outcome<QString>> add(const ModeRule& rule) const;
    // Replaces the whole document (a fresh id when none is given) and gives the id written.
    // No rule: nullRuleMessage; a store failure: setErrorPrefix + its text.
    [[nodiscard]] QCoro::Task<Outcome<QString>> set(
        std::optional<QString> id, std::optional<ModeRule> rule) const;
    // The same write joined to a caller's batch; gives the id the rule is written under.
    template <class Writes>
    [[nodiscard]] Outcome<QString> set(const std::optional<QString>& id, const std::optional<ModeRule>& rule,
        StagedWrites<Writes>& writes) const;
    // Keys may be dotted paths; values may be the store's sentinels.
    [[nodiscard]] QCoro::Task<Outcome<void>> update(std::optional<QString> id, DocumentMap fields) const;
    [[nodiscard]] QCoro::Task<Outcome<void>> remove(std::optional<QString> id) const;
    // The same deletion joined to a caller's batch.
    template <class Writes>
    [[nodiscard]] Outcome<void> remove(const std::optional<QString>& id, StagedWrites<Writes>& writes) const;
    // Array union of {"avatarId", "dateString": date or null}: a stored pair is not added again.
    [[nodiscard]] QCoro::Task<Outcome<void>> addExcludedCalendars(
        std::optional<QString> ruleId, QList<ModeRule::Exclusion> exclusions) const;

    // Temporary rules; each outcome carries the new rule's id, so a screen replacing a pass
    // or block stores the new one first and deletes the old one only after success.
    [[nodiscard]] QCoro::Task<Outcome<QString>> accessPassAvatarUntil(const Avatar& avatar,
        const QStringList& modeIds, const Timestamp& until, AccessType accessType) const;
    [[nodiscard]] QCoro::Task<Outcome<QString>> blockAvatarUntil(
        const Avatar& avatar, const Timestamp& until, const QStringList& modeIds) const;
    // A mode without id writes nothing and fails.
    [[nodiscard]] QCoro::Task<Outcome<QString>> blockModeForDevice(
        const Profile& mode, const QString& deviceId) const;

private:
    // (rule index, calendar) pairs ordered by priority, then calendar kind, both descending.
    struct Match;
    static QList<ModeRule> rulesInOrder(const QList<ModeRule>& rules, QList<Match> matches);
    // Midnight of a dated entry "dd-MM-yyyy"; nothing (logged once) when it is not a date.
    std::optional<QDateTime> readDatedEntry(const ModeRule& rule, const QString& entry) const;
    // Adds the rule under a fresh id; the outcome carries the id.
    QCoro::Task<Outcome<QString>> addRule(DocumentMap data, QString methodName) const;

    TimeService& time_;
    const CalendarService& calendars_;
    std::shared_ptr<DocumentDatabase> database_;
    SelectedIdsSource& selectedIds_;
    LogService& log_;
    // Dated entries that do not read as a date, logged once each.
    mutable QSet<QString> loggedBadEntries_;
};

} // namespace zentavo
