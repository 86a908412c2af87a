/*
 * Builds the parent's shell around one avatar: a top bar, a side menu beside the current section,
 * and floating actions. postInit() subscribes to the account, avatars, user, mode and section;
 * their handlers store values through updState(), and build() draws from them. While a needed
 * value is missing build() shows a waiting screen; otherwise it makes the frame if there is none
 * and lets the refresh methods update its parts. Views and dialogs are made by name through
 * services_.view, app links go to processIntent(), and showDashboardCoachMarkIfReady() decides on
 * the first-run tour. dispose() undoes the subscriptions.
 */
#include "ui/main/dashboard_screen_new.h"

#include "foundation/app_shared_preferences.h"
#include "foundation/loc_key.h"
#include "foundation/log_service.h"
#include "foundation/secure_platform.h"
#include "foundation/string_extensions.h"
#include "hub/desktop_native_methods.h"
#include "hub/hub_streams.h"
#include "hub/selected_dependencies_service.h"
#include "hub/tracking_service.h"
#include "services/app_link_service.h"
#include "services/user_service.h"
#include "ui/main/dashboard_coach_mark.h"
#include "ui/main/desktop_avatar_card.h"
#include "ui/main/desktop_update_available.h"
#include "ui/main/shell_services.h"
#include "widgets/buttons/flat_tool_button.h"
#include "widgets/buttons/floating_multi_actions_button.h"
#include "widgets/buttons/ink_well_t.h"
#include "widgets/buttons/popup_menu_button.h"
#include "widgets/buttons/popup_menu_entry.h"
#include "widgets/buttons/zt_icon_button.h"
#include "widgets/chat/ai_help_floating_button.h"
#include "widgets/images/avatar_image_widget_new.h"
#include "widgets/images/image_u.h"
#include "widgets/layout/rounded_box.h"
#include "widgets/navigation/desktop_router.h"
#include "widgets/navigation/navigation_service.h"
#include "widgets/navigation/navigator.h"
#include "widgets/navigation/screen_openers.h"
#include "widgets/overlay/popup_stack_manager.h"
#include "widgets/overlay/toast_presenter.h"
#include "widgets/overlay/widget_extension.h"
#include "widgets/state/testable_wrapper.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_ink.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/material_icon_font.h"
#include "widgets/theme/theme.h"
#include "widgets/tour/dashboard_coach_mark_targets.h"
#include "widgets/waiting/offline_widget.h"
#include "widgets/waiting/waiting_screen.h"

#include <algorithm>

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace zentavo {

namespace {

constexpr char32_t homeGlyph = 0xe88a;
constexpr char32_t swapGlyph = 0xe8d4;
constexpr char32_t arrowDownGlyph = 0xe313;
constexpr char32_t arrowUpGlyph = 0xe316;
constexpr char32_t playGlyph = 0xe037;
constexpr char32_t stopGlyph = 0xe047;
constexpr char32_t settingsGlyph = 0xe8b8;
constexpr char32_t logoutGlyph = 0xe9ba;
constexpr char32_t powerGlyph = 0xe8ac;
constexpr char32_t chevronLeftGlyph = 0xe5cb;
constexpr char32_t chevronRightGlyph = 0xe5cc;
constexpr char32_t modeGlyph = 0xe863;
constexpr char32_t activityGlyph = 0xe862;
constexpr char32_t sessionGlyph = 0xe97b;
constexpr char32_t quizGlyph = 0xe80c;
constexpr int barIconSize = 26;
constexpr int pictureSize = 64;
constexpr int logoWidth = 190;
constexpr int balanceMenuOffset = 8;
constexpr int quizPauseMs = 1000;
constexpr int notificationsTab = 3;
const QString shellLogo = QStringLiteral("assets/svgs/top_mobile_logo_new.svg");

LocKey shellKey(const char* page, const char* key)
{
    return LocKey(QString::fromLatin1(page), QString::fromLatin1(key));
}

// The kit's icon button in white on the blue bar, with its faint round highlight under the
// pointer (a native raised panel would hide the white icon). The owner connects `clicked`.
// Without a tooltip, `name` is what assistive tools read for the icon.
QToolButton* barButton(
    char32_t glyph, const QString& tooltip, const QString& id, QWidget* parent, const QString& name = {})
{
    auto* button = new ZtIconButton(
        ZtIconButton::Params {
            .icon = MaterialIconFont::icon(glyph, QColor(KitPalette::white), barIconSize),
            .onPressed = [] {},
            .iconSize = barIconSize,
            .id = id,
            .color = QColor(KitPalette::white),
        },
        parent);
    if (!tooltip.isEmpty())
        button->setToolTip(tooltip);
    else
        button->setAccessibleName(name);
    return button;
}

// The logo, which leads home, with the same faint highlight under the pointer.
QWidget* barLogo(const QPixmap& picture, QWidget* parent)
{
    auto* image = new PlainLabel(parent);
    image->setPixmap(picture);
    image->setContentsMargins(4, 4, 4, 4);
    auto* logo = new InkWellT(
        image, [] { NavigationService::instance().navigateToDashboard(); }, QStringLiteral("tid_logo"),
        parent);
    logo->setHoverColor(KitPalette::withAlpha(KitPalette::white, 0.1));
    logo->setBorderRadius(8);
    logo->setCursor(Qt::PointingHandCursor);
    logo->setAccessibleName(shellKey("global", "home").text());
    return logo;
}

// The colour is set through the palette's WindowText role, which a label draws its text with, so
// no style sheet is needed on the bar's texts.
QLabel* whiteText(const QString& text, const QFont& font, QWidget* parent)
{
    auto* label = new PlainLabel(text, parent);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(KitPalette::white));
    label->setPalette(palette);
    return label;
}

// The entry's id is the joined form of its key. The balance menu's onSelected compares the chosen
// id with the same joined keys, so a key changed in one place must be changed in the other.
PopupMenuEntry* menuEntry(const LocKey& key)
{
    auto* text = new PlainLabel(key.text());
    text->setFont(Theme::regularFont(15));
    return new PopupMenuEntry(key.joinedKey(), text);
}

// Writes that the user has seen the dashboard tour, leaving the rest of the metadata alone.
const QString tourSeenField = QStringLiteral("metadata.dashboardCoachMarkShownDesktop");
const QString tourSeenFailed = QStringLiteral("Could not record the dashboard tour as seen: ");

// The id is taken by value because a coroutine keeps its parameters in its own frame, while a
// reference could dangle after the first suspension. The two services are references and so must
// outlive the write. A failed write is logged and goes no further, as the caller does not wait for
// the result.
QCoro::Task<void> recordTourSeen(UserService& users, LogService& log, QString userId)
{
    // The texts are made outside: GCC 12 cannot keep a string literal in a coroutine frame.
    DocumentMap fields { { tourSeenField, true } };
    const Outcome<void> written = co_await users.update(std::move(userId), std::move(fields));
    if (!written.ok())
        log.warnN(tourSeenFailed + written.error().toString());
}

// Keeps the floating actions over the whole body.
class FillParent : public QObject {
public:
    // The child is also this object's parent, so the filter dies with the child and stops watching
    // the parent widget. It reacts to later resizes; the first geometry is up to whoever creates
    // it.
    FillParent(QWidget* child, QWidget* parent)
        : QObject(child)
        , child_(child)
    {
        parent->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize) {
            child_->setGeometry(static_cast<QWidget*>(watched)->rect());
            // Raised again at each resize, so that siblings added to the body in the meantime do
            // not end up on top.
            child_->raise();
        }
        // Returning false lets the watched widget handle its own event as usual; returning true
        // would swallow it.
        return false;
    }

private:
    QWidget* child_;
};

} // namespace

