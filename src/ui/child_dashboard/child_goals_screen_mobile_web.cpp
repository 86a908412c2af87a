#include "ui/child_dashboard/child_goals_screen_mobile_web.h"

#include "foundation/enum_traits.h"
#include "foundation/loc_key.h"
#include "foundation/log_service.h"
#include "foundation/string_extensions.h"
#include "foundation/toast_sink.h"
#include "hub/selected_dependencies_service.h"
#include "services/unlocked_goal_service.h"
#include "ui/child_dashboard/child_goals_services.h"
#include "widgets/button_styles.h"
#include "widgets/ink_well_t.h"
#include "widgets/kit_palette.h"
#include "widgets/kit_text_style.h"
#include "widgets/navigation/screen_openers.h"
#include "widgets/progress_button.h"
#include "widgets/rounded_box.h"
#include "widgets/spinner_widget.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace zentavo {

namespace {

constexpr int goalsPerRow = 6;
constexpr int goalsGap = 24;
constexpr int goalsSpinnerSize = 50;
constexpr int unlockedTab = 1;
const QList<UnlockedGoalStatus> goalsStatusOrder { UnlockedGoalStatus::waiting_approval,
    UnlockedGoalStatus::approved_not_received, UnlockedGoalStatus::rejected, UnlockedGoalStatus::received };

QString goalsText(const char* page, const char* key)
{
    return LocKey(QString::fromLatin1(page), QString::fromLatin1(key)).text();
}

QString goalsKeyId(const char* page, const char* key)
{
    return QString::fromLatin1(page) + QStringLiteral("::") + QString::fromLatin1(key);
}

QColor goalsStatusColour(UnlockedGoalStatus status)
{
    switch (status) {
    case UnlockedGoalStatus::waiting_approval:
        return KitPalette::color(KitPalette::pink);
    case UnlockedGoalStatus::approved_not_received:
        return KitPalette::color(KitPalette::brandBlue);
    case UnlockedGoalStatus::rejected:
        return KitPalette::color(KitPalette::orange);
    case UnlockedGoalStatus::received:
        return KitPalette::color(KitPalette::switchGreen);
    }
    return KitPalette::color(KitPalette::brandBlue);
}

// Opens a named view and waits for what it closed with.
QCoro::Task<std::optional<QVariant>> goalsOpen(QWidget* context, QString view, QVariantMap arguments)
{
    co_return co_await ScreenOpeners::shared().openView(
        context, view, arguments, ScreenOpeners::Presentation::popup);
}

} // namespace

ChildGoalsScreenMobileWeb::ChildGoalsScreenMobileWeb(
    const ChildGoalsServices& services, QString avatarId, QWidget* parent)
    : BaseState(&services.holder, parent)
    , s_(services)
    , avatarId_(std::move(avatarId))
{
    setObjectName(QStringLiteral("ChildGoalsScreenMobileWeb"));
    pages_ = new QStackedLayout(this);
    auto* loading = new QWidget;
    auto* centre = new QVBoxLayout(loading);
    centre->addWidget(
        new SpinnerWidget(KitPalette::color(KitPalette::brandBlue), goalsSpinnerSize), 0, Qt::AlignCenter);
    pages_->addWidget(loading);
}

ChildGoalsScreenMobileWeb::~ChildGoalsScreenMobileWeb()
{
    *alive_ = false;
    dispose();
}

void ChildGoalsScreenMobileWeb::dispose()
{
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
            balance_ = map && map->contains(avatarId_) ? std::optional<ActivityReward>(map->value(avatarId_))
                                                       : std::nullopt;
            updState();
        });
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
    std::stable_sort(mine.begin(), mine.end(), [](const UnlockedGoal& a, const UnlockedGoal& b) {
        return goalsStatusOrder.indexOf(a.status()) < goalsStatusOrder.indexOf(b.status());
    });
    counts_.clear();
    for (const UnlockedGoal& goal : mine)
        counts_[int(goal.status())] += 1;
    unlocked_ = mine;
    updateFilter(filter_, true);
}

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
    return content_ && pages_->currentWidget() == content_;
}

void ChildGoalsScreenMobileWeb::selectTab(int index)
{
    updState([this, index] { tab_ = index; });
}

void ChildGoalsScreenMobileWeb::build()
{
    if (!initialised() || !child_ || !goals_ || !shown_ || !balance_) {
        pages_->setCurrentIndex(0);
        return;
    }
    if (!content_) {
        content_ = content();
        pages_->addWidget(content_);
    }
    refreshGoals();
    refreshUnlocked();
    tabs_->setCurrentIndex(tab_);
    pages_->setCurrentWidget(content_);
}

