/*
 * Four hub streams (avatars, balances, goals, unlocked goals) feed the screen: a listener narrows
 * the value to avatarId_, stores the result and calls updState(). build() turns that state into
 * widgets: it shows loading until the child, both lists and the balance are there, creates the
 * content once, and from then on refills the goal tiles, the filter buttons and the unlocked grid.
 * Filtering works on shown_, a selection from unlocked_. Coroutines that use the screen after a
 * wait hold a copy of alive_ and check it first. dispose() takes the listeners off the streams
 * again.
 */
#include "ui/child_dashboard/child_goals_screen_mobile_web.h"

#include "foundation/enum_traits.h"
#include "foundation/loc_key.h"
#include "foundation/string_extensions.h"
#include "foundation/toast_sink.h"
#include "hub/selected_dependencies_service.h"
#include "services/unlocked_goal_service.h"
#include "ui/child_dashboard/child_goals_services.h"
#include "ui/child_dashboard/child_style_goal_card.h"
#include "ui/child_dashboard/child_style_unlocked_goal_card.h"
#include "widgets/activity/activity_glyph.h"
#include "widgets/buttons/button_styles.h"
#include "widgets/buttons/ink_well_t.h"
#include "widgets/buttons/numbered_outlined_button_new.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/goals/goal_unlock_sequence.h"
#include "widgets/images/avatar_image_widget_new.h"
#include "widgets/images/image_u.h"
#include "widgets/layout/highlight_grid_view.h"
#include "widgets/layout/material_tabs_new.h"
#include "widgets/layout/rounded_box.h"
#include "widgets/layout/screen_frame.h"
#include "widgets/navigation/screen_openers.h"
#include "widgets/state/testable_wrapper.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_scroll_style.h"
#include "widgets/theme/kit_text_style.h"
#include "widgets/theme/material_icon_font.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace zentavo {

namespace {

// Used by the goal tiles and by the unlocked grid, so both tabs have the same columns.
constexpr int goalsPerRow = 6;
constexpr int goalsGap = 24;
// Must match the position of the unlocked page in the .tabs and .views lists that content() gives
// the tab bar.
constexpr int unlockedTab = 1;
// One height for the goal tiles and for the cells of the unlocked grid.
constexpr int goalsTileHeight = 236;
constexpr int goalsPictureSize = 64;
constexpr int goalsLinkIconSize = 16;
// Fixed height of the scroll area around the filter buttons. Its vertical scroll bar is switched
// off, so buttons taller than this would be cut.
constexpr int goalsFilterRowHeight = 44;
constexpr int goalsEmptyPictureWidth = 200;
const QString goalsEmptyPicture = QStringLiteral("assets/images/goals/no_goals.png");

QString goalsText(const char* page, const char* key)
{
    return LocKey(QString::fromLatin1(page), QString::fromLatin1(key)).text();
}

// Joins page and key into an id for object names: "global" and "change_user" give
// "global::change_user".
QString goalsKeyId(const char* page, const char* key)
{
    return QString::fromLatin1(page) + QStringLiteral("::") + QString::fromLatin1(key);
}

// Opens a named view and waits for what it closed with.
QCoro::Task<std::optional<QVariant>> goalsOpen(QWidget* context, QString view, QVariantMap arguments)
{
    // The view name and the arguments are parameters by value, so they live in this coroutine's
    // frame until the popup closes, even if the caller's own copies are gone by then.
    co_return co_await ScreenOpeners::shared().openView(
        context, view, arguments, ScreenOpeners::Presentation::popup);
}

} // namespace

// The services are kept as a reference, so the struct must outlive the screen: dispose(), which
// the destructor calls, still reaches the hub through it. Nothing is listened to yet; that starts
// in postInit().
ChildGoalsScreenMobileWeb::ChildGoalsScreenMobileWeb(
    const ChildGoalsServices& services, QString avatarId, QWidget* parent)
    : BaseState(&services.holder, parent)
    , s_(services)
    , avatarId_(std::move(avatarId))
{
    setObjectName(QStringLiteral("ChildGoalsScreenMobileWeb"));
    frame_ = ScreenFrame::filling(this);
}

