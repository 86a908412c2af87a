/*
 * Shows the page where a person picks an avatar and then a mode, with PIN steps between them, and
 * sends the choice as a command. pageState_ says which page is up: handlers change it through
 * setPageState(), and build() swaps the content to match. Hub listeners set up in postInit() bring
 * the account, the device and the avatars. A tap runs from onTapAvatar() through a PIN or code
 * step where one is needed to navigateToModes(), then to sendChange() and followCommand().
 * Coroutines hold a copy of alive_, since the view can be destroyed while they wait.
 */
#include "ui/select_user/desktop_select_user_view.h"

#include "cloud/localisation_service_new.h"
#include "foundation/loc_key.h"
#include "foundation/log_service.h"
#include "foundation/string_extensions.h"
#include "foundation/time_service.h"
#include "foundation/toast_type.h"
#include "hub/desktop_native_methods.h"
#include "hub/global_data_holder.h"
#include "hub/parent_proof.h"
#include "hub/selected_dependencies_service.h"
#include "model/action.h"
#include "model/avatar_list_extension.h"
#include "model/session.h"
#include "model/user.h"
#include "services/action_service.h"
#include "services/mode_rule_service.h"
#include "services/profile_service.h"
#include "services/time_bar_service.h"
#include "services/user_service.h"
#include "ui/select_user/select_user_services.h"
#include "widgets/buttons/button_styles.h"
#include "widgets/buttons/floating_multi_actions_button.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/buttons/text_button_t.h"
#include "widgets/buttons/zt_icon_button.h"
#include "widgets/chat/ai_help_floating_button.h"
#include "widgets/chips/avatar_selector_row_widget.h"
#include "widgets/dialogs/unlock_pin_dialog.h"
#include "widgets/fields/lang_selector.h"
#include "widgets/images/cover_picture.h"
#include "widgets/images/image_u.h"
#include "widgets/layout/rounded_box.h"
#include "widgets/layout/scaffold_fixed.h"
#include "widgets/layout/ui_extension.h"
#include "widgets/mode/mode_selector_row_widget.h"
#include "widgets/overlay/toast_presenter.h"
#include "widgets/overlay/widget_extension.h"
#include "widgets/pin/forgot_pin_view.h"
#include "widgets/pin/mobile_pin_verify_view.h"
#include "widgets/pin/pin_services.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_icons.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_scroll_style.h"
#include "widgets/theme/material_icon_font.h"
#include "widgets/theme/theme.h"
#include "widgets/waiting/spinner_widget.h"
#include "widgets/waiting/waiting_screen.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace zentavo {

namespace {

constexpr int logoHeight = 56;
constexpr int spinnerSize = 50;
constexpr int rowGap = 16;
constexpr int modeRowGap = 10;
constexpr double listHeightShare = 0.64;
// Both sides together: resizeEvent() halves it for each margin.
constexpr double sideMarginShare = 0.1;
constexpr double logoWidthShare = 0.16;
constexpr int backIconSize = 24;
constexpr double backFillOpacity = 0.2;
const QString leftPicture = QStringLiteral("assets/svgs/web_onboarding/signup_desktop_left.svg");
const QString topLogo = QStringLiteral("assets/svgs/top_mobile_logo_new.svg");
// The id of the row made up in buildUserList(); its tap runs onTapOther(), so no avatar is looked
// up by it.
const QString otherAvatarId = QStringLiteral("other");

QString text(const char* page, const char* key)
{
    return LocKey(QString::fromLatin1(page), QString::fromLatin1(key)).text();
}

QString splashText(const char* key)
{
    return text("page_splash", key);
}

void errorToast(const QString& message)
{
    ToastPresenter::showTopStyledToast(ToastPresenter::Options { .text = message, .type = ToastType::ERROR });
}

QLabel* whiteTitle(const QString& title)
{
    const Theme theme = baseTheme();
    auto* label = new PlainLabel(title);
    label->setObjectName(QStringLiteral("select_user_title"));
    QFont font = theme.font(Theme::TextRole::headlineMedium);
    font.setPixelSize(DesktopSelectUserView::titlePixelSize);
    font.setBold(true);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    QPalette labelInk = label->palette();
    labelInk.setColor(QPalette::WindowText, theme.colorScheme().onPrimary);
    label->setPalette(labelInk);
    return label;
}

// A pad placed on the page's blue ground: its title in the page's title colour.
QWidget* onBlue(QWidget* pad)
{
    QPalette palette = pad->palette();
    palette.setColor(QPalette::WindowText, baseTheme().colorScheme().onPrimary);
    pad->setPalette(palette);
    return pad;
}

// The most height of a list: a share of the screen's height (the window's while the screen
// has not been laid out yet, so a list built early is not squeezed).
int listHeight(const QWidget* view)
{
    const int room = std::max(view->height(), view->window() ? view->window()->height() : 0);
    // Rounded down: a room of 900 pixels lets a list grow to 576.
    return static_cast<int>(room * listHeightShare);
}

// A column of rows in a box that scrolls past its most height: every row is shown while they
// fit, the kit's thin handle beside them once they do not, and never a sideways bar (long
// names end in "…").
QScrollArea* scrollingBox(QWidget* rows, int mostHeight)
{
    auto* box = new QScrollArea;
    box->setObjectName(QStringLiteral("select_user_box"));
    box->setWidgetResizable(true);
    box->setFrameShape(QFrame::NoFrame);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    KitScrollStyle::apply(box, Qt::transparent, KitScrollStyle::onDarkHandle());
    box->setWidget(rows);
    box->setMaximumHeight(mostHeight);
    // The size hint is read once, here, so the rows must be complete before the call. Under a
    // limit of 576, rows 300 high get a box of at least 300 and need no scrolling, while rows 800
    // high get 576 and scroll.
    box->setMinimumHeight(std::min(rows->sizeHint().height(), mostHeight));
    return box;
}

// The picture of the left half, covering it whatever its size.

} // namespace

