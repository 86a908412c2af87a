/*
 * Builds a child's detail page: a top bar, a row of tabs over a stack of pages, and a floating
 * action menu that depends on the tab and on the rules in force. Two hub streams feed it, the
 * avatar list setting child_ and the mode rules setting rules_, and each change goes through
 * updState(). build() creates the content once, when the child is known, and afterwards only
 * brings the existing widgets in line with the state. Work that outlasts a click runs in detached
 * coroutines, which is why they take their data as parameters. If the child disappears from the
 * avatar list, the page closes itself.
 */
#include "ui/child_details/avatar_details_tabs.h"

#include "foundation/enum_traits.h"
#include "foundation/loc_key.h"
#include "foundation/log_service.h"
#include "foundation/string_extensions.h"
#include "foundation/time_service.h"
#include "foundation/toast_sink.h"
#include "foundation/ui_busy.h"
#include "hub/desktop_service.h"
#include "hub/global_data_holder.h"
#include "hub/selected_dependencies_service.h"
#include "hub/tracking_service.h"
#include "services/calendar_service.h"
#include "services/mode_rule_service.h"
#include "services/temporary_rule_names.h"
#include "ui/child_details/child_details_services.h"
#include "ui/child_details/mobile_parent_selected_user_dashboard.h"
#include "widgets/buttons/floating_multi_actions_button.h"
#include "widgets/buttons/icon_button_dropdown.h"
#include "widgets/buttons/ink_well_t.h"
#include "widgets/buttons/zt_icon_button.h"
#include "widgets/cards/parent_home_card_model.h"
#include "widgets/chat/ai_help_floating_button.h"
#include "widgets/images/avatar_image_widget_new.h"
#include "widgets/images/image_u.h"
#include "widgets/layout/lazy_indexed_stack.h"
#include "widgets/layout/rounded_box.h"
#include "widgets/layout/scaffold_fixed.h"
#include "widgets/layout/screen_frame.h"
#include "widgets/navigation/navigation_service.h"
#include "widgets/navigation/navigator.h"
#include "widgets/navigation/screen_openers.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_ink.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"
#include "widgets/theme/material_icon_font.h"
#include "widgets/waiting/offline_widget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace zentavo {

namespace {

// Used twice, as the maximum width of the frame in content() and to work out the side margins in
// centreBody(); both must use the same number or the body is no longer centred.
constexpr int detailsBodyWidth = 1240;
constexpr int detailsTopBarHeight = 80;
constexpr int detailsAvatarSize = 44;
constexpr int detailsTabHeight = 40;
constexpr int detailsTabGap = 8;
constexpr int detailsIconSize = 24;
constexpr char32_t detailsArrowBackGlyph = 0xe5c4;
constexpr char32_t detailsGridGlyph = 0xe9b0;
constexpr char32_t detailsAssignmentGlyph = 0xe85d;
constexpr char32_t detailsWalletGlyph = 0xe850;
constexpr char32_t detailsCategoryGlyph = 0xe574;
constexpr char32_t detailsStopGlyph = 0xe047;
constexpr char32_t detailsLogoutGlyph = 0xe9ba;
// The floating actions' icons: a new activity, a manual session, a pass and its end, a block
// and its end.
constexpr char32_t detailsActivityGlyph = 0xe862;
constexpr char32_t detailsSessionGlyph = 0xe97b;
constexpr char32_t detailsPassGlyph = 0xe898;
constexpr char32_t detailsRevokeGlyph = 0xe897;
constexpr char32_t detailsBlockGlyph = 0xe14b;
constexpr char32_t detailsUnblockGlyph = 0xe86c;
const QString detailsLogo = QStringLiteral("assets/images/web_onboarding/top_logo_desktop.png");
const QString detailsLogOutReason = QStringLiteral("User was log out");
const QString detailsStopReason = QStringLiteral("User stops session");

QString detailsText(const char* page, const char* key)
{
    return LocKey(QString::fromLatin1(page), QString::fromLatin1(key)).text();
}

// Joins page and key into an id such as "global::exchange". The key is not looked up, so the id
// stays the same whatever language the shown text is in.
QString detailsKeyId(const char* page, const char* key)
{
    return QString::fromLatin1(page) + QStringLiteral("::") + QString::fromLatin1(key);
}

// One tab. The key gives both the caption, looked up on the "global" page, and the button's object
// name; the view is the name handed to ScreenOpeners, and help is the target of the help button
// while the tab is selected.
struct detailsTabSpec {
    const char* key;
    char32_t glyph;
    const char* view;
    HelpTargetScreen help;
};

// The position in this table is the tab index everywhere: in selectedTab_, in tabButtons_ and in
// the page stack. Reordering the rows moves the pages too, but index 0 must stay the summary,
// because content() builds that page directly and refreshFloatingButton() gives its actions to tab
// 0.
const detailsTabSpec detailsTabSpecs[AvatarDetailsTabs::tabCount] = {
    { "summary", detailsGridGlyph, "MobileParentSelectedUserDashboard", HelpTargetScreen::ChildDashboard },
    { "activities", detailsAssignmentGlyph, "ActivitiesScreenMobileWeb", HelpTargetScreen::ChildActivities },
    { "transactions", detailsWalletGlyph, "TransactionsScreenMobileWeb",
        HelpTargetScreen::ChildTransactions },
    { "modes", detailsCategoryGlyph, "AvatarProfilesTab", HelpTargetScreen::ChildModes },
    { "sessions", MaterialGlyph::accessTime, "SessionsScreenMobileWeb", HelpTargetScreen::ChildSessions },
};

// The kit's icon button, its faint round highlight in the icon's colour under the pointer
// (a native raised panel would hide a white icon on the blue bar). The owner connects `clicked`.
QToolButton* detailsIconButton(
    char32_t glyph, const QString& tooltip, const QString& id, const QColor& colour)
{
    auto* button = new ZtIconButton(ZtIconButton::Params {
        .icon = MaterialIconFont::icon(glyph, colour, detailsIconSize),
        .onPressed = [] {},
        .iconSize = detailsIconSize,
        .id = id,
        .color = colour,
    });
    button->setToolTip(tooltip);
    return button;
}

// Finds the first rule for which both type and name fit, so a rule of the same name but another
// type is passed over. The result is a copy and stays valid after the list it came from is gone;
// no match gives nullopt.
std::optional<ModeRule> detailsFirstNamed(
    const QList<ModeRule>& rules, ModeRuleType type, const QString& name)
{
    for (const ModeRule& rule : rules) {
        if (rule.ruleType() == type && rule.name() == name)
            return rule;
    }
    return std::nullopt;
}

} // namespace

