#pragma once

#include "foundation/enum_traits.h"
#include "foundation/tuple3.h"
#include "model/activity.h"
#include "model/device.h"
#include "model/mode_rule.h"
#include "model/profile.h"
#include "model/session.h"
#include "model/time_slot.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <array>
#include <optional>
#include <string_view>

namespace zentavo {

class ModeRuleLookup;

// How a window of today stands to a moment, or the temporary rule in force.
enum class TimeSlotType { PREV, CURRENT, FUTURE, TEMP_ALLOWED, TEMP_RESTRICTED };

template <> struct EnumTraits<TimeSlotType> {
    static constexpr std::string_view typeName = "TimeSlotType";
    static constexpr std::array<std::string_view, 5> names { "PREV", "CURRENT", "FUTURE", "TEMP_ALLOWED",
        "TEMP_RESTRICTED" };
};

// Whether a child may start a mode now, and why not. The misspelt value is the stored one.
enum class ModeAvailabilityType {
    TEMP_ALLOWED,
    TEMP_RESTRICTED,
    DISABLED_FOR_ALL,
    DISABLED_FOR_USER,
    NOT_ENOUGHT_TOKENS,
    TODAY_TIME_EXCEEDED,
    MODE_TIME_EXCEEDED,
    NOT_ALLOWED_TODAY,
    NOT_ALLOWED_NOW,
    ALL_GOOD
};

template <> struct EnumTraits<ModeAvailabilityType> {
    static constexpr std::string_view typeName = "ModeAvailabilityType";
    static constexpr std::array<std::string_view, 10> names { "TEMP_ALLOWED", "TEMP_RESTRICTED",
        "DISABLED_FOR_ALL", "DISABLED_FOR_USER", "NOT_ENOUGHT_TOKENS", "TODAY_TIME_EXCEEDED",
        "MODE_TIME_EXCEEDED", "NOT_ALLOWED_TODAY", "NOT_ALLOWED_NOW", "ALL_GOOD" };
};

// One mode as one child may use it now: built per request, never stored.
class ModeAllowance {
public:
    // (label, type, window).
    using SlotEntry = Tuple3<std::optional<QString>, TimeSlotType, TimeSlot>;

    // The lookup must outlive the allowance.
    ModeAllowance(Profile profile, QString avatarId, std::optional<Device> device,
        const ModeRuleLookup& lookup, QList<Session> sessions, QList<ModeRule> rules,
        QList<Activity> activities);

    const Profile& profile() const { return profile_; }
    const QString& avatarId() const { return avatarId_; }

    // Today's windows as past, current and future (without labels), or the one entry of the
    // temporary rule in force.
    QList<SlotEntry> getListOfTimeSlots(const QDateTime& time) const;
    // `timeLeft` is (time left today, most time left today); (0, 0) without one.
    ModeAvailabilityType getModeAvailabilityType(
        const std::pair<qint64, qint64>& timeLeft, const QDateTime& time) const;
    bool isAvailableNow(const std::pair<qint64, qint64>& timeLeft, const QDateTime& time) const;
    QList<Session> getModeSessions() const;
    // A temporary allowance ranks highest, then a current window, then a later one. `now`
    // is the corrected current time, read once by the caller for the whole comparison.
    int compareTo(const ModeAllowance& other, const QDateTime& now) const;

private:
    Profile profile_;
    QString avatarId_;
    std::optional<Device> device_;
    const ModeRuleLookup* lookup_;
    QList<Session> sessions_;
    QList<ModeRule> rules_;
    QList<Activity> activities_;
};

} // namespace zentavo
