/*
 * Runs the sheet in which a mode is chosen for one avatar and applied to one device. Six stream
 * listeners each store their part of the data and call updateListOfProfiles, which finds the
 * current mode, sorts the allowances and redraws. Tapping a card only changes selectedModeId_; the
 * apply button hands that id to onTapMode, which writes the change and closes the sheet. While
 * applying_ is set, cards do not react, the footer buttons are disabled and a complete set of data
 * is stored without a redraw. build makes the whole body again from the stored values.
 */
#include "widgets/mode/switch_profile_view.h"

#include "foundation/int_extensions.h"
#include "foundation/loc_key.h"
#include "foundation/log_service.h"
#include "foundation/secure_platform.h"
#include "foundation/string_extensions.h"
#include "foundation/time_service.h"
#include "foundation/toast_type.h"
#include "foundation/user_type.h"
#include "hub/global_data_holder.h"
#include "hub/selected_dependencies_service.h"
#include "services/action_service.h"
#include "services/mode_rule_service.h"
#include "services/profile_service.h"
#include "services/time_bar_service.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/buttons/text_button_t.h"
#include "widgets/buttons/zt_icon_button.h"
#include "widgets/images/avatar_image_widget_new.h"
#include "widgets/mode/mode_selector_row_widget.h"
#include "widgets/mode/switch_profile_services.h"
#include "widgets/navigation/navigation_service.h"
#include "widgets/navigation/navigator.h"
#include "widgets/overlay/blurred_popup.h"
#include "widgets/overlay/toast_presenter.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_icons.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/material_icon_font.h"
#include "widgets/theme/theme.h"
#include "widgets/waiting/spinner_widget.h"
#include "widgets/waiting/waiting_screen.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace zentavo {

namespace {

constexpr int rowGap = 16;
constexpr int avatarSize = 48;
constexpr int switchProfileSpinnerSize = 50;
constexpr int buttonWidth = 160;
const QString modesRoute = QStringLiteral("/modes");

QString modeText(const char* key)
{
    return LocKey(QStringLiteral("switch_mode"), QString::fromLatin1(key)).text();
}

QString switchProfileGlobalText(const char* key)
{
    return LocKey(QStringLiteral("global"), QString::fromLatin1(key)).text();
}

QLabel* label(const QString& text, Theme::TextRole role, bool bold = false)
{
    const Theme theme = baseTheme();
    auto* shown = new PlainLabel(text);
    QFont font = theme.font(role);
    if (bold)
        font.setBold(true);
    shown->setFont(font);
    shown->setWordWrap(true);
    return shown;
}

// QString::compare promises only the sign of its result, so this brings it to -1, 0 or 1.
int sign(qint64 value)
{
    return value < 0 ? -1 : (value > 0 ? 1 : 0);
}

} // namespace

// Sets up only the empty column; the listeners are attached in postInit and the content comes from
// build. With no set given and none registered, the first resolve throws before the base class is
// constructed.
SwitchProfileView::SwitchProfileView(
    MobileSwitchProfileArgs args, const SwitchProfileServices* services, QWidget* parent)
    : BaseState(&SwitchProfileServices::resolve(services).holder, parent)
    , args_(std::move(args))
    , services_(SwitchProfileServices::resolve(services))
{
    setObjectName(QStringLiteral("SwitchProfileView"));
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(16, 0, 16, 16);
}

// The shared flag is cleared first, so an onTapMode still waiting for its write finds out on
// resuming that the members are gone. A sheet that is still mounted is then disposed here, which
// takes its listeners off the streams before the members they write to are destroyed.
SwitchProfileView::~SwitchProfileView()
{
    *alive_ = false;
    if (isMounted())
        SwitchProfileView::dispose();
}

void SwitchProfileView::dispose()
{
    // std::exchange empties each handle as it is handed over, so a second dispose does not pass
    // the same handle again. The base class comes last, after the listeners are gone.
    HubStreams& streams = services_.hub.streams();
    streams.listOfAvatars.removeListener(std::exchange(avatarsHandle_, {}));
    streams.avatarsBalances.removeListener(std::exchange(balancesHandle_, {}));
    streams.listOfDevices.removeListener(std::exchange(devicesHandle_, {}));
    streams.listOfProfiles.removeListener(std::exchange(modesHandle_, {}));
    streams.listOfTodaysAccountSessions.removeListener(std::exchange(sessionsHandle_, {}));
    streams.listOfModeRules.removeListener(std::exchange(rulesHandle_, {}));
    BaseState::dispose();
}