// The base class is initialised before the members, so the holder has to come from the services
// parameter and not from s_. Only the frame with its loading page is made here; the bars and tabs
// wait until build() knows the child.
AvatarDetailsTabs::AvatarDetailsTabs(
    const ChildDetailsServices& services, QString avatarId, Variant variant, QWidget* parent)
    : BaseState(&services.holder, parent)
    , s_(services)
    , avatarId_(std::move(avatarId))
    , variant_(variant)
{
    setObjectName(QStringLiteral("AvatarDetailsTabs"));
    frame_ = ScreenFrame::filling(this);
    frame_->loadingPage()->setObjectName(QStringLiteral("avatar_details_loading"));
    // The avatarId parameter has been moved from by now, so the member is passed. This model is
    // created once for the child and carries out the removals that removeRule() asks for.
    ruleActions_ = std::make_unique<ParentHomeCardModel>(ParentHomeCardModel::Services { .hub = s_.hub,
                                                             .time = s_.time,
                                                             .modeRules = s_.modeRules,
                                                             .calendars = s_.calendars,
                                                             .actions = s_.actions },
        avatarId_);
}

// The alive flag is lowered first. A coroutine started by toggleSession() shares it and reads it
// after its wait, so it learns that the page is gone without touching the page.
AvatarDetailsTabs::~AvatarDetailsTabs()
{
    *alive_ = false;
    dispose();
}

// May run more than once, since the destructor calls it too: listening_ lets the listeners be
// removed a single time. They go before the base class is disposed, so no stream calls into a page
// that is being taken down.
void AvatarDetailsTabs::dispose()
{
    if (listening_) {
        HubStreams& streams = s_.hub.streams();
        streams.listOfAvatars.removeListener(avatarsListener_);
        streams.listOfModeRules.removeListener(rulesListener_);
        if (s_.tracking)
            s_.tracking->locked().removeListener(lockedListener_);
        listening_ = false;
    }
    BaseState::dispose();
}

QCoro::Task<void> AvatarDetailsTabs::postInit()
{
    HubStreams& streams = s_.hub.streams();
    // Raised before subscribing, because this flag alone tells dispose() that there are listeners
    // to remove.
    listening_ = true;
    avatarsListener_
        = streams.listOfAvatars.listen(this, [this](const std::optional<QList<Avatar>>& avatars) {
              // No value means that the list has not arrived, which must not be mistaken for a
              // list without the child: the first leaves the page as it is, the second closes it.
              if (avatars)
                  setAvatar(*avatars);
          });
    rulesListener_
        = streams.listOfModeRules.listen(this, [this](const std::optional<QList<ModeRule>>& rules) {
              // Here a missing value does count as an empty list, so the actions fall back to
              // those of a child without a block or a pass.
              setListOfModeRules(rules.value_or(QList<ModeRule> {}));
          });
    // Nothing is awaited; the co_return is what makes this function a coroutine, as its Task
    // return type needs.
    co_return;
}

