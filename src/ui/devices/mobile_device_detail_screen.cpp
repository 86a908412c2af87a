/*
 * Shows the settings of one device in a popup and keeps them in step with the hub's live lists.
 * postInit subscribes to the lists, their handlers store what arrives and ask for an update, and
 * build chooses the waiting, not-found or tabbed view from what is stored. While the set of tabs
 * stays the same, only the title, the name field and three host widgets of the general tab are
 * refreshed. Edits go out as field updates through write. Coroutines copy the shared alive_ flag
 * before they wait and test it before they use the screen again.
 */
#include "ui/devices/mobile_device_detail_screen.h"

#include "foundation/clock_source.h"
#include "foundation/language_state.h"
#include "foundation/loc_key.h"
#include "foundation/log_service.h"
#include "foundation/platform_enum.h"
#include "foundation/string_extensions.h"
#include "foundation/text_input_formatter.h"
#include "foundation/time_service.h"
#include "foundation/toast_sink.h"
#include "foundation/validators.h"
#include "hub/global_data_holder.h"
#include "hub/selected_dependencies_service.h"
#include "model/desktop_data.h"
#include "model/device_location_data.h"
#include "model/device_session_info.h"
#include "model/mobile_data.h"
#include "model/record_names.h"
#include "model/user.h"
#include "services/action_service.h"
#include "services/device_service.h"
#include "ui/devices/device_health_widget.h"
#include "ui/devices/device_mode_tab.h"
#include "ui/devices/device_super_admin_tab.h"
#include "ui/devices/device_user_tab.h"
#include "ui/devices/devices_services.h"
#include "widgets/buttons/button_styles.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/buttons/zt_icon_button.h"
#include "widgets/device/device_time_widget.h"
#include "widgets/dialogs/basic_dialog_head.h"
#include "widgets/dialogs/dialog_metrics.h"
#include "widgets/dialogs/mobile_confirm_dialog.h"
#include "widgets/fields/duration_field.h"
#include "widgets/fields/input_field.h"
#include "widgets/fields/switch_text_field.h"
#include "widgets/images/os_image_label.h"
#include "widgets/layout/divider.h"
#include "widgets/layout/material_tabs_new.h"
#include "widgets/layout/rounded_box.h"
#include "widgets/overlay/blurred_popup.h"
#include "widgets/sessions/device_status_icon.h"
#include "widgets/text/elided_label.h"
#include "widgets/text/link.h"
#include "widgets/text/markdown_text.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_animation.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"
#include "widgets/theme/material_icon_font.h"
#include "widgets/waiting/spinner_widget.h"
#include "widgets/waiting/waiting_screen.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <cmath>
#include <limits>

