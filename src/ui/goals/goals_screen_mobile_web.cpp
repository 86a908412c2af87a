/*
 * Fills the parent's goals section with two tabbed tables, one of the account's goals and one of
 * the children's unlock requests. Each table is fed straight from a hub stream, while the children
 * shown in the rows come from a list the screen keeps from the avatars stream. That listening
 * starts in postInit(); the loading state shows until the first list is there, then the content is
 * created once and kept. The two pages are only lent to the tab bar, and the destructor deletes
 * them before the lists their rows read. Goal rows and the add button open the goal editor, while
 * request rows carry the buttons that fit their status.
 */
#include "ui/goals/goals_screen_mobile_web.h"

#include "foundation/image_file_name.h"
#include "foundation/loc_key.h"
#include "foundation/string_extensions.h"
#include "hub/hub_streams.h"
#include "hub/selected_dependencies_service.h"
#include "model/record_names.h"
#include "ui/goals/goal_dialog.h"
#include "ui/goals/goals_services.h"
#include "ui/goals/unlocked_goal_card.h"
#include "widgets/badges/unlocked_goals_waiting_approval_badge.h"
#include "widgets/buttons/button_styles.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/chips/avatars_text_widget.h"
#include "widgets/images/activity_image_widget_new.h"
#include "widgets/images/avatar_image_widget_new.h"
#include "widgets/images/image_u.h"
#include "widgets/layout/material_tabs_new.h"
#include "widgets/layout/rounded_box.h"
#include "widgets/layout/screen_frame.h"
#include "widgets/layout/ui_extension.h"
#include "widgets/overlay/widget_extension.h"
#include "widgets/table/advanced_table_widget.h"
#include "widgets/text/markdown_text.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_icons.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"

#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace zentavo {

namespace {
constexpr int rowPictureSide = 48;
constexpr int cardPictureSide = 88;
constexpr int emptyPictureWidth = 200;
constexpr int childTabIndex = 2;
// Used both as an effect on whole widgets and as the alpha of text colours, so the two ways of
// fading match.
constexpr double soldOutOpacity = 0.5;
const QString goalsGemIcon = QStringLiteral("child_style/gem.svg");
const QString goalsEmptyPicture = QStringLiteral("assets/images/goals/no_goals.png");

QString goalsScreenText(const char* page, const char* key)
{
    return LocKey(QString::fromLatin1(page), QString::fromLatin1(key)).text();
}

// For places that need the key itself besides its text, as the add button does for its id.
LocKey goalsScreenKey(const char* page, const char* key)
{
    return LocKey(QString::fromLatin1(page), QString::fromLatin1(key));
}

// The hub's list as a table's stream: nothing until the first list.
template <class T> Stream<QList<T>> goalsListStream(ValueStreamController<QList<T>>& controller)
{
    const Stream<std::optional<QList<T>>> source = controller.asStream();
    // The lambda keeps its own copy of the source, because it runs at each listen, after this
    // function has returned.
    return Stream<QList<T>>([source](typename Stream<QList<T>>::Listener listener) {
        return source.listen(typename Stream<std::optional<QList<T>>>::Listener {
            .onData =
                [listener](const std::optional<QList<T>>& list) {
                    // A missing list is held back but an empty one is passed on, so the table is
                    // not told that there are no rows before the hub has a list at all. Errors and
                    // the end of the stream go through unchanged.
                    if (list)
                        listener.data(*list);
                },
            .onError = listener.onError,
            .onDone = listener.onDone,
        });
    });
}

QWidget* goalsFaded(QWidget* widget, bool soldOut)
{
    if (soldOut) {
        // A widget owns a single graphics effect and a new one replaces the old, so a widget that
        // already has an effect of its own must not be passed here.
        auto* effect = new QGraphicsOpacityEffect(widget);
        effect->setOpacity(soldOutOpacity);
        widget->setGraphicsEffect(effect);
    }
    return widget;
}

QWidget* goalsGemAndCost(qint64 cost, int iconSize, int fontSize, bool struck, QWidget* parent)
{
    auto* cell = new QWidget(parent);
    auto* row = new QHBoxLayout(cell);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    row->addStretch(1);
    row->addWidget(
        ImageU::asset(ImageFileName::getSVG(goalsGemIcon), ImageOptions { .width = double(iconSize) }));
    auto* amount = new PlainLabel(QString::number(cost), cell);
    KitTextStyle::boldFace(fontSize, KitPalette::color(KitPalette::brandBlue)).applyTo(amount);
    // The wrapper goes into the layout, not the label, since the wrapper is what wrapCrossed()
    // returns. With struck the amount is drawn crossed out, which the request rows use for a
    // rejected request.
    row->addWidget(UIExtension::wrapCrossed(amount, KitPalette::color(KitPalette::brandBlue), struck));
    row->addStretch(1);
    return cell;
}

// The parts come without a parent and become children of the box through its layout. The stretches
// at both ends keep them in the middle of the height.
QWidget* goalsEmptyColumn(QWidget* parent, QList<QWidget*> parts)
{
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setSpacing(16);
    column->setContentsMargins(80, 0, 80, 0);
    column->addStretch(1);
    for (QWidget* part : parts) {
        // A wrapped text takes the column's width: centred by its size hint it would be cut.
        auto* label = qobject_cast<QLabel*>(part);
        if (label && label->wordWrap())
            column->addWidget(part);
        else
            column->addWidget(part, 0, Qt::AlignHCenter);
    }
    column->addStretch(1);
    return box;
}

// Gives a task without a result the outcome that the button's asynchronous press needs. The end of
// the task counts as success, whether or not anything was saved in the editor.
QCoro::Task<Outcome<void>> goalsUntilDone(QCoro::Task<void> task)
{
    co_await std::move(task);
    co_return Outcome<void>::success();
}

// The chips centred in their cell's height, as the other cells are.
QWidget* goalsCentred(QWidget* element, QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->addStretch(1);
    column->addWidget(element);
    column->addStretch(1);
    return box;
}

QWidget* goalsEmptyImage()
{
    return ImageU::asset(goalsEmptyPicture, ImageOptions { .width = double(emptyPictureWidth) });
}
} // namespace