DesktopSelectUserView::DesktopSelectUserView(const SelectUserServices& services, QWidget* parent)
    : BaseState(&services.holder, parent)
    , services_(services)
{
    setObjectName(QStringLiteral("DesktopSelectUserView"));
    // The stack and main_ are made first: build() switches between main_ and the waiting screen,
    // and both build() and resizeEvent() use widgets that buildMain() creates without checking for
    // null.
    stack_ = new QStackedWidget;
    main_ = buildMain();
    stack_->addWidget(main_);
    auto* help = new FloatingMultiActionsButton({}, new AIHelpFloatingButton(HelpTargetScreen::SelectAvatar));
    auto* scaffold
        = new ScaffoldFixed(ScaffoldFixed::Params { .body = stack_, .floatingActionButton = help });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scaffold);
}

DesktopSelectUserView::~DesktopSelectUserView()
{
    *alive_ = false;
    // A view destroyed while still mounted has not given up its listeners, so that happens here.
    // The class is named because a virtual call from a destructor would not go to a subclass
    // anyway.
    if (isMounted())
        DesktopSelectUserView::dispose();
}

void DesktopSelectUserView::dispose()
{
    // The command's callbacks capture this view, so following must end before the view goes.
    followed_.cancel();
    HubStreams& streams = services_.hub.streams();
    // std::exchange empties the member as the handle is handed back, so no stale handle stays
    // behind in the view.
    streams.selectedAccount.removeListener(std::exchange(accountHandle_, {}));
    streams.selectedDevice.removeListener(std::exchange(deviceHandle_, {}));
    streams.listOfAvatars.removeListener(std::exchange(avatarsHandle_, {}));
    BaseState::dispose();
}

QCoro::Task<void> DesktopSelectUserView::postInit()
{
    // The handles are kept for dispose(). The streams may deliver in any order, so each handler
    // stores its own value and asks for a redraw, and build() decides whether enough has arrived.
    HubStreams& streams = services_.hub.streams();
    accountHandle_ = streams.selectedAccount.listen(
        this, [this](const std::optional<Account>& account) { setAccount(account); });
    deviceHandle_ = streams.selectedDevice.listen(
        this, [this](const std::optional<Device>& device) { setDevice(device); });
    avatarsHandle_ = streams.listOfAvatars.listen(
        this, [this](const std::optional<QList<Avatar>>& avatars) { setListOfAvatars(avatars); });
    // Nothing is awaited; the co_return is what makes this function a coroutine, as its return
    // type needs.
    co_return;
}

void DesktopSelectUserView::setAccount(const std::optional<Account>& account)
{
    // Every value locks again, also while a PIN is typed: a new family must not find the
    // PC open.
    if (services_.native)
        services_.native->forceLock();
    // Just the presence of an account counts. If the account goes away again, build() returns to
    // the waiting screen.
    accountArrived_ = account.has_value();
    updState();
}

void DesktopSelectUserView::setDevice(const std::optional<Device>& device)
{
    device_ = device;
    // The device's id is one input of the order, so the list is sorted again before the redraw.
    orderAvatars();
    updState();
}

void DesktopSelectUserView::setListOfAvatars(const std::optional<QList<Avatar>>& avatars)
{
    // Kept as the hub sent it, so that orderAvatars() can sort afresh when the device changes
    // later.
    hubAvatars_ = avatars;
    orderAvatars();
    updState();
}

void DesktopSelectUserView::orderAvatars()
{
    // No list yet is not the same as an empty list: the first leaves avatars_ unset and the
    // waiting screen up, the second lets the page open with no avatars in it.
    if (!hubAvatars_) {
        avatars_.reset();
        return;
    }
    // The holder's id comes first and the hub's device is the fallback. With neither, the avatars
    // are sorted without a device id.
    std::optional<QString> deviceId = services_.holder.deviceId().currentValue();
    if (!deviceId && device_)
        deviceId = device_->id();
    // The last sessions are read at this moment and not listened to: a new session by itself does
    // not reorder the list, the next device or avatar update does.
    avatars_ = AvatarListExtension::sortByLastSession(
        *hubAvatars_, services_.hub.streams().lastSessionByAvatarAndDevice.currentValue(), deviceId);
}

void DesktopSelectUserView::setPageState(PageState state)
{
    // Page changes go through this method so that a new state is not left without a redraw.
    pageState_ = state;
    updState();
}

QList<Avatar> DesktopSelectUserView::visibleAvatars() const
{
    QList<Avatar> visible;
    // Until the device is known its block list is unknown too, so nobody is listed rather than
    // somebody the device hides.
    if (!device_ || !avatars_)
        return visible;
    const DocumentList& blackList = device_->fields().usersBlackList;
    for (const Avatar& avatar : *avatars_) {
        // The entries are compared with the user's id, not the avatar's own id. An entry that is
        // not text hides nobody.
        const bool hidden = std::any_of(blackList.begin(), blackList.end(),
            [&](const DocumentValue& entry) { return entry.isText() && entry.toText() == avatar.userId(); });
        if (!hidden)
            visible.append(avatar);
    }
    return visible;
}