namespace zentavo {

namespace {

// Glyphs of the popup that the kit's list does not name.
constexpr char32_t logoutGlyph = 0xe9ba;
constexpr char32_t personOffGlyph = 0xe510;

QString popupText(const char* key)
{
    return LocKey(QStringLiteral("page_device_view"), QString::fromLatin1(key)).text();
}

QString popupPageText(const char* page, const char* key)
{
    return LocKey(QString::fromLatin1(page), QString::fromLatin1(key)).text();
}

QWidget* popupGap(int height, QWidget* parent)
{
    auto* space = new QWidget(parent);
    space->setFixedHeight(height);
    return space;
}

// A caption above its value, the value carrying the test id.
QWidget* popupLabelled(const QString& caption, QWidget* value, const QString& id, QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto* title = new PlainLabel(caption, box);
    KitTextStyle::regular(12, KitPalette::color(KitPalette::greyText)).applyTo(title);
    column->addWidget(title);
    // Reparenting hands the value over to the box, which is why callers can build it without a
    // parent.
    value->setParent(box);
    value->setObjectName(id);
    column->addWidget(value);
    return box;
}

// Both halves get the same stretch, so pairs stacked in one column line up as two columns.
QWidget* popupPair(QWidget* left, QWidget* right, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(16);
    left->setParent(row);
    right->setParent(row);
    line->addWidget(left, 1);
    line->addWidget(right, 1);
    return row;
}

// Missing mobile data and an unset flag both count as not shared. A true result therefore proves
// that mobileData is present, and sharedRows relies on that when it dereferences it.
bool mobileShared(const Device& device)
{
    const std::optional<MobileData>& mobile = device.fields().mobileData;
    return mobile && mobile->fields().shared.value_or(false);
}

// As with mobileShared, a true result means desktopData is present and may be dereferenced.
bool desktopShared(const Device& device)
{
    const std::optional<DesktopData>& desktop = device.fields().desktopData;
    return desktop && desktop->shared();
}

} // namespace

MobileDeviceDetailScreen::MobileDeviceDetailScreen(
    const DevicesServices& services, QString deviceId, bool scrollToEnd, QWidget* parent)
    : BaseState(&services.holder, parent)
    , s_(services)
    , deviceId_(std::move(deviceId))
    , scrollToEnd_(scrollToEnd)
{
    setObjectName(QStringLiteral("MobileDeviceDetailScreen"));
    setMinimumSize(560, 520);
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    // Needs column_, to which the waiting view is added. The subscriptions come later, in
    // postInit, so this view stands until a device list has arrived.
    showWaiting();
}

MobileDeviceDetailScreen::~MobileDeviceDetailScreen()
{
    // Inside a destructor a virtual call resolves to this class, so it is this dispose that runs.
    // Its own steps can be repeated: listening_ keeps the listeners from being removed twice.
    dispose();
}

// The alive flag falls first. Suspended coroutines hold their own shared pointer to it, so they
// can still read it after the screen is gone and return without touching a member.
void MobileDeviceDetailScreen::dispose()
{
    *alive_ = false;
    if (listening_) {
        HubStreams& streams = s_.hub.streams();
        streams.listOfAvatars.removeListener(avatarsListener_);
        streams.listOfDevices.removeListener(devicesListener_);
        streams.listOfUnhandledActions.removeListener(actionsListener_);
        listening_ = false;
    }
    // Dropping these owners makes the weak pointers in the followers' callbacks expire, so an
    // answer that comes late is ignored.
    followed_.clear();
    // A pending timer would call back into this screen to scroll a tab that is going away.
    scrollTimer_.cancel();
    scrollAnimation_.reset();
    BaseState::dispose();
}

QCoro::Task<void> MobileDeviceDetailScreen::postInit()
{
    HubStreams& streams = s_.hub.streams();
    // Raised before the first listen, since dispose removes the listeners only when this is set.
    listening_ = true;
    avatarsListener_ = streams.listOfAvatars.listen(
        this, [this](const std::optional<QList<Avatar>>& list) { setListOfAvatars(list); });
    actionsListener_ = streams.listOfUnhandledActions.listen(
        this, [this](const std::optional<QList<Action>>& list) { setListOfUnhandledActions(list); });
    devicesListener_ = streams.listOfDevices.listen(
        this, [this](const std::optional<QList<Device>>& list) { setDevice(list); });
    co_return;
}

// A null list counts as empty here: names then simply cannot be looked up. setDevice treats null
// differently, because there it would mean that the device is missing.
void MobileDeviceDetailScreen::setListOfAvatars(const std::optional<QList<Avatar>>& list)
{
    avatars_ = list.value_or(QList<Avatar> {});
    updState();
}

// Both pending actions are worked out anew from each list, so one that has left the list loses its
// row and its button comes back. Of several actions of the same kind for this device, the first in
// the list is kept.
void MobileDeviceDetailScreen::setListOfUnhandledActions(const std::optional<QList<Action>>& list)
{
    pendingAccountLogout_.reset();
    pendingAvatarLogout_.reset();
    for (const Action& action : list.value_or(QList<Action> {})) {
        if (action.targetDeviceId() != deviceId_)
            continue;
        // The kind is matched by its exact text, so these literals must equal the names the
        // actions are stored under.
        if (!pendingAccountLogout_ && action.action() == QStringLiteral("Device logout"))
            pendingAccountLogout_ = action;
        if (!pendingAvatarLogout_ && action.action() == QStringLiteral("Avatar logout"))
            pendingAvatarLogout_ = action;
    }
    updState();
}

// A null list changes nothing, so a screen that is waiting goes on waiting and a loaded one keeps
// its record. Only a real list without this id leads to the not-found view.
void MobileDeviceDetailScreen::setDevice(const std::optional<QList<Device>>& list)
{
    if (!list)
        return;
    std::optional<Device> found;
    for (const Device& device : *list) {
        if (device.id() == deviceId_) {
            found = device;
            break;
        }
    }
    // device_ holds an optional inside an optional. The outer one is empty until a list has
    // arrived; the inner one is empty when that list lacks the device. Assigning an empty `found`
    // fills the outer and leaves the inner empty, which is the state build shows as not found.
    device_ = found;
    updState();
}

QScrollArea* MobileDeviceDetailScreen::generalScroll() const
{
    return generalScroll_;
}

MaterialTabsNew* MobileDeviceDetailScreen::tabs() const
{
    return tabs_;
}

// Empty until the device is known. The device selected in the hub gets the title of this app's own
// settings; another one gets its name, cut short if long, followed by the word for settings.
QString MobileDeviceDetailScreen::title() const
{
    if (!device_ || !*device_)
        return QString();
    const std::optional<Device> selected = s_.hub.streams().selectedDevice.currentValue();
    if (selected && selected->id() == deviceId_)
        return popupText("this_app_settings");
    return StringExtensions::truncateWithEllipsis((*device_)->name()) + QLatin1Char(' ')
        + popupPageText("global", "settings");
}

// Three cases, tested in this order: not initialised or no list yet, a list without the device,
// and a found device. The first two views hold nothing that changes, so they are not rebuilt while
// they are up. showTabs is called on each update and decides for itself whether to rebuild or
// refresh.
void MobileDeviceDetailScreen::build()
{
    if (!initialised() || !device_) {
        if (view_ != View::waiting)
            showWaiting();
        return;
    }
    if (!*device_) {
        if (view_ != View::notFound)
            showNotFound();
        return;
    }
    showTabs(**device_);
}

// Deletes the view at once, and Qt takes a deleted widget out of its layout, so column_ is empty
// when the next view is added. The tabs and the widgets inside them go too, so whatever must
// survive, such as the selected tab, has to be read before this call.
void MobileDeviceDetailScreen::clear()
{
    if (content_)
        delete content_.data();
    view_ = View::none;
}

void MobileDeviceDetailScreen::showWaiting()
{
    clear();
    const std::optional<Device> shown = device_ ? *device_ : std::optional<Device> {};
    // The awaited value is marked as there as soon as the outer optional is filled, so a device
    // that arrived before the screen was initialised does not show as outstanding.
    content_ = new WaitingScreen(QStringLiteral("MobileDeviceDetailScreen"),
        { WaitingScreen::AwaitedValue { QStringLiteral("Device"), device_.has_value() } },
        DesktopBackgroundType::TRANSPARENT, nullptr, this);
    column_->addWidget(content_);
    view_ = View::waiting;
}

// Replaces the whole content, tabs included, when the device is missing from a delivered list. Its
// one button closes the popup.
void MobileDeviceDetailScreen::showNotFound()
{
    clear();
    auto* ground = new QWidget(this);
    auto* outer = new QVBoxLayout(ground);
    auto* card = new RoundedBox(KitPalette::color(KitPalette::white), std::nullopt, 16, ground);
    card->setObjectName(QStringLiteral("device_not_found_card"));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(32, 32, 32, 32);
    column->setSpacing(12);
    auto* icon = new QLabel(card);
    icon->setPixmap(
        MaterialIconFont::icon(MaterialGlyph::devices, KitPalette::color(KitPalette::brandBlue), 48)
            .pixmap(48));
    column->addWidget(icon, 0, Qt::AlignHCenter);
    auto* title = new PlainLabel(popupText("device_not_found"), card);
    KitTextStyle::boldFace(20, KitPalette::color(KitPalette::darkText)).applyTo(title);
    column->addWidget(title, 0, Qt::AlignHCenter);
    auto* message = new PlainLabel(popupText("device_not_found_message"), card);
    message->setWordWrap(true);
    message->setAlignment(Qt::AlignCenter);
    column->addWidget(message);
    column->addWidget(new ProgressButton(
                          ProgressButton::Params {
                              .id = QStringLiteral("global::btn_big_ok"),
                              .onPressed = [this] { BlurredPopup::close(this); },
                              .styles = ButtonStyles::PRIMARY(),
                              .text = popupPageText("global", "btn_big_ok"),
                          },
                          card),
        0, Qt::AlignHCenter);
    outer->addWidget(card, 0, Qt::AlignCenter);
    content_ = ground;
    column_->addWidget(ground);
    view_ = View::notFound;
}

void MobileDeviceDetailScreen::showTabs(const Device& device)
{
    // Whatever decides which tabs exist and how their bar is laid out belongs in this key. The
    // views are rebuilt only when the key differs, so a new condition for a tab that is left out
    // of it would have no effect on a screen already showing tabs.
    const TabsKey key { .box = device.isZentavoBox(),
        .superAdmin = isSuperAdmin(),
        .scrolls = device.isZentavoBox() || LanguageState::selectedAppLocale() != LangEnum::EN };
    if (view_ == View::tabs && key == tabsKey_ && head_) {
        // The same tabs: the title follows the name and the general tab the record.
        if (auto* titleLabel = head_->findChild<QLabel*>(QStringLiteral("dialog_title")))
            titleLabel->setText(title());
        // The general tab exists only once its factory has run. Until then there is nothing to
        // refresh, as generalTab reads device_ itself when it is built.
        if (generalScroll_)
            refreshGeneral(device);
        return;
    }
    // Read before clear, which deletes the tab widget.
    const int selected = tabs_ ? tabs_->selectedIndex() : 0;
    clear();
    tabsKey_ = key;

    QList<MaterialTab> tabs { MaterialTab { .title = popupText("general_tab_title") },
        MaterialTab { .title = popupText("user") }, MaterialTab { .title = popupText("modes") } };
    // The factories capture the screen rather than the `device` argument, a reference that may be
    // gone by the time a tab is built. They take the id or read device_ at that moment.
    QList<MaterialTabsNew::ViewFactory> views {
        [this] { return generalTab(); },
        [this] { return static_cast<QWidget*>(new DeviceUserTab(s_, deviceId_)); },
        [this] { return static_cast<QWidget*>(new DeviceModeTab(s_, deviceId_)); },
    };
    // Tabs and views are parallel lists, so each title must be appended together with its factory
    // and in the same order.
    if (key.box) {
        tabs.append(MaterialTab { .title = popupText("tab_zentavo_box") });
        views.append(
            [this]() -> QWidget* { return device_ && *device_ ? zentavoBoxTab(**device_) : new QWidget; });
    }
    if (key.superAdmin) {
        tabs.append(MaterialTab { .title = popupText("super_admin_tab"),
            .groundColour = KitPalette::color(KitPalette::staffAmber) });
        views.append([this] { return static_cast<QWidget*>(new DeviceSuperAdminTab(s_, deviceId_)); });
    }
    // The selected position is carried over but kept in range: with index 4 of five tabs and one
    // tab gone, min(4, 3) selects 3.
    auto* tabBox = new MaterialTabsNew(MaterialTabsNew::Params {
        .tabs = tabs,
        .views = views,
        .initialIndex = std::min(selected, static_cast<int>(tabs.size()) - 1),
        .scrollable = key.scrolls,
        .queryKey = QStringLiteral("iiti"),
    });
    tabBox->setObjectName(QStringLiteral("device_tabs"));
    tabs_ = tabBox;

    const QString tooltip = StringExtensions::inject(popupText("delete_device"), device.name());
    // The tabs end above the card's rounded bottom corners, which they would square off.
    auto* tabsBox = new QWidget;
    auto* tabsColumn = new QVBoxLayout(tabsBox);
    tabsColumn->setContentsMargins(0, 0, 0, DialogMetrics::cardRadius);
    tabsColumn->addWidget(tabBox);
    auto* head = new BasicDialogHead(
        BasicDialogHead::Params {
            .title = title(),
            .child = tabsBox,
            .id = QStringLiteral("device_detail_dialog"),
            .contentPadding = QMargins(0, 0, 0, 0),
            .appStyle = AppStyleEnum::CHILD_STYLE,
            .rightActions = { DialogRightAction {
                .icon = MaterialIconFont::icon(MaterialGlyph::deleteBin, KitPalette::color(KitPalette::red)),
                .role = DialogRightAction::IconRole::Delete,
                .label = tooltip,
                .onTap = [this] { deleteDeviceConfirmDialog().then([] {}); },
            } },
        },
        this);
    head_ = head;
    content_ = head;
    column_->addWidget(head);
    view_ = View::tabs;
}

// Builds the lasting frame of the general tab once. The parts that depend on the record sit in
// three host widgets, which refreshGeneral fills and later refills, so an update leaves the input
// fields and the scroll area in place.
QWidget* MobileDeviceDetailScreen::generalTab()
{
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("device_general_tab"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* inner = new QWidget(scroll);
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(16, 0, 16, 0);
    column->setSpacing(0);
    column->addWidget(popupGap(16, inner));
    column->addWidget(new DeviceHealthWidget(s_, deviceId_, inner));
    column->addWidget(popupGap(8, inner));

    auto* card = new RoundedBox(
        KitPalette::color(KitPalette::white), KitPalette::color(KitPalette::border), 12, inner);
    card->setObjectName(QStringLiteral("device_details_card"));
    card->setContentsMargins(1, 1, 1, 1);
    auto* cardColumn = new QVBoxLayout(card);
    cardColumn->setContentsMargins(16, 16, 16, 16);
    cardColumn->setSpacing(12);
    const Device device = **device_;
    const QString id = deviceId_;
    auto* name = new InputField(
        InputField::Params {
            .id = QStringLiteral("page_device_view::device_name"),
            .value = device.name(),
            .onChanged =
                [this](const QString& text) {
                    // The task starts at once and is left to finish by itself; write reports the
                    // outcome, so there is no result to wait for here.
                    write(DocumentMap { { QStringLiteral("name"), DocumentValue(text) } }).then([] {});
                },
            .validator =
                [](const std::optional<QString>& text) {
                    return Validators::requiredValidator(
                        text, popupPageText("app_constants", "error_message_name"));
                },
            .notifyOnlyValid = true,
            .autovalidateMode = InputField::AutovalidateMode::onUserInteraction,
        },
        card);
    nameField_ = name;
    cardColumn->addWidget(name);
    auto* info = new QWidget(card);
    new QVBoxLayout(info);
    info->layout()->setContentsMargins(0, 0, 0, 0);
    infoHost_ = info;
    cardColumn->addWidget(info);
    // This widget gets the services and the id instead of the record, so refreshGeneral has
    // nothing to pass on to it.
    if (!device.isZentavoBox()) {
        cardColumn->addWidget(new Divider({ .margin = 1 }, card));
        cardColumn->addWidget(new DeviceTimeWidget(DeviceTimeWidget::ViewType::ADVANCED,
            DeviceTimeModel::Services { .hub = s_.hub,
                .holder = s_.holder,
                .time = s_.time,
                .actions = s_.actions,
                .devices = s_.devices },
            deviceId_, card));
    }
    auto* shared = new QWidget(card);
    new QVBoxLayout(shared);
    shared->layout()->setContentsMargins(0, 0, 0, 0);
    sharedHost_ = shared;
    cardColumn->addWidget(shared);
    // The field starts empty and refreshGeneral leaves it alone, so a record update cannot wipe a
    // PIN that is being typed.
    if (device.isDesktop()) {
        auto* pin = new InputField(
            InputField::Params {
                .id = QStringLiteral("page_device_view::device_quit_pin"),
                .label = popupText("device_quit_pin"),
                .tooltip = popupPageText("app_constants", "pin"),
                // The stored verifier is never shown back.
                .value = QString(),
                .onChanged = [this](const QString& text) { writePin(text.trimmed()).then([] {}); },
                .keyboardType = InputField::KeyboardType::number,
                .obscureText = true,
                .enableSuggestions = false,
                .validator = [](const std::optional<QString>& text) -> std::optional<QString> {
                    // Measured after trimming because onChanged trims as well: the length tested
                    // is the length that gets encoded.
                    if (!text || text->trimmed().size() < pinMinLength)
                        return popupPageText("app_constants", "error_message_pin");
                    return std::nullopt;
                },
                .notifyOnlyValid = true,
                .autovalidateMode = InputField::AutovalidateMode::onUserInteraction,
                .inputFormatters = { TextInputFormatter(QStringLiteral("[0-9]")) },
                .maxLength = pinMaxLength,
            },
            card);
        cardColumn->addWidget(pin);
    }
    column->addWidget(card);
    column->addWidget(popupGap(16, inner));
    auto* logout = new QWidget(inner);
    new QVBoxLayout(logout);
    logout->layout()->setContentsMargins(0, 0, 0, 0);
    logoutHost_ = logout;
    column->addWidget(logout);
    column->addStretch(1);
    scroll->setWidget(inner);
    generalScroll_ = scroll;
    // Must come after the name field and the three hosts are set, since it skips a host that is
    // null and would leave it unfilled.
    refreshGeneral(device);

    // Done once per screen, so tabs rebuilt later do not jump to the end again. The zero delay
    // lets the caller put the returned scroll area into its tab first; until then it has no final
    // size to scroll through.
    if (scrollToEnd_ && !scrollScheduled_) {
        scrollScheduled_ = true;
        scrollTimer_ = ClockSource::singleShot(0, this, [this] { scrollToBottomWhenReady(); });
    }
    return scroll;
}

void MobileDeviceDetailScreen::refreshGeneral(const Device& device)
{
    // An editor with focus is left alone so that an incoming record does not overwrite what the
    // user is typing. Comparing first avoids setting a value the field already shows.
    if (nameField_ && !nameField_->hasEditorFocus() && nameField_->text() != device.name())
        nameField_->setValue(device.name());
    // Empties the host and puts the new content in. Null content leaves the host empty, which is
    // how the shared and logout sections disappear.
    const auto replace = [](QWidget* host, QWidget* content) {
        if (!host)
            return;
        QLayout* layout = host->layout();
        // takeAt gives up ownership of the layout item, and the item does not own its widget, so
        // both have to be deleted.
        while (QLayoutItem* item = layout->takeAt(0)) {
            delete item->widget();
            delete item;
        }
        if (content) {
            content->setParent(host);
            layout->addWidget(content);
        }
    };
    // The new rows are built as an argument, before replace empties the host. They are already
    // children of the host but not yet in its layout, so the loop deletes just the old ones.
    replace(infoHost_, infoRows(device, infoHost_));
    replace(sharedHost_, sharedRows(device, sharedHost_));
    replace(logoutHost_, logoutWidgets(device, logoutHost_));
}

QWidget* MobileDeviceDetailScreen::infoRows(const Device& device, QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    const QString name = device.name();
    // Read once, so the status icon and the status text below are worked out for the same moment
    // and cannot disagree.
    const Timestamp now = s_.time.now();

    const QString lastUser
        = RecordNames::of(avatars_, device.fields().lastSignedAvatarId, QStringLiteral("—"));
    // This row and the one for the system are built without a parent, because popupLabelled hands
    // them to its box.
    auto* session = new QWidget;
    auto* sessionLine = new QHBoxLayout(session);
    sessionLine->setContentsMargins(0, 0, 0, 0);
    sessionLine->addWidget(new DeviceStatusIcon(device.getSessionStatusEnum(now), session));
    sessionLine->addWidget(new ElidedLabel(device.getSessionStatus(now), session), 1);
    column->addWidget(popupPair(popupLabelled(popupText("last_user"), new ElidedLabel(lastUser),
                                    QStringLiteral("tid_device_avatar_name_") + name, nullptr),
        popupLabelled(popupText("label_last_session"), session,
            QStringLiteral("tid_device_last_session_") + name, nullptr),
        box));

    auto* os = new QWidget;
    auto* osLine = new QHBoxLayout(os);
    osLine->setContentsMargins(0, 0, 0, 0);
    osLine->addWidget(OsImageLabel::make(device.getOsImage(std::nullopt, 20), os));
    auto* osText = new ElidedLabel(device.getOsText(), os);
    osText->setObjectName(QStringLiteral("device_os_text"));
    osLine->addWidget(osText, 1);
    column->addWidget(
        popupPair(popupLabelled(popupText("label_zt_version"), new ElidedLabel(device.getAppVersion()),
                      QStringLiteral("tid_device_app_version_") + name, nullptr),
            popupLabelled(popupText("label_os"), os, QStringLiteral("tid_device_os_") + name, nullptr), box));

    const std::optional<MobileData>& mobile = device.fields().mobileData;
    // A model "X1" with screen size "1080x1920" reads "X1 (1080x1920)". Without a model the dash
    // takes its place, and without a size the brackets are left out.
    QString model = device.fields().model.value_or(QStringLiteral("—"));
    if (device.fields().screenSize)
        model += QStringLiteral(" (") + *device.fields().screenSize + QLatin1Char(')');
    // The manufacturer is stored in the mobile data and the model on the device itself, so a
    // device without mobile data shows a dash for the first and may still show the second.
    column->addWidget(
        popupPair(popupLabelled(popupText("label_manufacturer"),
                      new ElidedLabel(mobile && mobile->fields().manufacturer ? *mobile->fields().manufacturer
                                                                              : QStringLiteral("—")),
                      QStringLiteral("tid_device_manufacturer_") + name, nullptr),
            popupLabelled(popupText("label_model"), new ElidedLabel(model),
                QStringLiteral("tid_device_model_") + name, nullptr),
            box));
    return box;
}

// The switch needs a device in mixed use, while the delay row needs sharing to be on. A mixed
// device that is not shared gets the switch alone, a shared one that is not mixed gets the delay
// alone, and null is returned when neither applies.
QWidget* MobileDeviceDetailScreen::sharedRows(const Device& device, QWidget* parent)
{
    const bool mixed = device.fields().deviceUsageType == DeviceUsageType::MIXED;
    const bool mobileRows = device.isMobile() && mixed;
    const bool desktopRows = device.isDesktop() && mixed;
    if (!mobileRows && !desktopRows && !mobileShared(device) && !desktopShared(device))
        return nullptr;
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    // Captures locals by reference, which holds because it is called only inside this method. The
    // field's own callback outlives the method and so copies the path.
    const auto delayRow = [&](qint64 seconds, const QString& path) {
        auto* row = new QWidget(box);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->addWidget(new PlainLabel(popupText("logout_delay"), row), 1);
        auto* field = new DurationField(
            DurationField::Params {
                .initValue = seconds,
                .onChanged =
                    [this, path](qint64 value) {
                        write(DocumentMap { { path, DocumentValue(value) } }).then([] {});
                    },
            },
            row);
        field->setObjectName(QStringLiteral("label_time_for_logout"));
        field->setFixedWidth(88);
        line->addWidget(field);
        column->addWidget(row);
    };
    // The caller supplies the callback, as the mobile and desktop switches write different fields.
    const auto sharedSwitch = [&](bool on, std::function<void(bool)> onChanged) {
        column->addWidget(new Divider({ .margin = 1 }, box));
        auto* toggle = new SwitchTextField(
            SwitchTextField::Params {
                .value = on,
                .onChanged = std::move(onChanged),
                .title = popupText("allow_auto_logout_title"),
                .description = popupText("allow_auto_logout_description"),
            },
            box);
        toggle->setObjectName(QStringLiteral("page_device_view::label_shared"));
        column->addWidget(toggle);
    };
    const std::optional<MobileData>& mobile = device.fields().mobileData;
    if (mobileRows) {
        // With no delay stored yet, the first use of the switch also writes 300 seconds, which is
        // five minutes, in the same update. The flag describes the record these rows were built
        // from; they are rebuilt on each refresh, so a delay set later is not overwritten.
        const bool unset = !mobile || !mobile->fields().timeForLogout;
        sharedSwitch(mobileShared(device), [this, unset](bool value) {
            DocumentMap fields { { QStringLiteral("mobileData.shared"), DocumentValue(value) } };
            if (unset)
                fields.insert(QStringLiteral("mobileData.timeForLogout"), DocumentValue(qint64(300)));
            write(fields).then([] {});
        });
    }
    // mobileShared has proved that `mobile` is filled. A shared device without a stored delay
    // shows 0.
    if (mobileShared(device))
        delayRow(mobile->fields().timeForLogout.value_or(0), QStringLiteral("mobileData.timeForLogout"));
    if (desktopRows) {
        sharedSwitch(desktopShared(device), [this](bool value) {
            write(DocumentMap { { QStringLiteral("desktopData.shared"), DocumentValue(value) } }).then([] {});
        });
    }
    if (desktopShared(device))
        delayRow(device.fields().desktopData->logoutTimeoutSeconds(),
            QStringLiteral("desktopData.logoutTimeoutSeconds"));
    return box;
}

// Shown in place of a logout button while its command is unanswered. The cancel handler keeps its
// own copy of the action, because the stored one is reset each time a new list of actions arrives.
QWidget* MobileDeviceDetailScreen::pendingRow(
    const QString& id, const QString& text, const Action& action, QWidget* parent)
{
    auto* row = new QWidget(parent);
    row->setObjectName(id);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->addStretch(1);
    line->addWidget(new SpinnerWidget(KitPalette::color(KitPalette::brandBlue), 20, row));
    line->addWidget(new PlainLabel(text, row));
    line->addWidget(new ZtIconButton(
        ZtIconButton::Params {
            .icon = MaterialIconFont::icon(MaterialGlyph::close, KitPalette::color(KitPalette::red)),
            .onPressed = [this, action] { cancelAction(action).then([] {}); },
            .id = id + QStringLiteral("_cancel"),
            .color = KitPalette::color(KitPalette::red),
        },
        row));
    line->addStretch(1);
    return row;
}

// Without a last signed-in account there is nobody to sign out, so null hides the section. Each
// kind of logout appears as a button or as a pending row. Both rows can be up at once, since each
// follows its own pending action.
QWidget* MobileDeviceDetailScreen::logoutWidgets(const Device& device, QWidget* parent)
{
    if (!device.fields().lastSignedAccountId)
        return nullptr;
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The buttons name the device, a long name cut short: they are one line high, and they wrap
    // their label within the popup's width rather than widen it.
    const QString suffix = QStringLiteral(" — ") + StringExtensions::truncateWithEllipsis(device.name());
    const QColor red = KitPalette::color(KitPalette::red);
    const auto fitting = [](ProgressButton* button) {
        button->setSizePolicy(QSizePolicy::Preferred, button->sizePolicy().verticalPolicy());
        return button;
    };
    if (!pendingAccountLogout_) {
        column->addWidget(fitting(new ProgressButton(
            ProgressButton::Params {
                .id = QStringLiteral("drawer_mobile::menu_logout_account"),
                .onPressedAsync = [this]() -> QCoro::Task<Outcome<void>> {
                    // The button is told of success in any case: a declined question needs no
                    // message, and sendSignOut reports the result of the command itself.
                    co_await signOutAccount();
                    co_return Outcome<void>::success();
                },
                .styles = ButtonStyles::PRIMARY_WHITE_ERROR(),
                .text = popupPageText("drawer_mobile", "menu_logout_account") + suffix,
                .icon = MaterialIconFont::icon(logoutGlyph, red),
            },
            box)));
    } else {
        column->addWidget(pendingRow(QStringLiteral("pending_account_logout"),
            popupText("logging_out_from_account"), *pendingAccountLogout_, box));
    }
    column->addWidget(popupGap(16, box));
    const std::shared_ptr<const DeviceSessionInfo>& session = device.fields().lastSessionInfo;
    // Signing out the avatar is offered only while a session is running. A pending account logout
    // hides it too, and a pending avatar logout has its row below instead.
    if (session && !session->finished() && !pendingAccountLogout_ && !pendingAvatarLogout_) {
        column->addWidget(fitting(new ProgressButton(
            ProgressButton::Params {
                .id = QStringLiteral("drawer_mobile::menu_logout_avatar"),
                .onPressedAsync = [this]() -> QCoro::Task<Outcome<void>> {
                    co_await sendSignOut(false);
                    co_return Outcome<void>::success();
                },
                .styles = ButtonStyles::PRIMARY_WHITE_ERROR(),
                .text = popupPageText("drawer_mobile", "menu_logout_avatar") + suffix,
                .icon = MaterialIconFont::icon(personOffGlyph, red),
            },
            box)));
    }
    if (pendingAvatarLogout_) {
        column->addWidget(pendingRow(QStringLiteral("pending_avatar_logout"), popupText("logging_out_avatar"),
            *pendingAvatarLogout_, box));
    }
    column->addWidget(popupGap(16, box));
    return box;
}

QWidget* MobileDeviceDetailScreen::zentavoBoxTab(const Device& device)
{
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("device_box_tab"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(16, 16, 16, 16);
    const std::shared_ptr<const DeviceLocationData>& location = device.fields().locationData;
    // The location record may be null, which leaves both addresses empty.
    const std::optional<QString> internal = location ? location->ipAddressInternal() : std::nullopt;
    const std::optional<QString> external = location ? location->ipAddressExternal() : std::nullopt;
    if (internal) {
        auto* row = new QHBoxLayout;
        row->addWidget(new PlainLabel(*internal + QStringLiteral(" :"), box));
        auto* link = new Link(popupText("label_open_screen_box_admin"), QStringLiteral("http://") + *internal,
            std::nullopt, box);
        link->setObjectName(QStringLiteral("box_admin_link"));
        row->addWidget(link);
        row->addStretch(1);
        column->addLayout(row);
    }
    if (external) {
        auto* label = new PlainLabel(popupText("external_address") + QLatin1Char(' ') + *external, box);
        label->setObjectName(QStringLiteral("box_external_address"));
        column->addWidget(label);
    }
    if (!internal || !external) {
        auto* none = new PlainLabel(popupText("no_data_found"), box);
        none->setObjectName(QStringLiteral("box_no_data"));
        column->addWidget(none, 0, Qt::AlignHCenter);
    }
    column->addStretch(1);
    return box;
}

void MobileDeviceDetailScreen::scrollToBottomWhenReady()
{
    // A scroll bar's maximum here is never negative, so -1 cannot equal the first reading and at
    // least two are taken.
    pollScroll(0, -1);
}

// Waits for the content's height to settle before scrolling. Each round reads the bar's maximum
// after scrollPollMs; two equal readings in a row, or scrollPolls rounds, start the animation.
// Readings of 400, 620 and 620 end the wait at the third and scroll to 620.
void MobileDeviceDetailScreen::pollScroll(int attempt, double last)
{
    if (attempt >= scrollPolls) {
        if (generalScroll_) {
            QScrollBar* bar = generalScroll_->verticalScrollBar();
            const int from = bar->value();
            const int to = bar->maximum();
            // The tabs can be rebuilt while the animation runs, which deletes the bar, so each
            // step checks this guarded pointer. Going from 0 to 620, an eased value of 0.5 sets
            // the bar to 310.
            QPointer<QScrollBar> target(bar);
            scrollAnimation_
                = std::make_unique<KitAnimation>(this, scrollAnimationMs, [target, from, to](double t) {
                      if (target)
                          target->setValue(
                              from + static_cast<int>(std::lround((to - from) * Easing::easeInOut(t))));
                  });
            scrollAnimation_->start();
        }
        return;
    }
    // Kept in scrollTimer_, the same member the first delay used, so that dispose can cancel
    // whichever wait is running.
    scrollTimer_ = ClockSource::singleShot(scrollPollMs, this, [this, attempt, last] {
        // If the tab is gone or hidden, the polling ends for good, as scrollScheduled_ stays set
        // and nothing starts it again.
        if (!generalScroll_ || !generalScroll_->isVisible())
            return;
        const double extent = generalScroll_->verticalScrollBar()->maximum();
        if (extent == last) {
            // Passing the limit as the attempt number leads straight into the branch that
            // animates.
            pollScroll(scrollPolls, extent);
            return;
        }
        pollScroll(attempt + 1, extent);
    });
}

QCoro::Task<void> MobileDeviceDetailScreen::signOutAccount()
{
    const std::shared_ptr<bool> alive = alive_;
    // Copied before the wait, since device_ can be replaced or emptied while the dialog is open.
    const QString name = device_ && *device_ ? (*device_)->name() : QString();
    // The message is read as Markdown, so the name is escaped to keep characters such as an
    // asterisk from turning into formatting.
    auto* dialog = new MobileConfirmDialog(MobileConfirmDialog::Params {
        .title = popupPageText("global", "warning_account_signout"),
        .message
        = StringExtensions::inject(popupPageText("global", "warning_account_signout_message_third_device"),
            MarkdownText::escaped(name)),
        .submitType = ConfirmDialogSubmitType::LOGOUT_DELAY,
        .seconds = 3,
    });
    dialog->setObjectName(QStringLiteral("account_logout_confirm"));
    QCoro::Task<bool> asked = MobileConfirmDialog::showConfirmDialog(this, dialog, {});
    const bool confirmed = co_await std::move(asked);
    // The screen can be closed while the question is up, so the flag is tested before sendSignOut
    // uses any member.
    if (!confirmed || !*alive)
        co_return;
    co_await sendSignOut(true);
}

// Sends one of two commands to the device, for the account or for the avatar alone. Success here
// means the command went out, not that the device obeyed; its answer comes later through
// followCommand.
QCoro::Task<void> MobileDeviceDetailScreen::sendSignOut(bool account)
{
    const std::shared_ptr<bool> alive = alive_;
    // The sender as the target checks it: on a web console, where nobody is selected, the
    // parent signed in.
    const std::optional<Avatar> actor = s_.hub.commandActor();
    const QString from = s_.hub.commandDeviceId();
    // The commands take a pointer to the sender, or null if there is none. `actor` lives in this
    // coroutine's frame, so the pointer stays valid across the wait below.
    QCoro::Task<Outcome<QString>> sent = account
        ? s_.actions.accountLogoutCommand(actor ? &*actor : nullptr, from, deviceId_)
        : s_.actions.avatarLogoutCommand(actor ? &*actor : nullptr, from, deviceId_);
    const Outcome<QString> outcome = co_await std::move(sent);
    if (!*alive)
        co_return;
    report(outcome.ok(), outcome.ok() ? QString() : outcome.error().message());
    // The outcome's value is the command's id, which exists only on success.
    if (outcome.ok())
        followCommand(outcome.value());
}

// Listens to a sent command until it is marked done or failed, and shows a failure the device
// gives. A command without a stream is not followed, and one that is done ends without a message.
void MobileDeviceDetailScreen::followCommand(const QString& commandId)
{
    const std::optional<Stream<std::optional<Action>>> stream = s_.actions.commandStream(commandId);
    if (!stream)
        return;
    auto followed = std::make_shared<FollowedCommand>();
    // The followed command owns the subscription and the subscription owns the callback. A shared
    // pointer in the callback would close that circle and keep all three alive after followed_ has
    // let go.
    const std::weak_ptr<FollowedCommand> weak = followed;
    followed->subscription = stream->listen(
        [this, weak](const std::optional<Action>& action) {
            const std::shared_ptr<FollowedCommand> held = weak.lock();
            // Updates without a done or failed time are only steps on the way and are skipped, as
            // is anything after the answer.
            if (!held || held->answered || !action || (!action->doneAt() && !action->failedAt()))
                return;
            // Only marked here. Erasing the entry now could destroy the subscription whose
            // callback is still running, so that is left to the next followCommand.
            held->answered = true;
            held->subscription.cancel();
            // A cancel from here is the parent's own doing; any other failure is the device's
            // answer, which the parent must see.
            const QString reason = action->failureReason().value_or(QString());
            if (action->failedAt() && reason != canceledReason)
                report(false,
                    reason.isEmpty() ? LocKey(QStringLiteral("global"), QStringLiteral("label_failed")).text()
                                     : reason);
        },
        [this](const Error& error) {
            s_.log.warnN(QStringLiteral("A sign-out command could not be followed: ") + error.message());
        });
    // Clears out commands answered since the last call, so the list does not grow with each
    // sign-out.
    std::erase_if(followed_, [](const std::shared_ptr<FollowedCommand>& each) { return each->answered; });
    // An answer that came during listen itself leaves nothing to keep.
    if (!followed->answered)
        followed_.push_back(std::move(followed));
}

// Cancels by writing the action back as failed with canceledReason, the very text followCommand
// looks for to stay silent. The action is taken by value because the row that started this may be
// deleted during the wait.
QCoro::Task<void> MobileDeviceDetailScreen::cancelAction(Action action)
{
    const std::shared_ptr<bool> alive = alive_;
    QCoro::Task<Outcome<void>> written = s_.actions.set(
        action.copyWith(Action::Changes { .failedAt = s_.time.now(), .failureReason = canceledReason }));
    const Outcome<void> outcome = co_await std::move(written);
    if (*alive)
        report(outcome.ok(), outcome.ok() ? QString() : outcome.error().message());
}

// Shared by the name, switch, delay and PIN edits. The map holds just the changed fields, and a
// dotted key such as "mobileData.shared" names one nested field. The outcome is reported only if
// the screen is still there.
QCoro::Task<void> MobileDeviceDetailScreen::write(DocumentMap fields)
{
    const std::shared_ptr<bool> alive = alive_;
    QCoro::Task<Outcome<void>> written = s_.devices.update(deviceId_, std::move(fields));
    const Outcome<void> outcome = co_await std::move(written);
    if (*alive)
        report(outcome.ok(), outcome.ok() ? QString() : outcome.error().message());
}

QCoro::Task<void> MobileDeviceDetailScreen::writePin(QString pin)
{
    const std::shared_ptr<bool> alive = alive_;
    // Encoding takes time, and a longer PIN may be entered meanwhile. If "1234" takes number 1 and
    // "12345" number 2, the first finds 2 in pinGeneration_ when it resumes and stops, whichever
    // finishes first. Without a verifier nothing is written.
    const quint64 generation = ++pinGeneration_;
    QCoro::Task<std::optional<QString>> encoding = User::encode(std::move(pin));
    const std::optional<QString> verifier = co_await std::move(encoding);
    // A later entry was accepted meanwhile: only its verifier is written.
    if (!*alive || generation != pinGeneration_ || !verifier)
        co_return;
    DocumentMap fields;
    // What is stored is the verifier made by the encoding, not the digits.
    fields.insert(QString::fromLatin1("unlockPin"), DocumentValue(*verifier));
    co_await write(std::move(fields));
}

// A failure also raises a toast, while the signal goes out in both cases. It is emitted from this
// object, so callers that have waited must test the alive flag first.
void MobileDeviceDetailScreen::report(bool ok, const QString& error)
{
    if (!ok)
        ToastSink::show(error, ToastType::ERROR);
    Q_EMIT written(ok, error);
}

QCoro::Task<void> MobileDeviceDetailScreen::deleteDeviceConfirmDialog()
{
    if (!device_ || !*device_)
        co_return;
    // A copy, because removing the device can also take it out of the hub's list and empty device_
    // before the dialog has finished, and the name and id are still needed afterwards.
    const Device device = **device_;
    const std::shared_ptr<bool> alive = alive_;
    // Shared between the submit handler and this coroutine. The handler tells the dialog of
    // success whatever happens and leaves the error text here, to be read once the dialog has
    // answered.
    auto failure = std::make_shared<std::optional<QString>>();
    // The handler gets pointers to the services and uses nothing of the screen, so the steps can
    // run to their end even if the screen closes in between. The services must outlive the dialog.
    SelectedDependenciesService* hub = &s_.hub;
    ActionService* actions = &s_.actions;
    DeviceService* devices = &s_.devices;
    auto* dialog = new MobileConfirmDialog(MobileConfirmDialog::Params {
        .title = popupPageText("global", "delete_device_confirm_title"),
        .message
        = StringExtensions::inject(popupPageText("global", "delete_device_confirm_message"), device.name()),
        .submitType = ConfirmDialogSubmitType::DELETE_DELAY,
        .seconds = 3,
        .onSubmit = [=]() -> QCoro::Task<Outcome<void>> {
            // In order, each awaited: the audit, the child sign-out, then the removal.
            if (const std::optional<Avatar> current = hub->getCurrentAvatar()) {
                // Recorded under the current avatar, and passed over when there is none. A failed
                // record stops everything, so the device is neither signed out nor removed.
                QCoro::Task<Outcome<void>> audit = actions->deleteDevice(device, *current);
                const Outcome<void> audited = co_await std::move(audit);
                if (!audited.ok()) {
                    *failure = audited.error().message();
                    co_return Outcome<void>::success();
                }
            }
            const std::optional<Avatar> actor = hub->commandActor();
            const QString from = hub->commandDeviceId();
            QCoro::Task<Outcome<void>> logout
                = actions->avatarLogoutAction(actor ? &*actor : nullptr, from, device.id());
            const Outcome<void> loggedOut = co_await std::move(logout);
            // Stops before the removal, so a device whose sign-out could not be sent stays in the
            // list and can be tried again.
            if (!loggedOut.ok()) {
                *failure = loggedOut.error().message();
                co_return Outcome<void>::success();
            }
            QCoro::Task<Outcome<void>> removal = devices->remove(device.id());
            const Outcome<void> removed = co_await std::move(removal);
            if (!removed.ok())
                *failure = removed.error().message();
            co_return Outcome<void>::success();
        },
    });
    dialog->setObjectName(QStringLiteral("delete_device_confirm"));
    QCoro::Task<bool> asked = MobileConfirmDialog::showConfirmDialog(this, dialog, {});
    const bool confirmed = co_await std::move(asked);
    // A closed screen shows neither toast nor signal, though the removal itself may have gone
    // through.
    if (!confirmed || !*alive)
        co_return;
    // An empty holder means that no step failed. Otherwise the popup stays open with the error
    // shown.
    if (*failure) {
        report(false, **failure);
        co_return;
    }
    ToastSink::show(
        StringExtensions::inject(popupPageText("report_issue_dialog", "issue_deleted"), device.name()));
    Q_EMIT deleted(device.id());
    // Comes last because closing the popup may take the screen with it, and nothing of it is used
    // afterwards.
    BlurredPopup::close(this);
}

} // namespace zentavo

#include "moc_mobile_device_detail_screen.cpp"