GoalsScreenMobileWeb::GoalsScreenMobileWeb(
    const GoalsServices& services, std::optional<GoalsScreenArguments> arguments, QWidget* parent)
    : BaseState(&services.holder, parent)
    , s_(services)
    , initialTab_(arguments ? arguments->initialInnerTabIndex : GoalsScreenArguments::goalsTab)
    , tab_(initialTab_)
{
    setObjectName(QStringLiteral("GoalsScreenMobileWeb"));
    // Only the frame is made here. The tables wait for build(), as their rows need the list of
    // children.
    frame_ = ScreenFrame::filling(this);
}

GoalsScreenMobileWeb::~GoalsScreenMobileWeb()
{
    // Called first, so the avatars listener is taken off before the pages and lists go.
    dispose();
    // The tables build their rows with this screen's lists: they go first, while the lists are
    // still here, so no row is built from a screen that is half gone.
    delete goalsPage_.data();
    // The guarded pointer gives null when the page is already gone, and deleting null does
    // nothing.
    delete unlockedPage_.data();
    // The tables are the very widgets just deleted as pages, so these pointers no longer name
    // anything.
    goalsTable_ = nullptr;
    unlockedTable_ = nullptr;
}

void GoalsScreenMobileWeb::dispose()
{
    // The flag keeps the listener from being removed a second time, or at all when postInit()
    // never ran.
    if (listening_) {
        s_.hub.streams().listOfAvatars.removeListener(avatarsListener_);
        listening_ = false;
    }
    BaseState::dispose();
}

QCoro::Task<void> GoalsScreenMobileWeb::postInit()
{
    listening_ = true;
    avatarsListener_ = s_.hub.streams().listOfAvatars.listen(
        this, [this](const std::optional<QList<Avatar>>& avatars) { setListOfAvatars(avatars); });
    // Nothing is awaited; co_return is what makes this function a coroutine and lets it give back
    // a Task.
    co_return;
}