ChildGoalsScreenMobileWeb::~ChildGoalsScreenMobileWeb()
{
    *alive_ = false;
    // In a destructor the virtual call resolves to this class's own dispose(), so the listeners
    // come off before the members they write to are destroyed.
    dispose();
}

void ChildGoalsScreenMobileWeb::dispose()
{
    // The handles hold something to remove only after postInit() has run. The flag covers a screen
    // disposed before that, and makes a second call skip the removal.
    if (listening_) {
        HubStreams& streams = s_.hub.streams();
        streams.listOfAvatars.removeListener(avatarsListener_);
        streams.avatarsBalances.removeListener(balancesListener_);
        streams.listOfGoals.removeListener(goalsListener_);
        streams.listOfUnlockedGoals.removeListener(unlockedListener_);
        listening_ = false;
    }
    BaseState::dispose();
}

// An unknown balance counts as not affordable. An exact match is enough: with a cost of 50, 50
// gems pass and 49.5 do not.
bool ChildGoalsScreenMobileWeb::isAffordable(const Goal& goal, const std::optional<ActivityReward>& balance)
{
    return balance && balance->gems() >= double(goal.cost());
}

QCoro::Task<void> ChildGoalsScreenMobileWeb::postInit()
{
    HubStreams& streams = s_.hub.streams();
    listening_ = true;
    avatarsListener_
        = streams.listOfAvatars.listen(this, [this](const std::optional<QList<Avatar>>& avatars) {
              // Reset before the search, so a child that is no longer in the list, or a null list,
              // leaves child_ empty and build() goes back to loading.
              child_.reset();
              for (const Avatar& avatar : avatars.value_or(QList<Avatar> {})) {
                  if (avatar.id() == avatarId_) {
                      child_ = avatar;
                      break;
                  }
              }
              updState();
          });
    balancesListener_ = streams.avatarsBalances.listen(
        this, [this](const std::optional<QHash<QString, ActivityReward>>& map) {
            // A missing entry becomes null rather than a balance of zero: build() then waits
            // instead of showing goals as too expensive.
            balance_ = map && map->contains(avatarId_) ? std::optional<ActivityReward>(map->value(avatarId_))
                                                       : std::nullopt;
            updState();
        });
    // A null value is ignored here and for the unlocked goals, so the last known list stays on
    // screen. The avatar and balance listeners do the opposite and clear their state.
    goalsListener_ = streams.listOfGoals.listen(this, [this](const std::optional<QList<Goal>>& goals) {
        if (goals)
            setGoals(*goals);
    });
    unlockedListener_
        = streams.listOfUnlockedGoals.listen(this, [this](const std::optional<QList<UnlockedGoal>>& goals) {
              if (goals)
                  setUnlockedGoals(*goals);
          });
    co_return;
}

// Keeps the goals linked to this child that have redemptions left, cheapest first. The sort is
// stable, so goals of equal cost stay in stream order: costs 30, 10, 30 become 10, then the first
// 30, then the second.
void ChildGoalsScreenMobileWeb::setGoals(const QList<Goal>& goals)
{
    QList<Goal> kept;
    for (const Goal& goal : goals) {
        if (goal.fields().linkedAvatars.contains(avatarId_) && goal.fields().maxRedemptions > 0)
            kept.append(goal);
    }
    std::stable_sort(
        kept.begin(), kept.end(), [](const Goal& a, const Goal& b) { return a.cost() < b.cost(); });
    goals_ = kept;
    updState();
}

void ChildGoalsScreenMobileWeb::setUnlockedGoals(const QList<UnlockedGoal>& goals)
{
    QList<UnlockedGoal> mine;
    for (const UnlockedGoal& goal : goals) {
        if (goal.fields().avatarId == avatarId_)
            mine.append(goal);
    }
    // Orders by the position of the status in statusOrder(), the same list that orders the filter
    // buttons. Goals with the same status keep their stream order.
    std::stable_sort(mine.begin(), mine.end(), [](const UnlockedGoal& a, const UnlockedGoal& b) {
        return ChildStyleUnlockedGoalCard::statusOrder().indexOf(a.status())
            < ChildStyleUnlockedGoalCard::statusOrder().indexOf(b.status());
    });
    // Counted over all of the child's unlocked goals, before the filter, so the numbers on the
    // filter buttons do not change with the chosen filter. The clear keeps the counts of the
    // previous list from adding up with the new ones.
    counts_.clear();
    for (const UnlockedGoal& goal : mine)
        counts_[int(goal.status())] += 1;
    unlocked_ = mine;
    // The filter is the same but the list under it is new, so the update is forced; without that,
    // updateFilter() would return early and shown_ would keep the old goals. It also calls
    // updState(), which is why that call is not made here.
    updateFilter(filter_, true);
}

