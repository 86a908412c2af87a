/*
 * Runs the child's home page from a handful of streams: avatars, account, agenda, today's
 * activities, goals and, with a tracking service, the lock state. The stream setters store what
 * concerns this child and call updState(), and the render ends in build(). build() shows a waiting
 * screen until account and child are both known, then makes the page once through buildPage() and
 * afterwards refreshes the parts that change. Taps run coroutines that open pages from
 * services_.pages, where a maker may be absent. After a co_await the page itself may be gone, so
 * code that goes on using it checks a QPointer first.
 */
#include "ui/child_dashboard/mobile_child_style_dashboard.h"

#include "foundation/id_maker.h"
#include "foundation/image_file_name.h"
#include "foundation/loc_key.h"
#include "foundation/log_service.h"
#include "foundation/time_service.h"
#include "foundation/toast_type.h"
#include "hub/desktop_native_bridge.h"
#include "hub/desktop_service.h"
#include "hub/global_data_holder.h"
#include "hub/selected_dependencies_service.h"
#include "hub/tracking_service.h"
#include "services/activity_service.h"
#include "ui/child_dashboard/child_lock_notice.h"
#include "ui/child_dashboard/mobile_child_style_activities.h"
#include "ui/child_dashboard/screen_lock_icon.h"
#include "widgets/activity/activity_glyph.h"
#include "widgets/activity/child_style_activity_card.h"
#include "widgets/activity/picture_overlay.h"
#include "widgets/activity/reward_glyph.h"
#include "widgets/buttons/button_styles.h"
#include "widgets/buttons/icon_button_dropdown.h"
#include "widgets/buttons/ink_well_t.h"
#include "widgets/buttons/numbered_outlined_button_new.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/buttons/zt_icon_button.h"
#include "widgets/dialogs/mobile_confirm_dialog.h"
#include "widgets/images/avatar_image_widget_new.h"
#include "widgets/layout/highlight_grid_view.h"
#include "widgets/layout/rounded_box.h"
#include "widgets/layout/scaffold_fixed.h"
#include "widgets/navigation/screen_openers.h"
#include "widgets/overlay/toast_presenter.h"
#include "widgets/overlay/widget_extension.h"
#include "widgets/pin/mobile_pin_verify_view.h"
#include "widgets/state/async_action.h"
#include "widgets/state/testable_wrapper.h"
#include "widgets/text/markdown_text.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"
#include "widgets/theme/material_icon_font.h"
#include "widgets/waiting/offline_widget.h"
#include "widgets/waiting/waiting_screen.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QSvgRenderer>
#include <QVBoxLayout>

#include <algorithm>

namespace zentavo {

namespace {

// The LocKey page of this view's own texts; shared words come from "global". It also goes into the
// test ids through keyId(), so changing it changes both.
const QString widgetPage = QStringLiteral("activity_mobile_widget");
// How far the padlock hangs over the child's picture at its right and bottom.
constexpr int lockOverhang = 16;

QString text(const QString& page, const char* key)
{
    return LocKey(page, QString::fromLatin1(key)).text();
}

// The id comes from the key and not from the displayed text, so a button can be found by the same
// id whatever its wording.
QString keyId(const QString& page, const char* key)
{
    return LocKey(page, QString::fromLatin1(key)).joinedKey();
}

void clearLayout(QLayout* layout)
{
    // takeAt() hands the item to the caller, and a layout item does not own its widget, so both
    // are deleted here. A stretch has an item but no widget. The loop ends when takeAt() gives
    // null on an empty layout.
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget())
            delete widget;
        delete item;
    }
}

void toast(const QString& message, ToastType type)
{
    ToastPresenter::showTopStyledToast(ToastPresenter::Options { .text = message, .type = type });
}

// A view another feature provides (its owner takes it), or a note in the log that it has none.
template <class Maker, class... Args>
QWidget* made(const Maker& make, const QString& view, const Args&... args)
{
    // An unset maker and a maker that returns null end the same way: a line in the log and a null
    // result.
    std::unique_ptr<QWidget> page = make ? make(args...) : nullptr;
    if (!page)
        LogService::instance().warnN(
            QStringLiteral("Cannot open ") + view + QStringLiteral(": no page for it"));
    // Ownership passes to the caller as a raw pointer. It may be null, so callers test it or hand
    // it to present(), which accepts null.
    return page.release();
}

// Shows the page in a sheet or a popup and gives what it closed with; nothing without a page.
QCoro::Task<std::optional<QVariant>> present(QWidget* context, QWidget* page, bool sheet)
{
    // A missing page looks to the caller like one closed without a result, so openRequestDialog()
    // shows no toast for it.
    if (!page)
        co_return std::nullopt;
    // One co_await per statement: GCC 12 mishandles co_await inside a conditional expression.
    QCoro::Task<std::optional<QVariant>> shown = sheet
        ? WidgetExtension::showInModalBottomSheet(context, page)
        : WidgetExtension::showInPopup(context, page);
    std::optional<QVariant> result = co_await std::move(shown);
    co_return result;
}

// Undoes the activity and tells how it went: "done" only once the write succeeded.
QCoro::Task<Outcome<void>> undoAndTell(
    ActivityService& activities, Activity activity, std::optional<Avatar> child)
{
    // activity and child are taken by value, so they live in the coroutine's frame and the pointer
    // to child stays valid across the co_await, even if the page has gone or its child_ has
    // changed. activities is a reference: the service has to outlive the write.
    const Outcome<void> outcome = co_await activities.undoActivity(activity, child ? &*child : nullptr);
    if (outcome)
        toast(text(widgetPage, "undo_activity_confirm_result_msg"), ToastType::SUCCESS);
    else
        toast(text(widgetPage, "undo_activity_failed_msg"), ToastType::ERROR);
    co_return outcome;
}

bool isToDoGroup(const Activity& activity)
{
    // Rejected work goes back to the child, so it counts as still to do. refreshCountRow() adds up
    // outstanding and rejected for the same reason; the two have to agree, or the number on the
    // button would not match the cards.
    return activity.isToDo() || activity.status() == ActivityStatusEnum::rejected;
}

} // namespace