// Looks the child up in a new avatar list. Afterwards child_ has one of three states: empty before
// any list came, none when the list lacks the child, and some when it was found. build() shows the
// content only for the last one.
void AvatarDetailsTabs::setAvatar(const QList<Avatar>& avatars)
{
    Option<Avatar> found;
    for (const Avatar& avatar : avatars) {
        if (avatar.id() == avatarId_) {
            found = Option<Avatar>(avatar);
            break;
        }
    }
    child_ = found;
    // closing_ stays raised after the first list without the child. If three such lists arrive in
    // a row, one close is scheduled and the page under this one is not popped as well.
    if (found.isNone() && !closing_) {
        closing_ = true;
        closeOnce();
    }
    updState();
}

// Leaves the page by popping it, or by going to the dashboard when there is nothing to pop back
// to.
void AvatarDetailsTabs::closeOnce()
{
    // After the current frame: a list delivered in the middle of a rebuild does not pop the
    // page that is being built.
    UiBusy::runWhenIdle(this, [this] {
        // The zero timer puts the close into a later turn of the event loop. As this is its
        // context object, the call is dropped if the page is destroyed before then; isMounted()
        // covers a page that still exists but has been taken off.
        QTimer::singleShot(0, this, [this] {
            if (!isMounted())
                return;
            Navigator* navigator = Navigator::of(this);
            // The depth is tested before pop(), so the last page of a navigator is left alone.
            // With a depth of 1 popped is false and the dashboard is opened instead; with a depth
            // of 2 the page is popped.
            const bool popped = navigator && navigator->depth() > 1 && navigator->pop();
            // Mounted is asked again because the pop attempt may itself have changed where the
            // page stands.
            if (!popped && isMounted())
                NavigationService::instance().navigateToDashboard();
        });
    });
}

// Replaces the whole stored list with the rules of this child, so a rule deleted in the hub also
// drops out here. Whether a rule applies at the moment is decided later, in matchedModeRules().
void AvatarDetailsTabs::setListOfModeRules(const QList<ModeRule>& rules)
{
    rules_ = ModeRuleService::filterByAvatarId(rules, avatarId_);
    updState();
}

// Returns the rules in force at the moment of the call. One matching calendar is enough, and a
// rule without calendars does not match at all. The time is read once, so all rules are judged
// against the same instant.
QList<ModeRule> AvatarDetailsTabs::matchedModeRules() const
{
    const QDateTime now = s_.time.dateTimeNow();
    QList<ModeRule> matched;
    for (const ModeRule& rule : rules_) {
        for (const Calendar& calendar : rule.calendars()) {
            if (s_.calendars.isMatched(calendar, now)) {
                matched.append(rule);
                // Without this a rule with two matching calendars would be listed twice.
                break;
            }
        }
    }
    return matched;
}

// False until build() has made the content, and false again while the loading page is in front of
// it.
bool AvatarDetailsTabs::showsContent() const
{
    return content_ && frame_->current() == content_;
}

// Needs a finished initialisation and a found child; otherwise the loading page is shown and
// content that was already built is kept for later. The order below matters: content() creates the
// name label, the tab buttons and the holder that the following calls fill, and the frame shows
// the content after they are up to date.
void AvatarDetailsTabs::build()
{
    const bool ready = initialised() && child_ && child_->isSome();
    if (!ready) {
        frame_->showLoading();
        return;
    }
    if (!content_) {
        content_ = content();
        frame_->addContent(content_);
    }
    // The top bar is built once, so a child renamed in a later list gets the new name here.
    name_->setText(child_->value().name());
    refreshTabBar();
    refreshFloatingButton();
    frame_->showContent(content_);
}