void GoalsScreenMobileWeb::setListOfAvatars(const std::optional<QList<Avatar>>& avatars)
{
    // A missing list does not clear the children, so a screen that has shown its content keeps the
    // last known list rather than going back to loading.
    if (!avatars)
        return;
    children_ = avatars;
    updState();
}

void GoalsScreenMobileWeb::setArguments(std::optional<GoalsScreenArguments> arguments)
{
    initialTab_ = arguments ? arguments->initialInnerTabIndex : GoalsScreenArguments::goalsTab;
    // Before the tabs exist the index is only noted, and content() starts from it later.
    // Afterwards the tab bar itself is moved, and tab_ is left to the onTabChanged handler.
    if (!tabs_) {
        tab_ = initialTab_;
        return;
    }
    // An index outside the two tabs goes to the nearer one: 5 opens the requests, -1 the goals.
    tabs_->tabBar()->setCurrentIndex(std::clamp(initialTab_, 0, 1));
}

bool GoalsScreenMobileWeb::showsContent() const
{
    // That the content exists is not enough, as the frame may be showing its loading state
    // instead.
    return content_ && frame_->current() == content_;
}

QString GoalsScreenMobileWeb::childName(const QList<Avatar>& children, const QString& avatarId)
{
    return RecordNames::of(children, avatarId, QStringLiteral("—"));
}

// No value when no avatar is selected. Request rows read this while they are built, so their
// buttons keep the avatar that was selected then.
std::optional<QString> GoalsScreenMobileWeb::actingAvatarId() const
{
    const std::optional<Avatar> acting = s_.hub.streams().selectedAvatar.currentValue();
    return acting ? std::optional<QString>(acting->id()) : std::nullopt;
}

// The result follows the order of the children's list, not of the ids in the goal, and an id
// without a child in the list drops out. With children a, b, c and linked ids c, x, a the result
// is a, c. goalCard() relies on this order for the child it names.
QList<Avatar> GoalsScreenMobileWeb::linkedChildren(const Goal& goal) const
{
    QList<Avatar> linked;
    for (const Avatar& avatar : children_.value_or(QList<Avatar> {})) {
        if (goal.fields().linkedAvatars.contains(avatar.id()))
            linked.append(avatar);
    }
    return linked;
}

void GoalsScreenMobileWeb::build()
{
    // An empty list of children is enough to go on; only a list that has not arrived keeps the
    // screen loading.
    if (!initialised() || !children_) {
        frame_->showLoading();
        return;
    }
    // Made once and then only shown again, so a new list of children does not replace the tables
    // or move the user to another tab.
    if (!content_) {
        content_ = content();
        frame_->addContent(content_);
    }
    frame_->showContent(content_);
}