QList<Avatar> DesktopSelectUserView::parents() const
{
    QList<Avatar> admins;
    // Goes through avatars_ and not visibleAvatars(), so parents on the device's block list are
    // found as well. Without that, the "other" row would lead to an empty list.
    for (const Avatar& avatar : avatars_.value_or(QList<Avatar>())) {
        if (avatar.isAdmin())
            admins.append(avatar);
    }
    return admins;
}

QList<Avatar> DesktopSelectUserView::listedAvatars() const
{
    // Take two visible children and one blocked parent: SELECT_USER lists the two children,
    // SELECT_ADMIN_USERS lists the parent. As soon as one parent is visible, both states give the
    // same visible list.
    const QList<Avatar> visible = visibleAvatars();
    const bool parentVisible
        = std::any_of(visible.begin(), visible.end(), [](const Avatar& avatar) { return avatar.isAdmin(); });
    if (parentVisible)
        return visible;
    if (pageState_ == PageState::SELECT_ADMIN_USERS)
        return parents();
    return visible;
}

bool DesktopSelectUserView::listsOther() const
{
    // The row is the way to parents who are not visible, so it goes away once one is visible or
    // the parents are already listed. It also shows when nobody is visible, for example while the
    // device is still unknown.
    const QList<Avatar> visible = visibleAvatars();
    const bool parentVisible
        = std::any_of(visible.begin(), visible.end(), [](const Avatar& avatar) { return avatar.isAdmin(); });
    return !parentVisible && pageState_ != PageState::SELECT_ADMIN_USERS;
}

bool DesktopSelectUserView::showsBlockedNote() const
{
    // blockedNote_ keeps its last value after the mode page is left, so the page has to be checked
    // as well.
    return pageState_ == PageState::SELECT_MODE && blockedNote_;
}

std::optional<QString> DesktopSelectUserView::storedPinOf(const Avatar& avatar) const
{
    // The first user with the avatar's user id settles the answer. An empty PIN counts as none,
    // and so does a user who is not in the list or a list that has not arrived.
    const QList<User> users = services_.hub.streams().listOfUsers.currentValue().value_or(QList<User>());
    for (const User& user : users) {
        if (user.id() == avatar.userId()) {
            if (user.pin() && !user.pin()->isEmpty())
                return user.pin();
            return std::nullopt;
        }
    }
    return std::nullopt;
}

bool DesktopSelectUserView::asksParentToProveFirst(const Avatar& avatar) const
{
    // onTapAvatar() asks this after it has found no stored PIN; an avatar with a PIN goes to the
    // pad before this point.
    if (!avatar.isAdmin())
        return false;
    // A PC used only by parents keeps its open door; anywhere a child sits (ParentProof), an
    // unguarded parent row would be a session without limits.
    return ParentProof::childrenUse(device_, services_.hub.streams());
}

void DesktopSelectUserView::onTapAvatar(const Avatar& avatar)
{
    // A record that could not be read is shown, never acted on.
    if (avatar.isPlaceholder())
        return;
    // Avatar rows belong to these two pages. A tap that arrives while another page is up must not
    // replace the avatar that page is working with.
    if (pageState_ != PageState::SELECT_USER && pageState_ != PageState::SELECT_ADMIN_USERS)
        return;
    // Both fields are set before the page changes, because buildContent() reads them when it makes
    // the PIN pad and the code form.
    selectedAvatarPin_ = storedPinOf(avatar);
    selectedAvatar_ = avatar;
    if (selectedAvatarPin_) {
        setPageState(PageState::PIN_VALIDATION);
        return;
    }
    if (asksParentToProveFirst(avatar)) {
        // This parent proves who they are through ForgotPinView, which needs an e-mail address.
        // One made of blanks counts as missing.
        std::optional<QString> email;
        const QList<User> users = services_.hub.streams().listOfUsers.currentValue().value_or(QList<User>());
        for (const User& user : users) {
            if (user.id() == avatar.userId() && user.email() && !user.email()->trimmed().isEmpty())
                email = user.email()->trimmed();
        }
        if (!email) {
            // The pick is undone and the page does not change, so the list stays up and another
            // avatar can be tapped.
            selectedAvatar_.reset();
            errorToast(splashText("parent_pin_needs_email"));
            return;
        }
        setPageState(PageState::FORGOT_PIN);
        return;
    }
    // Reached by children without a PIN, and by parents without one when ParentProof finds no
    // child using this PC.
    navigateToModes(avatar);
}

void DesktopSelectUserView::onTapOther()
{
    // Leads from the first list to the parents; on any other page the tap does nothing.
    if (pageState_ == PageState::SELECT_USER)
        setPageState(PageState::SELECT_ADMIN_USERS);
}

void DesktopSelectUserView::goBack()
{
    // All that belongs to the picked avatar is dropped, so the next person does not start with
    // somebody else's PIN, modes or time left.
    selectedAvatar_.reset();
    selectedAvatarPin_.reset();
    allowedModes_.reset();
    timeLeftToday_.reset();
    // A command followed for the earlier pick must not report into the next one.
    followed_.cancel();
    setPageState(PageState::SELECT_USER);
}