// Puts the page together and is called once, from build(), when child_ holds a child, since
// topBar() reads it without asking. Widgets created without a parent are taken over by the layout
// or scaffold they are added to.
QWidget* AvatarDetailsTabs::content()
{
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (variant_ == Variant::web && isSuperAdmin()) {
        // makeView() may return nothing, in which case the page goes without this bar. Otherwise
        // release() hands the ownership to the layout's widget.
        if (std::unique_ptr<QWidget> bar = ScreenOpeners::shared().makeView(
                QStringLiteral("SuperAdminTopBar"), QVariantMap { { QStringLiteral("accountView"), true } }))
            column->addWidget(bar.release());
    }
    auto* frame = new QWidget;
    frame->setMaximumWidth(detailsBodyWidth);
    frame->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* inner = new QVBoxLayout(frame);
    inner->setContentsMargins(0, 0, 0, 0);
    inner->setSpacing(8);
    inner->addWidget(topBar());
    inner->addWidget(tabBar());
    QList<LazyIndexedStack::PageFactory> pages;
    for (int i = 0; i < tabCount; ++i) {
        if (i == 0) {
            // The summary can ask for another tab, and its request takes the same path through
            // selectTab() as a click on the tab bar.
            pages.append([this](QWidget* parent) -> QWidget* {
                auto* summary = new MobileParentSelectedUserDashboard(s_, avatarId_, {}, parent);
                connect(summary, &MobileParentSelectedUserDashboard::tabChangeRequested, this,
                    &AvatarDetailsTabs::selectTab);
                return summary;
            });
            continue;
        }
        // The index is captured by value, because the factory may be called after this loop has
        // ended.
        pages.append([this, i](QWidget* parent) -> QWidget* {
            QVariantMap arguments { { QStringLiteral("avatarId"), avatarId_ },
                { QStringLiteral("filterType"), QStringLiteral("DATA_GRID") } };
            std::unique_ptr<QWidget> page
                = ScreenOpeners::shared().makeView(QString::fromLatin1(detailsTabSpecs[i].view), arguments);
            // An empty widget stands in when no view could be made, so the factory still returns a
            // page and the indexes of the others keep matching the tabs.
            QWidget* shown = page ? page.release() : new QWidget;
            shown->setParent(parent);
            return shown;
        });
    }
    stack_ = new LazyIndexedStack(pages, selectedTab_);
    inner->addWidget(stack_, 1);
    column->addWidget(frame, 1);
    bodyColumn_ = column;
    // The margins are set at once, since no resize event has to follow the creation of the column.
    centreBody();

    // The scaffold keeps this holder for good, while refreshFloatingButton() deletes and recreates
    // the button inside it. That way the menu can change without rebuilding the scaffold.
    floatingHolder_ = new QWidget;
    auto* holderLayout = new QVBoxLayout(floatingHolder_);
    holderLayout->setContentsMargins(0, 0, 0, 0);
    auto* scaffold = new ScaffoldFixed(ScaffoldFixed::Params { .body = body,
        .floatingActionButton = floatingHolder_,
        .offlineBanner = s_.online ? new OfflineWidget(*s_.online) : nullptr });
    scaffold->setObjectName(QStringLiteral("avatar_details_scaffold"));
    return scaffold;
}

// Keeps the body centred as the window changes its width.
void AvatarDetailsTabs::resizeEvent(QResizeEvent* event)
{
    BaseState::resizeEvent(event);
    centreBody();
}

// Shares the spare width between both sides: a page 1600 wide gets margins of (1600 - 1240) / 2 =
// 180. At 1000 the result would be -120, which is raised to 0 so that the body uses the full
// width. A resize can come before content() has run, hence the test for the column.
void AvatarDetailsTabs::centreBody()
{
    // The body is at most its fixed width, centred in what the window gives.
    if (!bodyColumn_)
        return;
    const int side = std::max(0, (width() - detailsBodyWidth) / 2);
    bodyColumn_->setContentsMargins(side, 0, side, 0);
}