MobileChildStyleDashboard::MobileChildStyleDashboard(
    const ChildDashboardServices& services, QString avatarId, QWidget* parent)
    : BaseState(&services.holder, parent)
    , services_(services)
    , avatarId_(std::move(avatarId))
{
    setObjectName(QStringLiteral("MobileChildStyleDashboard"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    stack_ = new QStackedWidget(this);
    layout->addWidget(stack_);
    // Neither account nor child can be known yet, as the listeners are added in postInit(). This
    // gives the stack a page to show until the first render.
    showWaiting();
}

MobileChildStyleDashboard::~MobileChildStyleDashboard()
{
    // Runs this class's dispose(), since a virtual call in a destructor does not reach further
    // down. listening_ keeps a second run from removing the listeners again.
    dispose();
}

QList<ActivityStatusEnum> MobileChildStyleDashboard::statusOrder()
{
    // The ranking handed to the comparison in sortedForChild(). The same order survives inside the
    // groups of shownActivities(), which appends without sorting again.
    return { ActivityStatusEnum::rejected, ActivityStatusEnum::nearly_done, ActivityStatusEnum::in_progress,
        ActivityStatusEnum::due, ActivityStatusEnum::approval_required, ActivityStatusEnum::approved };
}

QList<Activity> MobileChildStyleDashboard::sortedForChild(
    const QList<Activity>& activities, const QString& avatarId)
{
    // Filtered into a new list, so the stream's list keeps its own content and order for its other
    // listeners.
    QList<Activity> mine;
    for (const Activity& activity : activities) {
        if (activity.isAssignedTo(avatarId))
            mine.append(activity);
    }
    // A stable sort over "compare < 0": the comparison treats unknown statuses and failures as
    // equal, which is no strict weak order for std::sort; equal keys keep their order.
    const QList<ActivityStatusEnum> order = statusOrder();
    std::stable_sort(mine.begin(), mine.end(), [&order](const Activity& a, const Activity& b) {
        return Activity::sortByStatusConsequencesAndTime(a, b, order) < 0;
    });
    return mine;
}

bool MobileChildStyleDashboard::isWaiting() const
{
    // Agenda, activities and goals are not waited for: the page opens without them and fills in
    // when they arrive.
    return !account_ || !child_;
}

QList<Activity> MobileChildStyleDashboard::shownActivities() const
{
    QList<Activity> toDo, forApproval, completed;
    // The to-do test comes first and wins over the two status tests below it. An activity that
    // fits none of the three groups is left out, even with no filter set. Within a group the order
    // of activities_ is kept, so the sort from sortedForChild() still holds.
    for (const Activity& activity : activities_) {
        if (isToDoGroup(activity))
            toDo.append(activity);
        else if (activity.status() == ActivityStatusEnum::approval_required)
            forApproval.append(activity);
        else if (activity.status() == ActivityStatusEnum::approved)
            completed.append(activity);
    }
    QList<Activity> shown;
    // due stands for the whole to-do group, not for that one status. With one due, one rejected
    // and one approved activity, the filter due shows two cards, approved shows one, and no filter
    // shows the three with the approved one last.
    if (!filter_ || *filter_ == ActivityStatusEnum::due)
        shown += toDo;
    if (!filter_ || *filter_ == ActivityStatusEnum::approval_required)
        shown += forApproval;
    if (!filter_ || *filter_ == ActivityStatusEnum::approved)
        shown += completed;
    return shown;
}

QCoro::Task<void> MobileChildStyleDashboard::postInit()
{
    HubStreams& streams = services_.hub.streams();
    // Tells dispose() that the handles below are real. A page destroyed before this point has
    // nothing to remove.
    listening_ = true;
    avatarListener_ = streams.listOfAvatars.listen(this, [this](const auto& value) { setAvatar(value); });
    accountListener_ = streams.selectedAccount.listen(this, [this](const auto& value) { setAccount(value); });
    agendaListener_
        = streams.todaysAvatarsAgenda.listen(this, [this](const auto& value) { setActivitiesAgenda(value); });
    activitiesListener_
        = streams.todaysActivities.listen(this, [this](const auto& value) { setTodayActivities(value); });
    // The goals switch shows only while the family has goals.
    goalsListener_ = streams.listOfGoals.listen(this, [this](const auto&) { updState(); });
    if (services_.tracking) {
        // While the engine has said nothing the toggle counts as locked and offers to start,
        // whereas refreshLockNotice() shows no notice in that case.
        lockedListener_
            = services_.tracking->locked().listen(this, [this](const std::optional<bool>& locked) {
                  refreshSessionToggle(locked.value_or(true));
                  refreshLockNotice();
              });
        // The reason can change while the lock stays as it is, so it needs a listener of its own.
        // Its value is not used here: refreshLockNotice() reads both streams itself.
        lockReasonListener_ = services_.tracking->lockReason().listen(
            this, [this](const std::optional<QString>&) { refreshLockNotice(); });
        // Started, not awaited: a failed start locks the PC and the engine says why.
        [](TrackingService* tracking) -> QCoro::Task<void> { co_await tracking->startSession(); }(
                                          services_.tracking);
    }
    co_return;
}

void MobileChildStyleDashboard::dispose()
{
    // Mirrors postInit() listener by listener: a listen() added there needs its removeListener()
    // here, or the stream keeps a callback into a page that is gone. The flag is cleared first, so
    // a repeated call skips the block.
    if (listening_) {
        listening_ = false;
        HubStreams& streams = services_.hub.streams();
        streams.listOfAvatars.removeListener(avatarListener_);
        streams.selectedAccount.removeListener(accountListener_);
        streams.todaysAvatarsAgenda.removeListener(agendaListener_);
        streams.todaysActivities.removeListener(activitiesListener_);
        streams.listOfGoals.removeListener(goalsListener_);
        if (services_.tracking) {
            services_.tracking->locked().removeListener(lockedListener_);
            services_.tracking->lockReason().removeListener(lockReasonListener_);
        }
    }
    BaseState::dispose();
}

void MobileChildStyleDashboard::setAvatar(const std::optional<QList<Avatar>>& avatars)
{
    // Stays empty when the stream has no list or the child is no longer in it. child_ is then
    // cleared, isWaiting() turns true and the next build() goes back to the waiting screen.
    std::optional<Avatar> found;
    for (const Avatar& avatar : avatars.value_or(QList<Avatar>())) {
        if (avatar.id() == avatarId_)
            found = avatar;
    }
    child_ = found;
    updState();
}

void MobileChildStyleDashboard::setAccount(const std::optional<Account>& account)
{
    // An empty value is stored as well, and takes the page back to waiting just as a missing child
    // does.
    account_ = account;
    updState();
}

void MobileChildStyleDashboard::setActivitiesAgenda(const std::optional<QList<ActivitiesAgenda>>& agendas)
{
    // Agendas carry the id in the form getSmartId() gives, so avatarId_ has to be converted before
    // it is compared with theirs.
    const QString smartId = Avatar::getSmartId(avatarId_);
    std::optional<ActivitiesAgenda> found;
    for (const ActivitiesAgenda& agenda : agendas.value_or(QList<ActivitiesAgenda>())) {
        if (agenda.fields().avatarId == smartId)
            found = agenda;
    }
    // The agendas come again each minute, mostly as they were: a render would paint the whole
    // page again (and Qt splits the fills of so large an area over its painting threads).
    if (found == agenda_)
        return;
    agenda_ = found;
    updState();
}

void MobileChildStyleDashboard::setTodayActivities(const std::optional<QList<Activity>>& activities)
{
    // Filtered and sorted before the comparison below, so a change that touches other children's
    // activities alone causes no render here.
    QList<Activity> sorted = sortedForChild(activities.value_or(QList<Activity>()), avatarId_);
    // The first delivery may be empty and so equal to the initial activities_. The test of
    // renderCount() lets it through, so the page is rendered at least once; later equal deliveries
    // are dropped.
    if (sorted == activities_ && renderCount() > 0)
        return;
    activities_ = std::move(sorted);
    updState();
}

void MobileChildStyleDashboard::showWaiting()
{
    // A waiting screen that is still there is shown again. build() deletes one that is no longer
    // the current page before it calls this, so that a later wait starts with a new screen.
    if (waiting_) {
        stack_->setCurrentWidget(waiting_);
        return;
    }
    auto* waiting = new WaitingScreen(QStringLiteral("MobileChildStyleDashboard"),
        { WaitingScreen::AwaitedValue::of(QStringLiteral("Account"), account_),
            WaitingScreen::AwaitedValue::of(QStringLiteral("Avatar"), child_) },
        DesktopBackgroundType::SOLID_WHITE, services_.pins);
    waiting_ = waiting;
    // The stack becomes the owner of the screen. Its pages are chosen by pointer and not by index,
    // so it does not matter whether the screen or the scaffold was added first.
    stack_->addWidget(waiting);
    stack_->setCurrentWidget(waiting);
}

void MobileChildStyleDashboard::build()
{
    if (isWaiting()) {
        // The next wait lists what is missing then.
        if (waiting_ && stack_->currentWidget() != waiting_)
            delete waiting_;
        showWaiting();
        return;
    }
    // Put off until the child is known, because childPanel() makes the picture from child_. Once
    // page_ is set the widgets stay, and later renders just refresh them.
    if (!page_)
        buildPage();
    if (waiting_) {
        delete waiting_;
    }
    // Deleting the waiting screen takes it out of the stack, which may then pick another page by
    // itself, so the scaffold is chosen after that.
    stack_->setCurrentWidget(scaffold_);
    // isWaiting() returned false above, so child_ holds a value. Setting the name at each render
    // lets a renamed child show without a new page.
    childName_->setText(child_->name());
    refreshTopBarSwitches();
    refreshCountRow();
    refreshBody();
}

void MobileChildStyleDashboard::buildPage()
{
    // Runs once, as page_ is what build() tests. The widgets that the refresh methods write to,
    // such as switches_, countRow_, body_ and grid_, are made on the way, so build() calls those
    // methods after this one.
    page_ = new RoundedBox(KitPalette::color(KitPalette::badgeBlue).lighter(130));
    page_->setObjectName(QStringLiteral("child_dashboard_page"));
    auto* column = new QVBoxLayout(page_);
    column->setContentsMargins(12, 12, 12, 0);
    column->setSpacing(12);
    column->addWidget(topBar());

    auto* white = new RoundedBox(Qt::white, std::nullopt, 24);
    auto* bodyColumn = new QVBoxLayout(white);
    bodyColumn->setContentsMargins(0, 24, 0, 0);
    body_ = new QStackedWidget;
    bodyColumn->addWidget(body_);
    column->addWidget(white, 1);

    auto* home = new QWidget;
    auto* homeColumn = new QVBoxLayout(home);
    homeColumn->setContentsMargins(0, 0, 0, 0);
    homeColumn->setSpacing(16);
    lockNotice_ = new ChildLockNotice;
    // The inner lambda is a coroutine and captures nothing: its parameter is copied into the
    // coroutine's frame, while a capture would be lost with the temporary lambda at the end of the
    // statement. The other tap handlers on this page follow the same pattern.
    connect(lockNotice_, &ChildLockNotice::changeUserClicked, this, [this] {
        [](QPointer<MobileChildStyleDashboard> self) -> QCoro::Task<void> {
            co_await self->openSwitchUser();
        }(this);
    });
    // The true is the state being left, not the one wanted: the notice shows while the PC is
    // locked, so toggleSession() starts a session.
    connect(lockNotice_, &ChildLockNotice::startClicked, this, [this] {
        [](QPointer<MobileChildStyleDashboard> self) -> QCoro::Task<void> {
            co_await self->toggleSession(true);
        }(this);
    });
    connect(lockNotice_, &ChildLockNotice::chooseModeClicked, this, [this] {
        [](QPointer<MobileChildStyleDashboard> self) -> QCoro::Task<void> {
            co_await self->openModeChooser();
        }(this);
    });
    auto* noticeRow = new QHBoxLayout;
    noticeRow->setContentsMargins(24, 0, 24, 0);
    noticeRow->addWidget(lockNotice_);
    homeColumn->addLayout(noticeRow);
    auto* panels = new QHBoxLayout;
    panels->setContentsMargins(24, 0, 24, 0);
    panels->setSpacing(24);
    panels->addWidget(childPanel(), 1);
    panels->addWidget(moreTokensPanel(), 1);
    homeColumn->addLayout(panels);

    auto* counts = new QHBoxLayout;
    counts->setContentsMargins(24, 0, 24, 0);
    auto* countHolder = new QWidget;
    countRow_ = new QHBoxLayout(countHolder);
    countRow_->setContentsMargins(0, 0, 0, 0);
    countRow_->setSpacing(8);
    // The buttons can need more width than the page has, so they scroll sideways inside a strip 48
    // high. The history button is added to the outer row and stays in view however far they are
    // scrolled.
    auto* countScroll = new QScrollArea;
    countScroll->setWidget(countHolder);
    countScroll->setWidgetResizable(true);
    // The row lies on the white body: neither the scroll area nor the row paints a ground.
    countScroll->viewport()->setAutoFillBackground(false);
    // QScrollArea::setWidget() turns this property on for the widget it is given, so it has to be
    // switched off after that call, not before.
    countHolder->setAutoFillBackground(false);
    countScroll->setFrameShape(QFrame::NoFrame);
    countScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    countScroll->setFixedHeight(48);
    counts->addWidget(countScroll, 1);
    counts->addWidget(new ProgressButton({ .id = keyId(widgetPage, "my_activities_history"),
        .onPressedAsync = [this] { return openHistory(); },
        .styles = ButtonStyles::SECONDARY(),
        .text = text(widgetPage, "my_activities_history"),
        .icon = MaterialIconFont::icon(ActivityGlyph::history, KitPalette::color(KitPalette::brandBlue)) }));
    homeColumn->addLayout(counts);

    gridOrEmpty_ = new QStackedWidget;
    HighlightGridView<Activity>::Params grid;
    // The card's three actions lead back into this page's coroutines. They take the activity by
    // value, so the card may be replaced while a dialog is still open.
    grid.itemBuilder = [this](const Activity& activity, QWidget* parent) -> QWidget* {
        return new ChildStyleActivityCard(activity,
            { .undo = [this](const Activity& a) { return onUndoActivity(a); },
                .complete = [this](const Activity& a) { return onCompleteWithBonus(a); },
                .open = [this](const Activity& a) { return openPreview(a); } },
            services_.time, parent);
    };
    grid.columns = gridColumns;
    grid.spacing = gridGap;
    grid.cellHeight = cardHeight;
    // Not value_or: it would draw a new random id for every card, each delivery.
    grid.idOf = [](const Activity& activity) { return activity.id() ? *activity.id() : IdMaker::uuidV4(); };
    // Without an id or a creation time an activity counts as made at the epoch: never new.
    grid.timeOf = [](const Activity& activity) {
        return activity.id() && activity.fields().createdAt ? *activity.fields().createdAt
                                                            : Timestamp::fromMillisecondsSinceEpoch(0);
    };
    grid.insets = QMargins(24, 0, 24, 24);
    // Compares the whole activity, not just its id, so an activity that keeps its id but has
    // changed in content counts as different.
    grid.sameItem = [](const Activity& before, const Activity& now) { return before == now; };
    grid_ = new HighlightGridView<Activity>(std::move(grid), services_.time);
    // A bar that is there from the start keeps the width of the viewport the same whether the
    // cards overflow or not, so they do not change width when a filter shortens the list.
    grid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Added first, so the grid is index 0 and the empty view index 1. refreshBody() chooses
    // between them by these numbers.
    gridOrEmpty_->addWidget(grid_);
    gridOrEmpty_->addWidget(emptyView());
    homeColumn->addWidget(gridOrEmpty_, 1);
    // The home view has to be the first page of body_, because refreshBody() returns to it by
    // index 0. The goals view is added behind it when it is first opened.
    body_->addWidget(home);
    // The lock streams may have spoken before lockNotice_ existed, and refreshLockNotice() ignored
    // them then. This call catches up with their current values.
    refreshLockNotice();

    // The notice of a newer version stands over the page's bottom right corner.
    if (std::unique_ptr<QWidget> notice
        = services_.pages.desktopUpdateAvailable ? services_.pages.desktopUpdateAvailable(page_) : nullptr)
        notice.release()->raise();
    // stack_ gets the scaffold and not page_ itself, so build() switches to scaffold_ while page_
    // serves as the sign that the page was made.
    scaffold_ = new ScaffoldFixed({ .backgroundColor = KitPalette::color(KitPalette::white),
        .body = page_,
        .offlineBanner = services_.online ? new OfflineWidget(*services_.online) : nullptr });
    stack_->addWidget(scaffold_);
}

QWidget* MobileChildStyleDashboard::topBar()
{
    auto* bar = new RoundedBox(KitPalette::color(KitPalette::badgeBlue), std::nullopt, 16);
    bar->setObjectName(QStringLiteral("child_dashboard_top_bar"));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(16, 8, 16, 8);
    row->setSpacing(8);
    auto* logo = new PlainLabel;
    QSvgRenderer drawing(ImageFileName::getSVG(QStringLiteral("logo_vertical_white.svg")));
    // Fitted into 120 x 40 without distortion: a drawing of 300 x 200 becomes 60 x 40. The pixmap
    // below is that size times the pixel ratio, 120 x 80 at a ratio of 2, which keeps the logo
    // sharp. With the ratio set on the pixmap the painter still works in the 60 x 40 units.
    const QSize logoSize = drawing.defaultSize().scaled(QSize(120, 40), Qt::KeepAspectRatio);
    QPixmap picture(logoSize * logo->devicePixelRatioF());
    picture.setDevicePixelRatio(logo->devicePixelRatioF());
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    drawing.render(&painter, QRectF(QPointF(0, 0), QSizeF(logoSize)));
    // Painting is ended before the pixmap is copied into the label, as a painter should no longer
    // be active on it then.
    painter.end();
    logo->setPixmap(picture);
    auto* home = new InkWellT(
        logo, [this] { updState([this] { view_ = View::home; }); }, QStringLiteral("desktop_kid_logo"));
    // The logo is a picture: a screen reader says where it leads.
    home->setAccessibleName(text(QStringLiteral("global"), "home"));
    row->addWidget(home);
    auto* switchHolder = new QWidget;
    // Left empty here; refreshTopBarSwitches() fills it once it is known whether there are goals.
    switches_ = new QHBoxLayout(switchHolder);
    switches_->setContentsMargins(0, 0, 0, 0);
    switches_->setSpacing(4);
    row->addWidget(switchHolder);
    row->addStretch(1);
    sessionSlot_ = new QHBoxLayout;
    row->addLayout(sessionSlot_);
    // The lock state may have arrived before sessionSlot_ existed, when refreshSessionToggle()
    // returned at once, so the button is made here from the current value. Without a tracking
    // service the slot stays empty and there is no toggle.
    if (services_.tracking)
        refreshSessionToggle(services_.tracking->locked().currentValue().value_or(true));

    const QColor white(Qt::white);
    row->addWidget(new ZtIconButton({ .icon = MaterialIconFont::icon(ActivityGlyph::settings, white),
        .onPressed =
            [this] {
                [](QPointer<MobileChildStyleDashboard> self) -> QCoro::Task<void> {
                    co_await self->openDeviceSettings();
                }(this);
            },
        .tooltip = text(QStringLiteral("page_device_view"), "this_app_settings"),
        .id = QStringLiteral("this_app_settings"),
        .color = white }));
    row->addWidget(new ZtIconButton({ .icon = MaterialIconFont::icon(ActivityGlyph::logout, white),
        .onPressed =
            [this] {
                [](QPointer<MobileChildStyleDashboard> self) -> QCoro::Task<void> {
                    co_await self->signOut();
                }(this);
            },
        .tooltip = text(QStringLiteral("drawer_mobile"), "menu_log_me_out"),
        .id = QStringLiteral("menu_log_me_out"),
        .color = white }));
    const QString drawer = QStringLiteral("drawer_mobile");
    // The desktop host: every entry, sleep included.
    row->addWidget(new IconButtonDropdown({ .tooltip = text(drawer, "power_options_tooltip"),
        .icon = ActivityGlyph::powerSettingsNew,
        .iconColor = white,
        .items = {
            { .id = QStringLiteral("tid_power_shutdown"),
                .title = text(drawer, "power_shutdown"),
                .onTap = [this] { power(QStringLiteral("shutdown")); } },
            { .id = QStringLiteral("tid_power_restart"),
                .title = text(drawer, "power_restart"),
                .onTap = [this] { power(QStringLiteral("restart")); } },
            { .id = QStringLiteral("tid_power_sleep"),
                .title = text(drawer, "power_sleep"),
                .onTap = [this] { power(QStringLiteral("sleep")); } },
        } }));
    return bar;
}

void MobileChildStyleDashboard::refreshTopBarSwitches()
{
    // A goals stream without a value yet counts as having no goals, so the switch does not show
    // until goals have arrived.
    const bool hasGoals
        = !services_.hub.streams().listOfGoals.currentValue().value_or(QList<Goal>()).isEmpty();
    // The pills depend on these two values alone. Without this test a render caused by a new
    // activity or a minute's tick would remake them too.
    if (switchesShown_ == std::pair(hasGoals, view_))
        return;
    switchesShown_ = std::pair(hasGoals, view_);
    clearLayout(switches_);
    goalsShown_ = hasGoals;
    if (!hasGoals)
        return;
    auto* divider = new RoundedBox(KitPalette::color(KitPalette::white), std::nullopt, 0);
    divider->setFixedSize(1, 24);
    switches_->addWidget(divider);
    // The selected look is fixed when a pill is made. A tap changes view_, which no longer matches
    // switchesShown_, and so the next render makes both pills again with the white ground on the
    // other one.
    const auto pill = [this](View which, const char* key) {
        const bool selected = view_ == which;
        auto* box = new RoundedBox(selected ? QColor(Qt::white) : QColor(Qt::transparent), std::nullopt, 48);
        auto* layout = new QHBoxLayout(box);
        layout->setContentsMargins(12, 4, 12, 4);
        auto* label = new PlainLabel(text(QStringLiteral("global"), key));
        KitTextStyle::boldFace(14, selected ? KitPalette::color(KitPalette::badgeBlue) : QColor(Qt::white))
            .applyTo(label);
        layout->addWidget(label);
        switches_->addWidget(new InkWellT(
            box, [this, which] { updState([this, which] { view_ = which; }); },
            keyId(QStringLiteral("global"), key)));
    };
    pill(View::home, "home");
    pill(View::goals, "goals");
}

void MobileChildStyleDashboard::refreshSessionToggle(bool locked)
{
    // The lock listener can fire before topBar() has made the slot; topBar() then reads the
    // current value itself.
    if (!sessionSlot_)
        return;
    // The engine may answer within the old button's own click: it goes once that has returned.
    while (QLayoutItem* item = sessionSlot_->takeAt(0)) {
        if (QWidget* old = item->widget()) {
            // deleteLater() leaves the old button alive until control is back in the event loop.
            // Until then it is hidden, and its name is cleared so that a search for
            // "session_toggle" finds the new button and not this one.
            old->hide();
            old->setObjectName(QString());
            old->deleteLater();
        }
        delete item;
    }
    const QColor white(Qt::white);
    // Play stands for locked and stop for running. The state is captured with the button, so a tap
    // does what its icon showed even if the lock has changed in the meantime.
    sessionSlot_->addWidget(new ZtIconButton(
        { .icon = MaterialIconFont::icon(locked ? ActivityGlyph::playArrow : ActivityGlyph::stop, white),
            .onPressed =
                [this, locked] {
                    [](QPointer<MobileChildStyleDashboard> self, bool wasLocked) -> QCoro::Task<void> {
                        co_await self->toggleSession(wasLocked);
                    }(this, locked);
                },
            .tooltip = text(QStringLiteral("global"), locked ? "start_session" : "stop_session"),
            .id = QStringLiteral("session_toggle"),
            .color = white }));
}

void MobileChildStyleDashboard::refreshLockNotice()
{
    // Before buildPage() there is no notice to set; buildPage() calls this method again at its end
    // to make up for it.
    if (!lockNotice_)
        return;
    // Without an engine nothing on this PC locks it; before the engine's first word neither.
    const bool locked
        = services_.tracking && services_.tracking->locked().currentValue() == std::optional(true);
    // toggleSession() passes stopReason when the child ends the session, and the engine's reason
    // is compared with it here, so the notice can tell that stop from other locks. A missing
    // reason is passed on as empty text.
    if (locked) {
        const QString reason = services_.tracking->lockReason().currentValue().value_or(QString());
        lockNotice_->setReason(reason, reason == stopReason);
    }
    lockNotice_->setVisible(locked);
}

QWidget* MobileChildStyleDashboard::childPanel()
{
    auto* panel = new RoundedBox(KitPalette::withAlpha(KitPalette::badgeBlue, 0.1), std::nullopt, 16);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    auto* row = new QHBoxLayout;
    row->setSpacing(12);

    // The picture is 64 px square and the overlay 64 + 16 = 80 px, which leaves room at the right
    // and bottom for the padlock to stick out without being cut off.
    auto* picture = new AvatarImageWidgetNew({ .avatar = child_, .size = 64 });
    picture->setFixedSize(64, 64);
    auto* overlay = new PictureOverlay(picture);
    // The padlock hangs over the picture's corner, clear of the initials in its middle.
    overlay->setFixedSize(64 + lockOverhang, 64 + lockOverhang);
    overlay->setCorner(
        new ScreenLockIcon(services_.tracking ? &services_.tracking->locked() : nullptr), lockOverhang);
    auto* settingsWell = new InkWellT(
        overlay,
        [this] {
            [](QPointer<MobileChildStyleDashboard> self) -> QCoro::Task<void> {
                QCoro::Task<void> settings = ScreenOpeners::shared().openMobileAvatarSettingsView(
                    self, MobileAvatarSettingsArgs { .index = 3 });
                co_await std::move(settings);
            }(this);
        },
        QStringLiteral("tid_avatar_settings"));
    // The picture names nothing to a screen reader: say what it opens.
    settingsWell->setAccessibleName(text(QStringLiteral("global"), "settings"));
    row->addWidget(settingsWell);

    auto* names = new QVBoxLayout;
    // Left without text here, because build() sets the name right after the page is made and again
    // at each render.
    childName_ = new PlainLabel;
    KitTextStyle::boldFace(20, KitPalette::color(KitPalette::darkText)).applyTo(childName_);
    TestableWrapper::wrapTestable(childName_, QStringLiteral("tid_avatar_name"));
    names->addWidget(childName_);
    auto* change = new QPushButton(
        MaterialIconFont::icon(ActivityGlyph::swapHoriz, KitPalette::color(KitPalette::brandBlue)),
        text(QStringLiteral("global"), "change_user"));
    change->setFlat(true);
    change->setCursor(Qt::PointingHandCursor);
    KitTextStyle::regular(14, KitPalette::color(KitPalette::brandBlue)).applyTo(change);
    TestableWrapper::wrapTestable(change, keyId(QStringLiteral("global"), "change_user"));
    connect(change, &QPushButton::clicked, this, [this] {
        [](QPointer<MobileChildStyleDashboard> self) -> QCoro::Task<void> {
            co_await self->openSwitchUser();
        }(this);
    });
    names->addWidget(change, 0, Qt::AlignLeft);
    row->addLayout(names, 1);

    // Without a balance view the way to the exchange goes too, since a tap on the balance is what
    // opens it here.
    if (QWidget* balance
        = made(services_.pages.topBarBalance, QStringLiteral("MobileNewTopBarBalance"), avatarId_)) {
        row->addWidget(new InkWellT(
            balance,
            [this] {
                // Made at the tap and not with the panel, so each opening gets a new exchange
                // page. If there is none, present() gets null and returns without showing
                // anything.
                QWidget* page = made(services_.pages.childStyleExchange,
                    QStringLiteral("MobileChildStyleExchange"), avatarId_);
                [](QPointer<MobileChildStyleDashboard> self, QWidget* exchange) -> QCoro::Task<void> {
                    co_await present(self, exchange, false);
                }(this, page);
            },
            QStringLiteral("tid_exchange")));
    }
    column->addLayout(row);
    if (QWidget* card = made(services_.pages.childStyleCard, QStringLiteral("ChildStyleCard"), avatarId_))
        column->addWidget(card);
    return panel;
}

QWidget* MobileChildStyleDashboard::moreTokensPanel()
{
    auto* panel = new RoundedBox(KitPalette::color(KitPalette::moreTokensGreen), std::nullopt, 16);
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(24, 16, 24, 16);
    row->setSpacing(16);
    row->addWidget(new RewardGlyph(RewardGlyph::Kind::token, Qt::white, 72));
    auto* column = new QVBoxLayout;
    auto* title = new PlainLabel(text(widgetPage, "more_tokens_title"));
    title->setWordWrap(true);
    KitTextStyle::boldFace(28, Qt::white).applyTo(title);
    column->addWidget(title);
    column->addWidget(new ProgressButton({ .id = keyId(widgetPage, "more_tokens_subtitle"),
                          .onPressedAsync = [this] { return openRequestDialog(); },
                          .styles = ButtonStyles::PRIMARY_WHITE_BLACK_TEXT(),
                          .text = text(widgetPage, "more_tokens_subtitle") }),
        0, Qt::AlignLeft);
    row->addLayout(column, 1);
    // The whole panel opens the same dialog as the button inside it. The well wraps the panel, so
    // it is the well that goes back to the caller for the layout.
    auto* well = new InkWellT(
        panel,
        [this] {
            // The button takes the returned task itself, but a plain tap handler has nowhere to
            // put one, so both the task and its outcome are dropped on purpose.
            static_cast<void>([](QPointer<MobileChildStyleDashboard> self) -> QCoro::Task<void> {
                static_cast<void>(co_await self->openRequestDialog());
            }(this));
        },
        QStringLiteral("tid_get_more_tokens"));
    well->setBorderRadius(16);
    return well;
}

// Shown when the current filter leaves no cards, so it can appear while there are activities under
// another filter.
QWidget* MobileChildStyleDashboard::emptyView()
{
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("tid_no_activities"));
    auto* column = new QVBoxLayout(view);
    column->setAlignment(Qt::AlignCenter);
    column->setSpacing(12);
    column->addWidget(
        MaterialIconFont::label(ActivityGlyph::event, KitPalette::color(KitPalette::badgeBlue), 96), 0,
        Qt::AlignHCenter);
    auto* title = new PlainLabel(text(widgetPage, "no_activities_title"));
    KitTextStyle::boldFace(22, KitPalette::color(KitPalette::darkText)).applyTo(title);
    column->addWidget(title, 0, Qt::AlignHCenter);
    auto* subtitle = new PlainLabel(text(widgetPage, "no_activities_subtitle"));
    KitTextStyle::regular(16, KitPalette::label()).applyTo(subtitle);
    column->addWidget(subtitle, 0, Qt::AlignHCenter);
    column->addWidget(new ProgressButton({ .id = keyId(widgetPage, "more_tokens_subtitle"),
                          .onPressedAsync = [this] { return openRequestDialog(); },
                          .styles = ButtonStyles::PRIMARY(),
                          .text = text(widgetPage, "more_tokens_subtitle") }),
        0, Qt::AlignHCenter);
    return view;
}

void MobileChildStyleDashboard::refreshCountRow()
{
    // Before the first agenda the buttons show the default counts. The numbers come from the
    // agenda and the cards from activities_, two streams that can arrive at different moments.
    const ActivitiesAgenda::Fields counts = agenda_ ? agenda_->fields() : ActivitiesAgenda::Fields {};
    // Each delivery of the agenda (a minute's tick among them) would otherwise lay the row out
    // and paint the page again.
    const auto shown
        = std::tuple(counts.outstanding + counts.rejected, counts.forApproval, counts.completed, filter_);
    // filter_ is part of the compared tuple because the selected look depends on it: with equal
    // counts a tap on another filter still has to remake the row.
    if (countRowShown_ == shown)
        return;
    countRowShown_ = shown;
    clearLayout(countRow_);
    struct Entry {
        QString page;
        const char* key;
        std::optional<qint64> count;
        std::optional<ActivityStatusEnum> value;
        QRgb colour;
    };
    // The values match what shownActivities() tests, with due standing for the whole to-do group.
    // With 3 outstanding and 1 rejected the second button shows 4. The first entry has no value,
    // which means no filter, and no count.
    const QList<Entry> entries {
        { QStringLiteral("global"), "all", std::nullopt, std::nullopt, KitPalette::brandBlue },
        { widgetPage, "activities_todo_label", counts.outstanding + counts.rejected, ActivityStatusEnum::due,
            KitPalette::brandBlue },
        { widgetPage, "activities_for_approval_kid_label", counts.forApproval,
            ActivityStatusEnum::approval_required, KitPalette::pink },
        { widgetPage, "activities_completed_label", counts.completed, ActivityStatusEnum::approved,
            KitPalette::green },
    };
    for (const Entry& entry : entries) {
        // Copied out of the entry because the tap comes after this function has returned and the
        // list of entries is gone.
        const std::optional<ActivityStatusEnum> value = entry.value;
        // Two empty optionals compare equal, so the first button is the selected one as long as no
        // filter is set.
        auto* button = new NumberedOutlinedButtonNew(
            { .onTap = [this, value] { updState([this, value] { filter_ = value; }); },
                .color = KitPalette::color(entry.colour),
                .selected = filter_ == value,
                .count = entry.count ? std::optional<int>(static_cast<int>(*entry.count)) : std::nullopt,
                .text = text(entry.page, entry.key) });
        // The count is part of the id, so a button with 4 activities ends in "_4" and gets another
        // id when the number changes. The first button has no count and no ending.
        const QString id = keyId(entry.page, entry.key)
            + (entry.count ? QStringLiteral("_") + QString::number(*entry.count) : QString());
        TestableWrapper::wrapTestable(button, id);
        countRow_->addWidget(button);
    }
    countRow_->addStretch(1);
}

void MobileChildStyleDashboard::refreshBody()
{
    if (view_ == View::goals) {
        // Made at the first visit and kept, so coming back to the goals finds the same view again.
        if (!goalsView_) {
            QWidget* goals = made(
                services_.pages.childGoalsScreen, QStringLiteral("ChildGoalsScreenMobileWeb"), avatarId_);
            // An empty widget takes the place of a missing page. Otherwise goalsView_ would stay
            // null, and each render would try again and write another warning to the log.
            goalsView_ = goals ? goals : new QWidget;
            body_->addWidget(goalsView_);
        }
        body_->setCurrentWidget(goalsView_);
        return;
    }
    body_->setCurrentIndex(0);
    const QList<Activity> shown = shownActivities();
    // The grid is given an empty list too, so it does not hold on to old cards behind the empty
    // view.
    grid_->setItems(shown);
    gridOrEmpty_->setCurrentIndex(shown.isEmpty() ? 1 : 0);
}

QCoro::Task<Outcome<void>> MobileChildStyleDashboard::onCompleteWithBonus(Activity activity)
{
    // A manager may go on without evidence. For others the coroutine ends here with a toast,
    // before a bonus can be chosen.
    if (activity.instance().fields().requireEvidence && !isManager()) {
        // Evidence photos are taken on a phone; the PC cannot complete such an activity.
        toast(
            text(QStringLiteral("global"), "error_message_evidence_required_can_be_uploaded_only_on_mobile"),
            ToastType::ERROR);
        co_return Outcome<void>();
    }
    QWidget* chooser = made(services_.pages.chooseBonusesView, QStringLiteral("ChooseBonusesView"), activity);
    // What the sheet closed with is not used. The cards change when the stream delivers the
    // activity again through setTodayActivities(), so the outcome returned here does not tell
    // whether the activity was completed.
    co_await present(this, chooser, true);
    co_return Outcome<void>();
}

QCoro::Task<Outcome<void>> MobileChildStyleDashboard::onUndoActivity(Activity activity)
{
    // The name is escaped before it replaces {} because the message is read as markdown: asterisks
    // in a name would otherwise turn into formatting.
    auto* dialog = new MobileConfirmDialog({ .title = text(widgetPage, "undo_activity_confirm_title"),
        .message
        = text(widgetPage, "undo_activity_confirm_subtitle")
              .replace(QStringLiteral("{}"), MarkdownText::escaped(activity.instance().displayName())),
        .submitButton = MobileConfirmDialog::SubmitButton { .label = text(QStringLiteral("global"), "undo"),
            .style = ButtonStyles::WARNING(),
            .icon = MaterialIconFont::icon(ActivityGlyph::undo, Qt::white) } });
    // Copied before the dialog opens, since child_ can be replaced or cleared by the avatar stream
    // while the child is still deciding.
    const std::optional<Avatar> child = child_;
    // The action captures this reference and two copies but not the page, so it does not reach
    // into the page if that is deleted while the dialog is open.
    ActivityService& activities = services_.activities;
    // Tasks are made before their co_await: GCC 12 destroys a temporary of an awaited
    // expression twice.
    AsyncAction undo = [&activities, activity, child] { return undoAndTell(activities, activity, child); };
    // The dialog's answer is not passed on: undoAndTell() shows the toast for success or failure
    // itself, and a cancelled dialog needs none.
    QCoro::Task<bool> confirming = MobileConfirmDialog::showConfirmDialog(this, dialog, std::move(undo));
    co_await std::move(confirming);
    co_return Outcome<void>();
}

QCoro::Task<Outcome<void>> MobileChildStyleDashboard::openPreview(Activity activity)
{
    QWidget* preview
        = made(services_.pages.mobilePreviewActivity, QStringLiteral("MobilePreviewActivity"), activity);
    co_await present(this, preview, false);
    co_return Outcome<void>();
}

QCoro::Task<Outcome<void>> MobileChildStyleDashboard::openRequestDialog()
{
    // The dialog can stay open longer than the page lives. After the co_await this pointer is
    // tested before any member is used; with the page gone no toast appears.
    QPointer<MobileChildStyleDashboard> self(this);
    QWidget* dialog = made(services_.pages.createActivityChildStyleDialog,
        QStringLiteral("CreateActivityChildStyleDialog"), avatarId_);
    const std::optional<QVariant> result = co_await present(this, dialog, false);
    // The dialog closes with the activity it added, or with nothing.
    if (self && self->isMounted() && result && result->isValid() && !result->isNull())
        toast(text(widgetPage, "new_activity_has_been_added"), ToastType::SUCCESS);
    co_return Outcome<void>();
}

QCoro::Task<Outcome<void>> MobileChildStyleDashboard::openHistory()
{
    // A new view for each opening, because its date range is fixed when it opens: one kept from an
    // earlier day would still show that day's range.
    auto* history = new MobileChildStyleActivities(services_, avatarId_);
    co_await WidgetExtension::showInModalBottomSheet(this, history);
    co_return Outcome<void>();
}

QCoro::Task<void> MobileChildStyleDashboard::toggleSession(bool locked)
{
    QPointer<MobileChildStyleDashboard> self(this);
    TrackingService* tracking = services_.tracking;
    if (!tracking)
        co_return;
    // The parameter is the state at the time of the tap, so false means a session is running and
    // is to be stopped. The reason passed along comes back through lockReason(), where
    // refreshLockNotice() recognises it.
    if (!locked) {
        QCoro::Task<bool> stopping = tracking->toggle(true, stopReason);
        co_await std::move(stopping);
        co_return;
    }
    // self is tested straight after the co_await, before openModeChooser() is called on this page.
    // A start that succeeded needs nothing more, as the lock listener changes the button and the
    // notice.
    const bool started = co_await tracking->toggle(false);
    if (started || !self)
        co_return;
    // The session could not start in this mode: the child may pick another one.
    co_await openModeChooser();
}

QCoro::Task<void> MobileChildStyleDashboard::openSwitchUser()
{
    QWidget* page = made(services_.pages.switchUserView, QStringLiteral("MobileSwitchUserView"));
    co_await present(this, page, true);
}

QCoro::Task<void> MobileChildStyleDashboard::openModeChooser()
{
    // An unknown device id goes on as empty text and the chooser still opens, unlike
    // openDeviceSettings(), which stops without one.
    const QString deviceId = services_.holder.deviceId().currentValue().value_or(QString());
    const MobileSwitchProfileArgs args {
        .showClose = true,
        .avatarId = avatarId_,
        .deviceId = deviceId,
        .currentAvatarId = avatarId_,
        .currentDeviceId = deviceId,
        .viewOnly = false,
    };
    QWidget* sheet = made(services_.pages.switchProfileView, QStringLiteral("SwitchProfileView"), args);
    co_await present(this, sheet, true);
}

QCoro::Task<void> MobileChildStyleDashboard::openDeviceSettings()
{
    QPointer<MobileChildStyleDashboard> self(this);
    // The steps run in a fixed order: a known device, at least one parent PIN, the right PIN, then
    // the settings. The id is copied here, so the screen opens for the device that was current at
    // the tap even if the value changes while the pad is open.
    const std::optional<QString> deviceId = services_.holder.deviceId().currentValue();
    if (!deviceId || deviceId->isEmpty())
        co_return;
    const QStringList pins = services_.hub.adminPins();
    // With no PIN to compare against, the pad could not be passed, so the child is told why
    // instead of being shown it.
    if (pins.isEmpty()) {
        toast(text(QStringLiteral("page_user"), "parent_pin_not_set_cannot_open_device_settings"),
            ToastType::ERROR);
        co_return;
    }
    auto* pad = new MobilePinVerifyView(
        { .pins = pins, .currentAvatar = child_, .viewType = PinViewType::POPUP }, services_.pins);
    const std::optional<QVariant> result = co_await WidgetExtension::showInPopup(this, pad);
    // The settings open just when the pad closed with true. Closing it without a result, or losing
    // the page in the meantime, ends here without a message.
    if (!self || !result || !result->toBool())
        co_return;
    QCoro::Task<void> details = ScreenOpeners::shared().openMobileDeviceDetailScreen(this, *deviceId, false);
    co_await std::move(details);
}

QCoro::Task<void> MobileChildStyleDashboard::signOut()
{
    // Signs out at once, without asking first. The task is held in a variable before it is
    // awaited, for the reason given in onUndoActivity().
    QCoro::Task<void> signingOut = services_.holder.avatarSignOut(signOutReason);
    co_await std::move(signingOut);
}

void MobileChildStyleDashboard::power(const QString& which)
{
    // Straight to the host, without a confirmation; the Linux host acts only when allowed.
    if (!services_.desktop)
        return;
    DesktopNativeBridge& bridge = services_.desktop->desktopNativeBridge();
    // Takes the words that topBar() passes. Whatever is neither "shutdown" nor "restart" ends in
    // sleep, so a new entry in the menu needs its own branch here.
    if (which == QStringLiteral("shutdown"))
        bridge.shutdownDevice();
    else if (which == QStringLiteral("restart"))
        bridge.restartDevice();
    else
        bridge.sleepDevice();
}

} // namespace zentavo

#include "moc_mobile_child_style_dashboard.cpp"