QCoro::Task<Outcome<void>> DesktopSelectUserView::savePin(QString pin)
{
    // The copy shares the flag and outlives the view. After each co_await it is read before any
    // member is touched, because the members may be gone by then.
    const std::shared_ptr<bool> alive = alive_;
    if (!selectedAvatar_)
        co_return Error(QStringLiteral("no-avatar"), QStringLiteral("No avatar to keep the PIN for"));
    // A copy, since goBack() can clear selectedAvatar_ while the coroutine waits.
    const Avatar avatar = *selectedAvatar_;
    // Only the salted digest is stored.
    const std::optional<QString> stored = co_await User::encode(std::move(pin));
    // When the view has gone during the encoding, the coroutine ends here and nothing is written.
    if (!*alive)
        co_return Outcome<void>::success();
    QCoro::Task<Outcome<void>> write = services_.users.update(
        avatar.userId(), DocumentMap { { QStringLiteral("pin"), stored.value_or(QString()) } });
    const Outcome<void> saved = co_await std::move(write);
    if (!*alive)
        co_return saved;
    // The error goes back to the pad as well as into the toast. The page stays on SETUP_PIN, so
    // the PIN can be entered again.
    if (!saved.ok()) {
        services_.log.warnN(QStringLiteral("New PIN not saved: ") + saved.error().message());
        errorToast(text("mobile_pin_verify", "new_pin_not_saved"));
        co_return saved;
    }
    ToastPresenter::showTopStyledToast(ToastPresenter::Options {
        .text = text("mobile_pin_verify", "new_pin_set"), .type = ToastType::SUCCESS });
    // Holds the encoded PIN, the same form that was written to the user's record, and not the
    // digits typed.
    selectedAvatarPin_ = stored;
    navigateToModes(avatar);
    co_return saved;
}

// Works out the avatar's modes from the hub's present values without waiting for anything, then
// applies a parent's single open mode or shows the list. selectedAvatar_ must already be this
// avatar, since buildModeList() takes the name and the tap target from there.
void DesktopSelectUserView::navigateToModes(const Avatar& avatar)
{
    setPageState(PageState::SPINNER);
    SelectedDependenciesService& hub = services_.hub;
    const HubStreams& streams = hub.streams();

    // Sessions are matched by the avatar's id, not the user's. If today's sessions have not
    // arrived, the avatar counts as having none.
    QList<Session> sessions;
    for (const Session& session :
        streams.listOfTodaysAccountSessions.currentValue().value_or(QList<Session>())) {
        if (session.fields().avatarId == avatar.id())
            sessions.append(session);
    }
    // Latest update first. The stable sort leaves sessions with the same time in the hub's order.
    std::stable_sort(sessions.begin(), sessions.end(),
        [](const Session& a, const Session& b) { return a.fields().updatedAt > b.fields().updatedAt; });

    // Balances that have not arrived and an avatar without an entry both count as zero tokens.
    double tokens = 0;
    if (const auto& balances = streams.avatarsBalances.currentValue()) {
        const auto entry = balances->constFind(avatar.id());
        if (entry != balances->cend())
            tokens = entry.value().tokens();
    }
    const std::pair<qint64, qint64> timeLeft = services_.timeBar.getTimeLeftToday(avatar, sessions, tokens);
    // Kept for buildModeList(), so the rows are given the same figures as the availability checks
    // below.
    timeLeftToday_ = timeLeft;
    const QList<ModeAllowance> allowed = services_.profiles.getAllowedModesForAvatar(avatar.id(),
        streams.selectedDevice.currentValue(), hub.currentModeRules(avatar.id()),
        streams.listOfProfiles.currentValue().value_or(QList<Profile>()), hub.currentActivities(avatar.id()),
        sessions, services_.modeRules);
    allowedModes_ = allowed;

    // Read once, so that all modes are judged at the same moment.
    const QDateTime now = services_.time.dateTimeNow();
    // True when there are modes but none is open now: two closed modes give true, one closed and
    // one open give false. An empty list has to be ruled out first, because none_of is true for it
    // and noModeNote() covers that case.
    blockedNote_ = !allowed.isEmpty()
        && std::none_of(allowed.begin(), allowed.end(),
            [&](const ModeAllowance& mode) { return mode.isAvailableNow(timeLeft, now); });

    // The list is skipped for a parent with exactly one mode that is readable and open now. A
    // child with one mode still picks it, and a parent whose one mode is closed gets the list with
    // the blocked note.
    if (allowed.size() == 1 && avatar.isAdmin() && !allowed.first().profile().isPlaceholder()
        && allowed.first().isAvailableNow(timeLeft, now)) {
        const Profile mode = allowed.first().profile();
        ToastPresenter::showTopStyledToast(ToastPresenter::Options { .text
            = StringExtensions::inject(text("switch_mode", "auto_applying_mode_toast"), mode.displayName()),
            .type = ToastType::SUCCESS });
        // From here on the coroutine sets the page itself. Without the return below, SELECT_MODE
        // would replace its spinner.
        onTapMode(avatar, mode).then([] {});
        return;
    }
    setPageState(PageState::SELECT_MODE);
}

// Avatar and mode are taken by value, since the row whose tap passed them can be deleted before
// the coroutine ends.
QCoro::Task<void> DesktopSelectUserView::onTapMode(Avatar avatar, Profile mode)
{
    // A placeholder mode is not acted on, just as onTapAvatar() ignores a placeholder avatar.
    if (mode.isPlaceholder())
        co_return;
    co_await sendChange(std::move(avatar), std::move(mode));
}

QCoro::Task<void> DesktopSelectUserView::goOnWithoutMode(Avatar avatar)
{
    // Only a parent goes on without a mode; a child's session needs a mode's limits.
    if (!avatar.isAdmin() || avatar.isPlaceholder())
        co_return;
    // Without a mode, sendChange() writes the command made for a parent who goes on without one.
    co_await sendChange(std::move(avatar), std::nullopt);
}