// Builds the blue bar. Back button, logo, picture, name and balance menu are common to all
// variants; what stands on the right depends on the variant. child_ must hold a child.
QWidget* AvatarDetailsTabs::topBar()
{
    const QColor white = KitPalette::color(KitPalette::white);
    auto* bar = new RoundedBox(KitPalette::color(KitPalette::brandBlue), std::nullopt, 16);
    bar->setObjectName(QStringLiteral("avatar_details_top_bar"));
    bar->setFixedHeight(detailsTopBarHeight);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(16, 0, 16, 0);
    row->setSpacing(12);

    QToolButton* back = detailsIconButton(
        detailsArrowBackGlyph, detailsText("global", "back"), QStringLiteral("tid_back"), white);
    connect(back, &QToolButton::clicked, this, [] { NavigationService::instance().navigateToDashboard(); });
    row->addWidget(back);
    auto* logoLabel = new PlainLabel;
    logoLabel->setPixmap(ImageU::pixmap(detailsLogo, ImageOptions { .width = 190 }));
    row->addWidget(new InkWellT(logoLabel, [] { NavigationService::instance().navigateToDashboard(); }));
    auto* divider = new QFrame;
    divider->setFrameShape(QFrame::VLine);
    divider->setFrameShadow(QFrame::Plain);
    KitInk::apply(divider, KitPalette::withAlpha(KitPalette::white, 80 / 255.0));
    row->addWidget(divider);

    const Avatar child = child_->value();
    auto* picture = new AvatarImageWidgetNew(
        AvatarImageWidgetNew::Params { .avatar = child, .size = detailsAvatarSize });
    const QString childId = avatarId_;
    row->addWidget(new InkWellT(
        picture,
        [this, childId] {
            // The coroutine is a lambda without captures that gets everything as parameters.
            // Captures would live in the temporary lambda object, which is gone once the statement
            // ends, while parameters are kept in the coroutine's own frame across the wait.
            [](QWidget* context, QString id) -> QCoro::Task<void> {
                co_await ScreenOpeners::shared().openMobileAvatarSettingsView(
                    context, MobileAvatarSettingsArgs { 0, id });
            }(this, childId);
        },
        QStringLiteral("tid_avatar_settings")));
    name_ = new PlainLabel(child.name());
    name_->setObjectName(QStringLiteral("tid_avatar_name"));
    KitTextStyle::boldFace(20, white).applyTo(name_);
    row->addWidget(name_);

    // The balance view serves as the face of the dropdown. If it can't be made, a wallet icon
    // takes its place and the menu behind it still works.
    std::unique_ptr<QWidget> balance
        = ScreenOpeners::shared().makeView(QStringLiteral("MobileNewTopBarBalance"),
            QVariantMap { { QStringLiteral("avatarId"), avatarId_ },
                { QStringLiteral("style"), QStringLiteral("USER_DETAIL") } });
    QWidget* face
        = balance ? balance.release() : MaterialIconFont::label(detailsWalletGlyph, white, detailsIconSize);
    face->setObjectName(QStringLiteral("tid_balance_menu"));
    const QVariantMap forChild { { QStringLiteral("avatarId"), avatarId_ } };
    row->addWidget(new IconButtonDropdown(IconButtonDropdown::Params {
        .child = face,
        .items = {
            { .id = detailsKeyId("global", "exchange"), .title = detailsText("global", "exchange"),
                .onTap = [this, forChild] { openView(QStringLiteral("MobileExchange"), forChild); } },
            { .id = detailsKeyId("global", "withdraw"), .title = detailsText("global", "withdraw"),
                .onTap = [this, forChild] {
                    // The captured map is const inside the lambda, so the type is added to a copy.
                    QVariantMap arguments = forChild;
                    arguments.insert(QStringLiteral("type"), QStringLiteral("WITHDRAW"));
                    openView(QStringLiteral("MobileChangeBalance"), arguments);
                } },
            { .id = detailsKeyId("global", "deposit"), .title = detailsText("global", "deposit"),
                .onTap = [this, forChild] {
                    QVariantMap arguments = forChild;
                    arguments.insert(QStringLiteral("type"), QStringLiteral("DEPOSIT"));
                    openView(QStringLiteral("MobileChangeBalance"), arguments);
                } },
        },
    }));
    row->addStretch(1);

    // The desktop variant adds the session toggle, the settings of this device and the power menu,
    // and its log-out button calls avatarSignOut(). Other variants have just a log-out button,
    // which calls signOut().
    if (variant_ == Variant::desktop) {
        row->addWidget(sessionToggle());
        QToolButton* settings
            = detailsIconButton(MaterialGlyph::settings, detailsText("page_device_view", "this_app_settings"),
                QStringLiteral("tid_this_app_settings"), white);
        connect(settings, &QToolButton::clicked, this, [this] {
            // The device id is read at the click and not when the bar is built, so an id that
            // arrives later is still found. Without one the click does nothing.
            const std::optional<QString>& deviceId = s_.holder.deviceId().currentValue();
            if (!deviceId)
                return;
            [](QWidget* context, QString id) -> QCoro::Task<void> {
                co_await ScreenOpeners::shared().openMobileDeviceDetailScreen(context, id, false);
            }(this, *deviceId);
        });
        row->addWidget(settings);
        QToolButton* logOut = detailsIconButton(detailsLogoutGlyph,
            detailsText("drawer_mobile", "menu_log_me_out"), QStringLiteral("tid_log_out"), white);
        connect(logOut, &QToolButton::clicked, this, [this] {
            // The coroutine gets the holder and not the page, so it doesn't depend on the page
            // still existing when the sign-out resumes.
            [](GlobalDataHolder& holder) -> QCoro::Task<void> {
                co_await holder.avatarSignOut(detailsLogOutReason);
            }(s_.holder);
        });
        row->addWidget(logOut);
        DesktopService* desktop = s_.desktop;
        // Turns a member function of the native bridge into a tap handler. The bridge is fetched
        // from the service at the tap, and without a desktop service the menu items do nothing.
        const auto power = [desktop](void (DesktopNativeBridge::*action)()) {
            return [desktop, action] {
                if (desktop)
                    (desktop->desktopNativeBridge().*action)();
            };
        };
        row->addWidget(new IconButtonDropdown(IconButtonDropdown::Params {
            .tooltip = detailsText("drawer_mobile", "power_options_tooltip"),
            .icon = qint64(MaterialGlyph::powerSettingsNew),
            .iconColor = white,
            .items = {
                { .id = QStringLiteral("tid_power_shutdown"), .title = detailsText("drawer_mobile", "power_shutdown"),
                    .onTap = power(&DesktopNativeBridge::shutdownDevice) },
                { .id = QStringLiteral("tid_power_restart"), .title = detailsText("drawer_mobile", "power_restart"),
                    .onTap = power(&DesktopNativeBridge::restartDevice) },
                { .id = QStringLiteral("tid_power_sleep"), .title = detailsText("drawer_mobile", "power_sleep"),
                    .onTap = power(&DesktopNativeBridge::sleepDevice) },
            },
        }));
    } else {
        QToolButton* logOut = detailsIconButton(detailsLogoutGlyph,
            detailsText("drawer_mobile", "menu_log_me_out"), QStringLiteral("tid_log_out"), white);
        connect(logOut, &QToolButton::clicked, this, [this] {
            [](GlobalDataHolder& holder) -> QCoro::Task<void> {
                const SignOutOptions options { .reason = detailsLogOutReason };
                co_await holder.signOut(options);
            }(s_.holder);
        });
        row->addWidget(logOut);
    }
    return bar;
}

