#include "ui/modes/mobile_mode_view.h"

#include "foundation/clock_source.h"
#include "foundation/loc_key.h"
#include "foundation/string_extensions.h"
#include "foundation/toast_sink.h"
#include "hub/hub_streams.h"
#include "hub/selected_dependencies_service.h"
#include "model/account_features.h"
#include "services/action_service.h"
#include "services/profile_service.h"
#include "ui/modes/last_available_mode_check_dialog.h"
#include "ui/modes/mobile_mode_apps_tab.h"
#include "ui/modes/mobile_mode_web_tab.h"
#include "ui/modes/mode_general_tab.h"
#include "ui/modes/mode_time_tabs.h"
#include "ui/modes/modes_services.h"
#include "widgets/buttons/zt_icon_button.h"
#include "widgets/dialogs/mobile_confirm_dialog.h"
#include "widgets/fields/text_editing_controller.h"
#include "widgets/layout/divider.h"
#include "widgets/layout/material_tabs_new.h"
#include "widgets/overlay/blurred_popup.h"
#include "widgets/overlay/widget_extension.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_icons.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"
#include "widgets/waiting/waiting_screen.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace zentavo {

namespace {
const QString generalKind = QStringLiteral("general");
const QString accessKind = QStringLiteral("access");
const QString limitsKind = QStringLiteral("limits");
const QString appsKind = QStringLiteral("apps");
const QString webKind = QStringLiteral("web");

QString viewText(const char* page, const char* key)
{
    return LocKey(QString::fromLatin1(page), QString::fromLatin1(key)).text();
}

void clearViewLayout(QLayout* layout)
{
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
}

// The write of the changed keys; it needs nothing of the view, which may be gone meanwhile.
QCoro::Task<void> writeModeChanges(ProfileService& profiles, QString id, DocumentMap fields)
{
    QCoro::Task<Outcome<void>> updating = profiles.update(id, fields);
    const Outcome<void> outcome = co_await std::move(updating);
    if (outcome.ok())
        ToastSink::show(viewText("global", "message_save"), ToastType::SUCCESS);
    else
        ToastSink::show(outcome.error().message(), ToastType::ERROR);
}
} // namespace

MobileModeView::MobileModeView(
    const ModesServices& services, MobileModeViewArguments arguments, QWidget* parent)
    : BaseState(&services.holder, parent)
    , s_(services)
    , arguments_(std::move(arguments))
    , activeTab_(arguments_.tabIndex)
{
    setObjectName(QStringLiteral("MobileModeView"));
    setMinimumSize(560, 480);
    nameController_ = new TextEditingController(QString(), this);
    stack_ = new QStackedLayout(this);
    waiting_ = new WaitingScreen(QStringLiteral("_MobileModeView"),
        { WaitingScreen::AwaitedValue { QStringLiteral("Profile"), false },
            WaitingScreen::AwaitedValue { QStringLiteral("Account"), false } },
        DesktopBackgroundType::TRANSPARENT);
    stack_->addWidget(waiting_);

    content_ = new QWidget;
    auto* column = new QVBoxLayout(content_);
    column->setContentsMargins(16, 0, 16, 16);
    column->setSpacing(8);
    auto* header = new QHBoxLayout;
    title_ = new PlainLabel;
    title_->setObjectName(QStringLiteral("mode_view_title"));
    KitTextStyle::boldFace(24, KitPalette::color(KitPalette::darkText)).applyTo(title_);
    header->addWidget(title_, 1);
    header->addWidget(new ZtIconButton(ZtIconButton::Params {
        .icon = KitIcons::icon(KitIcons::Kind::Delete, KitPalette::color(KitPalette::errorRed)),
        .onPressed = [this] { confirmDelete().then([] {}); },
        .tooltip = viewText("global", "delete"),
        .id = QStringLiteral("manage_mode_delete"),
    }));
    header->addWidget(new ZtIconButton(ZtIconButton::Params {
        .icon = KitIcons::icon(KitIcons::Kind::Close, KitPalette::color(KitPalette::darkText)),
        .onPressed = [this] { BlurredPopup::close(this); },
        .tooltip = viewText("global", "close"),
        .id = QStringLiteral("manage_mode_close"),
    }));
    column->addLayout(header);
    column->addWidget(new Divider({ .margin = 1 }));
    stack_->addWidget(content_);
    stack_->setCurrentWidget(waiting_);
}