// Just the waiting screen is put up here. The subscriptions that fill the shell are made in
// postInit().
DashboardScreenNew::DashboardScreenNew(const ShellServices& services, QString avatarId, QWidget* parent)
    : BaseState(&services.holder, parent)
    , services_(services)
    , avatarId_(std::move(avatarId))
{
    setObjectName(QStringLiteral("DashboardScreenNew"));
    root_ = new QVBoxLayout(this);
    root_->setContentsMargins(0, 0, 0, 0);
    root_->setSpacing(0);
    showWaiting();
}

// A coroutine of this screen can still be suspended when the screen goes. It holds its own copy of
// the shared alive_ flag and reads false there after resuming, as onSessionButton() does, before
// it touches a member.
DashboardScreenNew::~DashboardScreenNew()
{
    *alive_ = false;
    dispose();
}

QCoro::Task<void> DashboardScreenNew::postInit()
{
    // Set before the section is listened to, so that a section delivered by the stream replaces
    // the home default and not the other way round.
    section_ = homeSection();
    HubStreams& streams = services_.hub.streams();
    sectionListener_ = services_.holder.desktopSection().listen(
        this, [this](const std::optional<GlobalDataHolder::DesktopSection>& s) { onPageChanged(s); });
    accountListener_
        = streams.selectedAccount.listen(this, [this](const std::optional<Account>& a) { setAccount(a); });
    avatarsListener_
        = streams.listOfAvatars.listen(this, [this](const std::optional<QList<Avatar>>& l) { setAvatar(l); });
    userListener_
        = streams.selectedUser.listen(this, [this](const std::optional<User>& u) { setCurrentUser(u); });
    modeListener_ = streams.selectedProfile.listen(
        this, [this](const std::optional<Profile>& m) { setCurrentMode(m); });
    if (services_.tracking) {
        // A lock state that is not known counts as locked, so the button offers to start a
        // session. buildTopBar() uses the same default.
        lockedListener_ = services_.tracking->locked().listen(
            this, [this](const std::optional<bool>& locked) { refreshSessionButton(locked.value_or(true)); });
    }
    // Links are taken once the first frame is up.
    QTimer::singleShot(0, this, [this] {
        // The timer fires on a later turn of the event loop, and the screen may have been
        // unmounted by then.
        if (!isMounted())
            return;
        // Records that a link listener really exists. dispose() can run before the timer has
        // fired, and it removes the listener only when this is set.
        listeningToLinks_ = true;
        linkListener_ = AppLinkService::instance().link().listen(
            this, [this](const std::optional<QString>& link) { processIntent(link); });
    });
    // The learning cards tell when their first card is laid out; the tour may follow.
    coachMarkReady_ = connect(&DashboardCoachMarkTargets::instance(),
        &DashboardCoachMarkTargets::learningCardReadyChanged, this,
        [this] { showDashboardCoachMarkIfReady(); });
    // A tour held back by an open dialog has to be tried again when the dialog closes, and a
    // change of the popup stack is the sign of that. The method checks all its conditions itself,
    // so calling it too often does no more than return early.
    popupsListener_ = PopupStackManager::instance().addListener([this] { showDashboardCoachMarkIfReady(); });
    if (SecurePlatform::isDesktopHost() && services_.tracking) {
        // Not awaited: the engine ignores the call while a session runs.
        static_cast<void>(services_.tracking->startSession());
    }
    // Nothing above is awaited; this statement is what makes the body a coroutine and lets it
    // return a task.
    co_return;
}