QCoro::Task<void> SwitchProfileView::postInit()
{
    // The listeners may receive their first values in any order. Avatar, balances, modes and rules
    // hold back the list until they are known; devices and sessions do not, so the list can appear
    // first and be refined when they arrive.
    HubStreams& streams = services_.hub.streams();
    avatarsHandle_ = streams.listOfAvatars.listen(this, [this](const std::optional<QList<Avatar>>& avatars) {
        // Reset before the search, so an avatar missing from a new delivery is forgotten and build
        // goes back to the waiting screen.
        targetAvatar_.reset();
        for (const Avatar& avatar : avatars.value_or(QList<Avatar>())) {
            if (avatar.id() == args_.avatarId)
                targetAvatar_ = avatar;
        }
        updateListOfProfiles();
    });
    balancesHandle_ = streams.avatarsBalances.listen(
        this, [this](const std::optional<QHash<QString, ActivityReward>>& balances) {
            // Separates balances that have not arrived from an avatar that has no entry: the first
            // holds back the list, the second counts as 0 tokens and lets it proceed.
            balancesKnown_ = balances.has_value();
            tokens_ = 0;
            if (balances) {
                const auto entry = balances->constFind(args_.avatarId);
                if (entry != balances->cend())
                    tokens_ = entry.value().tokens();
            }
            updateListOfProfiles();
        });
    devicesHandle_ = streams.listOfDevices.listen(this, [this](const std::optional<QList<Device>>& devices) {
        // Stays empty when the sheet was opened without a device id or the device is not in the
        // delivery; the allowances are then worked out without a device.
        targetDevice_.reset();
        for (const Device& device : devices.value_or(QList<Device>())) {
            if (args_.deviceId && device.id() == *args_.deviceId)
                targetDevice_ = device;
        }
        updateListOfProfiles();
    });
    modesHandle_ = streams.listOfProfiles.listen(this, [this](const std::optional<QList<Profile>>& modes) {
        modes_ = modes;
        updateListOfProfiles();
    });
    sessionsHandle_ = streams.listOfTodaysAccountSessions.listen(
        this, [this](const std::optional<QList<Session>>& sessions) {
            sessions_.clear();
            for (const Session& session : sessions.value_or(QList<Session>())) {
                if (session.fields().avatarId == args_.avatarId)
                    sessions_.append(session);
            }
            // Newest update first. updateListOfProfiles relies on this order when it takes the
            // first session of the device as the latest one.
            std::stable_sort(sessions_.begin(), sessions_.end(), [](const Session& a, const Session& b) {
                return a.fields().updatedAt > b.fields().updatedAt;
            });
            updateListOfProfiles();
        });
    rulesHandle_ = streams.listOfModeRules.listen(this, [this](const std::optional<QList<ModeRule>>& rules) {
        // Rules not yet known are kept apart from a known list that is empty after filtering: only
        // the former stops updateListOfProfiles.
        if (rules)
            modeRules_ = ModeRuleService::filterByAvatarId(*rules, args_.avatarId);
        else
            modeRules_.reset();
        updateListOfProfiles();
    });
    co_return;
}

// A negative result puts a before b. The tests run from strongest to weakest: the current mode,
// the slot situation, the more recent start, having been started at all, and last the name. A
// later test is reached only when the earlier ones tie.
int SwitchProfileView::compareAllowances(const ModeAllowance& a, const ModeAllowance& b,
    const std::optional<QString>& currentModeId, const QHash<QString, QDateTime>& lastStartByMode,
    const QDateTime& now)
{
    const bool aCurrent = currentModeId && a.profile().id() == *currentModeId;
    const bool bCurrent = currentModeId && b.profile().id() == *currentModeId;
    if (aCurrent != bCurrent)
        return aCurrent ? -1 : 1;
    // The slot situation, b compared with a: the better situation first.
    if (const int bySlot = b.compareTo(a, now); bySlot != 0)
        return bySlot;
    const auto aStart = lastStartByMode.constFind(a.profile().id());
    const auto bStart = lastStartByMode.constFind(b.profile().id());
    const bool aStarted = aStart != lastStartByMode.cend();
    const bool bStarted = bStart != lastStartByMode.cend();
    // With a last started at 10:00 and b at 09:00 the result is -1, so a comes first. Equal start
    // times fall through to the names.
    if (aStarted && bStarted && aStart.value() != bStart.value())
        return aStart.value() > bStart.value() ? -1 : 1;
    if (aStarted != bStarted)
        return aStarted ? -1 : 1;
    // Reverse alphabetical: Z before A.
    return sign(b.profile().displayName().compare(a.profile().displayName()));
}