MobileModeView::~MobileModeView()
{
    dispose();
}

void MobileModeView::dispose()
{
    if (disposed_)
        return;
    disposed_ = true;
    // A change made just before closing is written now, not dropped.
    flush();
    listening_ = false;
    BaseState::dispose();
}

QCoro::Task<void> MobileModeView::postInit()
{
    HubStreams& streams = s_.hub.streams();
    listening_ = true;
    streams.selectedAccount.listen(this, [this](const std::optional<Account>& account) {
        if (!listening_)
            return;
        account_ = account;
        updState();
    });
    streams.listOfAvatars.listen(this, [this](const std::optional<QList<Avatar>>& avatars) {
        if (!listening_)
            return;
        avatars_ = avatars.value_or(QList<Avatar> {});
        updState();
    });
    streams.listOfProfiles.listen(this, [this](const std::optional<QList<Profile>>& modes) {
        if (listening_)
            setModes(modes);
    });
    co_return;
}

void MobileModeView::setModes(const std::optional<QList<Profile>>& modes)
{
    std::optional<Profile> stored;
    for (const Profile& mode : modes.value_or(QList<Profile> {})) {
        if (mode.id() == arguments_.modeId) {
            stored = mode;
            break;
        }
    }
    stored_ = stored;
    if (!stored) {
        // Deleted elsewhere: back to waiting, nothing left to write.
        pending_.clear();
        saveTimer_.cancel();
        mode_ = std::nullopt;
    } else if (mode_ && !pending_.isEmpty()) {
        mode_ = pending_.applyTo(*stored, *mode_);
    } else {
        mode_ = stored;
    }
    updState();
}

void MobileModeView::updateMode(const Profile& mode)
{
    if (!mode_ || disposed_)
        return;
    pending_.record(*mode_, mode);
    mode_ = mode;
    saveTimer_ = ClockSource::singleShot(saveDelayMs, this, [this] { flush(); });
    updState();
}

void MobileModeView::flush()
{
    saveTimer_.cancel();
    if (!mode_ || pending_.isEmpty())
        return;
    // Keys edited back to what is stored need no write.
    const DocumentMap stored = stored_ ? stored_->forRequest() : DocumentMap {};
    DocumentMap fields;
    for (const auto& [key, value] : pending_.fieldsOf(*mode_)) {
        const DocumentValue* was = stored.find(key);
        if (!was || !(*was == value))
            fields.insert(key, value);
    }
    pending_.clear();
    if (fields.isEmpty())
        return;
    writeModeChanges(s_.profiles, mode_->id(), std::move(fields)).then([] {});
}

QList<MobileModeView::TabSpec> MobileModeView::tabSpecs() const
{
    QList<TabSpec> specs { { viewText("page_mode_detail_view", "general_tab_title"), generalKind },
        { viewText("page_mode_detail_view", "access_time_tab_title"), accessKind } };
    if (mode_ && mode_->multiplier() != 0)
        specs.append({ viewText("page_mode_detail_view", "daily_limits_tab_title"), limitsKind });
    specs.append({ viewText("page_mode_detail_view", "app_tab_title"), appsKind });
    if (account_ && account_->isFeautureEnabled(AccountFeatures::WEB_BLOCKING))
        specs.append({ viewText("mode_web", "tab_title"), webKind });
    return specs;
}

QStringList MobileModeView::tabTitles() const
{
    QStringList titles;
    for (const TabSpec& spec : tabSpecs())
        titles.append(spec.title);
    return titles;
}

void MobileModeView::build()
{
    if (!mode_ || !account_) {
        stack_->setCurrentWidget(waiting_);
        return;
    }
    stack_->setCurrentWidget(content_);
    title_->setText(StringExtensions::truncateWithEllipsis(mode_->displayName()) + QLatin1Char(' ')
        + viewText("global", "settings"));
    const QList<TabSpec> specs = tabSpecs();
    QStringList kinds;
    for (const TabSpec& spec : specs)
        kinds.append(spec.kind);
    if (tabs_ && kinds == shownKinds_) {
        refreshCurrentTab();
        return;
    }
    MaterialTabsNew::Params params;
    for (const TabSpec& spec : specs) {
        params.tabs.append(MaterialTab { .title = spec.title });
        params.views.append([this, kind = spec.kind] { return makeTab(kind); });
    }
    params.initialIndex = std::clamp(activeTab_, 0, static_cast<int>(specs.size()) - 1);
    params.queryKey = QStringLiteral("iti");
    params.onTabChanged = [this](int index) { activeTab_ = index; };
    if (!tabs_) {
        tabs_ = new MaterialTabsNew(std::move(params));
        static_cast<QVBoxLayout*>(content_->layout())->addWidget(tabs_, 1);
    } else {
        tabs_->update(std::move(params));
        activeTab_ = tabs_->selectedIndex();
    }
    shownKinds_ = kinds;
    refreshCurrentTab();
}