QWidget* GoalsScreenMobileWeb::content()
{
    auto* panel = new RoundedBox(KitPalette::color(KitPalette::white), std::nullopt, 16);
    panel->setObjectName(QStringLiteral("goals_panel"));
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(16, 8, 16, 16);
    // Both pages are made before the tabs, because the view functions below only lend pages that
    // already exist. The members are guarded pointers, so a page that has been destroyed reads as
    // null.
    goalsPage_ = goalsPage();
    unlockedPage_ = unlockedGoalsPage();
    // The tab bar shows a page inside a holder of its own, which it deletes at the next change;
    // the page is taken back first.
    const auto lend = [](QPointer<QWidget> page) -> QWidget* {
        auto* holder = new QWidget;
        auto* layout = new QVBoxLayout(holder);
        layout->setContentsMargins(0, 10, 0, 0);
        if (page) {
            // Adding the page to this layout moves it out of its former parent. It was hidden when
            // it was taken back, so it has to be shown again explicitly.
            layout->addWidget(page);
            page->show();
        }
        return holder;
    };
    ValueStreamController<QList<UnlockedGoal>>* unlocked = &s_.hub.streams().listOfUnlockedGoals;
    tabs_ = new MaterialTabsNew(MaterialTabsNew::Params {
        .tabs = { MaterialTab { .title = goalsScreenText("global", "goals") },
            MaterialTab { .title = goalsScreenText("page_goal", "unlocked_goals"),
                .trailing =
                    [unlocked] {
                        auto* badge = new UnlockedGoalsWaitingApprovalBadge(*unlocked);
                        badge->setObjectName(QStringLiteral("tid_unlocked_goals_badge"));
                        badge->setContentsMargins(4, 0, 0, 0);
                        return static_cast<QWidget*>(badge);
                    } } },
        .views = { [this, lend] { return lend(goalsPage_); }, [this, lend] { return lend(unlockedPage_); } },
        .initialIndex = initialTab_,
        .scrollable = false,
        .queryKey = QStringLiteral("iiti"),
        .onTabChanged =
            [this](int index) {
                // The handler also rescues the page that is no longer shown: left in its holder,
                // it would be deleted together with it, and the next change back would have
                // nothing to lend.
                tab_ = index;
                for (const QPointer<QWidget>& page : { goalsPage_, unlockedPage_ }) {
                    // Index 1 means the requests; every other index counts as the goals tab.
                    const bool shown = page
                        == (index == GoalsScreenArguments::unlockedGoalsTab ? unlockedPage_ : goalsPage_);
                    // The page to be shown is left alone, as it may already sit in its new holder,
                    // and a page already with the screen needs no move. Hiding before the move
                    // keeps the page from appearing loose on the screen.
                    if (page && !shown && page->parentWidget() != this) {
                        page->hide();
                        page->setParent(this);
                    }
                }
            },
    });
    // Works out the starting tab from the same start index and query key as the bar was given, so
    // tab_ is right without waiting for a first change. The key here and the one above must stay
    // equal.
    tab_ = MaterialTabsNew::getTabIndex(MaterialTabsNew::Params { .tabs = { MaterialTab {}, MaterialTab {} },
        .initialIndex = initialTab_,
        .queryKey = QStringLiteral("iiti") });
    column->addWidget(tabs_, 1);
    auto* view = new QWidget;
    auto* outer = new QVBoxLayout(view);
    outer->setContentsMargins(16, 16, 16, 16);
    outer->addWidget(panel);
    return view;
}