std::pair<qint64, qint64> SwitchProfileView::timeLeftToday() const
{
    // Without an avatar there is nothing to calculate from, so both values are 0.
    if (!targetAvatar_)
        return { 0, 0 };
    return services_.timeBar.getTimeLeftToday(*targetAvatar_, sessions_, tokens_);
}

qint64 SwitchProfileView::usedToday() const
{
    return TimeBarService::usedSeconds(sessions_);
}

void SwitchProfileView::updateListOfProfiles()
{
    // Leaves allowances_ as it was, so before the first complete set of data buildList shows its
    // spinner. The redraw is still needed, because the avatar alone is enough to replace the
    // waiting screen with the header.
    if (!targetAvatar_ || !modeRules_ || !modes_ || !balancesKnown_) {
        updState();
        return;
    }
    if (args_.deviceId && !sessions_.isEmpty()) {
        currentModeId_.reset();
        for (const Session& session : sessions_) {
            // Only the device's latest session decides, and the loop stops there either way. If
            // the 12:00 session is finished and one from 11:00 is not, the device has no current
            // mode; the older session is not consulted.
            if (session.fields().deviceId == *args_.deviceId) {
                if (!session.fields().finished)
                    currentModeId_ = session.fields().profileId;
                break;
            }
        }
        // The current mode is preselected only while nothing is chosen, so a later delivery does
        // not overwrite the user's choice.
        if (!selectedModeId_)
            selectedModeId_ = currentModeId_;
    }

    QList<ModeAllowance> allowed
        = services_.profiles.getAllowedModesForAvatar(args_.avatarId, targetDevice_, *modeRules_, *modes_,
            services_.hub.currentActivities(args_.avatarId), sessions_, services_.modeRules);
    // One reading of the clock serves the whole sort. Reading it in each comparison could change a
    // slot's situation halfway, and a sort needs an order that stays consistent.
    const QDateTime now = services_.time.dateTimeNow();
    QHash<QString, QDateTime> lastStarts;
    const HubStreams::LastSessionByMode byMode
        = services_.hub.streams().lastSessionByAvatarAndMode.currentValue().value_or(
            HubStreams::LastSessionByMode {});
    for (auto it = byMode.cbegin(); it != byMode.cend(); ++it) {
        // The first part of the key is the avatar id and the last part the mode id. Other avatars'
        // starts are left out, since compareAllowances looks up by mode id alone.
        if (it.key().first() == args_.avatarId)
            lastStarts.insert(it.key().last(), it.value());
    }
    const std::optional<QString> current = currentModeId_;
    std::stable_sort(allowed.begin(), allowed.end(), [&](const ModeAllowance& a, const ModeAllowance& b) {
        return compareAllowances(a, b, current, lastStarts, now) < 0;
    });
    allowances_ = allowed;

    // A lone real mode is chosen without a tap, but only when nothing is current or selected and
    // no write is running. Setting selectedModeId_ also makes this condition false for later
    // deliveries, so the automatic apply below is not started again by them.
    if (!args_.viewOnly && !selectedModeId_ && !currentModeId_ && allowed.size() == 1 && !applying_
        && !allowed.first().profile().isPlaceholder()) {
        const Profile only = allowed.first().profile();
        selectedModeId_ = only.id();
        // Only for an admin avatar, and only if the mode can be used at this moment; otherwise the
        // mode is merely preselected and waits for the apply button. onTapMode does its own
        // redraws, hence the return before the one below.
        if (targetAvatar_->isAdmin() && allowed.first().isAvailableNow(timeLeftToday(), now)) {
            ToastPresenter::showTopStyledToast(ToastPresenter::Options {
                .text = StringExtensions::inject(modeText("auto_applying_mode_toast"), only.displayName()),
                .type = ToastType::SUCCESS });
            onTapMode(only.id()).then([](const Outcome<void>&) {});
            return;
        }
    }
    // During a write the new data is stored but not drawn. onTapMode redraws after a failure,
    // which then shows whatever arrived meanwhile.
    if (!applying_)
        updState();
}

void SwitchProfileView::selectMode(const QString& modeId)
{
    // A choice made during a write would mark one mode as selected while another is being applied.
    if (args_.viewOnly || applying_)
        return;
    selectedModeId_ = modeId;
    updState();
}