QWidget* MobileModeView::makeTab(const QString& kind)
{
    if (kind == generalKind) {
        QPointer<MobileModeView> self(this);
        auto* general
            = new ModeGeneralTab(ModeGeneralTab::Handlers {
                                     .currentMode = [self]() { return self ? self->mode_ : std::nullopt; },
                                     .updateMode =
                                         [self](const Profile& mode) {
                                             if (self)
                                                 self->updateMode(mode);
                                         },
                                     .confirmUnlink = [self](const Avatar& avatar) -> QCoro::Task<bool> {
                                         if (!self)
                                             co_return false;
                                         QCoro::Task<bool> asking = self->confirmUnlink(avatar);
                                         co_return co_await std::move(asking);
                                     },
                                     .toggleAvatar =
                                         [self](const Avatar& avatar) {
                                             if (self)
                                                 self->toggleAvatar(avatar);
                                         },
                                     .quickSelect =
                                         [self](std::optional<RegisteredAvatarsGroup> group) {
                                             if (self)
                                                 self->quickSelect(group);
                                         },
                                 },
                *nameController_);
        fillTab(general);
        return general;
    }
    // The apps and web tabs follow the hub themselves and write each change at once.
    if (kind == appsKind)
        return new MobileModeAppsTab(s_, arguments_.modeId);
    if (kind == webKind)
        return new MobileModeWebTab(s_, arguments_.modeId);
    auto* holder = new QWidget;
    holder->setProperty("modeTabKind", kind);
    holder->setObjectName(QStringLiteral("mode_tab_") + kind);
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    fillTab(holder);
    return holder;
}

void MobileModeView::refreshCurrentTab()
{
    if (tabs_ && tabs_->currentView())
        fillTab(tabs_->currentView());
}

void MobileModeView::fillTab(QWidget* view)
{
    if (!mode_)
        return;
    if (auto* general = qobject_cast<ModeGeneralTab*>(view)) {
        const bool staff = isSuperAdmin();
        const bool feature
            = account_ && account_->isFeautureEnabled(AccountFeatures::MODE_DISALLOWED_MULTIPLIER);
        general->show(ModeGeneralTab::Shown {
            .mode = *mode_,
            .avatars = avatars_,
            .superAdmin = staff,
            .disallowedSection = staff || feature,
            .disallowedForStaffOnly = staff && !feature,
            .group = group_,
        });
        return;
    }
    const QString kind = view->property("modeTabKind").toString();
    if (kind != accessKind && kind != limitsKind)
        return;
    clearViewLayout(view->layout());
    QPointer<MobileModeView> self(this);
    if (kind == accessKind) {
        view->layout()->addWidget(ModeTimeTabs::drawTimeSlotsTab(
            *mode_, s_.time,
            [self](const QString& day) {
                if (self)
                    self->editDaySlots(day).then([] {});
            },
            true));
    } else {
        view->layout()->addWidget(ModeTimeTabs::drawDailyLimitsTab(
            *mode_,
            [self](bool on) {
                if (self)
                    self->setLimitToggle(on);
            },
            [self](const QString& day) {
                if (self)
                    self->editDayLimit(day).then([] {});
            }));
    }
}

void MobileModeView::toggleAvatar(const Avatar& avatar)
{
    if (!mode_)
        return;
    group_ = std::nullopt;
    QStringList linked = mode_->linkedSmartIds();
    const QString smartId = Avatar::getSmartId(avatar.id());
    if (mode_->isAvatarRegistered(avatar.id()))
        linked.removeAll(smartId);
    else
        linked.append(smartId);
    updateMode(mode_->copyWith(Profile::Changes { .linkedSmartIds = linked }));
}

