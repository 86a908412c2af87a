#pragma once

#include "foundation/outcome.h"
#include "foundation/value_stream_controller.h"
#include "model/action.h"
#include "model/activity_reward.h"
#include "model/avatar.h"
#include "model/device.h"
#include "model/device_health.h"
#include "model/mode_allowance.h"
#include "model/mode_rule.h"
#include "model/profile.h"
#include "model/session.h"
#include "model/user_card_header_type.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QObject>

#include <optional>
#include <utility>

namespace zentavo {

class ActionService;
class CalendarService;
class GlobalDataHolder;
class ModeRuleService;
class SelectedDependenciesService;
class SessionService;
class TimeBarService;
class TimeService;

// What a child's card knows and shows, apart from its painting: it follows seven of the
// hub's streams from its creation to its destruction, chooses the child's session (on the
// hub's selected device first), finds its mode, device and pending mode change, and turns
// them into the card's rows, bar, texts and warning through the time-bar service. A record
// that could not be read (a placeholder) counts as not there: it gets no balance and offers
// no action.
class ChildCardModel : public QObject {
    Q_OBJECT

public:
    struct Services {
        SelectedDependenciesService& hub;
        GlobalDataHolder& holder;
        TimeService& time;
        SessionService& sessions;
        const TimeBarService& timeBar;
        ModeRuleService& modeRules;
        const CalendarService& calendars;
        ActionService& actions;
    };

    static inline const QString changeModeRequest = QStringLiteral("Change mode request");
    // The multiplier explainer's example: this many minutes of use count as many times more.
    static constexpr int explainerMinutes = 30;

    enum class Rows { none, detailsOnly, noPreviousUsage, noActiveSession, modeHeader };
    enum class RightEnd { none, switchMode, pending };

    struct Bar {
        // Parts of 100: the whole bar (blue) and its token part (green), fractions cut off.
        int total = 0;
        int tokenPart = 0;
    };
    struct Multiplier {
        QString text;
        QString explainer;
    };
    struct Warning {
        DeviceHealth health;
        // The location-permission line of an iOS device.
        bool location = false;
        QString text;
        QString id;
    };
    // A snapshot of everything the card shows, computed at once from the current values.
    struct CardView {
        UserCardHeaderType state = UserCardHeaderType::PENDING;
        Rows rows = Rows::none;
        std::optional<ModeAllowance> allowance;
        std::pair<qint64, qint64> timeLeft { 0, 0 };
        bool isEndingSoon = false;
        Bar bar;
        QString tokenLine;
        QString freeLine;
        std::optional<Multiplier> multiplier;
        QString lastActive;
        QString modeHeaderText;
        std::optional<Warning> warning;
        RightEnd rightEnd = RightEnd::none;
    };

    ChildCardModel(Services services, QString avatarId, QObject* parent = nullptr);
    ~ChildCardModel() override;
    ChildCardModel(const ChildCardModel&) = delete;
    ChildCardModel& operator=(const ChildCardModel&) = delete;

    const QString& avatarId() const { return avatarId_; }
    const std::optional<Avatar>& avatar() const { return avatar_; }
    const std::optional<ActivityReward>& balance() const { return balance_; }
    const std::optional<Session>& session() const { return session_; }
    const std::optional<Profile>& mode() const { return mode_; }
    const std::optional<Device>& device() const { return device_; }
    const QList<Session>& todaysSessions() const { return todaysSessions_; }
    const QList<ModeRule>& modeRules() const { return modeRules_; }
    const std::optional<Action>& pendingModeChange() const { return pendingModeChange_; }
    int lastSessionQueries() const { return lastSessionQueries_; }

    // The card shows something once both the child and its balance are known.
    bool isReady() const { return avatar_.has_value() && balance_.has_value(); }
    // The session was updated today (corrected zone) and is not finished.
    bool isLiveToday() const;
    // The child's rules with a calendar matching now.
    QList<ModeRule> matchedModeRules() const;
    // The rules with a calendar matching the moment.
    static QList<ModeRule> matchedAt(
        const QList<ModeRule>& rules, const CalendarService& calendars, const QDateTime& moment);
    bool isManager() const;
    CardView view() const;

    // The bar of the token and base progress (percent).
    static Bar barOf(double tokenProgress, double baseProgress);
    // The device warning of a health: none for no health, HEALTHY and NOT_LOGGED_IN.
    std::optional<Warning> warningOf(const std::optional<DeviceHealth>& health) const;

    // Writes the pending mode change back as failed ("The action was canceled"); the turning
    // icon stops when the hub drops the command, not here.
    [[nodiscard]] QCoro::Task<Outcome<void>> cancelPendingModeChange();

    // The last-session query's answer (run by its task).
    void lastSessionArrived(const Outcome<std::optional<Session>>& answer);

Q_SIGNALS:
    // Something the card shows changed.
    void changed();
    // The mode change became pending or stopped being pending.
    void pendingChanged(bool pending);

private:
    void setListOfProfiles(const QList<Profile>& list);
    void setAvatarsBalances(const QHash<QString, ActivityReward>& balances);
    void setListOfTodaysAvatarSessions(const QList<Session>& list);
    void setAvatars(const QList<Avatar>& list);
    void setListOfDevices(const QList<Device>& list);
    void setListOfUnhandledActions(const QList<Action>& list);
    void setListOfModeRules(const QList<ModeRule>& list);
    void getModeAndDevice();
    void askLastSession();

    Services s_;
    QString avatarId_;
    QList<Device> devices_;
    QList<Profile> modes_;
    QList<Session> todaysSessions_;
    QList<Action> unhandledActions_;
    QList<ModeRule> modeRules_;
    std::optional<Avatar> avatar_;
    std::optional<Session> session_;
    std::optional<Profile> mode_;
    std::optional<Device> device_;
    std::optional<ActivityReward> balance_;
    std::optional<Action> pendingModeChange_;
    bool askingLastSession_ = false;
    int lastSessionQueries_ = 0;

    ValueStreamController<QList<Profile>>::Handle modesListener_;
    ValueStreamController<QHash<QString, ActivityReward>>::Handle balancesListener_;
    ValueStreamController<QList<Session>>::Handle sessionsListener_;
    ValueStreamController<QList<Avatar>>::Handle avatarsListener_;
    ValueStreamController<QList<Device>>::Handle devicesListener_;
    ValueStreamController<QList<Action>>::Handle actionsListener_;
    ValueStreamController<QList<ModeRule>>::Handle rulesListener_;
};

} // namespace zentavo