// Undoes postInit() and removes what floats over the shell. The card and the tour go first, then
// the listeners come off the same streams they were added to, and the base class is disposed last,
// when no stream can call into the shell any more. A listener added in postInit() needs its
// counterpart here.
void DashboardScreenNew::dispose()
{
    if (avatarCard_)
        delete avatarCard_.data();
    // A tour left unfinished writes nothing, so it comes again in the next shell.
    disconnect(coachMarkReady_);
    // The id is set to 0 in the same step as it is used, so the removed listener's id is not kept.
    PopupStackManager::instance().removeListener(std::exchange(popupsListener_, 0));
    if (coachMark_)
        delete coachMark_.data();
    services_.holder.desktopSection().removeListener(sectionListener_);
    HubStreams& streams = services_.hub.streams();
    streams.selectedAccount.removeListener(accountListener_);
    streams.listOfAvatars.removeListener(avatarsListener_);
    streams.selectedUser.removeListener(userListener_);
    streams.selectedProfile.removeListener(modeListener_);
    if (services_.tracking)
        services_.tracking->locked().removeListener(lockedListener_);
    if (listeningToLinks_)
        AppLinkService::instance().link().removeListener(linkListener_);
    listeningToLinks_ = false;
    sectionListener_ = {};
    accountListener_ = {};
    avatarsListener_ = {};
    userListener_ = {};
    modeListener_ = {};
    lockedListener_ = {};
    linkListener_ = {};
    BaseState::dispose();
}

void DashboardScreenNew::setAccount(const std::optional<Account>& account)
{
    updState([this, account] { account_ = account; });
}

// Picks this shell's avatar out of the whole list by its id. A missing list, or one that no longer
// holds the id, leaves avatar_ empty, which makes isWaiting() true and sends the shell back to the
// waiting screen.
void DashboardScreenNew::setAvatar(const std::optional<QList<Avatar>>& avatars)
{
    std::optional<Avatar> found;
    for (const Avatar& avatar : avatars.value_or(QList<Avatar> {})) {
        if (avatar.id() == avatarId_) {
            found = avatar;
            break;
        }
    }
    updState([this, found] { avatar_ = found; });
}

void DashboardScreenNew::setCurrentUser(const std::optional<User>& user)
{
    updState([this, user] { user_ = user; });
}

void DashboardScreenNew::setCurrentMode(const std::optional<Profile>& mode)
{
    updState([this, mode] { mode_ = mode; });
}

void DashboardScreenNew::onPageChanged(const std::optional<GlobalDataHolder::DesktopSection>& section)
{
    // The router clears the section when a child's details open: the shell keeps its own.
    if (!section)
        return;
    updState([this, section] { section_ = *section; });
}

// Decides between the waiting screen and the frame. With a mode id chosen, the mode itself must
// have arrived too; with the id missing or empty, an empty mode_ does not hold the shell back. The
// account, the avatar and the user are needed in both cases.
bool DashboardScreenNew::isWaiting() const
{
    // A parent taken without a mode (the family has none to choose) has none to wait for.
    const std::optional<QString> modeId = services_.holder.profileId().currentValue();
    const bool modeAwaited = modeId && !modeId->isEmpty();
    return !initialised() || !account_ || !avatar_ || !user_ || (modeAwaited && !mode_);
}

// Moves between two states, waiting and framed. The frame is built when there is none and kept
// afterwards; the refresh methods run each time, so they must cope with being called when nothing
// of theirs has changed.
void DashboardScreenNew::build()
{
    if (isWaiting()) {
        if (!waiting_)
            showWaiting();
        return;
    }
    if (!frame_)
        buildFrame();
    refreshTopBar();
    refreshSideMenu();
    refreshSection();
    refreshFloatingButtons();
}

// Also the way back from a built shell: if a needed value disappears, the frame is taken down
// first, so that the two never share the root layout. A waiting screen already in place is kept.
void DashboardScreenNew::showWaiting()
{
    clearFrame();
    if (waiting_)
        return;
    waiting_ = new WaitingScreen(QStringLiteral("_DashboardScreenContentState"),
        QList<WaitingScreen::AwaitedValue> {
            WaitingScreen::AwaitedValue::of(QStringLiteral("Account"), account_),
            WaitingScreen::AwaitedValue::of(QStringLiteral("Avatar"), avatar_),
            WaitingScreen::AwaitedValue::of(QStringLiteral("User"), user_),
            WaitingScreen::AwaitedValue::of(QStringLiteral("Profile"), mode_),
        },
        DesktopBackgroundType::TRANSPARENT, nullptr, this);
    root_->addWidget(waiting_);
}

// Takes the frame down and forgets the widgets that lived in it. The card goes first, since it was
// made for the toggle button in the top bar, which leaves with the frame. Any new member that
// points into the frame must be cleared here as well, or it would dangle once the deferred
// deletion has run.
void DashboardScreenNew::clearFrame()
{
    if (avatarCard_)
        delete avatarCard_.data();
    if (!frame_)
        return;
    // The deletion is deferred, so the old frame is taken out of the layout and hidden now; until
    // it is deleted it would otherwise still take up room beside its successor.
    root_->removeWidget(frame_);
    frame_->hide();
    frame_->deleteLater();
    frame_ = nullptr;
    body_ = nullptr;
    column_ = nullptr;
    contentRow_ = nullptr;
    contentHolder_ = nullptr;
    picture_ = nullptr;
    name_ = nullptr;
    balance_ = nullptr;
    avatarCardToggle_ = nullptr;
    sessionButton_ = nullptr;
    menuPanel_ = nullptr;
    sideMenu_ = nullptr;
    menuToggle_ = nullptr;
    sectionScreen_ = nullptr;
    floatingActions_ = nullptr;
    // The remembered states must go with the widgets. If they stayed, the refresh methods would
    // find nothing changed after the next buildFrame() and leave the new frame without its menu
    // and floating buttons.
    floatingState_.reset();
    sideMenuState_.reset();
    updateNotice_ = nullptr;
    shownChoice_ = {};
}