// Null stands for no filter and shows every status. Choosing the current filter again does nothing
// unless forced. shown_ is rebuilt from unlocked_ each time, so going from one status to another
// loses no goals.
void ChildGoalsScreenMobileWeb::updateFilter(std::optional<UnlockedGoalStatus> status, bool forceUpdate)
{
    if (!forceUpdate && status == filter_)
        return;
    filter_ = status;
    QList<UnlockedGoal> shown;
    for (const UnlockedGoal& goal : unlocked_.value_or(QList<UnlockedGoal> {})) {
        if (!status || goal.status() == *status)
            shown.append(goal);
    }
    shown_ = shown;
    updState();
}

bool ChildGoalsScreenMobileWeb::showsContent() const
{
    // The first test matters before the content exists: content_ is null then and must not match a
    // frame that has no current widget.
    return content_ && frame_->current() == content_;
}

void ChildGoalsScreenMobileWeb::selectTab(int index)
{
    // Before the content is built there is no tab bar to switch, so the choice is stored in tab_,
    // which content() passes on as the initial index. Later, onTabChanged keeps tab_ up to date.
    if (!tabs_) {
        tab_ = index;
        return;
    }
    if (index == unlockedTab)
        tabs_->changeTab();
    else
        tabs_->tabBar()->setCurrentIndex(index);
}

void ChildGoalsScreenMobileWeb::build()
{
    // The functions called below dereference child_, goals_, shown_ and balance-dependent state
    // without a test of their own, so this check has to come first. It also works backwards: when
    // the child or the balance becomes null again, loading returns while content_ is kept for
    // later.
    if (!initialised() || !child_ || !goals_ || !shown_ || !balance_) {
        frame_->showLoading();
        return;
    }
    // Built once and then refreshed in place, which keeps the selected tab and the pages alive
    // across updates. It can't be built earlier, because childTopBar() reads the child's name.
    if (!content_) {
        content_ = content();
        frame_->addContent(content_);
    }
    if (childName_)
        childName_->setText(child_->name());
    refreshGoals();
    refreshUnlocked();
    frame_->showContent(content_);
}