// Writes the change as a command and, if the write succeeds, leaves the page on the spinner.
// Whether the command is carried out is not known here; followCommand() watches for its failure.
QCoro::Task<void> DesktopSelectUserView::sendChange(Avatar avatar, std::optional<Profile> mode)
{
    const std::shared_ptr<bool> alive = alive_;
    // Takes the mode list off the page, so it does not invite a second tap while the command is
    // being written.
    setPageState(PageState::SPINNER);
    const std::optional<Device>& device = services_.hub.streams().selectedDevice.currentValue();
    if (!device) {
        // No command can be addressed to a PC the hub does not know yet.
        errorToast(splashText("mode_needs_device"));
        setPageState(PageState::SELECT_MODE);
        co_return;
    }
    // Copied before the wait: device refers to the hub's own value, which may change while the
    // write runs.
    const QString deviceId = device->id();
    // A copy in the coroutine's own frame, because acting points into it and has to stay valid
    // until the write has been awaited. acting is null when the hub has no selected avatar.
    const std::optional<Avatar> actor = services_.hub.streams().selectedAvatar.currentValue();
    const Avatar* acting = actor ? &*actor : nullptr;
    QCoro::Task<Outcome<QString>> write = mode
        ? services_.actions.changeModeAction(acting, deviceId, avatar, deviceId, *mode)
        : services_.actions.changeToParentWithoutModeAction(acting, deviceId, avatar, deviceId);
    const Outcome<QString> written = co_await std::move(write);
    if (!*alive)
        co_return;
    // Judges the write alone: success means that the command is stored, not that the mode has
    // changed.
    if (!written.ok()) {
        modeNotApplied(written.error().message());
        co_return;
    }
    followCommand(written.value());
}

void DesktopSelectUserView::followCommand(const QString& commandId)
{
    // One command is followed at a time, so an earlier one is let go before the new stream is
    // asked for.
    followed_.cancel();
    const std::optional<Stream<std::optional<Action>>> stream = services_.actions.commandStream(commandId);
    if (!stream)
        return;
    followed_ = stream->listen(
        [this](const std::optional<Action>& action) {
            // Nothing but a failure is acted on, and only while the spinner is up. A command still
            // waiting or carried out has no failedAt() and changes nothing here, and neither does
            // a failure reported after the page has moved on.
            if (!action || !action->failedAt() || pageState_ != PageState::SPINNER)
                return;
            followed_.cancel();
            modeNotApplied(action->failureReason().value_or(QString()));
        },
        [this](const Error& error) {
            // Trouble with the stream says nothing about the command itself, so it is logged and
            // the page stays as it is.
            services_.log.warnN(QStringLiteral("The mode request could not be followed: ") + error.message());
        });
}

void DesktopSelectUserView::modeNotApplied(const QString& reason)
{
    // Serves both a failed write and a command that failed later. allowedModes_ and
    // selectedAvatar_ are still filled, so the list comes back and another mode can be tried
    // without picking the avatar again.
    errorToast(StringExtensions::inject(splashText("mode_not_applied"), reason));
    setPageState(PageState::SELECT_MODE);
}

QCoro::Task<void> DesktopSelectUserView::logOut()
{
    const std::shared_ptr<bool> alive = alive_;
    auto* dialog = new UnlockPinDialog(services_.pins);
    const std::optional<QVariant> result = co_await WidgetExtension::showInPopup(this, dialog);
    // Signing out needs the popup to end with true; closing it without a result leaves the page as
    // it was. The flag is read first, because the popup can outlast the view.
    if (!*alive || !result || !result->toBool())
        co_return;
    setPageState(PageState::SPINNER);
    // After signOut() no member is used any more, so the flag needs no further check.
    GlobalDataHolder& holder = services_.holder;
    co_await holder.signOut();
}

QWidget* DesktopSelectUserView::buildMain()
{
    auto* page = new QWidget;
    auto* halves = new QHBoxLayout(page);
    halves->setContentsMargins(0, 0, 0, 0);
    halves->setSpacing(0);
    picture_ = new CoverPicture(leftPicture);
    picture_->setObjectName(QStringLiteral("select_user_picture"));
    halves->addWidget(picture_, 1);

    auto* right = new QWidget;
    auto* column = new QVBoxLayout(right);
    column->setSpacing(10);
    auto* top = new QHBoxLayout;
    back_ = new ZtIconButton(ZtIconButton::Params {
        .icon
        = KitIcons::icon(KitIcons::Kind::ChevronLeft, QColor::fromRgba(KitPalette::white), backIconSize),
        .onPressed = [this] { goBack(); },
        .iconSize = backIconSize,
        .id = QStringLiteral("tid_select_user_back"),
        .constraints = ZtIconButton::Constraints { QSize(topGap, topGap), QSize(topGap, topGap) },
        .style = ButtonStyle { .fill = KitPalette::color(KitPalette::white, backFillOpacity),
            .foreground = QColor::fromRgba(KitPalette::white) },
        .accessibleName = text("global", "back"),
    });
    top->addWidget(back_);
    // A blank square of the back button's size. build() shows one or the other, so the logo does
    // not jump sideways when the button comes and goes.
    backGap_ = new QWidget;
    backGap_->setFixedSize(topGap, topGap);
    top->addWidget(backGap_);
    logo_ = ImageU::asset(topLogo, ImageOptions { .height = logoHeight });
    logo_->setObjectName(QStringLiteral("select_user_logo"));
    top->addWidget(logo_, 1, Qt::AlignCenter);
    // The service may be null, and then there is no language selector.
    if (services_.localisation) {
        // The pointer is captured by itself, so the sync callback does not reach through the view.
        LocalisationServiceNew* localisation = services_.localisation;
        auto* language = new LangSelector(LangSelector::Params {
            .sync = [localisation] { return localisation->sync(); },
            .onLanguageChanged =
                [this](LangEnum) {
                    // build() keeps a PIN pad or code form as long as shownState_ equals
                    // pageState_. Clearing it forces the page to be made again, which is how its
                    // texts change to the new language.
                    shownState_.reset();
                    updState();
                },
        });
        language->setFixedWidth(LangSelector::buttonWidth);
        top->addWidget(language);
    } else {
        // As wide as the square at the other end of the row, which keeps the logo in the middle.
        top->addSpacing(topGap);
    }
    column->addLayout(top);

    contentArea_ = new QWidget;
    contentArea_->setObjectName(QStringLiteral("select_user_content"));
    contentLayout_ = new QVBoxLayout(contentArea_);
    contentLayout_->setContentsMargins(0, 0, 0, 0);
    // Equal stretches above and below centre the content, which takes no more than its own height.
    column->addStretch(1);
    column->addWidget(contentArea_, 0);
    column->addStretch(1);
    halves->addWidget(UIExtension::wrapGradientNew(right), 1);
    return page;
}