// Replaces the waiting screen with the fixed skeleton of the shell. The name, the picture, the
// side menu, the section and the floating buttons are still empty or absent afterwards; the
// refresh methods that build() calls next fill them in.
void DashboardScreenNew::buildFrame()
{
    if (waiting_) {
        root_->removeWidget(waiting_);
        waiting_->hide();
        waiting_->deleteLater();
        waiting_ = nullptr;
    }
    frame_ = new QWidget(this);
    frame_->setObjectName(QStringLiteral("parent_shell"));
    auto* frameLayout = new QVBoxLayout(frame_);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    frameLayout->setSpacing(0);

    body_ = new QWidget(frame_);
    auto* bodyLayout = new QHBoxLayout(body_);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    column_ = new QWidget(body_);
    column_->setMaximumWidth(contentWidth);
    auto* columnLayout = new QVBoxLayout(column_);
    // The floating buttons (help, actions) stand in their own strip at the bottom, below the side
    // menu and the section: over them they would cover their last entries and rows.
    columnLayout->setContentsMargins(
        0, gap, 0, std::max(3 * gap, FloatingMultiActionsButton::reservedHeight + gap / 3));
    columnLayout->setSpacing(gap);
    columnLayout->addWidget(buildTopBar());

    contentHolder_ = new QWidget(column_);
    contentRow_ = new QHBoxLayout(contentHolder_);
    contentRow_->setContentsMargins(0, 0, 0, 0);
    contentRow_->setSpacing(gap);
    menuPanel_ = new QWidget(contentHolder_);
    menuPanel_->setObjectName(QStringLiteral("side_menu_panel"));
    menuPanel_->setFixedWidth(menuWidth);
    auto* menuLayout = new QVBoxLayout(menuPanel_);
    menuLayout->setContentsMargins(0, 0, 0, 0);
    // The toggle is a child of the panel but not part of its layout, so that it can lie over the
    // menu. refreshSideMenu() moves it into place.
    menuToggle_ = new QToolButton(menuPanel_);
    menuToggle_->setObjectName(QStringLiteral("side_menu_toggle"));
    menuToggle_->setAccessibleName(shellKey("global", "menu").text());
    menuToggle_->setCursor(Qt::PointingHandCursor);
    menuToggle_->setFixedSize(28, 28);
    menuToggle_->setStyleSheet(
        QStringLiteral("QToolButton { background: %1; border: 1px solid %2; border-radius: 14px; }")
            .arg(QColor(KitPalette::white).name(), QColor(KitPalette::border).name()));
    connect(menuToggle_, &QToolButton::clicked, this, [this] { setMenuCollapsed(!menuCollapsed_); });
    contentRow_->addWidget(menuPanel_);
    columnLayout->addWidget(contentHolder_, 1);
    bodyLayout->addWidget(column_, 1);

    updateNotice_ = new DesktopUpdateAvailable(services_.updateNotice, &services_.holder, body_);

    frameLayout->addWidget(body_, 1);
    // The connection notice stands under the body in the frame's layout; without a connection
    // source there is none.
    if (services_.online)
        frameLayout->addWidget(new OfflineWidget(*services_.online, frame_));
    root_->addWidget(frame_);
    // Qt does not show a child by itself when it is added to a parent that is already visible.
    frame_->show();
}