QWidget* ChildGoalsScreenMobileWeb::content()
{
    auto* view = new QWidget;
    auto* column = new QVBoxLayout(view);
    column->setSpacing(goalsGap);

    auto* top = new QHBoxLayout;
    top->setSpacing(goalsGap);
    top->addWidget(childTopBar(), 1);
    auto* banner = new RoundedBox(KitPalette::color(KitPalette::brandBlue), std::nullopt, 24);
    auto* bannerColumn = new QVBoxLayout(banner);
    bannerColumn->setContentsMargins(24, 16, 24, 16);
    auto* more = new PlainLabel(goalsText("page_goal", "more_gems"));
    KitTextStyle::boldFace(28, KitPalette::color(KitPalette::white)).applyTo(more);
    bannerColumn->addWidget(more);
    bannerColumn->addWidget(
        new ProgressButton(ProgressButton::Params {
            .id = goalsKeyId("activity_mobile_widget", "more_tokens_subtitle"),
            .onPressedAsync = [this]() -> QCoro::Task<Outcome<void>> {
                // The copy keeps the flag itself alive when the screen is destroyed during the
                // wait. Everything used after the co_await is a local, so nothing is read through
                // this.
                const std::shared_ptr<bool> alive = alive_;
                const QVariantMap arguments { { QStringLiteral("avatarId"), avatarId_ } };
                const QString view = QStringLiteral("CreateActivityChildStyleDialog");
                const std::optional<QVariant> added = co_await goalsOpen(this, view, arguments);
                // A dialog closed without a result gives no value or a null one, and then there is
                // no toast. The press still ends as a success, since changing one's mind is not an
                // error.
                if (*alive && added && !added->isNull())
                    ToastSink::show(goalsText("activity_mobile_widget", "new_activity_has_been_added"));
                co_return Outcome<void>::success();
            },
            .styles = ButtonStyles::PRIMARY_WHITE_BLACK_TEXT(),
            .text = goalsText("activity_mobile_widget", "more_tokens_subtitle"),
        }),
        0, Qt::AlignLeft);
    top->addWidget(banner, 1);
    column->addLayout(top);

    // Both pages must exist before the tab bar does, because the .views callbacks lend them out.
    goalsPage_ = goalsPage();
    unlockedPage_ = unlockedPage();
    // The tab bar shows the page it is given inside a holder of its own, which it deletes at the
    // next change; the page is taken back first.
    const auto lend = [](QPointer<QWidget> page) -> QWidget* {
        auto* holder = new QWidget;
        auto* layout = new QVBoxLayout(holder);
        layout->setContentsMargins(0, goalsGap, 0, 0);
        if (page) {
            // Adding the page to the layout makes the holder its parent. Qt hides a widget when
            // its parent changes, so without show() the page would stay invisible on its return.
            layout->addWidget(page);
            page->show();
        }
        return holder;
    };
    tabs_ = new MaterialTabsNew(MaterialTabsNew::Params {
        .tabs = { MaterialTab { .title = goalsText("global", "goals") },
            MaterialTab { .title = goalsText("page_goal", "unlocked_goals") } },
        .views = { [this, lend] { return lend(goalsPage_); }, [this, lend] { return lend(unlockedPage_); } },
        .initialIndex = tab_,
        .onTabChanged =
            [this](int index) {
                // Runs on a change of tab. The page that is not shown gets the screen as its
                // parent again, so it does not go down with its old holder; a page already parked
                // there is left alone. With index 1, goalsPage_ is parked and unlockedPage_ stays
                // where it is.
                tab_ = index;
                for (const QPointer<QWidget>& page : { goalsPage_, unlockedPage_ }) {
                    const bool shown = page == (index == unlockedTab ? unlockedPage_ : goalsPage_);
                    if (page && !shown && page->parentWidget() != this) {
                        page->hide();
                        page->setParent(this);
                    }
                }
            },
        .groundColour = Qt::transparent,
    });
    column->addWidget(tabs_, 1);
    return view;
}

