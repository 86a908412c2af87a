/*
 * Lets a person move to another avatar on the same device, open their own modes or sign out. Four
 * hub streams feed the view's fields, and each change redraws the body through updState() and
 * build(). Tapping a row runs onTapAvatar(), which awaits proveIdentity() and opens the mode
 * choice only on a positive answer. That check may ask for a PIN or lead a parent through setting
 * a first one. The coroutines that go on to use the view after a popup hold a share of the alive_
 * flag, which the destructor turns false.
 */
#include "ui/switch_user/mobile_switch_user_view.h"

#include "foundation/loc_key.h"
#include "foundation/log_service.h"
#include "foundation/secure_platform.h"
#include "foundation/toast_type.h"
#include "foundation/user_type.h"
#include "hub/global_data_holder.h"
#include "hub/parent_proof.h"
#include "hub/selected_dependencies_service.h"
#include "model/avatar_list_extension.h"
#include "model/user.h"
#include "services/user_service.h"
#include "ui/switch_user/switch_user_services.h"
#include "widgets/buttons/button_styles.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/buttons/zt_icon_button.h"
#include "widgets/chips/avatar_selector_row_widget.h"
#include "widgets/dialogs/dialog_body.h"
#include "widgets/images/avatar_image_widget_new.h"
#include "widgets/layout/divider.h"
#include "widgets/layout/screen_frame.h"
#include "widgets/navigation/screen_openers.h"
#include "widgets/overlay/blurred_popup.h"
#include "widgets/overlay/toast_presenter.h"
#include "widgets/overlay/widget_extension.h"
#include "widgets/pin/forgot_pin_view.h"
#include "widgets/pin/mobile_pin_verify_view.h"
#include "widgets/pin/pin_services.h"
#include "widgets/text/elided_label.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_icons.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/material_icon_font.h"
#include "widgets/theme/theme.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>

