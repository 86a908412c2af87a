#pragma once

#include "foundation/value_stream_controller.h"
#include "model/account.h"
#include "model/avatar.h"
#include "ui/activities/activities_screen_arguments.h"
#include "ui/activities/activities_screen_state.h"
#include "widgets/activity/activity_row_actions.h"
#include "widgets/state/base_state.h"

#include <optional>
#include <utility>

namespace zentavo {

class MaterialTabsNew;
struct ActivitiesScreenServices;

// The family's activities: today's open work and approvals ("current"), the approved history
// of a date window ("completed"), the schedules ("scheduled") and, for managers on the PC (and
// always on the web), the catalogue of templates. The "/activities" section shows every child
// (the approval card opens it filtered on approval); a child's details tab passes the child.
class ActivitiesScreenMobileWeb : public BaseState {
    Q_OBJECT

public:
    struct Options {
        // The first tab ("iiti" of the web address).
        int initialIndex = 0;
        // Forces the narrow (true) or wide (false) tables.
        std::optional<bool> mobileStyle {};
    };

    ActivitiesScreenMobileWeb(const ActivitiesScreenServices& services, ActivitiesScreenArguments arguments,
        Options options, QWidget* parent = nullptr);
    ~ActivitiesScreenMobileWeb() override;

    const ActivitiesScreenArguments& arguments() const { return state_.arguments; }
    const ActivitiesScreenState& state() const { return state_; }
    const ActivityRowActions& actions() const { return actions_; }
    MaterialTabsNew* tabs() const { return tabs_; }
    // Whether the catalogue tab is offered to this viewer.
    static bool showsCatalogue(bool manager);

    void dispose() override;

protected:
    QCoro::Task<void> postInit() override;
    void build() override;

private:
    bool ready() const;
    void showTabs();
    QWidget* addActivityButton(QWidget* parent);

    const ActivitiesScreenServices& s_;
    ActivityRowActions actions_;
    ActivitiesScreenState state_;
    Options options_;
    bool avatarsArrived_ = false;
    std::optional<std::pair<bool, bool>> builtRoles_;
    MaterialTabsNew* tabs_ = nullptr;
    ValueStreamController<Account>::Handle accountListener_;
    ValueStreamController<QList<Avatar>>::Handle avatarsListener_;
    bool listening_ = false;
};

} // namespace zentavo