// Expects child_ to be set, which build() checks before it calls content(). The name label is kept
// in childName_ so that build() can follow a renamed child.
QWidget* ChildGoalsScreenMobileWeb::childTopBar()
{
    auto* bar = new RoundedBox(KitPalette::color(KitPalette::brandBlue, 0.1), std::nullopt, 24);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(16, 12, 16, 12);
    row->setSpacing(12);
    auto* picture = new AvatarImageWidgetNew({ .avatar = child_, .size = goalsPictureSize });
    picture->setFixedSize(goalsPictureSize, goalsPictureSize);
    auto* settingsWell = new InkWellT(
        picture,
        [this] {
            // The pointer is a parameter of the coroutine, not a capture. Captures live in the
            // lambda object, a temporary that is gone at the end of this statement, while
            // parameters are copied into the coroutine's frame and last through the wait.
            [](QPointer<ChildGoalsScreenMobileWeb> self) -> QCoro::Task<void> {
                QCoro::Task<void> settings = ScreenOpeners::shared().openMobileAvatarSettingsView(
                    self, MobileAvatarSettingsArgs { .index = 3 });
                co_await std::move(settings);
            }(this);
        },
        QStringLiteral("tid_avatar_settings"));
    // The picture names nothing to a screen reader: say what it opens.
    settingsWell->setAccessibleName(goalsText("global", "settings"));
    row->addWidget(settingsWell);
    auto* names = new QVBoxLayout;
    names->setSpacing(2);
    childName_ = new PlainLabel(child_->name());
    childName_->setObjectName(QStringLiteral("tid_avatar_name"));
    childName_->setMinimumWidth(0);
    KitTextStyle::boldFace(20, KitPalette::color(KitPalette::darkText)).applyTo(childName_);
    names->addWidget(childName_);
    auto* change = new QToolButton;
    change->setObjectName(goalsKeyId("global", "change_user"));
    change->setText(goalsText("global", "change_user"));
    change->setIcon(MaterialIconFont::icon(
        ActivityGlyph::swapHoriz, KitPalette::color(KitPalette::brandBlue), goalsLinkIconSize));
    change->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    change->setAutoRaise(true);
    change->setCursor(Qt::PointingHandCursor);
    KitTextStyle::regular(14, KitPalette::color(KitPalette::brandBlue)).applyTo(change);
    connect(change, &QToolButton::clicked, this, [this] {
        [](QPointer<ChildGoalsScreenMobileWeb> self) -> QCoro::Task<void> {
            QCoro::Task<void> switching = ScreenOpeners::shared().openMobileSwitchUserView(self);
            co_await std::move(switching);
        }(this);
    });
    names->addWidget(change, 0, Qt::AlignLeft);
    row->addLayout(names, 1);
    // When no balance view can be made, the bar is built without it, and so without the way to the
    // exchange.
    if (std::unique_ptr<QWidget> balance
        = ScreenOpeners::shared().makeView(QStringLiteral("MobileNewTopBarBalance"),
            QVariantMap { { QStringLiteral("avatarId"), avatarId_ },
                { QStringLiteral("style"), QStringLiteral("DESKTOP_CHILD") } })) {
        row->addWidget(new InkWellT(
            balance.release(),
            [this] {
                const QVariantMap arguments { { QStringLiteral("avatarId"), avatarId_ } };
                // Both the screen pointer and the arguments go in as parameters, for the same
                // reason as with the settings above: they have to outlast the lambda object.
                [](QPointer<ChildGoalsScreenMobileWeb> self, QVariantMap args) -> QCoro::Task<void> {
                    co_await goalsOpen(self, QStringLiteral("MobileChildStyleExchange"), args);
                }(this, arguments);
            },
            QStringLiteral("tid_exchange")));
    }
    return bar;
}

// Makes the empty scrolling shell; refreshGoals() fills goalsGrid_. The page is returned without a
// parent and gets one when the tab bar shows it or onTabChanged parks it.
QWidget* ChildGoalsScreenMobileWeb::goalsPage()
{
    auto* inner = new QWidget;
    goalsGrid_ = new QVBoxLayout(inner);
    goalsGrid_->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("goals_grid"));
    scroll->setWidget(inner);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    KitScrollStyle::seeThrough(scroll);
    return scroll;
}