QWidget* GoalsScreenMobileWeb::goalsPage()
{
    AdvancedTableParams<Goal> params;
    ValueStreamController<QList<Goal>>* goals = &s_.hub.streams().listOfGoals;
    // The filters handed in are not used: the stream carries the hub's whole list whatever they
    // are.
    params.dataStream = [goals](const QList<TableFilter>&) -> std::optional<Stream<QList<Goal>>> {
        return goalsListStream(*goals);
    };
    // No delay between a change in the hub's list and the table.
    params.updateThrottle = std::chrono::milliseconds(0);
    // These values are what the table filters and sorts by; the visible cells come from goalRow().
    // Both must keep the same order, so a column added here needs a cell at the same place there.
    params.columns = {
        CellWidget<Goal> { .columnName = goalsScreenText("global", "goal"),
            .filterType = FilterTypeEnum::ENUM,
            .getValue = [](const Goal& goal) { return CellValue(goal.displayName()); } },
        CellWidget<Goal> { .columnName = goalsScreenText("global", "user"),
            .filterType = FilterTypeEnum::ENUM,
            .getValue =
                [this](const Goal& goal) {
                    // The names of all linked children form one text, so a goal for two children
                    // has a single value in this column.
                    QStringList names;
                    for (const Avatar& avatar : linkedChildren(goal))
                        names.append(avatar.name());
                    return CellValue(names.join(QStringLiteral(", ")));
                } },
        CellWidget<Goal> { .columnName = goalsScreenText("page_goal", "goal_cost"),
            .filterType = FilterTypeEnum::ENUM,
            .getValue = [](const Goal& goal) { return CellValue(goal.cost()); },
            .sortable = true,
            .defaultSortValue = Pair<int, SortTypeEnum>(1, SortTypeEnum::DESC),
            .width = 0.5 },
        CellWidget<Goal> { .columnName = goalsScreenText("page_goal", "amount"),
            .filterType = FilterTypeEnum::ENUM,
            .getValue = [](const Goal& goal) { return CellValue(goal.fields().maxRedemptions); },
            .sortable = true,
            .defaultSortValue = Pair<int, SortTypeEnum>(0, SortTypeEnum::DESC),
            .width = 0.5 },
    };
    AdvancedTableViewParams<Goal> view;
    view.desktopRowBuilder = [this](const Goal& goal, QWidget* parent) { return goalRow(goal, parent); };
    view.mobile.cardBuilder = [this](const Goal& goal, QWidget* parent) { return goalCard(goal, parent); };
    // The tap does not wait for the editor, so the task is left to run on its own.
    view.onRowTap = [this](const Goal& goal) { showGoalDialog(goal).then([] {}); };
    view.rowTestId = [](const Goal& goal) {
        return std::optional<QString>(QStringLiteral("tid_goal_") + goal.id().value_or(QString()));
    };
    view.tableId = QStringLiteral("goals_table");
    view.searchBarVisibility = SearchBarVisibilityEnum::DESKTOP;
    // The picture's 48 and 16 to spare make rows 64 high.
    view.rowHeight = rowPictureSide + 16;
    // The button passes no goal, which opens the editor on an empty one. Its press ends with the
    // editor through goalsUntilDone().
    view.headerActionsBuilder
        = [this](const QList<Goal>&, const QList<TableFilter>&, TableColumnFilterChange, QWidget* parent) {
              const LocKey add = goalsScreenKey("app_constants", "add_new_goal");
              return new ProgressButton(
                  ProgressButton::Params {
                      .id = add.joinedKey(),
                      // The spinner stays until the editor closes.
                      .onPressedAsync = [this] { return goalsUntilDone(showGoalDialog(std::nullopt)); },
                      .styles = ButtonStyles::PRIMARY_OUTLINED(),
                      .text = add.text(),
                      .icon = KitIcons::icon(KitIcons::Kind::Add, KitPalette::color(KitPalette::brandBlue)),
                      .height = 36,
                      .width = 120,
                  },
                  parent);
          };
    // The explanation wraps, so goalsEmptyColumn() gives it the full width, while the title and
    // the picture are centred at their own size.
    view.emptyView = [](QWidget* parent) {
        auto* title = new PlainLabel(goalsScreenText("page_goal", "no_goals_yet"));
        KitTextStyle::boldFace(18, KitPalette::color(KitPalette::darkText)).applyTo(title);
        auto* how = new PlainLabel(goalsScreenText("page_goal", "how_it_works"));
        how->setAlignment(Qt::AlignCenter);
        how->setWordWrap(true);
        return goalsEmptyColumn(parent, { title, goalsEmptyImage(), how });
    };
    // Both parameter sets are moved from here, so everything in them has to be set before this
    // line.
    goalsTable_ = new AdvancedTableWidget<Goal>(std::move(params), std::move(view), s_.time);
    goalsTable_->setObjectName(QStringLiteral("goals_table_widget"));
    return goalsTable_;
}

QList<QWidget*> GoalsScreenMobileWeb::goalRow(const Goal& goal, QWidget* parent)
{
    // A goal with no unlocks left stays in the table and is only drawn paler. A count below 0 is
    // treated like 0.
    const bool soldOut = goal.fields().maxRedemptions <= 0;
    auto* nameCell = new QWidget(parent);
    auto* nameRow = new QHBoxLayout(nameCell);
    nameRow->setContentsMargins(0, 0, 0, 0);
    nameRow->setSpacing(4);
    auto* picture = new ActivityImageWidgetNew(ActivityImageWidgetNew::Params { .image = goal.fields().img,
        .art = PlaceholderArt::Kind::goal,
        .borderRadius = 12,
        .noBorder = true });
    picture->setFixedSize(rowPictureSide, rowPictureSide);
    nameRow->addWidget(picture);
    auto* name = new MarkdownText(MarkdownText::Params { .text = goal.displayName(),
        .style = KitTextStyle::boldFace(16, KitPalette::color(KitPalette::darkText)),
        .markdown = false });
    name->setObjectName(QStringLiteral("tid_goal_name"));
    nameRow->addWidget(name, 1);

    // The chips show the children as known when the row is built; the row keeps its own list.
    auto* chips = new AvatarsTextWidget(linkedChildren(goal), childTabIndex, parent);
    auto* cost = goalsGemAndCost(goal.cost(), 12, 14, false, parent);
    // The count is put into the translated text, so its place in the sentence is up to the
    // translation.
    auto* left = new PlainLabel(
        StringExtensions::inject(goalsScreenText("global", "items_left"), goal.fields().maxRedemptions),
        parent);
    left->setObjectName(QStringLiteral("tid_goal_items_left"));
    KitTextStyle::regular(14, KitPalette::color(KitPalette::darkText)).applyTo(left);
    // One cell for each column of goalsPage(), in the same order. The row is handed back as
    // separate widgets, so each cell is faded by itself.
    return { goalsFaded(nameCell, soldOut), goalsFaded(goalsCentred(chips, parent), soldOut),
        goalsFaded(cost, soldOut), goalsFaded(left, soldOut) };
}