// Makes the start and stop button of the desktop bar. Its icon follows the locked stream and not
// the click, so it shows what the session really does even when a start fails or something else
// stops it. Without a tracking service it keeps the play icon.
QWidget* AvatarDetailsTabs::sessionToggle()
{
    const QColor white = KitPalette::color(KitPalette::white);
    auto* button = detailsIconButton(MaterialGlyph::playArrow, detailsText("global", "start_session"),
        QStringLiteral("tid_session_toggle"), white);
    connect(button, &QToolButton::clicked, this, [this] { toggleSession(); });
    if (s_.tracking) {
        lockedListener_
            = s_.tracking->locked().listen(this, [button, white](const std::optional<bool>& locked) {
                  // A missing value is read as running, the same default as in toggleSession(), so
                  // that the icon and the effect of a click agree.
                  const bool stopped = locked.value_or(false);
                  button->setIcon(MaterialIconFont::icon(
                      stopped ? MaterialGlyph::playArrow : detailsStopGlyph, white, detailsIconSize));
                  button->setToolTip(detailsText("global", stopped ? "start_session" : "stop_session"));
              });
    }
    toggle_ = button;
    return button;
}

// Starts the session when the PC is locked and stops it otherwise: locked true becomes start true.
// After a start that didn't unlock the PC, the profile switch is opened as a sheet.
void AvatarDetailsTabs::toggleSession()
{
    TrackingService* tracking = s_.tracking;
    if (!tracking)
        return;
    const bool stopped = tracking->locked().currentValue().value_or(false);
    // The page is passed as a plain pointer together with the shared alive flag. After the wait
    // the flag has to be read before self is touched, as the page may have been closed in the
    // meantime.
    [](AvatarDetailsTabs* self, TrackingService* tracking, bool start,
        std::shared_ptr<bool> alive) -> QCoro::Task<void> {
        if (!start) {
            const QString reason = detailsStopReason;
            co_await tracking->toggleSession(false, reason);
            co_return;
        }
        co_await tracking->toggleSession(true);
        // A start that left the PC locked failed: choose who uses it, and in which mode.
        if (!*alive || !tracking->locked().currentValue().value_or(false))
            co_return;
        // Reached only with the page alive and the PC still locked. The id is copied, and a
        // missing one is passed on as an empty string.
        const std::optional<QString> deviceId = self->s_.holder.deviceId().currentValue();
        const QString view = QStringLiteral("SwitchProfileView");
        const QVariantMap arguments { { QStringLiteral("first"), true },
            { QStringLiteral("targetAvatarId"), self->avatarId_ },
            { QStringLiteral("actingAvatarId"), self->avatarId_ },
            { QStringLiteral("deviceId"), deviceId.value_or(QString()) },
            { QStringLiteral("second"), false } };
        // Nothing after this wait uses self, so the page may go away while the sheet is open.
        co_await ScreenOpeners::shared().openView(
            self, view, arguments, ScreenOpeners::Presentation::modalSheet);
    }(this, tracking, stopped, alive_);
}

// Creates the buttons in the order of detailsTabSpecs, so that tabButtons_[i] belongs to row i.
// Equal stretch makes them the same width. Icons and colours are left to refreshTabBar(), because
// they change with the selection.
QWidget* AvatarDetailsTabs::tabBar()
{
    auto* bar = new QWidget;
    bar->setObjectName(QStringLiteral("avatar_details_tabs"));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(detailsTabGap);
    for (int i = 0; i < tabCount; ++i) {
        auto* tab = new QToolButton;
        tab->setObjectName(QStringLiteral("tab_") + QString::fromLatin1(detailsTabSpecs[i].key));
        tab->setText(detailsText("global", detailsTabSpecs[i].key));
        tab->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        tab->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        tab->setFixedHeight(detailsTabHeight);
        tab->setCursor(Qt::PointingHandCursor);
        connect(tab, &QToolButton::clicked, this, [this, i] { selectTab(i); });
        tabButtons_.append(tab);
        row->addWidget(tab, 1);
    }
    return bar;
}