// Lays out the bar from left to right and keeps pointers to the parts that change later: the name,
// the picture, the card toggle and the session button. Clicks read the services when they happen,
// so the bar does not have to be rebuilt when, for instance, the device id arrives.
QWidget* DashboardScreenNew::buildTopBar()
{
    auto* bar = new RoundedBox(QColor(KitPalette::brandBlue), std::nullopt, 16, column_);
    bar->setObjectName(QStringLiteral("parent_top_bar"));
    bar->setFixedHeight(topBarHeight);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(gap, 0, gap, 0);
    row->setSpacing(gap);

    QToolButton* home
        = barButton(homeGlyph, {}, QStringLiteral("tid_home"), bar, shellKey("global", "home").text());
    connect(home, &QToolButton::clicked, this, [] { NavigationService::instance().navigateToDashboard(); });
    row->addWidget(home);
    row->addWidget(barLogo(
        ImageU::pixmap(shellLogo, ImageOptions { .color = QColor(KitPalette::white), .width = logoWidth }),
        bar));
    auto* divider = new QFrame(bar);
    divider->setFixedSize(1, 40);
    QPalette dividerGround = divider->palette();
    dividerGround.setColor(QPalette::Window, KitPalette::withAlpha(KitPalette::white, 0.5));
    divider->setPalette(dividerGround);
    divider->setAutoFillBackground(true);
    row->addWidget(divider);

    picture_ = new QWidget(bar);
    picture_->setFixedSize(pictureSize, pictureSize);
    // The holder gets its layout now and its image later, since refreshTopBar() replaces the image
    // and leaves the holder in its place in the row.
    new QVBoxLayout(picture_);
    picture_->layout()->setContentsMargins(0, 0, 0, 0);
    row->addWidget(picture_);

    auto* nameColumn = new QVBoxLayout;
    nameColumn->setSpacing(2);
    name_ = whiteText(QString(), Theme::boldFont(18), bar);
    name_->setObjectName(QStringLiteral("tid_avatar_name"));
    name_->setMaximumWidth(220);
    nameColumn->addWidget(name_);
    const LocKey changeUser = shellKey("global", "change_user");
    auto* change = new FlatToolButton(bar);
    change->setObjectName(changeUser.joinedKey());
    change->setText(changeUser.text());
    change->setIcon(MaterialIconFont::icon(swapGlyph, QColor(KitPalette::white), 16));
    change->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    change->setCursor(Qt::PointingHandCursor);
    KitInk::apply(change, KitPalette::color(KitPalette::white));
    connect(change, &QToolButton::clicked, this,
        [this] { openDialog(QStringLiteral("MobileSwitchUserView"), {}, true); });
    nameColumn->addWidget(change, 0, Qt::AlignLeft);
    row->addLayout(nameColumn);
    row->addStretch(1);

    auto* balance = new PopupMenuButton(
        PopupMenuButton::Params {
            .trigger = services_
                           .view(QStringLiteral("MobileNewTopBarBalance"),
                               DocumentMap { { QStringLiteral("avatarId"), avatarId_ },
                                   { QStringLiteral("style"), QStringLiteral("PARENT") } },
                               false)
                           .release(),
            .offset = QPoint(0, topBarHeight / 2 + balanceMenuOffset),
            .entries =
                [] {
                    // New entries are created on each call, so none is shared between two openings
                    // of the menu.
                    return QList<PopupMenuEntry*> { menuEntry(shellKey("global", "exchange")),
                        menuEntry(shellKey("global", "withdraw")), menuEntry(shellKey("global", "deposit")) };
                },
            .onSelected =
                [this](PopupMenuEntry& chosen) {
                    const QString id = chosen.id().value_or(QString());
                    // The ids are those menuEntry() gave. Withdraw and deposit open the same
                    // dialog and differ in the type passed along; an entry without an id becomes
                    // an empty string and matches no branch.
                    if (id == shellKey("global", "exchange").joinedKey())
                        openDialog(QStringLiteral("MobileExchange"), {}, false);
                    else if (id == shellKey("global", "withdraw").joinedKey())
                        openDialog(QStringLiteral("MobileChangeBalance"),
                            DocumentMap { { QStringLiteral("type"), QStringLiteral("WITHDRAW") } }, false);
                    else if (id == shellKey("global", "deposit").joinedKey())
                        openDialog(QStringLiteral("MobileChangeBalance"),
                            DocumentMap { { QStringLiteral("type"), QStringLiteral("DEPOSIT") } }, false);
                },
        },
        bar);
    balance->setObjectName(QStringLiteral("tid_balance_menu"));
    balance_ = balance;
    row->addWidget(balance);

    avatarCardToggle_ = barButton(arrowDownGlyph, {}, QStringLiteral("tid_avatar_card_toggle"), bar,
        shellKey("global", "my_card").text());
    connect(avatarCardToggle_, &QToolButton::clicked, this, &DashboardScreenNew::toggleDesktopAvatarCard);
    row->addWidget(avatarCardToggle_);

    sessionButton_ = barButton(
        playGlyph, shellKey("global", "start_session").text(), QStringLiteral("tid_session_button"), bar);
    connect(sessionButton_, &QToolButton::clicked, this, [this] { static_cast<void>(onSessionButton()); });
    row->addWidget(sessionButton_);
    // The button was made with the start icon, so it is matched at once to the current state; a
    // session may already be running when the frame is built. Without a tracking service it stays
    // on start.
    refreshSessionButton(
        services_.tracking ? services_.tracking->locked().currentValue().value_or(true) : true);

    QToolButton* settings = barButton(settingsGlyph, shellKey("page_device_view", "this_app_settings").text(),
        QStringLiteral("tid_this_app_settings"), bar);
    connect(settings, &QToolButton::clicked, this, [this] {
        // Read at the click and not when the bar is built, because the id may come later. Without
        // one the click does nothing.
        const std::optional<QString> deviceId = services_.holder.deviceId().currentValue();
        if (!deviceId)
            return;
        static_cast<void>(ScreenOpeners::shared().openMobileDeviceDetailScreen(this, *deviceId, false));
    });
    row->addWidget(settings);

    QToolButton* logout = barButton(
        logoutGlyph, shellKey("drawer_mobile", "menu_log_me_out").text(), QStringLiteral("tid_log_out"), bar);
    connect(logout, &QToolButton::clicked, this,
        [this] { static_cast<void>(services_.holder.avatarSignOut(logOutReason)); });
    row->addWidget(logout);

    // Made without a parent because it is handed to the menu button as its trigger. Having no
    // tooltip of its own, it gets the text as its accessible name, and the menu button carries the
    // tooltip.
    QToolButton* powerIcon = barButton(powerGlyph, {}, QStringLiteral("tid_power_menu_icon"), nullptr,
        shellKey("drawer_mobile", "power_options_tooltip").text());
    auto* power = new PopupMenuButton(
        PopupMenuButton::Params {
            .trigger = powerIcon,
            .tooltip = shellKey("drawer_mobile", "power_options_tooltip").text(),
            .offset = QPoint(0, topBarHeight / 2 + balanceMenuOffset),
            .entries =
                [] {
                    QList<PopupMenuEntry*> entries;
                    const auto entry = [](const char* key, const char* id) {
                        auto* text = new PlainLabel(shellKey("drawer_mobile", key).text());
                        text->setFont(Theme::regularFont(15));
                        return new PopupMenuEntry(QString::fromLatin1(id), text);
                    };
                    entries.append(entry("power_shutdown", "tid_power_shutdown"));
                    entries.append(entry("power_restart", "tid_power_restart"));
                    // Sleep is offered on a desktop host alone, while shutdown and restart are
                    // listed in both cases.
                    if (SecurePlatform::isDesktopHost())
                        entries.append(entry("power_sleep", "tid_power_sleep"));
                    return entries;
                },
            .onSelected =
                [this](PopupMenuEntry& chosen) {
                    // The menu can still be opened without the native service; a choice then has
                    // no effect.
                    DesktopNativeMethods* native = services_.native;
                    if (!native)
                        return;
                    const QString id = chosen.id().value_or(QString());
                    if (id == QLatin1String("tid_power_shutdown"))
                        native->shutdownDevice();
                    else if (id == QLatin1String("tid_power_restart"))
                        native->restartDevice();
                    else if (id == QLatin1String("tid_power_sleep"))
                        native->sleepDevice();
                },
        },
        bar);
    power->setObjectName(QStringLiteral("tid_power_menu"));
    row->addWidget(power);
    return bar;
}