QWidget* GoalsScreenMobileWeb::goalCard(const Goal& goal, QWidget* parent)
{
    const bool soldOut = goal.fields().maxRedemptions <= 0;
    // Texts fade through the alpha of their colour, and the picture and the gem through an effect.
    // The frame of the card and the children's row keep their full strength.
    const double alpha = soldOut ? soldOutOpacity : 1.0;
    auto* card = new RoundedBox(
        KitPalette::color(KitPalette::white), KitPalette::color(KitPalette::border), 16, parent);
    card->setObjectName(QStringLiteral("tid_goal_card"));
    card->setContentsMargins(1, 1, 1, 1);
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(8);
    auto* picture = new ActivityImageWidgetNew(ActivityImageWidgetNew::Params { .image = goal.fields().img,
        .art = PlaceholderArt::Kind::goal,
        .borderRadius = 16,
        .noBorder = true });
    picture->setFixedSize(cardPictureSide, cardPictureSide);
    row->addWidget(goalsFaded(picture, soldOut), 0, Qt::AlignTop);
    auto* column = new QVBoxLayout;
    column->setSpacing(4);
    column->addWidget(new MarkdownText(MarkdownText::Params { .text = goal.displayName(),
        .style = KitTextStyle::boldFace(16, KitPalette::color(KitPalette::darkText, alpha)),
        .markdown = false }));
    auto* costRow = new QHBoxLayout;
    costRow->setSpacing(4);
    costRow->addWidget(goalsFaded(
        ImageU::asset(ImageFileName::getSVG(goalsGemIcon), ImageOptions { .width = 20 }), soldOut));
    auto* cost = new PlainLabel(QString::number(goal.cost()));
    KitTextStyle::boldFace(18, KitPalette::color(KitPalette::brandBlue, alpha)).applyTo(cost);
    costRow->addWidget(cost);
    costRow->addSpacing(4);
    auto* left = new PlainLabel(
        StringExtensions::inject(goalsScreenText("global", "items_left"), goal.fields().maxRedemptions));
    KitTextStyle::boldFace(12, KitPalette::color(KitPalette::labelGrey, alpha)).applyTo(left);
    costRow->addWidget(left);
    costRow->addStretch(1);
    column->addLayout(costRow);
    const QList<Avatar> linked = linkedChildren(goal);
    auto* childRow = new QHBoxLayout;
    childRow->setContentsMargins(0, 4, 0, 0);
    childRow->setSpacing(4);
    // The card names only the first linked child and sums up the rest as a number: three children
    // give the first name and a count of 2, one child gives the name alone. Without a linked child
    // the row holds just its stretch.
    if (!linked.isEmpty()) {
        auto* face = new AvatarImageWidgetNew({ .avatar = linked.first(), .size = 20, .borderWidth = 1 });
        face->setFixedSize(20, 20);
        childRow->addWidget(face);
        auto* first = new PlainLabel(linked.first().name());
        first->setObjectName(QStringLiteral("tid_goal_first_child"));
        KitTextStyle::boldFace(14, KitPalette::color(KitPalette::labelGrey)).applyTo(first);
        childRow->addWidget(first);
        if (linked.size() >= 2) {
            childRow->addSpacing(4);
            auto* others = new PlainLabel(StringExtensions::inject(
                goalsScreenText("global", "other_users"), qint64(linked.size() - 1)));
            others->setObjectName(QStringLiteral("tid_goal_other_users"));
            childRow->addWidget(others);
        }
    }
    childRow->addStretch(1);
    column->addLayout(childRow);
    row->addLayout(column, 1);
    return card;
}