void DesktopSelectUserView::build()
{
    // The device is not waited for. Until it arrives, the first page can open with no avatars and
    // just the "other" row.
    const bool ready = initialised() && avatars_.has_value() && accountArrived_;
    if (!ready) {
        // Made once per wait and kept, so updates that arrive in the meantime do not replace it.
        if (!waiting_) {
            waiting_ = new WaitingScreen(QStringLiteral("DesktopSelectUserView"),
                { WaitingScreen::AwaitedValue { QStringLiteral("List<Avatar>"), avatars_.has_value() },
                    WaitingScreen::AwaitedValue { QStringLiteral("Account"), accountArrived_ } },
                DesktopBackgroundType::TRANSPARENT, services_.pins);
            stack_->addWidget(waiting_);
        }
        stack_->setCurrentWidget(waiting_);
        return;
    }
    if (waiting_) {
        stack_->removeWidget(waiting_);
        waiting_->deleteLater();
        // Cleared so that a later wait, for instance after the account has gone, makes a new
        // screen and does not use the deleted one.
        waiting_ = nullptr;
    }
    stack_->setCurrentWidget(main_);

    // The first page has nothing to go back to, and the spinner stands for work that is under way,
    // so neither offers the back button.
    const bool atStart = pageState_ == PageState::SELECT_USER || pageState_ == PageState::SPINNER;
    back_->setVisible(!atStart);
    backGap_->setVisible(atStart);

    // The pads and the code form keep what is typed: they are made again only when the page
    // changes. The lists follow every change of their data.
    const bool keeps = pageState_ == PageState::PIN_VALIDATION || pageState_ == PageState::SETUP_PIN
        || pageState_ == PageState::FORGOT_PIN || pageState_ == PageState::SPINNER;
    // If a device update arrives after three digits have been typed, both states are
    // PIN_VALIDATION and the pad stays with its digits. After a language change shownState_ is
    // empty, so the page is made again.
    if (keeps && shownState_ == pageState_ && content_)
        return;
    if (content_) {
        // Hidden at once but deleted later: the tap or signal that led here may come from a widget
        // inside this content, and that widget must survive until its handler returns.
        contentLayout_->removeWidget(content_);
        content_->hide();
        content_->deleteLater();
    }
    // Both point into the content just let go. buildContent() sets them again on the pages that
    // have them.
    pad_ = nullptr;
    forgotPin_ = nullptr;
    content_ = buildContent();
    contentLayout_->addWidget(content_);
    shownState_ = pageState_;
    // Done after the pad has its place in the layout, so that keys go to it without a click first.
    if (pad_)
        pad_->setFocus(Qt::OtherFocusReason);
}