namespace zentavo {

namespace {

constexpr int avatarSize = 48;
const QMargins formPadding(20, 16, 20, 20);
constexpr int rowGap = 16;
constexpr int titlePixelSize = 24;
constexpr int namePixelSize = 18;

QString text(const char* page, const char* key)
{
    return LocKey(QString::fromLatin1(page), QString::fromLatin1(key)).text();
}

// Plain text is forced so that characters such as < in a name are shown as typed and not read as
// markup. The label has no parent yet; the layout it is added to gives it one.
QLabel* label(const QString& shown, int pixelSize, bool bold)
{
    auto* result = new PlainLabel(shown);
    result->setTextFormat(Qt::PlainText);
    QFont font = baseTheme().font(Theme::TextRole::bodyLarge);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    result->setFont(font);
    return result;
}

} // namespace

MobileSwitchUserView::MobileSwitchUserView(const SwitchUserServices& services, QWidget* parent)
    : BaseState(&services.holder, parent)
    , services_(services)
{
    setObjectName(QStringLiteral("MobileSwitchUserView"));
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(16, 0, 16, 16);
    frame_ = new ScreenFrame(this);
    column_->addWidget(frame_);
    setMinimumWidth(420);
}

MobileSwitchUserView::~MobileSwitchUserView()
{
    *alive_ = false;
    // Clean-up runs here only if the view is still mounted. The flag is turned false before it, so
    // that a coroutine resuming later does not touch the view.
    if (isMounted())
        MobileSwitchUserView::dispose();
}

void MobileSwitchUserView::dispose()
{
    HubStreams& streams = services_.hub.streams();
    // Each handle is swapped for an empty one as it is passed on, so a second call never hands
    // over the same registration again.
    streams.selectedDevice.removeListener(std::exchange(deviceHandle_, {}));
    streams.listOfAvatars.removeListener(std::exchange(avatarsHandle_, {}));
    streams.selectedAvatar.removeListener(std::exchange(avatarHandle_, {}));
    streams.lastSessionByAvatarAndDevice.removeListener(std::exchange(sessionsHandle_, {}));
    BaseState::dispose();
}

QCoro::Task<void> MobileSwitchUserView::postInit()
{
    HubStreams& streams = services_.hub.streams();
    deviceHandle_ = streams.selectedDevice.listen(this, [this](const std::optional<Device>& device) {
        device_ = device;
        orderAvatars();
        updState();
    });
    avatarsHandle_ = streams.listOfAvatars.listen(this, [this](const std::optional<QList<Avatar>>& avatars) {
        hubAvatars_ = avatars;
        orderAvatars();
        updState();
    });
    // The order follows the sessions as they are known, whichever of the three came last.
    sessionsHandle_ = streams.lastSessionByAvatarAndDevice.listen(
        this, [this](const std::optional<HubStreams::LastSessionByDevice>&) {
            orderAvatars();
            updState();
        });
    // The current avatar affects which rows are left out, not their order, so this listener
    // redraws without sorting again.
    avatarHandle_ = streams.selectedAvatar.listen(this, [this](const std::optional<Avatar>& avatar) {
        currentAvatar_ = avatar;
        updState();
    });
    co_return;
}

void MobileSwitchUserView::orderAvatars()
{
    if (!hubAvatars_) {
        // An unset list, unlike an empty one, makes build() show the loading state.
        avatars_.reset();
        return;
    }
    // The PC's own id, as the choice of user orders them, even before its record arrives.
    std::optional<QString> deviceId = services_.holder.deviceId().currentValue();
    if (!deviceId && device_)
        deviceId = device_->id();
    avatars_ = AvatarListExtension::sortByLastSession(
        *hubAvatars_, services_.hub.streams().lastSessionByAvatarAndDevice.currentValue(), deviceId);
}

QList<Avatar> MobileSwitchUserView::others() const
{
    QList<Avatar> shown;
    // The list of hidden users is part of the device record, so no rows are offered until that
    // record is here; otherwise hidden users would show up for a moment.
    if (!device_ || !avatars_)
        return shown;
    const DocumentList& blackList = device_->fields().usersBlackList;
    for (const Avatar& avatar : *avatars_) {
        // The list holds user ids, while the current avatar is matched by avatar id. With avatars
        // A, B and C, A in use and C's user on the list, only B is returned. Entries that are not
        // text are passed over.
        const bool hidden = std::any_of(blackList.begin(), blackList.end(),
            [&](const DocumentValue& entry) { return entry.isText() && entry.toText() == avatar.userId(); });
        if (!hidden && !(currentAvatar_ && currentAvatar_->id() == avatar.id()))
            shown.append(avatar);
    }
    return shown;
}

ButtonStylePair MobileSwitchUserView::switchModeStyle() const
{
    // The outline keeps the kit's side padding clear of the icon and the label.
    ButtonStylePair style = ButtonStyles::CUSTOM_OUTLINED(switchModeColour());
    // Set on a copy, so other buttons with the same outlined style keep their padding.
    style.padding = baseTheme().buttonDefaults().padding;
    return style;
}

QColor MobileSwitchUserView::switchModeColour() const
{
    if (const std::optional<Profile>& mode = services_.hub.streams().selectedProfile.currentValue())
        return QColor::fromRgba(static_cast<QRgb>(mode->fields().bgColor));
    return QColor::fromRgba(noModeColour);
}

QCoro::Task<void> MobileSwitchUserView::openOwnModes()
{
    if (!currentAvatar_)
        co_return;
    const QPointer<MobileSwitchUserView> self(this);
    // The avatar to choose for and the current one are the same here, unlike in onTapAvatar(),
    // where they differ.
    MobileSwitchProfileArgs args {
        .showClose = false,
        .avatarId = currentAvatar_->id(),
        .deviceId = device_ ? std::optional<QString>(device_->id()) : std::nullopt,
        .currentAvatarId = currentAvatar_->id(),
        .currentDeviceId = device_ ? device_->id() : QString(),
        .viewOnly = false,
    };
    co_await ScreenOpeners::shared().openSwitchProfileView(this, std::move(args));
    Q_UNUSED(self);
}

QCoro::Task<void> MobileSwitchUserView::onTapAvatar(Avatar avatar)
{
    // The coroutine takes its own share of the flag, so it can still be read when the view, and
    // alive_ with it, has been destroyed.
    const std::shared_ptr<bool> alive = alive_;
    // A record that could not be read is shown, never acted on.
    if (avatar.isPlaceholder() || !currentAvatar_)
        co_return;
    // Copied before the proof, because currentAvatar_ may change or become unset while a popup is
    // open.
    const QString currentAvatarId = currentAvatar_->id();
    const bool proved = co_await proveIdentity(avatar);
    // The flag must be tested first: the lines below read services_, a member of the view.
    if (!*alive || !proved)
        co_return;
    const std::optional<QString> deviceId = services_.holder.deviceId().currentValue();
    MobileSwitchProfileArgs args {
        .showClose = false,
        .avatarId = avatar.id(),
        .deviceId = deviceId,
        .currentAvatarId = currentAvatarId,
        .currentDeviceId = deviceId.value_or(QString()),
        .viewOnly = false,
    };
    co_await ScreenOpeners::shared().openSwitchProfileView(this, std::move(args));
}

QCoro::Task<bool> MobileSwitchUserView::proveIdentity(Avatar avatar)
{
    const std::shared_ptr<bool> alive = alive_;
    // Elsewhere the device is the person's own: no PIN is asked.
    if (!SecurePlatform::isDesktopHost())
        co_return true;
    std::optional<User> user;
    for (const User& each : services_.hub.streams().listOfUsers.currentValue().value_or(QList<User>())) {
        if (each.id() == avatar.userId())
            user = each;
    }
    // An empty PIN is treated like none, so the person is not asked for something that cannot be
    // typed.
    const std::optional<QString> pin
        = user && user->pin() && !user->pin()->isEmpty() ? user->pin() : std::nullopt;
    if (pin) {
        auto* pad = new MobilePinVerifyView(
            MobilePinVerifyView::Params {
                .pins = { *pin },
                .currentAvatar = currentAvatar_,
                .avatar = avatar,
                .viewType = PinViewType::POPUP,
            },
            services_.pins);
        const std::optional<QVariant> passed = co_await WidgetExtension::showInPopup(this, pad);
        // Closing the pad gives no value and counts as a refusal; only a popup result of true,
        // with the view still alive, lets the switch go on.
        co_return *alive&& passed && passed->toBool();
    }
    // From here on there is no PIN to ask for. An avatar that is not an admin goes through, and so
    // does an admin when switchNeedsProof() says the device and the current avatar do not call for
    // it.
    if (!avatar.isAdmin() || !ParentProof::switchNeedsProof(device_, currentAvatar_, services_.hub.streams()))
        co_return true;
    // A parent without a PIN where a child may be at the keyboard (a child in use, or a PC
    // children use): whoever taps the row would get a session without limits, so the parent
    // proves the account's address and sets a PIN first.
    const QString email = user ? user->email().value_or(QString()).trimmed() : QString();
    // The address was trimmed, so one made of spaces counts as missing. With nowhere to prove the
    // account, the switch is refused and a toast says why.
    if (email.isEmpty()) {
        ToastPresenter::showTopStyledToast(ToastPresenter::Options {
            .text = text("page_splash", "parent_pin_needs_email"), .type = ToastType::ERROR });
        co_return false;
    }
    co_return co_await setFirstParentPin(std::move(avatar), email);
}

// Runs two popups in a row: the first proves the address, the second takes the new PIN. The answer
// is true only if both end well.
QCoro::Task<bool> MobileSwitchUserView::setFirstParentPin(Avatar avatar, QString email)
{
    const std::shared_ptr<bool> alive = alive_;
    auto* form = new ForgotPinView(email, PinViewType::POPUP, services_.pins);
    form->setPurpose(ForgotPinView::Purpose::firstPin);
    // Turns the form's signal into the popup's result: true when accepted, no value otherwise. The
    // form is also the context object, so the connection ends with it.
    QObject::connect(form, &ForgotPinView::finished, form, [form](bool accepted) {
        BlurredPopup::close(form, accepted ? std::optional<QVariant>(true) : std::nullopt);
    });
    // The form has no ground of its own: on the white body of a dialog it covers this view
    // whole, rather than its texts lying over the rows and buttons below.
    const std::optional<QVariant> proved
        = co_await WidgetExtension::showInPopup(this, new DialogBody(form, formPadding, this));
    // Stopping here leaves the account as it was, since nothing is written before the second
    // popup.
    if (!*alive || !proved || !proved->toBool())
        co_return false;
    // The callback below is given these pointers and a copied id instead of `this`, so saving the
    // PIN does not depend on the view.
    UserService* users = &services_.users;
    LogService* log = &services_.log;
    const QString userId = avatar.userId();
    // No avatar: the pad asks for a new PIN and its confirmation.
    auto* pad = new MobilePinVerifyView(
        MobilePinVerifyView::Params {
            .viewType = PinViewType::POPUP,
            .onPinCreated = [users, log, userId](QString pin) -> QCoro::Task<Outcome<void>> {
                // The captures belong to the lambda object, which may be gone once the coroutine
                // has been suspended. Local copies live in the coroutine's own frame and stay
                // valid after the awaits.
                UserService& service = *users;
                LogService& logger = *log;
                const QString id = userId;
                // Only the salted digest is stored.
                const std::optional<QString> stored = co_await User::encode(std::move(pin));
                QCoro::Task<Outcome<void>> write = service.update(
                    id, DocumentMap { { QStringLiteral("pin"), stored.value_or(QString()) } });
                const Outcome<void> saved = co_await std::move(write);
                if (saved.ok()) {
                    ToastPresenter::showTopStyledToast(ToastPresenter::Options {
                        .text = text("mobile_pin_verify", "new_pin_set"), .type = ToastType::SUCCESS });
                } else {
                    logger.warnN(QStringLiteral("New PIN not saved: ") + saved.error().message());
                    ToastPresenter::showTopStyledToast(ToastPresenter::Options {
                        .text = text("mobile_pin_verify", "new_pin_not_saved"), .type = ToastType::ERROR });
                }
                // The pad receives the outcome as well, so it learns of a failed write and not
                // just the person reading the toast.
                co_return saved;
            },
        },
        services_.pins);
    const std::optional<QVariant> created = co_await WidgetExtension::showInPopup(this, pad);
    co_return *alive&& created && created->toBool();
}

void MobileSwitchUserView::build()
{
    // The old body is hidden and deleted later, not at once: a redraw may be set off by one of its
    // own buttons, whose handler would still be running. Hiding keeps it from showing until then.
    if (body_) {
        frame_->removeContent(body_);
        body_->hide();
        body_->deleteLater();
        body_ = nullptr;
    }
    // Both buttons belonged to the old body. They are cleared before the early return below, so
    // neither pointer is left dangling while the view is loading.
    switchMode_ = nullptr;
    logOut_ = nullptr;
    // The device is not required here: without it the current avatar and the buttons are drawn,
    // and others() returns no rows.
    if (!initialised() || !avatars_ || !currentAvatar_) {
        frame_->showLoading();
        return;
    }
    const Theme theme = baseTheme();
    body_ = new QWidget;
    auto* layout = new QVBoxLayout(body_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(rowGap);

    auto* header = new QHBoxLayout;
    QLabel* title = label(text("global", "change_user"), titlePixelSize, true);
    title->setObjectName(QStringLiteral("switch_user_title"));
    header->addWidget(title, 1);
    header->addWidget(new ZtIconButton(ZtIconButton::Params {
        .icon = KitIcons::icon(KitIcons::Kind::Close, KitPalette::label()),
        .onPressed = [this] { BlurredPopup::close(this); },
        .tooltip = text("global", "close"),
        .id = QStringLiteral("choose_bonus_close"),
    }));
    layout->addLayout(header);

    auto* current = new QHBoxLayout;
    current->addWidget(new AvatarImageWidgetNew(
        AvatarImageWidgetNew::Params { .avatar = currentAvatar_, .size = avatarSize }));
    auto* names = new QVBoxLayout;
    // A long name ends in "…": the switch-mode button beside it keeps its place.
    auto* name = new ElidedLabel(currentAvatar_->name());
    QFont nameFont = baseTheme().font(Theme::TextRole::bodyLarge);
    nameFont.setPixelSize(namePixelSize);
    nameFont.setBold(true);
    name->setFont(nameFont);
    name->setObjectName(QStringLiteral("switch_user_current_name"));
    names->addWidget(name);
    // The namespace is spelled out because the local label `title` hides the function of that
    // name.
    names->addWidget(label(zentavo::title(currentAvatar_->userType()),
        theme.font(Theme::TextRole::bodySmall).pixelSize(), false));
    current->addLayout(names, 1);
    // The handler awaits openOwnModes() before it reports success, so the button's action lasts
    // until that call has come back.
    switchMode_ = new ProgressButton(ProgressButton::Params {
        .id = QStringLiteral("drawer_mobile::menu_switch_mode"),
        .onPressedAsync = [this]() -> QCoro::Task<Outcome<void>> {
            co_await openOwnModes();
            co_return Outcome<void>::success();
        },
        .styles = switchModeStyle(),
        .text = text("drawer_mobile", "menu_switch_mode"),
        .icon = MaterialIconFont::icon(MaterialGlyph::cached, switchModeColour()),
    });
    // At least the usual width, wider where the label needs it (longer languages).
    switchMode_->setFixedWidth(std::max(switchModeWidth, switchMode_->sizeHint().width()));
    current->addWidget(switchMode_);
    layout->addLayout(current);

    layout->addWidget(new Divider({ .margin = 1 }));
    for (const Avatar& avatar : others()) {
        // The tap handler keeps its own copy of the avatar, as the list returned by others() is
        // gone after the loop. The empty then() lets the task run on without anyone waiting for
        // it.
        layout->addWidget(new AvatarSelectorRowWidget(AvatarSelectorRowWidget::Params {
            .id = QStringLiteral("tid_user_") + avatar.id(),
            .avatar = avatar,
            .onTap = [this, avatar] { onTapAvatar(avatar).then([] {}); },
        }));
    }
    // Takes up the spare height, so the sign-out button stays at the bottom when there are few
    // rows.
    layout->addStretch(1);
    // The sign-out action captures the holder and not the view, because signing out may take the
    // view down while the call is still running.
    GlobalDataHolder* holder = &services_.holder;
    logOut_ = new ProgressButton(ProgressButton::Params {
        .id = QStringLiteral("drawer_mobile::menu_log_me_out"),
        .onPressedAsync = [holder]() -> QCoro::Task<Outcome<void>> {
            // Read from the capture before the first await and kept in the coroutine's frame, as
            // the lambda may go together with its button.
            GlobalDataHolder& signedIn = *holder;
            co_await signedIn.avatarSignOut();
            co_return Outcome<void>::success();
        },
        .styles = ButtonStyles::PRIMARY_WHITE_ERROR(),
        .text = text("drawer_mobile", "menu_log_me_out"),
        .width = logOutWidth,
    });
    layout->addWidget(logOut_, 0, Qt::AlignHCenter);
    frame_->showContent(body_);
}

} // namespace zentavo

#include "moc_mobile_switch_user_view.cpp"