QWidget* GoalsScreenMobileWeb::unlockedGoalsPage()
{
    AdvancedTableParams<UnlockedGoal> params;
    ValueStreamController<QList<UnlockedGoal>>* goals = &s_.hub.streams().listOfUnlockedGoals;
    params.dataStream = [goals](const QList<TableFilter>&) -> std::optional<Stream<QList<UnlockedGoal>>> {
        return goalsListStream(*goals);
    };
    params.updateThrottle = std::chrono::milliseconds(0);
    // The same pairing as in the goals table: five columns here, five cells from
    // unlockedGoalRow(). The last column has no value, as it holds only buttons.
    params.columns = {
        CellWidget<UnlockedGoal> { .columnName = goalsScreenText("global", "goal"),
            .filterType = FilterTypeEnum::ENUM,
            .getValue = [](const UnlockedGoal& goal) { return CellValue(goal.fields().name); },
            .width = 1.5 },
        CellWidget<UnlockedGoal> { .columnName = goalsScreenText("global", "user"),
            .filterType = FilterTypeEnum::ENUM,
            .getValue =
                [this](const UnlockedGoal& goal) {
                    // The name is looked up by the request's avatar id in the list the screen
                    // holds at that moment, which may be empty.
                    return CellValue(childName(children_.value_or(QList<Avatar> {}), goal.fields().avatarId));
                } },
        CellWidget<UnlockedGoal> { .columnName = goalsScreenText("page_goal", "goal_cost"),
            .getValue = [](const UnlockedGoal& goal) { return CellValue(goal.fields().cost); },
            .width = 0.5 },
        CellWidget<UnlockedGoal> { .columnName = goalsScreenText("global", "status"),
            .filterType = FilterTypeEnum::ENUM,
            .getValue =
                [](const UnlockedGoal& goal) {
                    // The status goes in together with its wording, the same parentTitle() text
                    // that the row shows beside its badge.
                    return CellValue::ofEnum(goal.status(), parentTitle(goal.status()));
                },
            .defaultSortValue = Pair<int, SortTypeEnum>(0, SortTypeEnum::ASC),
            .width = 0.8 },
        CellWidget<UnlockedGoal> { .columnName = goalsScreenText("global", "action"), .width = 1.2 },
    };
    // Unlike the goals table, this one sets no tap on a row: a request is handled through its
    // buttons.
    AdvancedTableViewParams<UnlockedGoal> view;
    view.desktopRowBuilder
        = [this](const UnlockedGoal& goal, QWidget* parent) { return unlockedGoalRow(goal, parent); };
    view.mobile.cardBuilder = [this](const UnlockedGoal& goal, QWidget* parent) -> QWidget* {
        // The mobile card gets the whole list of children. It is created without a parent, and the
        // next call hands it to the table's widget, which then owns it.
        auto* card = new UnlockedGoalCard(s_, goal, children_.value_or(QList<Avatar> {}));
        card->setParent(parent);
        return card;
    };
    view.rowTestId = [](const UnlockedGoal& goal) {
        return std::optional<QString>(QStringLiteral("tid_unlocked_goal_") + goal.id());
    };
    view.tableId = QStringLiteral("unlocked_goals_table");
    view.searchBarVisibility = SearchBarVisibilityEnum::NONE;
    view.rowHeight = rowPictureSide + 16;
    view.emptyView = [](QWidget* parent) {
        auto* none = new PlainLabel(goalsScreenText("page_goal", "no_unlocked_goals_yet"));
        none->setAlignment(Qt::AlignCenter);
        KitTextStyle::boldFace(16, KitPalette::color(KitPalette::darkText)).applyTo(none);
        return goalsEmptyColumn(parent, { goalsEmptyImage(), none });
    };
    unlockedTable_ = new AdvancedTableWidget<UnlockedGoal>(std::move(params), std::move(view), s_.time);
    unlockedTable_->setObjectName(QStringLiteral("unlocked_goals_table_widget"));
    return unlockedTable_;
}

