/*
 * Shows a spinner until the account is known, and the avatar list too when a child filter is
 * given, then puts the tabs with the activity tables in its place. The hub's listeners store what
 * they receive in state_ and ask for an update. build() then makes the tabs if there are none or
 * if the viewer's roles changed, and otherwise only refreshes the rows in view. The tables read
 * the screen through a pointer to state_ and call back through the functions stored in it.
 */
#include "ui/activities/activities_screen_mobile_web.h"

#include "foundation/secure_platform.h"
#include "hub/selected_dependencies_service.h"
#include "ui/activities/activities_screen_services.h"
#include "ui/activities/activity_columns.h"
#include "ui/activities/activity_templates_table.h"
#include "ui/activities/completed_activities_table.h"
#include "ui/activities/current_activities_table.h"
#include "ui/activities/scheduled_activities_table.h"
#include "widgets/badges/activities_waiting_approval_badge.h"
#include "widgets/buttons/button_styles.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/layout/material_tabs_new.h"
#include "widgets/layout/rounded_box.h"
#include "widgets/table/advanced_table_widget.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"
#include "widgets/theme/material_icon_font.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QVBoxLayout>

namespace zentavo {

namespace {

constexpr int screenSpinnerSize = 50;
// Material icon add.
constexpr char32_t screenAddGlyph = 0xe145;
constexpr int screenButtonExtraWidth = 64;

} // namespace

ActivitiesScreenMobileWeb::ActivitiesScreenMobileWeb(const ActivitiesScreenServices& services,
    ActivitiesScreenArguments arguments, Options options, QWidget* parent)
    : BaseState(&services.holder, parent)
    , s_(services)
    , actions_(services.activities, services.hub, services.rating, this)
    , options_(options)
{
    setObjectName(QStringLiteral("ActivitiesScreenMobileWeb"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    state_.arguments = std::move(arguments);
    state_.actions = &actions_;
    // Put together anew at each call, so the row actions see the roles, account and avatars of
    // that moment. The selected avatar is read straight from the hub, as this screen does not
    // listen for its changes.
    state_.viewer = [this] {
        return ActivityRowActions::Viewer { .manager = state_.manager,
            .actor = s_.hub.streams().selectedAvatar.currentValue(),
            .avatars = state_.avatars,
            .accountId = state_.accountId() };
    };
    state_.rebuild = [this] { updState(); };
    state_.addActivityButton = [this](QWidget* into) { return addActivityButton(into); };
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto* spinner = new QProgressBar(this);
    spinner->setObjectName(QStringLiteral("activities_loading"));
    // An empty range turns the progress bar into a busy indicator without a percentage.
    spinner->setRange(0, 0);
    spinner->setTextVisible(false);
    spinner->setFixedSize(screenSpinnerSize, screenSpinnerSize);
    column->addWidget(spinner, 0, Qt::AlignCenter);
}

ActivitiesScreenMobileWeb::~ActivitiesScreenMobileWeb()
{
    // A virtual call in a destructor runs this class's own version, so the listeners are removed
    // while the members they write to still exist.
    dispose();
}

void ActivitiesScreenMobileWeb::dispose()
{
    // The handles are set only once postInit() has run. The flag skips the removal if it has not,
    // and keeps a second dispose() from removing them again.
    if (listening_) {
        HubStreams& streams = s_.hub.streams();
        streams.selectedAccount.removeListener(accountListener_);
        streams.listOfAvatars.removeListener(avatarsListener_);
        listening_ = false;
    }
    BaseState::dispose();
}

// Off a desktop host the role does not matter; on one the viewer must be a manager.
bool ActivitiesScreenMobileWeb::showsCatalogue(bool manager)
{
    return manager || !SecurePlatform::isDesktopHost();
}

QCoro::Task<void> ActivitiesScreenMobileWeb::postInit()
{
    HubStreams& streams = s_.hub.streams();
    listening_ = true;
    accountListener_ = streams.selectedAccount.listen(this, [this](const std::optional<Account>& account) {
        // The state is stored before the update is asked for, so that build() reads the new value.
        state_.account = account;
        updState();
    });
    avatarsListener_
        = streams.listOfAvatars.listen(this, [this](const std::optional<QList<Avatar>>& avatars) {
              state_.avatars = avatars.value_or(QList<Avatar> {});
              // Stays true once a list has come. A delivery without a list empties the avatars but
              // does not count as an arrival, and does not undo an earlier one.
              avatarsArrived_ = avatarsArrived_ || avatars.has_value();
              updState();
          });
    co_return;
}

bool ActivitiesScreenMobileWeb::ready() const
{
    // With a child, the assigned column's first filter shows the child's name: wait for the list.
    return initialised() && state_.account && (!state_.arguments.avatarFilter || avatarsArrived_);
}

void ActivitiesScreenMobileWeb::build()
{
    // Also taken when the account goes away later: what is on the screen then stays as it was.
    if (!ready())
        return;
    // The roles are written to the state before the tabs are made, because showTabs() and the
    // tables read them there.
    state_.manager = isManager();
    state_.superAdmin = isSuperAdmin();
    const std::pair<bool, bool> roles { state_.manager, state_.superAdmin };
    // The roles decide which tabs exist, so a change needs new tabs: a viewer going from (false,
    // false) to (true, false) gets them rebuilt, while a new avatar list with the same roles does
    // not. Fresh tables need no refresh, hence the return.
    if (!tabs_ || builtRoles_ != roles) {
        builtRoles_ = roles;
        showTabs();
        return;
    }
    // New names, a new account or an approve all: the shown rows read them again; the
    // table keeps its rows, filters and search.
    QWidget* shown = tabs_->currentView();
    // Without a current view both casts give null and nothing is refreshed.
    if (auto* activities = dynamic_cast<AdvancedTableWidget<Activity>*>(shown))
        activities->refreshRows();
    else if (auto* templates = dynamic_cast<AdvancedTableWidget<ActivityTemplate>*>(shown))
        templates->refreshRows();
}

QWidget* ActivitiesScreenMobileWeb::addActivityButton(QWidget* parent)
{
    const QString text = ActivityColumns::header("page_activity", "add_activity_new");
    auto* button = new ProgressButton(
        ProgressButton::Params {
            .id = QStringLiteral("btn-add-activity"),
            .onPressed =
                [this] {
                    // Read at the press, not when the button is made. The id is taken whatever the
                    // filter's kind, and without a child the key is still sent, with an empty
                    // text.
                    const QString avatarId = state_.arguments.avatarId().value_or(QString());
                    ActivityRowActions::openInPopup(this, QStringLiteral("CreateActivityDialog"),
                        { { QStringLiteral("avatarId"), avatarId } });
                },
            .styles = ButtonStyles::PRIMARY_OUTLINED(),
            .text = text,
            .icon = MaterialIconFont::icon(screenAddGlyph, KitPalette::color(KitPalette::brandBlue)),
            .height = 36,
            .width = QFontMetrics(KitTextStyle::boldFace(15).font()).horizontalAdvance(text)
                + screenButtonExtraWidth,
        },
        parent);
    button->setObjectName(QStringLiteral("btn-add-activity"));
    return button;
}

void ActivitiesScreenMobileWeb::showTabs()
{
    QLayout* column = layout();
    // Read before the old tabs are deleted below, so a rebuild after a role change keeps the
    // viewer's tab; the option counts only the first time.
    const int index = tabs_ ? tabs_->selectedIndex() : options_.initialIndex;
    // Empties the column: the spinner the first time, the old panel with its tabs later. Deleting
    // a layout item does not delete its widget, so both are deleted, the widget first because it
    // is reached through the item.
    while (QLayoutItem* item = column->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // The old tabs went with their panel, so the pointer must not be kept.
    tabs_ = nullptr;
    auto* panel = new RoundedBox(
        KitPalette::color(KitPalette::white), KitPalette::color(KitPalette::border), 12, this);
    panel->setObjectName(QStringLiteral("activities_panel"));
    auto* inner = new QVBoxLayout(panel);
    inner->setContentsMargins(16, 8, 16, 16);
    const auto title = [](const char* key) { return ActivityColumns::header("page_activity", key); };
    // The lambdas below copy these pointers and the option, not references to the locals, since
    // they may be called after this function has returned.
    const ActivitiesScreenServices* s = &s_;
    const ActivitiesScreenState* state = &state_;
    const std::optional<bool> mobile = options_.mobileStyle;
    MaterialTabsNew::Params params;
    params.tabs = {
        MaterialTab { .title = title("current"),
            .trailing =
                [s] {
                    auto* badge = new ActivitiesWaitingApprovalBadge(s->hub.streams().todaysAvatarsAgenda);
                    badge->setObjectName(QStringLiteral("activities_waiting_approval_badge"));
                    return static_cast<QWidget*>(badge);
                } },
        MaterialTab { .title = title("completed"),
            .guideStepId = QStringLiteral("mobile_guide_activities_activity_tab") },
        MaterialTab { .title = title("scheduled") },
    };
    // The views stand in the order of the tabs above; a tab added, removed or moved needs the same
    // change here.
    params.views = {
        [s, state, mobile]() -> QWidget* { return CurrentActivitiesTable::make(*s, state, mobile, nullptr); },
        [s, state, mobile]() -> QWidget* {
            return CompletedActivitiesTable::make(*s, state, mobile, nullptr);
        },
        [s, state, mobile]() -> QWidget* {
            return ScheduledActivitiesTable::make(*s, state, mobile, nullptr);
        },
    };
    // The tab and its view are appended under one condition, which keeps the two lists equally
    // long.
    if (showsCatalogue(state_.manager)) {
        params.tabs.append(MaterialTab { .title = title("catalogue"),
            .guideStepId = QStringLiteral("mobile_guide_activities_template_tab") });
        params.views.append([s, state, mobile]() -> QWidget* {
            // The holder exists for the 10 pixels above the table. As the table's parent it also
            // deletes the table with itself.
            auto* holder = new QWidget;
            auto* gap = new QVBoxLayout(holder);
            gap->setContentsMargins(0, 10, 0, 0);
            gap->addWidget(ActivityTemplatesTable::make(*s, state, mobile, holder));
            return holder;
        });
    }
    params.initialIndex = index;
    params.queryKey = QStringLiteral("iiti");
    tabs_ = new MaterialTabsNew(std::move(params), panel);
    tabs_->setObjectName(QStringLiteral("activities_tabs"));
    inner->addWidget(tabs_);
    column->addWidget(panel);
}

} // namespace zentavo

#include "moc_activities_screen_mobile_web.cpp"