QWidget* ChildGoalsScreenMobileWeb::unlockedPage()
{
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(goalsGap);
    filters_ = new QWidget;
    auto* filterRow = new QHBoxLayout(filters_);
    filterRow->setContentsMargins(0, 0, 0, 0);
    filterRow->setSpacing(8);
    auto* filterScroll = new QScrollArea;
    filterScroll->setWidget(filters_);
    filterScroll->setWidgetResizable(true);
    filterScroll->setFrameShape(QFrame::NoFrame);
    filterScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    filterScroll->setFixedHeight(goalsFilterRowHeight);
    KitScrollStyle::seeThrough(filterScroll);
    column->addWidget(filterScroll);

    auto* holder = new QWidget;
    unlockedStack_ = new QStackedLayout(holder);
    auto* empty = new QWidget;
    empty->setObjectName(QStringLiteral("no_unlocked_goals_yet"));
    auto* emptyColumn = new QVBoxLayout(empty);
    // One part of stretch above and two below put the message a little over the middle: 300 spare
    // pixels split into 100 above and 200 below.
    emptyColumn->addStretch(1);
    auto* picture = new PlainLabel;
    picture->setPixmap(ImageU::pixmap(goalsEmptyPicture, ImageOptions { .width = goalsEmptyPictureWidth }));
    emptyColumn->addWidget(picture, 0, Qt::AlignCenter);
    auto* emptyText = new PlainLabel(goalsText("page_goal", "no_unlocked_goals_yet"));
    emptyText->setAlignment(Qt::AlignCenter);
    KitTextStyle::regular(16, KitPalette::color(KitPalette::darkText)).applyTo(emptyText);
    emptyColumn->addWidget(emptyText);
    emptyColumn->addStretch(2);
    // Added first, so it has index 0 and the grid added below has index 1. refreshUnlocked() picks
    // between them by these numbers.
    unlockedStack_->addWidget(empty);

    HighlightGridView<UnlockedGoal>::Params grid;
    // None of the grid's callbacks captures anything, so they do not depend on the screen's state.
    grid.itemBuilder = [](const UnlockedGoal& goal, QWidget* parent) -> QWidget* {
        return new ChildStyleUnlockedGoalCard(goal, parent);
    };
    grid.columns = goalsPerRow;
    grid.spacing = goalsGap;
    grid.cellHeight = goalsTileHeight;
    grid.idOf = [](const UnlockedGoal& goal) { return goal.id(); };
    grid.timeOf = [](const UnlockedGoal& goal) { return goal.fields().createdAt; };
    grid.sameItem = [](const UnlockedGoal& before, const UnlockedGoal& now) { return before == now; };
    unlockedGrid_ = new HighlightGridView<UnlockedGoal>(std::move(grid), s_.time);
    unlockedGrid_->setObjectName(QStringLiteral("unlocked_goals_grid"));
    unlockedStack_->addWidget(unlockedGrid_);
    column->addWidget(holder, 1);
    return page;
}

void ChildGoalsScreenMobileWeb::refreshGoals()
{
    // The QPointer turns null when the page is deleted. goalsGrid_ is a plain pointer into that
    // page and must not be touched after that.
    if (!goalsPage_)
        return;
    // Takes out everything the last refresh added. The stretch at the end is an item too: its
    // widget() is null, and deleting null does nothing. If it stayed, every refresh would add
    // another one.
    while (QLayoutItem* item = goalsGrid_->takeAt(0)) {
        delete item->widget();
        delete item->layout();
        delete item;
    }
    if (goals_->isEmpty()) {
        // Nothing to save up for yet: the page says so, and who can change that.
        goalsGrid_->addWidget(noGoalsYet());
        return;
    }
    auto* grid = new QWidget;
    auto* layout = new QGridLayout(grid);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(goalsGap);
    // Empty columns get a share as well, so two goals take about a third of the row instead of
    // spreading over all of it.
    for (int c = 0; c < goalsPerRow; ++c)
        layout->setColumnStretch(c, 1);
    int i = 0;
    for (const Goal& goal : *goals_) {
        // Affordability is fixed when the tile is made; a new balance reaches the tiles because
        // they are all rebuilt. The preview callback holds its own copy of the goal, as goals_ may
        // be replaced while the tile is on screen.
        auto* tile = new ChildStyleGoalCard(
            goal, isAffordable(goal, balance_), [this](Goal g) { return unlock(std::move(g)); },
            [this, goal] { preview(goal); });
        tile->setFixedHeight(goalsTileHeight);
        // Fills row by row: with six columns, the eighth goal has i = 7 and lands in row 1, column
        // 1.
        layout->addWidget(tile, i / goalsPerRow, i % goalsPerRow);
        ++i;
    }
    goalsGrid_->addWidget(grid);
    goalsGrid_->addStretch(1);
}

QWidget* ChildGoalsScreenMobileWeb::noGoalsYet()
{
    auto* empty = new QWidget;
    empty->setObjectName(QStringLiteral("no_goals_yet"));
    auto* column = new QVBoxLayout(empty);
    column->setSpacing(12);
    column->addStretch(1);
    auto* picture = new PlainLabel;
    picture->setPixmap(ImageU::pixmap(goalsEmptyPicture, ImageOptions { .width = goalsEmptyPictureWidth }));
    column->addWidget(picture, 0, Qt::AlignCenter);
    auto* title = new PlainLabel(goalsText("page_goal", "no_goals_yet"));
    title->setAlignment(Qt::AlignCenter);
    KitTextStyle::boldFace(18, KitPalette::color(KitPalette::darkText)).applyTo(title);
    column->addWidget(title);
    auto* how = new PlainLabel(goalsText("page_goal", "no_goals_yet_child"));
    how->setAlignment(Qt::AlignCenter);
    how->setWordWrap(true);
    KitTextStyle::regular(16, KitPalette::color(KitPalette::darkText)).applyTo(how);
    column->addWidget(how);
    column->addStretch(2);
    return empty;
}