void MobileModeView::quickSelect(std::optional<RegisteredAvatarsGroup> group)
{
    group_ = group;
    if (!group || !mode_)
        return;
    updateMode(mode_->copyWith(Profile::Changes {
        .linkedSmartIds = RegisteredAvatarsGroupExtension::linkedSmartIds(*group, avatars_) }));
}

QCoro::Task<bool> MobileModeView::confirmUnlink(const Avatar& avatar)
{
    if (!mode_)
        co_return false;
    QPointer<MobileModeView> self(this);
    QCoro::Task<bool> asking
        = LastAvailableModeCheckDialog::ask(this, s_, *mode_, avatar.id(), LastModeAction::UNLINK);
    const bool yes = co_await std::move(asking);
    co_return yes&& self && self->isMounted();
}

QCoro::Task<void> MobileModeView::editDaySlots(QString day)
{
    if (!mode_)
        co_return;
    QPointer<MobileModeView> self(this);
    QCoro::Task<std::optional<QList<TimeSlot>>> editing
        = ModeTimeTabs::editDaySlots(this, s_.time, *mode_, day);
    const std::optional<QList<TimeSlot>> daySlots = co_await std::move(editing);
    if (!daySlots || !self || !self->mode_)
        co_return;
    self->updateMode(self->mode_->copyWith(Profile::Changes { .timeSlots = *daySlots }));
}

QCoro::Task<void> MobileModeView::editDayLimit(QString day)
{
    if (!mode_)
        co_return;
    QPointer<MobileModeView> self(this);
    QCoro::Task<std::optional<Allowances>> editing = ModeTimeTabs::editDayLimit(this, *mode_, day);
    const std::optional<Allowances> allowances = co_await std::move(editing);
    if (!allowances || !self || !self->mode_)
        co_return;
    self->updateMode(self->mode_->copyWith(Profile::Changes { .allowances = *allowances }));
}

void MobileModeView::setLimitToggle(bool on)
{
    if (!mode_ || on == mode_->hasTimeLimit())
        return;
    updateMode(mode_->copyWith(
        Profile::Changes { .allowances = ModeTimeTabs::limitsSwitched(mode_->allowances(), on) }));
}

QCoro::Task<void> MobileModeView::confirmDelete()
{
    if (!mode_)
        co_return;
    QPointer<MobileModeView> self(this);
    const Profile mode = *mode_;
    auto* confirm = new MobileConfirmDialog(MobileConfirmDialog::Params {
        .title = viewText("global", "delete_mode_confirm_title"),
        .message
        = StringExtensions::inject(viewText("global", "delete_mode_confirm_message"), mode.displayName()),
        .submitType = ConfirmDialogSubmitType::DELETE,
    });
    QCoro::Task<std::optional<QVariant>> confirming = WidgetExtension::showInPopup(this, confirm);
    const std::optional<QVariant> confirmed = co_await std::move(confirming);
    if (!confirmed || !confirmed->toBool() || !self || !self->isMounted())
        co_return;
    QCoro::Task<bool> checking
        = LastAvailableModeCheckDialog::ask(this, s_, mode, std::nullopt, LastModeAction::DELETE);
    const bool go = co_await std::move(checking);
    if (!go || !self || !self->isMounted())
        co_return;
    const ModesServices& services = s_;
    if (const std::optional<Avatar> actor = services.hub.getCurrentAvatar()) {
        QCoro::Task<Outcome<void>> recording = services.actions.deleteMode(mode, *actor);
        const Outcome<void> recorded = co_await std::move(recording);
        if (!recorded.ok())
            ToastSink::show(recorded.error().message(), ToastType::ERROR);
        if (!self || !self->isMounted())
            co_return;
    }
    // Nothing is left to write for a mode that goes.
    if (self) {
        self->pending_.clear();
        self->saveTimer_.cancel();
    }
    QCoro::Task<Outcome<void>> removing = services.profiles.remove(mode.id());
    const Outcome<void> removed = co_await std::move(removing);
    if (!removed.ok()) {
        ToastSink::show(removed.error().message(), ToastType::ERROR);
        co_return;
    }
    if (self)
        BlurredPopup::close(self);
}

} // namespace zentavo

#include "moc_mobile_mode_view.cpp"