// Restyles all tabs, since a change of selection affects both the old and the new one, and then
// moves the stack to the same index.
void AvatarDetailsTabs::refreshTabBar()
{
    const QColor blue = KitPalette::color(KitPalette::brandBlue);
    const QColor white = KitPalette::color(KitPalette::white);
    for (int i = 0; i < tabButtons_.size(); ++i) {
        // The cast holds because tabBar() is what fills this list, and it adds nothing but
        // QToolButton objects.
        auto* tab = static_cast<QToolButton*>(tabButtons_[i]);
        const bool selected = i == selectedTab_;
        tab->setIcon(MaterialIconFont::icon(detailsTabSpecs[i].glyph, selected ? white : blue, 20));
        // The pale background needs HexArgb: the plain name() writes just red, green and blue, and
        // without its alpha the colour would come out solid.
        tab->setStyleSheet(
            QStringLiteral(
                "QToolButton{border:none;border-radius:12px;font-weight:bold;background:%1;color:%2;}")
                .arg(selected ? blue.name()
                              : KitPalette::color(KitPalette::brandBlue, 0.1).name(QColor::HexArgb),
                    selected ? white.name() : blue.name()));
    }
    if (stack_)
        stack_->setIndex(selectedTab_);
}

// The index is changed inside updState(), so the refresh that follows already sees the new tab.
void AvatarDetailsTabs::selectTab(int index)
{
    updState([this, index] { selectedTab_ = index; });
}

// Replaces the floating menu with one that fits the selected tab and the current rules. The tabs
// other than the summary get an empty action list and so just their help button. On the summary
// there are four actions normally, five with a pass in force (edit and revoke instead of new), and
// four with a block, which hides the pass actions and offers edit and unblock.
void AvatarDetailsTabs::refreshFloatingButton()
{
    // Deleting a null pointer is allowed, so the first call needs no special case. The pointer is
    // cleared at once because the return below would otherwise leave it dangling for
    // floatingActionIds().
    delete floating_;
    floating_ = nullptr;
    if (selectedTab_ < 0 || selectedTab_ >= tabCount || !child_ || child_->isNone())
        return;
    QList<ActionData> actions;
    const Avatar child = child_->value();
    // Each action with its icon, as the parent shell's floating actions show theirs.
    const auto action = [](const char* page, const char* key, char32_t glyph, std::function<void()> onTap) {
        return ActionData { .id = detailsKeyId(page, key),
            .icon = MaterialIconFont::icon(glyph, KitPalette::color(KitPalette::darkText), 20),
            .label = detailsText(page, key),
            .onTap = std::move(onTap) };
    };
    if (selectedTab_ == 0) {
        // Only rules matching now count, so a pass or block whose time is over no longer changes
        // the menu at the next refresh.
        const QList<ModeRule> matched = matchedModeRules();
        const std::optional<ModeRule> block
            = detailsFirstNamed(matched, ModeRuleType::RESTRICTED, TemporaryRuleNames::userBlocked);
        const std::optional<ModeRule> pass
            = detailsFirstNamed(matched, ModeRuleType::ALLOWED, TemporaryRuleNames::accessPass);
        const QVariantMap forChild { { QStringLiteral("avatarId"), avatarId_ } };
        actions.append(action("global", "add_activity", detailsActivityGlyph,
            [this, forChild] { openView(QStringLiteral("CreateActivityDialog"), forChild); }));
        actions.append(action("global", "add_session", detailsSessionGlyph,
            [this, forChild] { openView(QStringLiteral("AddManualSessionDialog"), forChild); }));
        // Adds the rule's id to the child's arguments. The dialogs for a new and for an existing
        // rule are the same view, told apart here by this id alone.
        const auto withRule = [forChild](const ModeRule& rule) {
            QVariantMap arguments = forChild;
            arguments.insert(QStringLiteral("ruleId"), rule.id().value_or(QString()));
            return arguments;
        };
        if (!block) {
            if (!pass) {
                actions.append(action("app_constants", "pagetitle_access_pass_new", detailsPassGlyph,
                    [this, forChild] { openView(QStringLiteral("AccessPassUserDialog"), forChild); }));
            } else {
                // The arguments are worked out while the menu is built and stored in the action,
                // so the tap doesn't depend on the local list of matched rules.
                actions.append(action("app_constants", "pagetitle_edit_access_pass_new", detailsPassGlyph,
                    [this, arguments = withRule(*pass)] {
                        openView(QStringLiteral("AccessPassUserDialog"), arguments);
                    }));
                // Child and rule are captured as copies, since the tap comes long after this
                // function has returned.
                actions.append(action("app_constants", "pagetitle_revoke_access_pass_user_new",
                    detailsRevokeGlyph, [this, child, rule = *pass] {
                        // The outcome is told by the revoke itself.
                        static_cast<void>([](QCoro::Task<Outcome<void>> task) -> QCoro::Task<void> {
                            // The task is moved into this small coroutine, whose frame owns it
                            // until it has finished; the tap handler itself can't wait.
                            static_cast<void>(co_await std::move(task));
                        }(revokeAccessPass(child, rule)));
                    }));
            }
            actions.append(action("app_constants", "pagetitle_block_user", detailsBlockGlyph,
                [this, forChild] { openView(QStringLiteral("BlockUserDialog"), forChild); }));
        } else {
            actions.append(action("app_constants", "pagetitle_edit_users_block", detailsBlockGlyph,
                [this, arguments = withRule(*block)] {
                    openView(QStringLiteral("BlockUserDialog"), arguments);
                }));
            actions.append(action(
                "app_constants", "pagetitle_unblock_user", detailsUnblockGlyph, [this, child, rule = *block] {
                    // The outcome is told by the unblock itself.
                    static_cast<void>([](QCoro::Task<Outcome<void>> task) -> QCoro::Task<void> {
                        static_cast<void>(co_await std::move(task));
                    }(unblockUser(child, rule)));
                }));
        }
    }
    // The help target comes from the same table row as the tab, which is why the index was checked
    // against its range above.
    floating_ = new FloatingMultiActionsButton(
        actions, new AIHelpFloatingButton(detailsTabSpecs[selectedTab_].help));
    floating_->setObjectName(QStringLiteral("avatar_details_actions"));
    floatingHolder_->layout()->addWidget(floating_);
}