// Brings the name, the picture and the arrow up to date. It runs on each build of the frame and
// keeps no remembered state, so the picture is made anew each time.
void DashboardScreenNew::refreshTopBar()
{
    if (!frame_ || !avatar_)
        return;
    // Shortened by hand with an ellipsis, since a label would simply cut the text. The label's
    // maximum width of 220 is the limit and not its current width, which depends on the text it
    // shows now.
    name_->setText(name_->fontMetrics().elidedText(avatar_->name(), Qt::ElideRight, name_->maximumWidth()));
    QLayout* pictureLayout = picture_->layout();
    // takeAt() gives up the item but deletes neither it nor its widget, so both are deleted here;
    // otherwise the old picture would stay in the holder.
    while (QLayoutItem* item = pictureLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    auto* image = new AvatarImageWidgetNew(
        AvatarImageWidgetNew::Params { .avatar = avatar_, .size = pictureSize }, picture_);
    image->setCursor(Qt::PointingHandCursor);
    TestableWrapper::wrapTestable(image, QStringLiteral("tid_avatar_settings"));
    connect(image, &AvatarImageWidgetNew::tapped, this, [this] {
        static_cast<void>(ScreenOpeners::shared().openMobileAvatarSettingsView(
            this, MobileAvatarSettingsArgs { .index = 0, .avatarId = avatarId_ }));
    });
    pictureLayout->addWidget(image);
    // The arrow is drawn from whether a card is open, which is why code that opens or closes the
    // card calls updState() afterwards.
    avatarCardToggle_->setIcon(MaterialIconFont::icon(
        avatarCard_ ? arrowUpGlyph : arrowDownGlyph, QColor(KitPalette::white), barIconSize));
}

void DashboardScreenNew::refreshSessionButton(bool locked)
{
    // Stored before the button is looked at: the lock state can arrive while the waiting screen is
    // up, when there is no button yet.
    locked_ = locked;
    if (!sessionButton_)
        return;
    sessionButton_->setIcon(
        MaterialIconFont::icon(locked ? playGlyph : stopGlyph, QColor(KitPalette::white), barIconSize));
    sessionButton_->setToolTip(shellKey("global", locked ? "start_session" : "stop_session").text());
}

// Stops a running session, or tries to start one. If the start is refused, the dialog for choosing
// a mode opens with a close button, so that the user can pick a mode or give up.
QCoro::Task<void> DashboardScreenNew::onSessionButton()
{
    if (!services_.tracking)
        co_return;
    // A copy of the shared flag lives in the coroutine's frame and outlasts the screen. Reading
    // alive_ through this after the wait would not be possible if the screen were gone.
    const std::shared_ptr<bool> alive = alive_;
    if (!locked_) {
        // Nothing of the screen is used after this wait, so the flag is not checked on this path.
        co_await services_.tracking->toggle(true, stopReason);
        co_return;
    }
    const bool started = co_await services_.tracking->toggle(false);
    // The flag is tested first; past this line the screen's members are used again.
    if (!*alive || started)
        co_return;
    openSwitchProfile(true);
}

void DashboardScreenNew::openSwitchProfile(bool closeButton)
{
    openDialog(QStringLiteral("SwitchProfileView"), switchProfileArguments(closeButton), true);
}

// The shell starts here when no other section has been reported. The same route is compared by
// text in refreshFloatingButtons() and showDashboardCoachMarkIfReady(), so a change has to be made
// in all three.
GlobalDataHolder::DesktopSection DashboardScreenNew::homeSection()
{
    return GlobalDataHolder::DesktopSection(QStringLiteral("/main"), DocumentMap {});
}

// The avatar of this shell is both the one acted on and the one acting, and likewise the device.
// An unknown device id is passed as an empty string.
DocumentMap DashboardScreenNew::switchProfileArguments(bool closeButton) const
{
    const QString deviceId = services_.holder.deviceId().currentValue().value_or(QString());
    return DocumentMap {
        { QStringLiteral("showCloseButton"), closeButton },
        { QStringLiteral("targetAvatarId"), avatarId_ },
        { QStringLiteral("targetDeviceId"), deviceId },
        { QStringLiteral("actingAvatarId"), avatarId_ },
        { QStringLiteral("actingDeviceId"), deviceId },
        { QStringLiteral("viewOnly"), false },
    };
}

// Opens a view by name, as a bottom sheet or as a popup. If there is no factory, or it makes
// nothing for the name, the call ends without opening anything. The released pointer passes the
// widget to the overlay.
void DashboardScreenNew::openDialog(const QString& screen, const DocumentMap& arguments, bool sheet)
{
    if (!services_.view)
        return;
    // The last argument is true for what opens as a dialog; the views placed inside the shell pass
    // false.
    std::unique_ptr<QWidget> view = services_.view(screen, arguments, true);
    if (!view)
        return;
    if (sheet)
        static_cast<void>(WidgetExtension::showInModalBottomSheet(this, view.release()));
    else
        static_cast<void>(WidgetExtension::showInPopup(this, view.release()));
}

void DashboardScreenNew::setMenuCollapsed(bool collapsed)
{
    updState([this, collapsed] { menuCollapsed_ = collapsed; });
}

void DashboardScreenNew::refreshSideMenu()
{
    if (!frame_ || !account_)
        return;
    menuPanel_->setFixedWidth(menuCollapsed_ ? collapsedMenuWidth : menuWidth);
    menuToggle_->setIcon(MaterialIconFont::icon(
        menuCollapsed_ ? chevronRightGlyph : chevronLeftGlyph, KitPalette::label(), 18));
    // Holds the values the menu view is built from, for example "a1", "0", "1", "/main" for a
    // collapsed menu on the home section. While they are equal the present menu is kept, so a
    // changed mode or user name does not rebuild it. An argument added to the view below must be
    // added here too, or its changes will not show.
    const QStringList state { account_->id(), isSuperAdmin() ? QStringLiteral("1") : QStringLiteral("0"),
        menuCollapsed_ ? QStringLiteral("1") : QStringLiteral("0"), section_.first() };
    if (sideMenuState_ == state)
        return;
    sideMenuState_ = state;
    auto* layout = static_cast<QVBoxLayout*>(menuPanel_->layout());
    if (sideMenu_) {
        layout->removeWidget(sideMenu_);
        sideMenu_->hide();
        // Deferred, because a click inside the old menu may still be on its way through that
        // widget's handlers.
        sideMenu_->deleteLater();
    }
    sideMenu_ = services_
                    .view(QStringLiteral("MobileParentSettingsView"),
                        DocumentMap {
                            { QStringLiteral("accountId"), account_->id() },
                            { QStringLiteral("isSuperAdmin"), isSuperAdmin() },
                            { QStringLiteral("collapsed"), menuCollapsed_ },
                            { QStringLiteral("currentRoute"), section_.first() },
                        },
                        false)
                    .release();
    // An empty widget stands in when no view is made, so the lines below have something to lay out
    // and the pointer is never null after this point.
    if (!sideMenu_)
        sideMenu_ = new QWidget;
    // The view was made without this parent. Setting a parent hides a widget in Qt, hence the
    // show() at the end.
    sideMenu_->setParent(menuPanel_);
    layout->addWidget(sideMenu_, 1);
    // The toggle sits on the panel's right edge, near its top.
    menuToggle_->raise();
    // Outside the layout, the toggle has to be moved by hand whenever the panel's width changes.
    // The collapsed flag is part of the compared state, so a change of width does reach this line.
    menuToggle_->move(menuPanel_->width() - menuToggle_->width(), gap);
    sideMenu_->show();
}

void DashboardScreenNew::refreshSection()
{
    if (!frame_)
        return;
    // The route, its arguments and the avatar together decide the screen and what it is given.
    const SectionSwitch::Choice choice
        = SectionSwitch::screenFor(section_.first(), section_.last(), avatarId_);
    // The same choice keeps the present screen with whatever the user has done in it; updates of
    // the account or user run through here too and would otherwise reset it. Another argument for
    // the same screen is a different choice and makes a new one.
    if (sectionScreen_ && choice == shownChoice_)
        return;
    shownChoice_ = choice;
    if (sectionScreen_) {
        contentRow_->removeWidget(sectionScreen_);
        sectionScreen_->hide();
        sectionScreen_->deleteLater();
    }
    sectionScreen_
        = services_.view ? services_.view(choice.screen, choice.arguments, false).release() : nullptr;
    if (!sectionScreen_)
        sectionScreen_ = new QWidget;
    sectionScreen_->setParent(contentHolder_);
    contentRow_->addWidget(sectionScreen_, 1);
    sectionScreen_->show();
}

void DashboardScreenNew::refreshFloatingButtons()
{
    if (!frame_)
        return;
    const bool onMain = section_.first() == QLatin1String("/main");
    const bool quizzes = account_ && account_->isFeatureQuizzesEnabled();
    // The buttons depend on just these two facts, so they are rebuilt when one of them changes.
    // floatingState_ is empty after clearFrame(), which makes the first comparison fail and builds
    // them for a new frame.
    const std::pair<bool, bool> state { onMain, quizzes };
    if (floatingState_ == state)
        return;
    floatingState_ = state;
    if (floatingActions_)
        floatingActions_->deleteLater();

    QList<ActionData> actions;
    // Away from the home section the list stays empty and the help button stands alone.
    if (onMain) {
        const QColor ink(KitPalette::darkText);
        // The ink is captured by reference, which holds because the helper is used just inside
        // this block; the icon is made right away and the tap handler is moved into the action.
        const auto action = [&ink](const LocKey& key, char32_t glyph, std::function<void()> run) {
            return ActionData { .id = key.joinedKey(),
                .icon = MaterialIconFont::icon(glyph, ink, 20),
                .label = key.text(),
                .onTap = std::move(run) };
        };
        actions.append(action(shellKey("switch_mode", "choose_mode_mobile"), modeGlyph, [this] {
            openDialog(QStringLiteral("SwitchProfileView"), switchProfileArguments(false), true);
        }));
        actions.append(action(shellKey("global", "change_user"), swapGlyph,
            [this] { openDialog(QStringLiteral("MobileSwitchUserView"), {}, true); }));
        actions.append(action(shellKey("global", "add_activity"), activityGlyph,
            [this] { openDialog(QStringLiteral("CreateActivityDialog"), {}, false); }));
        actions.append(action(shellKey("global", "add_session"), sessionGlyph,
            [this] { openDialog(QStringLiteral("AddManualSessionDialog"), {}, false); }));
        // The quiz action depends on the account's feature, which is why that flag is part of the
        // compared state above.
        if (quizzes) {
            actions.append(action(shellKey("quizzes", "play_quizz"), quizGlyph, [this] {
                openDialog(QStringLiteral("PlayQuizDialog"),
                    DocumentMap { { QStringLiteral("pauseAfterAnswerMs"), quizPauseMs } }, false);
            }));
        }
    }
    auto* help = new AIHelpFloatingButton(HelpTargetScreen::ParentDashboard);
    help->setObjectName(QStringLiteral("ai_help_button"));
    // Each rebuild makes a new help button, so the tour's second target has to be registered
    // again; the one before goes away with the old actions.
    DashboardCoachMarkTargets::instance().setAiChatButton(help);
    floatingActions_ = new FloatingMultiActionsButton(actions, help, body_);
    // Not kept in a member, as it belongs to the floating actions and is deleted with them.
    new FillParent(floatingActions_, body_);
    // The filter waits for a resize of the body, and none may come now, so the starting size is
    // set here.
    floatingActions_->setGeometry(body_->rect());
    floatingActions_->show();
    floatingActions_->raise();
}

// Opens the card under its toggle, or closes the one that is open. Both ways end in updState(), so
// that the toggle's arrow is drawn again to match.
void DashboardScreenNew::toggleDesktopAvatarCard()
{
    if (avatarCard_) {
        delete avatarCard_.data();
        updState();
        return;
    }
    if (!avatarCardToggle_ || !services_.view)
        return;
    std::unique_ptr<QWidget> card = services_.view(QStringLiteral("ChildStyleCard"),
        DocumentMap { { QStringLiteral("avatarId"), avatarId_ }, { QStringLiteral("plain"), true } }, false);
    // The card is opened even when no view is made, with an empty widget as its content.
    if (!card)
        card = std::make_unique<QWidget>();
    avatarCard_ = new DesktopAvatarCard(avatarCardToggle_, card.release());
    connect(avatarCard_, &DesktopAvatarCard::outsideTapped, this, [this] {
        // The card is the sender of the signal being handled, so it must not be deleted on the
        // spot. The pointer is cleared at once all the same, so that the arrow turns back now and
        // not when the deletion has happened.
        if (avatarCard_)
            avatarCard_->deleteLater();
        avatarCard_ = nullptr;
        updState();
    });
    updState();
}

// Compares a link with the known kinds in turn and acts on those that match. A recognised link is
// taken out of the stream first; one that matches nothing is left there.
void DashboardScreenNew::processIntent(const std::optional<QString>& link)
{
    // An empty value is also what consume() puts into the stream, so the call it causes ends here.
    if (!link || !isMounted() || !NavigationService::instance().context())
        return;
    // Copied because link refers to a value kept elsewhere, which consume() replaces, while the
    // parameters are still read from the text after that.
    const QString text = *link;
    // Run before the action, so that the same link is not handled again when the stream reports
    // once more or another shell starts to listen.
    const auto consume = [] { AppLinkService::instance().link().add(std::nullopt); };
    // A parameter that the link does not carry becomes an empty string, so the dialog gets its
    // full set of arguments in any case.
    const auto param = [&text](const char* name) {
        return StringExtensions::getUrlParam(text, QString::fromLatin1(name)).value_or(QString());
    };
    const auto notParent
        = [] { ToastPresenter::showToastNew(shellKey("global", "toast_not_parent_to_perform").text()); };

    if (StringExtensions::getUrlParam(text, QStringLiteral("mode")) == QStringLiteral("resetPassword")) {
        consume();
        openDialog(QStringLiteral("MobileResetPasswordDialog"),
            DocumentMap { { QStringLiteral("oobCode"), param("oobCode") } }, false);
        return;
    }
    if (text.contains(QLatin1String("/one-off-action"))) {
        consume();
        openDialog(QStringLiteral("OneOffActionView"),
            DocumentMap { { QStringLiteral("e"), param("e") }, { QStringLiteral("did"), param("did") },
                { QStringLiteral("ts"), param("ts") }, { QStringLiteral("act"), param("act") },
                { QStringLiteral("h"), param("h") } },
            false);
        return;
    }
    if (text.contains(QLatin1String("/open-settings-notifications"))) {
        consume();
        // The link has been consumed by now, so a user who is not a manager sees the message once
        // and not again for the same link.
        if (isManager()) {
            // The notifications tab of the per-user settings, for no avatar in particular.
            NavigationService::instance().context()->pushNamed(DesktopRouter::mobileAvatarSettingsRoute,
                QVariantMap { { QStringLiteral("index"), notificationsTab } });
        } else {
            notParent();
        }
    }
    if (text.contains(QLatin1String("/qr_code_education"))) {
        consume();
        if (isManager()) {
            // This program has no device-linking view to open the code in.
            services_.log.warnN(QStringLiteral("Device-linking link ignored: no device-linking view here"));
        } else {
            notParent();
        }
    }
}

DashboardCoachMark* DashboardScreenNew::coachMark() const
{
    return coachMark_;
}

// Both targets must be on screen before the first step starts, although it lights just the cards;
// the second step needs the help button.
bool DashboardScreenNew::areCoachMarkTargetsRendered() const
{
    const DashboardCoachMarkTargets& targets = DashboardCoachMarkTargets::instance();
    return DashboardCoachMarkTargets::isRendered(targets.learningCards())
        && DashboardCoachMarkTargets::isRendered(targets.aiChatButton());
}

// Called when the learning card becomes ready and when the popups change, in no fixed order, so it
// checks everything from the start each time and returns at the first condition that is not met.
// It opens the tour at most once in the life of a shell.
void DashboardScreenNew::showDashboardCoachMarkIfReady()
{
    if (!isMounted() || coachMarkShown_)
        return;
    if (services_.preferences.isAutomationEnabled())
        return;
    if (section_.first() != QLatin1String("/main"))
        return;
    if (!user_ || !avatar_)
        return;
    // The tour is for an admin who has not yet seen it on the desktop; the second flag is the one
    // recordTourSeen() writes when the tour is finished.
    if (!avatar_->isAdmin() || user_->isDashboardCoachMarkShownDesktop())
        return;
    if (!areCoachMarkTargetsRendered())
        return;
    // One modal at a time: a dialog that is open keeps the tour back until it closes.
    if (!PopupStackManager::instance().ids().isEmpty())
        return;
    // Set before the tour is opened, so that a notification caused by the opening cannot start a
    // second one. It stays set even if show() finds no host and returns null.
    coachMarkShown_ = true;
    // The finish action outlives the shell: it holds the service and the id, never the screen.
    UserService& users = services_.users;
    LogService& log = services_.log;
    // Copied out of the user, since user_ may change or go away while the tour is still running.
    const QString userId = user_->id();
    coachMark_ = DashboardCoachMark::show(
        this, [&users, &log, userId] { static_cast<void>(recordTourSeen(users, log, userId)); });
}

} // namespace zentavo

#include "moc_dashboard_screen_new.cpp"
