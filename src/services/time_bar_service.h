#pragma once

#include "foundation/document_map.h"
#include "model/user_card_header_type.h"

#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace zentavo {

class Avatar;
class Device;
class ModeRule;
class Profile;
class Session;
class TimeService;

// Turns a child's allowances, today's sessions and token balance into what the cards, the
// mode switcher and the session engine show and enforce: time left today, the time-bar
// figures, a mode's remaining time and the card state. Reads nothing but the corrected
// clock and keeps no state.
class TimeBarService {
public:
    // Token time never counts beyond 18 hours a day.
    static constexpr qint64 maxTokenSeconds = 64800;

    explicit TimeBarService(const TimeService& timeService);

    // (time left today, most time left today with an unlimited balance), whole seconds.
    std::pair<qint64, qint64> getTimeLeftToday(
        const Avatar& avatar, const QList<Session>& sessions, double tokenBalance) const;
    // The time bar's figures: "totalUsedTime", "baseTimeProgress", "tokenTimeProgress",
    // "lockedTimeProgress", "baseTimeText", "tokenTimeText", "totalUsedTimeText",
    // "isLessTimeRemainWarning", in that order. The two texts of time left never say more than
    // is left of today.
    DocumentMap getTotalTimeDailyAllowance(const Avatar& avatar, const std::optional<Profile>& mode,
        const std::optional<Session>& session, const QList<Session>& sessions, double tokenBalance) const;
    qint64 getModeMaxTime(const Profile& mode) const;
    qint64 getModeRemainTime(const QList<Session>& sessions, const Profile& mode) const;
    // The state of the child's card now; `rules` are the rules already matched for the child.
    UserCardHeaderType getUserCardHeaderType(const QString& accountId, const Avatar& avatar,
        const QList<Session>& sessions, const std::optional<Profile>& mode,
        const std::optional<Session>& lastSession, double tokenBalance, const std::optional<Device>& device,
        const QList<ModeRule>& rules, const QList<UserCardHeaderType>& ignoreStatuses = {}) const;

    // The whole seconds a session counts as used: online plus offline, cut toward zero.
    static qint64 usedSeconds(const Session& session);
    static qint64 usedSeconds(const QList<Session>& sessions);

private:
    // The first rule of the (rule, calendar) pairs left after the child's exclusions of
    // today, the highest priority and then the highest calendar rank first.
    std::optional<ModeRule> topRule(const QList<ModeRule>& rules, const QString& avatarId) const;
    UserCardHeaderType accessPassState(const ModeRule& pass) const;
    UserCardHeaderType warningState(const Avatar& avatar, const QList<Session>& sessions, const Profile& mode,
        qint64 timeLeft, const std::optional<qint64>& slotRemain) const;

    const TimeService& time_;
};

} // namespace zentavo