QWidget* DesktopSelectUserView::buildContent()
{
    switch (pageState_) {
    case PageState::SELECT_USER:
    case PageState::SELECT_ADMIN_USERS:
        return buildUserList();
    case PageState::PIN_VALIDATION: {
        // Not the avatar picked here: this is the one the hub has selected at present. The pad is
        // given both.
        const std::optional<Avatar>& current = services_.hub.streams().selectedAvatar.currentValue();
        pad_ = new MobilePinVerifyView(
            MobilePinVerifyView::Params {
                .pins = selectedAvatarPin_ ? QStringList { *selectedAvatarPin_ } : QStringList(),
                .currentAvatar = current,
                .avatar = selectedAvatar_,
                .viewType = PinViewType::EMBEDDED,
                .onSuccess =
                    [this] {
                        // The pick may have been cleared by goBack(), so it is checked when the
                        // pad reports and not when the pad is made.
                        if (selectedAvatar_)
                            navigateToModes(*selectedAvatar_);
                    },
                .onPinReset = [this] { setPageState(PageState::SETUP_PIN); },
                .key = QStringLiteral("pin_validation"),
            },
            services_.pins);
        return onBlue(pad_);
    }
    // Reached from the pad's PIN reset and from an accepted code. savePin() then leads on to the
    // modes.
    case PageState::SETUP_PIN:
        pad_ = new MobilePinVerifyView(
            // No avatar: the pad then asks for a new PIN and for its confirmation, not for
            // the PIN the person has forgotten.
            MobilePinVerifyView::Params {
                .viewType = PinViewType::EMBEDDED,
                .onPinCreated = [this](QString pin) { return savePin(std::move(pin)); },
                .key = QStringLiteral("pin_creation"),
            },
            services_.pins);
        return onBlue(pad_);
    case PageState::FORGOT_PIN: {
        QString email;
        const QList<User> users = services_.hub.streams().listOfUsers.currentValue().value_or(QList<User>());
        for (const User& user : users) {
            // Looked up afresh in the hub's users. onTapAvatar() has already refused a parent
            // without an address, so the text is empty here only if the users or the pick have
            // changed since.
            if (selectedAvatar_ && user.id() == selectedAvatar_->userId())
                email = user.email().value_or(QString()).trimmed();
        }
        forgotPin_ = new ForgotPinView(email, PinViewType::EMBEDDED, services_.pins);
        // Only a parent without a PIN comes here: the code comes before a first PIN.
        forgotPin_->setPurpose(ForgotPinView::Purpose::firstPin);
        // With this view as the context object, the connection ends when the view does. An
        // accepted code leads to choosing the PIN, anything else drops the pick and returns to the
        // first list.
        connect(forgotPin_, &ForgotPinView::finished, this, [this](bool accepted) {
            if (accepted)
                setPageState(PageState::SETUP_PIN);
            else
                goBack();
        });
        return forgotPin_;
    }
    case PageState::SELECT_MODE:
        return buildModeList();
    case PageState::SPINNER:
        return buildSpinner();
    }
    // A state outside the cases above still gets a widget, which matters because build() adds the
    // result to the layout without a null check.
    return buildSpinner();
}

QWidget* DesktopSelectUserView::buildUserList()
{
    const Theme theme = baseTheme();
    auto* view = new QWidget;
    auto* column = new QVBoxLayout(view);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(rowGap);
    column->addWidget(whiteTitle(splashText("select_user")));

    auto* rows = new QWidget;
    rows->setObjectName(QStringLiteral("select_user_rows"));
    auto* rowColumn = new QVBoxLayout(rows);
    rowColumn->setContentsMargins(0, 0, 0, 0);
    rowColumn->setSpacing(rowGap);
    for (const Avatar& avatar : listedAvatars()) {
        // The tap handler holds its own copy of the avatar, because the list it comes from is gone
        // once the loop ends.
        rowColumn->addWidget(new AvatarSelectorRowWidget(AvatarSelectorRowWidget::Params {
            .id = QStringLiteral("tid_user_") + avatar.id(),
            .avatar = avatar,
            .onTap = [this, avatar] { onTapAvatar(avatar); },
        }));
    }
    if (listsOther()) {
        // An avatar made up for display, so the row looks like its neighbours. It is not in
        // avatars_, and its tap goes to onTapOther() and not to onTapAvatar().
        Avatar::Fields other;
        other.name = splashText("other");
        other.userType = UserType::CHILD;
        rowColumn->addWidget(new AvatarSelectorRowWidget(AvatarSelectorRowWidget::Params {
            .id = QStringLiteral("tid_user_other"),
            .avatar = Avatar(otherAvatarId, other),
            .onTap = [this] { onTapOther(); },
        }));
    }
    rowColumn->addStretch(1);
    // Called after the last row has been added, because scrollingBox() measures the rows at that
    // moment.
    auto* box = scrollingBox(rows, listHeight(this));
    column->addWidget(box);

    auto* logout = new QHBoxLayout;
    logout->addStretch(1);
    auto* prefix = new PlainLabel(splashText("logout_prefix"));
    prefix->setFont(theme.font(Theme::TextRole::bodyLarge));
    QPalette prefixInk = prefix->palette();
    prefixInk.setColor(QPalette::WindowText, theme.colorScheme().onPrimary);
    prefix->setPalette(prefixInk);
    logout->addWidget(prefix);
    auto* link = new TextButtonT(
        QStringLiteral("global::log_out"), text("global", "log_out"), [this] { logOut().then([] {}); },
        &ButtonStyles::LINK_ON_DARK());
    link->setObjectName(QStringLiteral("global::log_out"));
    logout->addWidget(link);
    logout->addStretch(1);
    column->addLayout(logout);
    return view;
}