QWidget* ChildGoalsScreenMobileWeb::content()
{
    auto* view = new QWidget;
    auto* column = new QVBoxLayout(view);
    column->setSpacing(goalsGap);

    auto* top = new QHBoxLayout;
    top->setSpacing(goalsGap);
    auto* childBar = new RoundedBox(KitPalette::color(KitPalette::brandBlue, 0.1), std::nullopt, 24);
    auto* childRow = new QHBoxLayout(childBar);
    auto* name = new QLabel(child_->name());
    name->setObjectName(QStringLiteral("tid_avatar_name"));
    KitTextStyle::boldFace(20, KitPalette::color(KitPalette::darkText)).applyTo(name);
    childRow->addWidget(name, 1);
    if (std::unique_ptr<QWidget> balance
        = ScreenOpeners::shared().makeView(QStringLiteral("MobileNewTopBarBalance"),
            QVariantMap { { QStringLiteral("avatarId"), avatarId_ },
                { QStringLiteral("style"), QStringLiteral("DESKTOP_CHILD") } }))
        childRow->addWidget(balance.release());
    top->addWidget(childBar, 1);
    auto* banner = new RoundedBox(KitPalette::color(KitPalette::brandBlue), std::nullopt, 24);
    auto* bannerColumn = new QVBoxLayout(banner);
    auto* more = new QLabel(goalsText("page_goal", "more_gems"));
    KitTextStyle::boldFace(28, KitPalette::color(KitPalette::white)).applyTo(more);
    bannerColumn->addWidget(more);
    bannerColumn->addWidget(
        new ProgressButton(ProgressButton::Params {
            .id = goalsKeyId("activity_mobile_widget", "more_tokens_subtitle"),
            .onPressedAsync = [this]() -> QCoro::Task<Outcome<void>> {
                const std::shared_ptr<bool> alive = alive_;
                const QVariantMap arguments { { QStringLiteral("avatarId"), avatarId_ } };
                const QString view = QStringLiteral("CreateActivityChildStyleDialog");
                const std::optional<QVariant> added = co_await goalsOpen(this, view, arguments);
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

    auto* tabBar = new QHBoxLayout;
    const QStringList tabIds { QStringLiteral("tab_goals"), QStringLiteral("tab_unlocked_goals") };
    const QStringList tabTexts { goalsText("global", "goals"), goalsText("page_goal", "unlocked_goals") };
    for (int i = 0; i < 2; ++i) {
        auto* tab = new QPushButton(tabTexts[i]);
        tab->setObjectName(tabIds[i]);
        tab->setFlat(true);
        connect(tab, &QPushButton::clicked, this, [this, i] { selectTab(i); });
        tabBar->addWidget(tab);
    }
    tabBar->addStretch(1);
    column->addLayout(tabBar);

    auto* stack = new QWidget;
    tabs_ = new QStackedLayout(stack);
    auto* goalsPage = new QWidget;
    goalsGrid_ = new QVBoxLayout(goalsPage);
    auto* goalsScroll = new QScrollArea;
    goalsScroll->setWidget(goalsPage);
    goalsScroll->setWidgetResizable(true);
    goalsScroll->setFrameShape(QFrame::NoFrame);
    tabs_->addWidget(goalsScroll);
    auto* unlockedPage = new QWidget;
    auto* unlockedColumn = new QVBoxLayout(unlockedPage);
    filters_ = new QWidget;
    new QHBoxLayout(filters_);
    unlockedColumn->addWidget(filters_);
    auto* listHolder = new QWidget;
    unlockedList_ = new QVBoxLayout(listHolder);
    unlockedColumn->addWidget(listHolder, 1);
    tabs_->addWidget(unlockedPage);
    column->addWidget(stack, 1);
    return view;
}

void ChildGoalsScreenMobileWeb::refreshGoals()
{
    while (QLayoutItem* item = goalsGrid_->takeAt(0)) {
        delete item->widget();
        delete item->layout();
        delete item;
    }
    auto* grid = new QWidget;
    auto* layout = new QGridLayout(grid);
    layout->setSpacing(goalsGap);
    int i = 0;
    for (const Goal& goal : *goals_) {
        const bool affordable = isAffordable(goal, balance_);
        auto* tile
            = new RoundedBox(KitPalette::color(KitPalette::white), KitPalette::color(KitPalette::border), 16);
        tile->setObjectName(QStringLiteral("goal_") + goal.id().value_or(QString()));
        auto* tileColumn = new QVBoxLayout(tile);
        auto* label = new QLabel(goal.displayName());
        KitTextStyle::boldFace(14, KitPalette::color(KitPalette::darkText)).applyTo(label);
        tileColumn->addWidget(label);
        auto* button = new ProgressButton(ProgressButton::Params {
            .id = goalsKeyId("global", "unlock") + QLatin1Char('_') + goal.displayName(),
            .onPressedAsync = [this, goal] { return unlock(goal); },
            .styles = ButtonStyles::PRIMARY(),
            .text = goalsText("global", "unlock") + QStringLiteral(" ") + QString::number(goal.cost()),
        });
        button->setProperty("affordable", affordable);
        if (!affordable)
            button->setStyleSheet(QStringLiteral("background:#99D1F7;"));
        tileColumn->addWidget(button);
        const Goal tapped = goal;
        auto* well = new InkWellT(tile, [this, tapped] {
            [](ChildGoalsScreenMobileWeb* self, Goal g, std::shared_ptr<bool> alive) -> QCoro::Task<void> {
                const QVariantMap arguments { { QStringLiteral("goalId"), g.id().value_or(QString()) },
                    { QStringLiteral("avatarId"), self->avatarId_ } };
                const QString view = QStringLiteral("GoalPreview");
                const std::optional<QVariant> unlocked = co_await goalsOpen(self, view, arguments);
                if (*alive && unlocked && unlocked->toBool())
                    self->selectTab(unlockedTab);
            }(this, tapped, alive_);
        });
        layout->addWidget(well, i / goalsPerRow, i % goalsPerRow);
        ++i;
    }
    goalsGrid_->addWidget(grid);
    goalsGrid_->addStretch(1);
}

void ChildGoalsScreenMobileWeb::refreshUnlocked()
{
    QLayout* filterRow = filters_->layout();
    while (QLayoutItem* item = filterRow->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    auto* all = new QPushButton(goalsText("global", "all"));
    all->setObjectName(goalsKeyId("global", "all"));
    all->setCheckable(true);
    all->setChecked(!filter_);
    connect(all, &QPushButton::clicked, this, [this] { updateFilter(std::nullopt); });
    filterRow->addWidget(all);
    for (UnlockedGoalStatus status : goalsStatusOrder) {
        auto* button
            = new QPushButton(title(status) + QStringLiteral(" ") + QString::number(countOf(status)));
        button->setObjectName(valueName(status));
        button->setCheckable(true);
        button->setChecked(filter_ == status);
        button->setStyleSheet(QStringLiteral("color:%1;").arg(goalsStatusColour(status).name()));
        connect(button, &QPushButton::clicked, this, [this, status] { updateFilter(status); });
        filterRow->addWidget(button);
    }
    while (QLayoutItem* item = unlockedList_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    if (shown_->isEmpty()) {
        auto* empty = new QLabel(goalsText("page_goal", "no_unlocked_goals_yet"));
        empty->setObjectName(QStringLiteral("no_unlocked_goals_yet"));
        empty->setAlignment(Qt::AlignCenter);
        unlockedList_->addWidget(empty);
        return;
    }
    auto* grid = new QWidget;
    auto* layout = new QGridLayout(grid);
    int i = 0;
    for (const UnlockedGoal& goal : *shown_) {
        auto* card
            = new RoundedBox(KitPalette::color(KitPalette::white), KitPalette::color(KitPalette::border), 16);
        card->setObjectName(QStringLiteral("unlocked_") + goal.id());
        auto* cardColumn = new QVBoxLayout(card);
        cardColumn->addWidget(new QLabel(goal.fields().name));
        auto* cost = new QLabel(QString::number(goal.fields().cost));
        cost->setObjectName(QStringLiteral("cost"));
        QFont font = cost->font();
        font.setStrikeOut(goal.status() == UnlockedGoalStatus::rejected);
        cost->setFont(font);
        cardColumn->addWidget(cost);
        auto* state = new QLabel(title(goal.status()));
        state->setStyleSheet(QStringLiteral("color:%1;").arg(goalsStatusColour(goal.status()).name()));
        cardColumn->addWidget(state);
        layout->addWidget(card, i / goalsPerRow, i % goalsPerRow);
        ++i;
    }
    unlockedList_->addWidget(grid);
    unlockedList_->addStretch(1);
}

QCoro::Task<Outcome<void>> ChildGoalsScreenMobileWeb::unlock(Goal goal)
{
    if (!isAffordable(goal, balance_)) {
        ToastSink::show(goalsText("transaction_pages", "error_not_enough_gems"), ToastType::ERROR);
        co_return Outcome<void>::success();
    }
    const std::shared_ptr<bool> alive = alive_;
    UnlockedGoalService& service = s_.unlockedGoals;
    const QString childId = avatarId_;
    const QVariantMap confirmation { { QStringLiteral("goalId"), goal.id().value_or(QString()) },
        { QStringLiteral("gemsLeft"), balance_->gems() - double(goal.cost()) } };
    const QString confirmView = QStringLiteral("UnlockGoalConfirmationDialog");
    const std::optional<QVariant> confirmed = co_await goalsOpen(this, confirmView, confirmation);
    if (!*alive || !confirmed || !confirmed->toBool())
        co_return Outcome<void>::success();
    const Outcome<UnlockedGoal> unlocked = co_await service.unlockGoal(goal, childId);
    if (!unlocked.ok()) {
        // A refusal (no redemption left, not enough gems by now) or a failed write: say why.
        LogService::instance().warnN(
            QStringLiteral("Unlocking a goal failed: ") + unlocked.error().toString());
        ToastSink::show(unlocked.error().message(), ToastType::ERROR);
        co_return Outcome<void>(unlocked.error());
    }
    if (!*alive)
        co_return Outcome<void>::success();
    const QVariantMap none;
    const QString sentView = QStringLiteral("UnlockedGoalSentDialog");
    co_await goalsOpen(this, sentView, none);
    if (*alive)
        selectTab(unlockedTab);
    co_return Outcome<void>::success();
}

} // namespace zentavo