void ChildGoalsScreenMobileWeb::preview(const Goal& goal)
{
    // Started and not awaited. The goal, the screen pointer and the flag are parameters, so the
    // frame owns them until the popup closes.
    [](QPointer<ChildGoalsScreenMobileWeb> self, Goal g, std::shared_ptr<bool> alive) -> QCoro::Task<void> {
        const QVariantMap arguments { { QStringLiteral("goalId"), g.id().value_or(QString()) },
            { QStringLiteral("avatarId"), self->avatarId_ } };
        const QString view = QStringLiteral("GoalPreview");
        const std::optional<QVariant> unlocked = co_await goalsOpen(self, view, arguments);
        // The screen may be gone by now, so this is tested before the result. The switch to the
        // unlocked tab needs a result that is true; a plain close leaves the tab as it is.
        if (*alive && self && unlocked && unlocked->toBool())
            self->selectTab(unlockedTab);
    }(this, goal, alive_);
}

void ChildGoalsScreenMobileWeb::refreshUnlocked()
{
    // filters_, unlockedGrid_ and unlockedStack_ all point into this page, so they are usable just
    // as long as it exists.
    if (!unlockedPage_)
        return;
    QLayout* filterRow = filters_->layout();
    while (QLayoutItem* item = filterRow->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // The buttons are made anew on each refresh, which is how the counts and the selected mark
    // stay current. This one passes null and carries no count.
    auto* all = new NumberedOutlinedButtonNew({ .onTap = [this] { updateFilter(std::nullopt); },
        .color = KitPalette::color(KitPalette::brandBlue),
        .selected = !filter_,
        .text = goalsText("global", "all") });
    TestableWrapper::wrapTestable(all, goalsKeyId("global", "all"));
    filterRow->addWidget(all);
    for (UnlockedGoalStatus status : ChildStyleUnlockedGoalCard::statusOrder()) {
        auto* button = new NumberedOutlinedButtonNew({ .onTap = [this, status] { updateFilter(status); },
            .color = ChildStyleUnlockedGoalCard::statusColour(status),
            .selected = filter_ == status,
            .count = countOf(status),
            .text = title(status) });
        TestableWrapper::wrapTestable(button, valueName(status));
        filterRow->addWidget(button);
    }
    // The cast holds because unlockedPage() gives filters_ a QHBoxLayout; QLayout itself has no
    // addStretch(). The stretch keeps the buttons to the left.
    static_cast<QHBoxLayout*>(filterRow)->addStretch(1);
    unlockedGrid_->setItems(*shown_);
    unlockedStack_->setCurrentIndex(shown_->isEmpty() ? 0 : 1);
}

QCoro::Task<Outcome<void>> ChildGoalsScreenMobileWeb::unlock(Goal goal)
{
    const std::shared_ptr<bool> alive = alive_;
    // The balance at the moment of the press goes into the sequence; null means it is not known.
    const std::optional<double> gems = balance_ ? std::optional<double>(balance_->gems()) : std::nullopt;
    const GoalUnlockSequence::Result result
        = co_await GoalUnlockSequence::run(this, s_.unlockedGoals, std::move(goal), avatarId_, gems);
    // A refusal goes back to the caller as an error, and this path reads nothing from the screen.
    // It relies on a refused result carrying its error.
    if (result.kind == GoalUnlockSequence::Kind::refused)
        co_return Outcome<void>(*result.error);
    // A sent request moves the child to the unlocked tab, provided the screen still exists. An
    // outcome that is neither refused nor sent ends as a success and stays on the current tab.
    if (result.kind == GoalUnlockSequence::Kind::sent && *alive)
        selectTab(unlockedTab);
    co_return Outcome<void>::success();
}

} // namespace zentavo

#include "moc_child_goals_screen_mobile_web.cpp"