QWidget* DesktopSelectUserView::buildModeList()
{
    const Theme theme = baseTheme();
    auto* view = new QWidget;
    auto* column = new QVBoxLayout(view);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(rowGap);
    const QString name = selectedAvatar_ ? selectedAvatar_->name() : QString();
    column->addWidget(whiteTitle(StringExtensions::inject(splashText("select_mode_for"), name)));

    auto* rows = new QWidget;
    rows->setObjectName(QStringLiteral("select_mode_rows"));
    auto* rowColumn = new QVBoxLayout(rows);
    rowColumn->setContentsMargins(0, 0, 0, 0);
    rowColumn->setSpacing(modeRowGap);
    // Falls back to zeros when no time has been worked out; navigateToModes() fills the value
    // before it opens this page.
    const std::pair<qint64, qint64> timeLeft = timeLeftToday_.value_or(std::pair<qint64, qint64>(0, 0));
    for (const ModeAllowance& allowance : allowedModes_.value_or(QList<ModeAllowance>())) {
        // Copied for the handler, so a tap applies to the avatar the list was built for even if
        // the pick changes before the row is deleted.
        const std::optional<Avatar> avatar = selectedAvatar_;
        const Profile mode = allowance.profile();
        auto* row = new ModeSelectorRowWidget(
            ModeSelectorRowWidget::Params {
                .modeAllowance = allowance,
                .onTap =
                    [this, avatar, mode] {
                        if (avatar)
                            onTapMode(*avatar, mode).then([] {});
                    },
                .timeLeftToday = timeLeft,
            },
            services_.time, &services_.holder);
        rowColumn->addWidget(row);
    }
    rowColumn->addStretch(1);
    if (allowedModes_ && allowedModes_->isEmpty()) {
        column->addWidget(noModeNote());
        return view;
    }
    auto* box = scrollingBox(rows, listHeight(this));
    column->addWidget(box);

    // Not set for an empty list, so this note and noModeNote() do not appear together. The closed
    // modes stay listed above it.
    if (blockedNote_) {
        auto* note = new RoundedBox(QColor::fromRgba(KitPalette::white), std::nullopt, 12);
        note->setObjectName(QStringLiteral("select_mode_blocked_note"));
        auto* line = new QHBoxLayout(note);
        line->addWidget(
            MaterialIconFont::label(MaterialGlyph::info, QColor::fromRgba(KitPalette::accentBlue), 22));
        auto* message = new PlainLabel(text("switch_mode", "blocked_modes_available_to_use_tooltip"));
        message->setWordWrap(true);
        message->setFont(theme.font(Theme::TextRole::bodyMedium));
        line->addWidget(message, 1);
        column->addWidget(note);
        // A parent is never kept from the console by the hour: with no mode open now (at night,
        // say) the parent goes on without one, as when there is no mode at all.
        if (selectedAvatar_ && selectedAvatar_->isAdmin()) {
            // The button holds its own copy, as goOnWithoutMode() may run when selectedAvatar_ has
            // already changed.
            const Avatar avatar = *selectedAvatar_;
            auto* goOn = new ProgressButton(ProgressButton::Params {
                .id = QStringLiteral("page_splash::go_on_without_mode"),
                .onPressed = [this, avatar] { goOnWithoutMode(avatar).then([] {}); },
                .styles = ButtonStyles::PRIMARY(),
                .text = splashText("go_on_without_mode"),
                .width = goOnWidth,
            });
            column->addWidget(goOn, 0, Qt::AlignHCenter);
        }
    }
    return view;
}

QWidget* DesktopSelectUserView::noModeNote()
{
    const Theme theme = baseTheme();
    auto* note = new RoundedBox(QColor::fromRgba(KitPalette::white), std::nullopt, 12);
    note->setObjectName(QStringLiteral("select_mode_none"));
    auto* lines = new QVBoxLayout(note);
    lines->setContentsMargins(16, 14, 16, 14);
    lines->setSpacing(8);
    auto* heading = new PlainLabel(text("switch_mode", "no_modes_available_for_you"));
    QFont headingFont = theme.font(Theme::TextRole::titleMedium);
    headingFont.setBold(true);
    heading->setFont(headingFont);
    lines->addWidget(heading);
    const bool parent = selectedAvatar_ && selectedAvatar_->isAdmin();
    // Counts all profiles of the hub, not those allowed to this avatar. Profiles that have not
    // arrived count as none.
    const bool familyHasModes
        = !services_.hub.streams().listOfProfiles.currentValue().value_or(QList<Profile>()).isEmpty();
    // A child whose family has modes asks for one of them; without any, a parent must add one.
    QString explanation = text("switch_mode", "no_modes_available_for_you_kid");
    // A parent gets their own text whether or not the family has modes. A child reads the first
    // text when modes exist and the last when there are none.
    if (parent)
        explanation = splashText("no_mode_parent_goes_on");
    else if (!familyHasModes)
        explanation = splashText("no_mode_in_family_kid");
    auto* message = new PlainLabel(explanation);
    message->setObjectName(QStringLiteral("select_mode_none_message"));
    message->setWordWrap(true);
    message->setFont(theme.font(Theme::TextRole::bodyMedium));
    lines->addWidget(message);
    if (parent) {
        // parent is true only when selectedAvatar_ is set, so the value can be taken without
        // another check.
        const Avatar avatar = *selectedAvatar_;
        auto* goOn = new ProgressButton(ProgressButton::Params {
            .id = QStringLiteral("page_splash::go_on_without_mode"),
            .onPressed = [this, avatar] { goOnWithoutMode(avatar).then([] {}); },
            .styles = ButtonStyles::PRIMARY(),
            .text = splashText("go_on_without_mode"),
            .width = goOnWidth,
        });
        lines->addWidget(goOn, 0, Qt::AlignHCenter);
    }
    return note;
}

QWidget* DesktopSelectUserView::buildSpinner()
{
    auto* holder = new QWidget;
    holder->setObjectName(QStringLiteral("select_user_spinner"));
    auto* line = new QHBoxLayout(holder);
    // The stretches on both sides keep the spinner in the middle of the row.
    line->addStretch(1);
    line->addWidget(new SpinnerWidget(QColor::fromRgba(KitPalette::white), spinnerSize));
    line->addStretch(1);
    return holder;
}

void DesktopSelectUserView::resizeEvent(QResizeEvent* event)
{
    BaseState::resizeEvent(event);
    // The width is that of the whole view, although the logo and the content stand in its right
    // half. At 1000 pixels the logo may be 160 wide and each side margin is 50.
    const int width = event->size().width();
    logo_->setMaximumWidth(static_cast<int>(width * logoWidthShare));
    const int margin = static_cast<int>(width * sideMarginShare / 2);
    contentArea_->setContentsMargins(margin, 0, margin, 0);
}

} // namespace zentavo

#include "moc_desktop_select_user_view.cpp"