// Lists the object names of the current menu's buttons in their order; the list is empty while
// there is no menu.
QStringList AvatarDetailsTabs::floatingActionIds() const
{
    QStringList ids;
    if (!floating_)
        return ids;
    for (const InkWellT* item : floating_->actionButtons())
        ids.append(item->objectName());
    return ids;
}

QCoro::Task<Outcome<void>> AvatarDetailsTabs::unblockUser(Avatar child, ModeRule rule)
{
    return removeRule(std::move(child), std::move(rule), true);
}

QCoro::Task<Outcome<void>> AvatarDetailsTabs::revokeAccessPass(Avatar child, ModeRule rule)
{
    return removeRule(std::move(child), std::move(rule), false);
}

// Common path of unblocking and revoking; the block flag picks the call and the texts. Success and
// failure are both reported to the user with the child's name, and the outcome is returned as
// well. After the wait just parameters and locals are used, no member of the page.
QCoro::Task<Outcome<void>> AvatarDetailsTabs::removeRule(Avatar child, ModeRule rule, bool block)
{
    ParentHomeCardModel& actions = *ruleActions_;
    // Named, not a temporary of the awaited expression: the compiler mishandles those.
    QCoro::Task<Outcome<void>> removing
        = block ? actions.unblockUser(std::move(rule)) : actions.revokeAccessPass(std::move(rule));
    const Outcome<void> outcome = co_await std::move(removing);
    if (outcome.ok()) {
        ToastSink::show(StringExtensions::inject(block
                ? detailsText("block_user_dialog", "successfully_unblocked_msg")
                : detailsText("access_pass_user_dialog", "successfully_revoked_msg_new"),
            child.name()));
    } else {
        // The toast tells the user that it failed, while the reason goes to the log.
        LogService::instance().warnN(
            QStringLiteral("Removing a rule of a child failed: ") + outcome.error().toString());
        ToastSink::show(StringExtensions::inject(block ? detailsText("child_details", "error_not_unblocked")
                                                       : detailsText("child_details", "error_not_revoked"),
                            child.name()),
            ToastType::ERROR);
    }
    co_return outcome;
}

// Opens a named view without waiting for it to close, as a sheet if asked and as a popup
// otherwise. The coroutine takes name and arguments by value: the references given here may end
// with the caller's statement, while the view is still open.
void AvatarDetailsTabs::openView(const QString& view, const QVariantMap& arguments, bool sheet)
{
    [](QWidget* context, QString name, QVariantMap args, bool asSheet) -> QCoro::Task<void> {
        co_await ScreenOpeners::shared().openView(context, name, args,
            asSheet ? ScreenOpeners::Presentation::modalSheet : ScreenOpeners::Presentation::popup);
    }(this, view, arguments, sheet);
}

} // namespace zentavo

#include "moc_avatar_details_tabs.cpp"