// Name, picture and cost are read from the request itself, not looked up in the list of goals, so
// the row does not depend on the goal still being there.
QList<QWidget*> GoalsScreenMobileWeb::unlockedGoalRow(const UnlockedGoal& goal, QWidget* parent)
{
    auto* nameCell = new QWidget(parent);
    auto* nameRow = new QHBoxLayout(nameCell);
    nameRow->setContentsMargins(0, 0, 0, 0);
    nameRow->setSpacing(4);
    auto* picture = new ActivityImageWidgetNew(ActivityImageWidgetNew::Params { .image = goal.fields().img,
        .art = PlaceholderArt::Kind::goal,
        .borderRadius = 12,
        .noBorder = true });
    picture->setFixedSize(rowPictureSide, rowPictureSide);
    nameRow->addWidget(picture);
    nameRow->addWidget(new MarkdownText(MarkdownText::Params { .text = goal.fields().name,
                           .style = KitTextStyle::boldFace(16, KitPalette::color(KitPalette::darkText)),
                           .markdown = false }),
        1);

    // The chip widget takes a list, so the requesting child is wrapped in one. The list stays
    // empty when the child is not among the known ones.
    QList<Avatar> requester;
    for (const Avatar& avatar : children_.value_or(QList<Avatar> {})) {
        if (avatar.id() == goal.fields().avatarId)
            requester.append(avatar);
    }
    auto* chip = new AvatarsTextWidget(requester, childTabIndex, parent);
    const bool rejected = goal.status() == UnlockedGoalStatus::rejected;
    auto* cost = goalsGemAndCost(goal.fields().cost, 12, 14, rejected, parent);
    cost->setObjectName(QStringLiteral("tid_unlocked_goal_cost"));
    // Records on the cell whether the amount is crossed out, which otherwise shows only in the
    // drawing.
    cost->setProperty("struck", rejected);

    auto* statusCell = new QWidget(parent);
    auto* statusRow = new QHBoxLayout(statusCell);
    statusRow->setContentsMargins(0, 0, 0, 0);
    statusRow->setSpacing(4);
    statusRow->addWidget(UnlockedGoalCard::statusBadge(goal.status()));
    auto* wording = new PlainLabel(parentTitle(goal.status()), statusCell);
    KitTextStyle::regular(14, KitPalette::color(KitPalette::darkText)).applyTo(wording);
    statusRow->addWidget(wording, 1);

    auto* actions = new QWidget(parent);
    auto* actionRow = new QHBoxLayout(actions);
    actionRow->setContentsMargins(0, 0, 0, 0);
    actionRow->setSpacing(4);
    actionRow->addStretch(1);
    const std::optional<QString> acting = actingAvatarId();
    // The status decides which buttons appear. A status without actions leaves an empty cell,
    // which must still be returned to keep the columns in step.
    for (const UnlockedGoalCard::Action action : UnlockedGoalCard::actionsFor(goal.status()))
        actionRow->addWidget(UnlockedGoalCard::actionButton(s_, action, goal, acting, this, 92, 32));
    actionRow->addStretch(1);
    // The name, the cost and the status fill their cells themselves; only the chip needs the
    // centring wrapper.
    return { nameCell, goalsCentred(chip, parent), cost, statusCell, actions };
}

QCoro::Task<void> GoalsScreenMobileWeb::showGoalDialog(std::optional<Goal> goal)
{
    // A missing goal is replaced by an empty one without an id, and that missing id is how the
    // editor knows it is making a new goal.
    auto* dialog = new GoalDialog(s_, goal.value_or(GoalDialog::emptyGoal()));
    QCoro::Task<std::optional<QVariant>> showing = WidgetExtension::showInPopup(this, dialog);
    // The popup's answer is dropped, because the tables take their lists only from the hub's
    // streams. Nothing of this screen is used after the wait; code added below would first have to
    // check that the screen still exists.
    co_await std::move(showing);
}

} // namespace zentavo

#include "moc_goals_screen_mobile_web.cpp"