QCoro::Task<Outcome<void>> SwitchProfileView::onTapMode(std::optional<QString> modeId)
{
    // The coroutine keeps its own share of the flag, because the sheet may be destroyed while the
    // write is awaited. After that even reading a member would be invalid, so the flag is tested
    // before anything else on resuming.
    const std::shared_ptr<bool> alive = alive_;
    if (!modeId)
        co_return Error(QStringLiteral("no-mode"), QStringLiteral("No mode chosen"));
    applying_ = true;
    updState();
    std::optional<Profile> mode;
    // The id is looked up in the latest allowances, not trusted from the tap: a mode that a
    // delivery has since removed, or a placeholder, is not found and ends in the "incomplete"
    // error.
    for (const ModeAllowance& allowance : allowances_.value_or(QList<ModeAllowance>())) {
        if (allowance.profile().id() == *modeId && !allowance.profile().isPlaceholder())
            mode = allowance.profile();
    }
    if (!mode || !args_.deviceId || !targetAvatar_) {
        applying_ = false;
        updState();
        co_return Error(QStringLiteral("incomplete"), QStringLiteral("No device, avatar or mode to change"));
    }
    // On a parent's web console nobody is selected: the person signed in acts.
    std::optional<Avatar> actor = services_.hub.streams().selectedAvatar.currentValue();
    if (!actor) {
        const std::optional<QString>& signedIn = services_.holder.authUid().currentValue();
        for (const Avatar& avatar :
            services_.hub.streams().listOfAvatars.currentValue().value_or(QList<Avatar>())) {
            // An empty uid is not compared, since it would match an avatar whose userId is empty
            // too. If no avatar matches, the action receives a null actor.
            if (signedIn && !signedIn->isEmpty() && avatar.userId() == *signedIn)
                actor = avatar;
        }
    }
    // The actor is passed by pointer. It points at a local of this coroutine, whose frame stays
    // alive across the co_await, so it remains valid until the write has finished.
    QCoro::Task<Outcome<QString>> write = services_.actions.changeModeAction(
        actor ? &*actor : nullptr, args_.currentDeviceId, *targetAvatar_, *args_.deviceId, *mode);
    const Outcome<QString> written = co_await std::move(write);
    if (!*alive)
        co_return Outcome<void>::success();
    // Cleared before either outcome is handled, because both the failure path and a close that
    // does not succeed redraw the sheet, and the buttons must then be enabled again.
    applying_ = false;
    if (!written.ok()) {
        // The sheet stays open with the choice, so it can be applied again.
        ToastPresenter::showTopStyledToast(
            ToastPresenter::Options { .text = modeText("mode_change_not_sent"), .type = ToastType::ERROR });
        updState();
        co_return written.error();
    }
    close();
    co_return Outcome<void>::success();
}

void SwitchProfileView::close()
{
    // When no popup was closed the sheet stays on screen, so it is redrawn; after a write this
    // takes the apply button out of its loading state.
    if (!BlurredPopup::close(this))
        updState();
}

QString SwitchProfileView::title() const
{
    if (args_.viewOnly)
        return StringExtensions::inject(
            modeText("view_only_overlay_title"), targetAvatar_ ? targetAvatar_->name() : QString());
    return args_.avatarId == args_.currentAvatarId ? modeText("choose_mode_mobile")
                                                   : modeText("select_mode_for_mobile");
}

bool SwitchProfileView::everyModeBlocked() const
{
    // none_of is true for an empty range, so without this check an empty list would count as
    // blocked and show the note next to the "no modes" message.
    if (!allowances_ || allowances_->isEmpty())
        return false;
    const std::pair<qint64, qint64> timeLeft = timeLeftToday();
    const QDateTime now = services_.time.dateTimeNow();
    return std::none_of(allowances_->begin(), allowances_->end(),
        [&](const ModeAllowance& allowance) { return allowance.isAvailableNow(timeLeft, now); });
}

