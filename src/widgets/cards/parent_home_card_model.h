#pragma once

#include "foundation/outcome.h"
#include "foundation/value_stream_controller.h"
#include "model/activities_agenda.h"
#include "model/activity_reward.h"
#include "model/avatar.h"
#include "model/mode_rule.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QObject>

#include <optional>

namespace zentavo {

class ActionService;
class CalendarService;
class ModeRuleService;
class SelectedDependenciesService;
class TimeService;

// What a child's card on the parent home knows and does, apart from its painting: the child,
// its balances, its rules and today's activity counts from the hub's streams (listeners from
// creation to destruction), the balance texts, the quick-rule menu built from the rules in
// force now, and the unblock and revoke actions, which record the change only once the rule
// is gone.
class ParentHomeCardModel : public QObject {
    Q_OBJECT

public:
    struct Services {
        SelectedDependenciesService& hub;
        TimeService& time;
        ModeRuleService& modeRules;
        const CalendarService& calendars;
        ActionService& actions;
    };

    // The settings menu's entries, in the menu's order.
    enum class MenuEntry {
        blockUser,
        accessPass,
        revokeAccessPass,
        editAccessPass,
        unblockUser,
        editBlock,
        settings
    };

    struct Counters {
        qint64 toDo = 0;
        qint64 forApproval = 0;
        qint64 completed = 0;
    };
    struct Balances {
        QString tokens;
        QString gems;
        QString money;
    };

    ParentHomeCardModel(Services services, QString avatarId, QObject* parent = nullptr);
    ~ParentHomeCardModel() override;
    ParentHomeCardModel(const ParentHomeCardModel&) = delete;
    ParentHomeCardModel& operator=(const ParentHomeCardModel&) = delete;

    const QString& avatarId() const { return avatarId_; }
    const std::optional<Avatar>& avatar() const { return avatar_; }
    const std::optional<ActivityReward>& balance() const { return balance_; }
    const QList<ModeRule>& modeRules() const { return modeRules_; }

    // Empty texts without a balance; money in the selected account's currency.
    Balances balances() const;
    // 0 each while the child has no agenda entry; "to do" is the outstanding and the rejected.
    Counters counters() const;
    // The selected account follows locations.
    bool showsLocation() const;
    // The block and access-pass rules in force now (a calendar matching the corrected now).
    std::optional<ModeRule> blockRule() const;
    std::optional<ModeRule> passRule() const;
    QList<MenuEntry> menuEntries() const;
    // The entry's text key (page "app_constants").
    static QString textKey(MenuEntry entry);

    // Deletes the rule and waits; only then records the change ("Mode Rule"). A failed delete
    // records nothing and is handed back.
    [[nodiscard]] QCoro::Task<Outcome<void>> unblockUser(ModeRule rule);
    [[nodiscard]] QCoro::Task<Outcome<void>> revokeAccessPass(ModeRule rule);

Q_SIGNALS:
    void changed();

private:
    std::optional<ModeRule> ruleInForce(ModeRuleType type, const QString& name) const;
    [[nodiscard]] QCoro::Task<Outcome<void>> removeAndRecord(ModeRule rule, QString reason);

    Services s_;
    QString avatarId_;
    std::optional<Avatar> avatar_;
    std::optional<ActivityReward> balance_;
    QList<ModeRule> modeRules_;
    std::optional<ActivitiesAgenda> agenda_;

    ValueStreamController<QList<Avatar>>::Handle avatarsListener_;
    ValueStreamController<QHash<QString, ActivityReward>>::Handle balancesListener_;
    ValueStreamController<QList<ModeRule>>::Handle rulesListener_;
    ValueStreamController<QList<ActivitiesAgenda>>::Handle agendaListener_;
};

} // namespace zentavo