void SwitchProfileView::build()
{
    // The old body may contain the very button whose press led here, so it is hidden now and
    // deleted later from the event loop.
    if (body_) {
        column_->removeWidget(body_);
        body_->hide();
        body_->deleteLater();
    }
    // Both buttons belonged to the old body. They stay null unless buildFooter runs, which it does
    // not on a view-only sheet or while the avatar is unknown.
    apply_ = nullptr;
    dismiss_ = nullptr;
    // Has to return here: buildHeader reads the avatar's name and type without checking again.
    if (!targetAvatar_) {
        body_ = new WaitingScreen(QStringLiteral("SwitchProfileView"),
            { WaitingScreen::AwaitedValue { QStringLiteral("Avatar"), false } },
            DesktopBackgroundType::TRANSPARENT);
        column_->addWidget(body_);
        return;
    }
    body_ = new QWidget;
    auto* layout = new QVBoxLayout(body_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(rowGap);
    layout->addWidget(buildHeader());
    layout->addWidget(buildList(), 1);
    if (QWidget* hints = buildHints())
        layout->addWidget(hints);
    if (!args_.viewOnly)
        layout->addWidget(buildFooter());
    column_->addWidget(body_);
}

QWidget* SwitchProfileView::buildHeader()
{
    auto* header = new QWidget;
    auto* column = new QVBoxLayout(header);
    column->setContentsMargins(0, 0, 0, 0);
    auto* top = new QHBoxLayout;
    QLabel* heading = label(title(), Theme::TextRole::titleLarge, true);
    heading->setObjectName(QStringLiteral("switch_profile_title"));
    top->addWidget(heading, 1);
    if (args_.showClose) {
        top->addWidget(new ZtIconButton(ZtIconButton::Params {
            .icon = KitIcons::icon(KitIcons::Kind::Close, KitPalette::label()),
            .onPressed = [this] { close(); },
            .tooltip = switchProfileGlobalText("close"),
            .id = QStringLiteral("switch_profile_close"),
        }));
    }
    column->addLayout(top);
    // Someone choosing for themselves sees the time used today; for another avatar the picture,
    // name and user type show whose mode is being changed.
    if (args_.avatarId == args_.currentAvatarId) {
        auto* used = new QHBoxLayout;
        used->addWidget(label(modeText("total_time_used"), Theme::TextRole::bodyMedium));
        QLabel* amount
            = label(IntExtensions::formatSecondsToHm(usedToday()), Theme::TextRole::bodyMedium, true);
        amount->setObjectName(QStringLiteral("switch_profile_used_today"));
        used->addWidget(amount);
        used->addStretch(1);
        column->addLayout(used);
    } else {
        auto* line = new QHBoxLayout;
        line->addWidget(new AvatarImageWidgetNew(
            AvatarImageWidgetNew::Params { .avatar = targetAvatar_, .size = avatarSize }));
        auto* names = new QVBoxLayout;
        QLabel* name = label(targetAvatar_->name(), Theme::TextRole::titleMedium, true);
        name->setObjectName(QStringLiteral("switch_profile_avatar_name"));
        names->addWidget(name);
        // Qualified because the member function title() hides the free function of the same name.
        names->addWidget(label(zentavo::title(targetAvatar_->userType()), Theme::TextRole::bodySmall));
        line->addLayout(names, 1);
        column->addLayout(line);
    }
    return header;
}

QWidget* SwitchProfileView::buildList()
{
    auto* list = new QWidget;
    list->setObjectName(QStringLiteral("switch_profile_list"));
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(rowGap);
    // Three states are told apart: allowances not yet worked out give a spinner, an empty list
    // gives a message worded for a manager or for others, and a filled list gives the cards.
    if (!allowances_) {
        column->addWidget(new SpinnerWidget(baseTheme().colorScheme().primary, switchProfileSpinnerSize), 0,
            Qt::AlignHCenter);
        return list;
    }
    if (allowances_->isEmpty()) {
        QLabel* none = label(modeText("no_modes_available_for_you"), Theme::TextRole::titleMedium, true);
        none->setAlignment(Qt::AlignCenter);
        none->setObjectName(QStringLiteral("switch_profile_empty_title"));
        column->addWidget(none);
        QLabel* hint = label(isManager() ? modeText("no_modes_available_for_you_parent")
                                         : modeText("no_modes_available_for_you_kid"),
            Theme::TextRole::bodyMedium);
        hint->setAlignment(Qt::AlignCenter);
        hint->setObjectName(QStringLiteral("switch_profile_empty_hint"));
        column->addWidget(hint);
        return list;
    }
    // Worked out once, so the cards all show their modes against the same remaining time.
    const std::pair<qint64, qint64> timeLeft = timeLeftToday();
    for (const ModeAllowance& allowance : *allowances_) {
        // Copied into the callback, because the next delivery replaces allowances_ while this card
        // may still be on screen.
        const QString modeId = allowance.profile().id();
        std::function<void()> tap;
        if (!args_.viewOnly)
            tap = [this, modeId] { selectMode(modeId); };
        column->addWidget(new ModeSelectorRowWidget(
            ModeSelectorRowWidget::Params {
                .modeAllowance = allowance,
                .onTap = std::move(tap),
                .inUseModeId = currentModeId_,
                .selectedModeId = selectedModeId_,
                .timeLeftToday = timeLeft,
            },
            services_.time, &services_.holder));
    }
    column->addStretch(1);
    return list;
}

// Returns null when there is nothing to suggest, and build then adds no widget. A manager whose
// child is in a mode gets a plain link to the modes page if several modes are listed, and an
// explanatory card with the same link if there is just one.
QWidget* SwitchProfileView::buildHints()
{
    // On the family PC the modes are edited from the parent's own screens.
    if (SecurePlatform::isDesktopHost() || !isManager() || !currentModeId_ || !allowances_
        || allowances_->isEmpty())
        return nullptr;
    // Captures nothing, so the button's callback does not depend on the sheet.
    const auto openModes = [] { NavigationService::instance().replaceTo(modesRoute); };
    if (allowances_->size() > 1) {
        return new TextButtonT(
            QStringLiteral("tid_go_modes_settings"), modeText("go_to_modes_settings"), openModes);
    }
    auto* card = new QWidget;
    card->setObjectName(QStringLiteral("tid_only_one_mode"));
    auto* column = new QVBoxLayout(card);
    column->addWidget(label(QStringLiteral("🤔"), Theme::TextRole::titleLarge));
    column->addWidget(label(StringExtensions::inject(modeText("just_one_mode_title"),
                                allowances_->first().profile().displayName()),
        Theme::TextRole::titleMedium, true));
    column->addWidget(label(modeText("just_one_mode_subtitle"), Theme::TextRole::bodyMedium));
    column->addWidget(new TextButtonT(
        QStringLiteral("switch_mode::go_to_modes_settings"), modeText("go_to_modes_settings"), openModes));
    return card;
}

QWidget* SwitchProfileView::buildFooter()
{
    auto* footer = new QWidget;
    auto* column = new QVBoxLayout(footer);
    column->setContentsMargins(0, 0, 0, 0);
    if (everyModeBlocked()) {
        auto* note = new QHBoxLayout;
        note->addWidget(
            MaterialIconFont::label(MaterialGlyph::info, QColor::fromRgba(KitPalette::accentBlue), 22));
        QLabel* message
            = label(modeText("blocked_modes_available_to_use_tooltip"), Theme::TextRole::bodyMedium);
        message->setObjectName(QStringLiteral("switch_profile_blocked_note"));
        note->addWidget(message, 1);
        column->addLayout(note);
    }
    auto* buttons = new QHBoxLayout;
    const bool forSelf = args_.avatarId == args_.currentAvatarId;
    dismiss_ = new ProgressButton(ProgressButton::Params {
        .id = forSelf ? QStringLiteral("global::cancel") : QStringLiteral("global::back"),
        .onPressed = [this] { close(); },
        .styles = ButtonStyles::SECONDARY(),
        .text = forSelf ? switchProfileGlobalText("cancel") : switchProfileGlobalText("back"),
        .width = buttonWidth,
    });
    // Locked during a write, like the apply button, so the footer can neither dismiss the sheet
    // nor start a second write.
    dismiss_->setEnabled(!applying_);
    // The callback reads selectedModeId_ when pressed, not when built. The returned outcome is
    // dropped here because onTapMode reports a failed write itself.
    apply_ = new ProgressButton(ProgressButton::Params {
        .id = QStringLiteral("global::apply"),
        .onPressed = [this] { onTapMode(selectedModeId_).then([](const Outcome<void>&) {}); },
        .styles = ButtonStyles::PRIMARY(),
        .text = switchProfileGlobalText("apply"),
        .isLoading = applying_,
        .width = buttonWidth,
    });
    // The preselected current mode counts as a choice, so the button can be enabled before a card
    // is tapped.
    apply_->setEnabled(selectedModeId_.has_value() && !applying_);
    buttons->addStretch(1);
    buttons->addWidget(dismiss_);
    buttons->addWidget(apply_);
    buttons->addStretch(1);
    column->addLayout(buttons);
    return footer;
}

} // namespace zentavo

#include "moc_switch_profile_view.cpp"
