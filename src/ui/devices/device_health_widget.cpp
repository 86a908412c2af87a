#include "ui/devices/device_health_widget.h"

#include "foundation/image_file_name.h"
#include "foundation/language_state.h"
#include "foundation/loc_key.h"
#include "foundation/relative_time.h"
#include "foundation/secure_platform.h"
#include "foundation/string_extensions.h"
#include "foundation/time_of_day_extensions.h"
#include "foundation/time_service.h"
#include "foundation/toast_sink.h"
#include "hub/global_data_holder.h"
#include "hub/hub_streams.h"
#include "hub/selected_dependencies_service.h"
#include "model/account_features.h"
#include "services/device_service.h"
#include "ui/devices/device_heartbeat_metrics_dialog.h"
#include "ui/devices/devices_services.h"
#include "widgets/buttons/button_styles.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/buttons/zt_icon_button.h"
#include "widgets/device/orvane_install.h"
#include "widgets/dialogs/how_to_fix_dialog.h"
#include "widgets/fields/checkbox_field.h"
#include "widgets/fields/input_dropdown_field.h"
#include "widgets/fields/time_field.h"
#include "widgets/images/image_u.h"
#include "widgets/layout/divider.h"
#include "widgets/layout/plain_ground.h"
#include "widgets/layout/rounded_box.h"
#include "widgets/layout/screen_frame.h"
#include "widgets/navigation/desktop_router.h"
#include "widgets/navigation/navigation_service.h"
#include "widgets/navigation/navigator.h"
#include "widgets/navigation/screen_openers.h"
#include "widgets/overlay/blurred_popup.h"
#include "widgets/overlay/widget_extension.h"
#include "widgets/state/testable_wrapper.h"
#include "widgets/text/advanced_tooltip.h"
#include "widgets/text/markdown_text.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"
#include "widgets/theme/material_icon_font.h"
#include "widgets/waiting/spinner_widget.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace zentavo {

namespace {

constexpr char32_t healthChartGlyph = 0xe6e1; // show_chart
constexpr char32_t healthHistoryGlyph = 0xe889; // history
constexpr char32_t healthNoteGlyph = 0xe06f; // note
constexpr char32_t healthCheckCircleGlyph = 0xe86c; // check_circle
constexpr char32_t healthCheckGlyph = 0xe5ca; // check
constexpr char32_t healthWarningGlyph = 0xe002; // warning
constexpr char32_t healthClockGlyph = 0xe192; // access_time
constexpr int healthNotificationsTab = 3;

// The device's sessions sheet, by the name its feature registers it under.
QString sessionsViewName()
{
    return QStringLiteral("MobileDeviceSessionsOverlay");
}

QString healthText(const char* key, const char* page = "page_device_view")
{
    return LocKey(QString::fromLatin1(page), QString::fromLatin1(key)).text();
}

QString healthId(const char* key)
{
    return QStringLiteral("page_device_view::") + QString::fromLatin1(key);
}

QColor healthStateColour(DeviceHealth health)
{
    switch (health) {
    case DeviceHealth::HEALTHY:
        return KitPalette::color(KitPalette::switchGreen);
    case DeviceHealth::NEED_FIXING:
    case DeviceHealth::NOT_LOGGED_IN:
        return KitPalette::color(KitPalette::red);
    case DeviceHealth::OFFLINE:
        return KitPalette::color(KitPalette::orange);
    case DeviceHealth::UNTRACKED:
        return KitPalette::color(KitPalette::greyText);
    }
    return KitPalette::color(KitPalette::greyText);
}

QColor healthUsageColour(DeviceUsageType type)
{
    switch (type) {
    case DeviceUsageType::ONLY_PARENT:
        return KitPalette::color(KitPalette::brandBlue);
    case DeviceUsageType::ONLY_CHILD:
        return KitPalette::color(KitPalette::orange);
    case DeviceUsageType::MIXED:
        return QColor::fromRgba(KitPalette::symbolColours[10]);
    }
    return KitPalette::color(KitPalette::brandBlue);
}

QString healthUsageImage(DeviceUsageType type)
{
    switch (type) {
    case DeviceUsageType::ONLY_PARENT:
        return QStringLiteral("setup_device/parent_only_img.svg");
    case DeviceUsageType::ONLY_CHILD:
        return QStringLiteral("setup_device/child_only_img.svg");
    case DeviceUsageType::MIXED:
        return QStringLiteral("setup_device/both_img.svg");
    }
    return {};
}

bool healthFlag(const std::optional<bool>& value)
{
    return value.value_or(false);
}

void healthReport(const Outcome<void>& outcome)
{
    if (!outcome.ok())
        ToastSink::show(outcome.error().message(), ToastType::ERROR);
}

} // namespace

DeviceHealthWidget::DeviceHealthWidget(const DevicesServices& services, QString deviceId, QWidget* parent)
    : BaseState(&services.holder, parent)
    , s_(services)
    , deviceId_(std::move(deviceId))
{
    setObjectName(QStringLiteral("DeviceHealthWidget"));
    frame_ = ScreenFrame::filling(this);
    frame_->spinner()->setObjectName(QStringLiteral("spinner"));
    // As high as what it shows: it stands at the top of the popup's scrolling general tab,
    // which scrolls it with the details under it.
    content_ = new PlainGround(KitPalette::color(KitPalette::white), this);
    content_->setObjectName(QStringLiteral("device_health_content"));
    column_ = new QVBoxLayout(content_);
    column_->setContentsMargins(16, 16, 16, 16);
    column_->setSpacing(12);
    frame_->addContent(content_);
}

DeviceHealthWidget::~DeviceHealthWidget()
{
    dispose();
}

void DeviceHealthWidget::dispose()
{
    if (listening_) {
        HubStreams& streams = s_.hub.streams();
        streams.listOfDevices.removeListener(devicesListener_);
        streams.selectedAccount.removeListener(accountListener_);
        streams.selectedAvatar.removeListener(avatarListener_);
        listening_ = false;
    }
    BaseState::dispose();
}

QCoro::Task<void> DeviceHealthWidget::postInit()
{
    HubStreams& streams = s_.hub.streams();
    listening_ = true;
    accountListener_ = streams.selectedAccount.listen(this, [this](const std::optional<Account>& account) {
        account_ = account;
        updState();
    });
    avatarListener_ = streams.selectedAvatar.listen(this, [this](const std::optional<Avatar>& avatar) {
        avatar_ = avatar;
        updState();
    });
    devicesListener_
        = streams.listOfDevices.listen(this, [this](const std::optional<QList<Device>>& devices) {
              device_.reset();
              for (const Device& device : devices.value_or(QList<Device> {})) {
                  if (device.id() == deviceId_) {
                      device_ = device;
                      break;
                  }
              }
              updState();
          });
    co_return;
}

std::optional<DocumentMap> DeviceHealthWidget::usageChange(const Device& device, DeviceUsageType chosen)
{
    if (chosen == device.fields().deviceUsageType)
        return std::nullopt;
    const bool on = chosen != DeviceUsageType::ONLY_PARENT;
    const bool shared = chosen == DeviceUsageType::MIXED;
    if (device.isMobile()) {
        return DocumentMap {
            { QStringLiteral("deviceUsageType"), valueName(chosen) },
            { QStringLiteral("enableTimeTracking"), on },
            { QStringLiteral("enableAppBlocking"), on },
            { QStringLiteral("enableInAppNotification"), true },
            { QStringLiteral("mobileData.shared"), shared },
            { QStringLiteral("mobileData.timeForLogout"), 300 },
        };
    }
    if (device.isDesktop()) {
        return DocumentMap {
            { QStringLiteral("deviceUsageType"), valueName(chosen) },
            { QStringLiteral("enableTimeTracking"), on },
            { QStringLiteral("desktopData.shared"), shared },
            { QStringLiteral("desktopData.logoutTimeoutSeconds"), 300 },
        };
    }
    return std::nullopt;
}

QString DeviceHealthWidget::fixGuideKey(PermissionEnum permission)
{
    switch (permission) {
    case PermissionEnum::IOS_LOCATION:
    case PermissionEnum::IOS_FAMILY_CONTROL:
    case PermissionEnum::IOS_NOTIFICATION:
        return QStringLiteral("how_to_fix_ios");
    case PermissionEnum::IOS_BIOMETRIC:
        return QStringLiteral("how_to_fix_IOS_BIOMETRIC");
    default:
        return QStringLiteral("how_to_fix_android");
    }
}

void DeviceHealthWidget::onUsageTypeSelected(const std::optional<DeviceUsageType>& chosen)
{
    if (!chosen || !device_)
        return;
    if (std::optional<DocumentMap> change = usageChange(*device_, *chosen))
        write(std::move(*change));
}

void DeviceHealthWidget::write(DocumentMap fields)
{
    [](QPointer<DeviceHealthWidget> self, DeviceService& devices, QString id,
        DocumentMap change) -> QCoro::Task<void> {
        const Outcome<void> outcome = co_await devices.update(id, std::move(change));
        healthReport(outcome);
        // A refused change shows the stored value again.
        if (!outcome.ok() && self) {
            self->shown_.reset();
            self->updState();
        }
    }(this, s_.devices, deviceId_, std::move(fields));
}

void DeviceHealthWidget::build()
{
    if (isLoading()) {
        frame_->showLoading();
        return;
    }
    frame_->showContent();
    Shown now { .device = *device_,
        .account = account_,
        .parent = avatar_ && avatar_->isAdmin(),
        .superAdmin = isSuperAdmin() };
    if (shown_ && *shown_ == now)
        return;
    shown_ = std::move(now);
    while (QLayoutItem* item = column_->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // Out of the tree at once, so that nothing finds the old controls.
            widget->hide();
            widget->setParent(nullptr);
            widget->deleteLater();
        }
        delete item;
    }
    column_->addWidget(header(*device_));
    column_->addWidget(settings(*device_));
    column_->addStretch(1);
    updateGeometry();
}

QWidget* DeviceHealthWidget::header(const Device& device)
{
    const DeviceHealth health = device.getHealthNew(s_.time.now());
    const QColor colour = healthStateColour(health);
    auto* card = new RoundedBox(Qt::transparent, QColor::fromRgba(bgColor(health)), 12, content_);
    card->setObjectName(QStringLiteral("healthHeader"));
    card->setContentsMargins(1, 1, 1, 1);
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(12);
    QString picture;
    switch (health) {
    case DeviceHealth::NEED_FIXING:
    case DeviceHealth::NOT_LOGGED_IN:
        picture = QStringLiteral("child_style/device_fix_required_small.svg");
        break;
    case DeviceHealth::UNTRACKED:
        picture = QStringLiteral("child_style/device_untracked_small.svg");
        break;
    case DeviceHealth::OFFLINE:
        picture = QStringLiteral("child_style/device_offline_small.svg");
        break;
    case DeviceHealth::HEALTHY:
        break;
    }
    if (picture.isEmpty())
        row->addWidget(MaterialIconFont::label(healthCheckCircleGlyph, colour, 32, card));
    else
        row->addWidget(ImageU::asset(ImageFileName::getSVG(picture), ImageOptions { .height = 32 }, card));

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* healthTitle = new PlainLabel(title(health), card);
    healthTitle->setObjectName(QStringLiteral("healthTitle"));
    KitTextStyle::boldFace(16, colour).applyTo(healthTitle);
    texts->addWidget(healthTitle);
    QString subLine;
    if (health == DeviceHealth::UNTRACKED) {
        subLine = healthText("tracking_disabled");
    } else if (health == DeviceHealth::OFFLINE) {
        if (const std::optional<Timestamp> last = device.getLastActiveTime())
            subLine = StringExtensions::inject(healthText("went_offline"),
                RelativeTime::phrase(last->toMillisecondsSinceEpoch(),
                    s_.time.now().toMillisecondsSinceEpoch(), LanguageState::localeCode()));
    } else if (health == DeviceHealth::NEED_FIXING) {
        subLine = device.isZentavoBox() ? healthText("need_fixing_ztbox_message")
                                        : healthText("need_fixing_general_message");
    }
    if (!subLine.isEmpty()) {
        auto* sub = new PlainLabel(subLine, card);
        sub->setObjectName(QStringLiteral("healthSubLine"));
        sub->setWordWrap(true);
        KitTextStyle::regular(13, colour).applyTo(sub);
        texts->addWidget(sub);
    }
    row->addLayout(texts, 1);

    const QColor blue = KitPalette::color(KitPalette::brandBlue);
    row->addWidget(new ZtIconButton(ZtIconButton::Params {
        .icon = MaterialIconFont::icon(healthChartGlyph, blue, 24),
        .onPressed =
            [this] {
                if (!device_)
                    return;
                auto* chart = new DeviceHeartbeatMetricsDialog(s_, *device_);
                [](QWidget* on, QWidget* sheet) -> QCoro::Task<void> {
                    co_await WidgetExtension::showInModalBottomSheet(on, sheet);
                }(this, chart);
            },
        .tooltip = StringExtensions::inject(healthText("title", "device_heartbeat_dialog"), device.name()),
        .id = QStringLiteral("tid_btn_show_device_heartbeat_metrics"),
    }));
    row->addWidget(new ZtIconButton(ZtIconButton::Params {
        .icon = MaterialIconFont::icon(healthHistoryGlyph, blue, 24),
        .onPressed =
            [this] {
                [](QWidget* on, QVariantMap arguments) -> QCoro::Task<void> {
                    co_await ScreenOpeners::shared().openView(on, sessionsViewName(), std::move(arguments),
                        ScreenOpeners::Presentation::modalSheet);
                }(this, QVariantMap { { QStringLiteral("deviceId"), deviceId_ } });
            },
        .tooltip = healthText("sessions", "global") + QStringLiteral(" - ") + device.name(),
        .id = QStringLiteral("tid_btn_show_device_sessions"),
    }));
    if (SecurePlatform::isDesktopHost() && avatar_ && avatar_->isAdmin()) {
        row->addWidget(new ZtIconButton(ZtIconButton::Params {
            .icon = MaterialIconFont::icon(healthNoteGlyph, blue, 24),
            .onPressed =
                [this] {
                    const QString id = deviceId_;
                    // The popup goes first; the event log then takes the whole section.
                    BlurredPopup::close(this);
                    NavigationService::instance().navigateToEvents(
                        DocumentMap { { QStringLiteral("filterByDeviceId"), id } });
                },
            .tooltip
            = healthText("pagetitle_events_log", "app_constants") + QStringLiteral(" - ") + device.name(),
            .id = QStringLiteral("tid_btn_show_device_logs"),
        }));
    }
    return card;
}

QWidget* DeviceHealthWidget::sectionTitle(const char* key, const char* tooltipKey)
{
    auto* row = new QWidget(content_);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* label = new PlainLabel(healthText(key), row);
    KitTextStyle::boldFace(15, KitPalette::color(KitPalette::darkText)).applyTo(label);
    layout->addWidget(label);
    layout->addWidget(new AdvancedTooltip(healthText(tooltipKey), healthId(key), 3000, row));
    layout->addStretch(1);
    return row;
}

QWidget* DeviceHealthWidget::permissionStatusWidget(PermissionEnum permission, bool granted, bool optional)
{
    auto* row = new QWidget(content_);
    row->setObjectName(QStringLiteral("permission_") + valueName(permission));
    row->setProperty("granted", granted);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 2, 0, 2);
    if (!granted && !optional)
        layout->addWidget(
            MaterialIconFont::label(healthWarningGlyph, KitPalette::color(KitPalette::red), 20, row));
    auto* name = new PlainLabel(title(permission), row);
    name->setWordWrap(true);
    KitTextStyle::regular(14, KitPalette::color(KitPalette::darkText)).applyTo(name);
    layout->addWidget(name, 1);
    if (granted) {
        layout->addWidget(
            MaterialIconFont::label(healthCheckGlyph, KitPalette::color(KitPalette::switchGreen), 20, row));
        return row;
    }
    layout->addWidget(new ProgressButton(
        ProgressButton::Params {
            .id = healthId("btn_fix_guide"),
            .onPressedAsync = [this, permission]() -> QCoro::Task<Outcome<void>> {
                co_await navigateToPermissionScreen(permission);
                co_return Outcome<void>();
            },
            .styles = optional ? ButtonStyles::PRIMARY_OUTLINED() : ButtonStyles::DANGER_OUTLINED(),
            .text = healthText("btn_fix_guide"),
            .height = 28,
            .width = 86,
        },
        row));
    return row;
}

QCoro::Task<void> DeviceHealthWidget::navigateToPermissionScreen(PermissionEnum permission)
{
    co_await HowToFixDialog::showGuide(
        this, LocKey(QStringLiteral("page_device_view"), fixGuideKey(permission)).text());
}

QWidget* DeviceHealthWidget::orvaneStatusWidget(const Device& device)
{
    auto* block = new QWidget(content_);
    TestableWrapper::wrapTestable(block, QStringLiteral("tid_orvane_status"));
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(sectionTitle("web_blocking", "orvane_tooltip"));
    auto* row = new QHBoxLayout;
    const bool installed = device.orvaneInstalled().value_or(false);
    if (!installed)
        row->addWidget(
            MaterialIconFont::label(healthWarningGlyph, KitPalette::color(KitPalette::orange), 20, block));
    auto* name = new PlainLabel(healthText("orvane_browser"), block);
    KitTextStyle::regular(14, KitPalette::color(KitPalette::darkText)).applyTo(name);
    row->addWidget(name, 1);
    if (installed) {
        row->addWidget(
            MaterialIconFont::label(healthCheckGlyph, KitPalette::color(KitPalette::switchGreen), 20, block));
    } else {
        OrvaneInstall* orvane = s_.orvane;
        const bool thisPc = orvane && orvane->isCurrentDevice(device);
        const char* key = thisPc ? "btn_install" : "btn_fix_guide";
        row->addWidget(new ProgressButton(
            ProgressButton::Params {
                .id = healthId(key),
                .onPressedAsync = [this, orvane, device]() -> QCoro::Task<Outcome<void>> {
                    if (orvane)
                        co_await orvane->installOrShowGuide(this, device);
                    else
                        co_await HowToFixDialog::showGuide(this, OrvaneInstall::fixGuide(device));
                    co_return Outcome<void>();
                },
                .styles = ButtonStyles::WARNING_OUTLINED(),
                .text = healthText(key),
                .height = 28,
                .width = 86,
            },
            block));
    }
    column->addLayout(row);
    return block;
}

QWidget* DeviceHealthWidget::deviceTypeView(DeviceUsageType type)
{
    const QColor colour = healthUsageColour(type);
    auto* card = new QFrame;
    card->setObjectName(QStringLiteral("usage_") + valueName(type));
    card->setFixedHeight(96);
    card->setStyleSheet(
        QStringLiteral("#%1 { background: %2; border: 1.5px solid %2; border-radius: 12px; }")
            .arg(card->objectName(), KitPalette::withAlpha(colour.rgba(), 0.1).name(QColor::HexArgb)));
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(16, 8, 12, 8);
    auto* texts = new QVBoxLayout;
    auto* name = new PlainLabel(title(type), card);
    KitTextStyle::boldFace(18, colour).applyTo(name);
    auto* sub = new PlainLabel(subtitle(type), card);
    sub->setWordWrap(true);
    KitTextStyle::boldFace(14, colour).applyTo(sub);
    texts->addWidget(name);
    texts->addWidget(sub);
    row->addLayout(texts, 1);
    row->addWidget(
        ImageU::asset(ImageFileName::getSVG(healthUsageImage(type)), ImageOptions { .width = 70 }, card));
    return card;
}

QWidget* DeviceHealthWidget::settings(const Device& device)
{
    auto* card = new QWidget(content_);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    const Device::Fields& f = device.fields();
    const MobileData::Fields mobile = f.mobileData ? f.mobileData->fields() : MobileData::Fields {};
    auto has
        = [&mobile](std::optional<bool> MobileData::Fields::*field) { return healthFlag(mobile.*field); };
    const bool trackingOn = f.enableTimeTracking.value_or(f.childDevice);
    const bool blockingOn = f.enableAppBlocking.value_or(f.childDevice);
    const bool notificationsOn = f.enableInAppNotification.value_or(true);
    const bool locationFeature = account_ && account_->isFeautureEnabled(AccountFeatures::LOCATION_TRACKING);
    const bool webFeature = account_ && account_->isFeautureEnabled(AccountFeatures::WEB_BLOCKING);

    // a. Who uses the device.
    auto* usageTitle = new PlainLabel(healthText("who_is_using_this_device"), card);
    KitTextStyle::boldFace(15, KitPalette::color(KitPalette::darkText)).applyTo(usageTitle);
    column->addWidget(usageTitle);
    column->addWidget(new InputDropdownField<DeviceUsageType>(
        InputDropdownField<DeviceUsageType>::Params {
            .id = healthId("who_is_using_this_device"),
            .items = { DeviceUsageType::ONLY_PARENT, DeviceUsageType::ONLY_CHILD, DeviceUsageType::MIXED },
            .value = f.deviceUsageType,
            .onChanged
            = [this](const std::optional<DeviceUsageType>& chosen) { onUsageTypeSelected(chosen); },
            .itemLabel = [](const DeviceUsageType& type) { return title(type); },
            .itemBuilder = [this](const DeviceUsageType& type) { return deviceTypeView(type); },
            .itemHeight = 102,
        },
        card));

    // b. Tracking.
    if (device.isMobile() && trackingOn) {
        auto* section = new QWidget(card);
        section->setObjectName(QStringLiteral("trackingSection"));
        auto* rows = new QVBoxLayout(section);
        rows->setContentsMargins(0, 0, 0, 0);
        rows->addWidget(
            sectionTitle("allow_screen_time_tracking_title", "allow_screen_time_tracking_tooltip"));
        if (device.isAndroid()) {
            rows->addWidget(permissionStatusWidget(
                PermissionEnum::ANDROID_BATTERY_USAGE, has(&MobileData::Fields::androidBatteryOptimization)));
            rows->addWidget(permissionStatusWidget(
                PermissionEnum::ANDROID_ADMIN_APP, has(&MobileData::Fields::androidAdminGranted)));
            if (locationFeature)
                rows->addWidget(permissionStatusWidget(PermissionEnum::ANDROID_LOCATION,
                    has(&MobileData::Fields::androidLocationPermission), true));
        }
        if (device.isIos()) {
            rows->addWidget(permissionStatusWidget(
                PermissionEnum::IOS_LOCATION, has(&MobileData::Fields::iosLocationPermission)));
            if (device.isBiometricReleased())
                rows->addWidget(permissionStatusWidget(
                    PermissionEnum::IOS_BIOMETRIC, has(&MobileData::Fields::iosBiometricOn)));
        }
        rows->addWidget(new Divider({ .margin = 1 }, section));
        column->addWidget(section);
    }

    // c. Blocking.
    if (device.isMobile() && blockingOn) {
        auto* section = new QWidget(card);
        section->setObjectName(QStringLiteral("blockingSection"));
        auto* rows = new QVBoxLayout(section);
        rows->setContentsMargins(0, 0, 0, 0);
        rows->addWidget(sectionTitle("allow_app_blocking_title", "allow_app_blocking_tooltip"));
        if (device.isAndroid()) {
            rows->addWidget(permissionStatusWidget(PermissionEnum::ANDROID_DISPLAY_OVER_OTHER,
                has(&MobileData::Fields::androidGrantedDrawOnTop)));
            rows->addWidget(permissionStatusWidget(
                PermissionEnum::ANDROID_USAGE_ACCESS, has(&MobileData::Fields::androidUsageStatsGranted)));
            rows->addWidget(permissionStatusWidget(PermissionEnum::ANDROID_ACCESSIBILITY,
                has(&MobileData::Fields::androidAccessibilityGranted)));
            if (has(&MobileData::Fields::androidAccessibilityGranted)) {
                auto protection = [this, section](const char* key, bool value, const QString& field) {
                    auto* line = new QWidget(section);
                    auto* layout = new QHBoxLayout(line);
                    layout->setContentsMargins(24, 0, 0, 0);
                    auto* label = new PlainLabel(healthText(key), line);
                    KitTextStyle::regular(14, KitPalette::color(KitPalette::darkText)).applyTo(label);
                    layout->addWidget(label, 1);
                    auto* box = new CheckboxField(
                        CheckboxField::Params {
                            .value = value,
                            .onChanged =
                                [this, field](bool on) {
                                    write(DocumentMap { { field, on } });
                                },
                        },
                        line);
                    box->setObjectName(QString::fromLatin1(key));
                    layout->addWidget(box);
                    return line;
                };
                rows->addWidget(
                    protection("block_app_uninstallation", has(&MobileData::Fields::androidBlockUninstall),
                        QStringLiteral("mobileData.androidBlockUninstall")));
                rows->addWidget(protection("block_device_settings",
                    has(&MobileData::Fields::androidBlockAccessToSettings),
                    QStringLiteral("mobileData.androidBlockAccessToSettings")));
            }
        }
        if (device.isIos()) {
            rows->addWidget(permissionStatusWidget(
                PermissionEnum::IOS_FAMILY_CONTROL, has(&MobileData::Fields::iosFamilyControl)));
            if (isSuperAdmin()) {
                auto* band = new PlainGround(KitPalette::withAlpha(KitPalette::staffAmber, 0.2), section);
                band->setObjectName(QStringLiteral("staffBand"));
                auto* bandRows = new QVBoxLayout(band);
                if (has(&MobileData::Fields::iosFamilyControl) && mobile.iosIndividualScreenTimePermission) {
                    auto* kind = new PlainLabel(*mobile.iosIndividualScreenTimePermission
                            ? QStringLiteral("Individual")
                            : QStringLiteral("Family Controls"),
                        band);
                    kind->setObjectName(QStringLiteral("screenTimeKind"));
                    bandRows->addWidget(kind);
                }
                auto* delayRow = new QHBoxLayout;
                auto* delayTitle = new PlainLabel(healthText("backup_block_delay_title"), band);
                delayRow->addWidget(delayTitle, 1);
                auto* delay = new InputDropdownField<qint64>(
                    InputDropdownField<qint64>::Params {
                        .id = healthId("backup_block_delay_title"),
                        .items = { 1, 2, 3, 4, 5, 10 },
                        .value = f.backupBlockDelayMinutes.value_or(3),
                        .onChanged =
                            [this](const std::optional<qint64>& minutes) {
                                if (minutes)
                                    write(DocumentMap {
                                        { QStringLiteral("backupBlockDelayMinutes"), *minutes } });
                            },
                        .itemLabel =
                            [](const qint64& minutes) {
                                return QString::number(minutes) + QLatin1Char(' ')
                                    + LocKey(QStringLiteral("global"), QStringLiteral("minutes"))
                                          .pluralText(static_cast<double>(minutes));
                            },
                        .fillColor = KitPalette::withAlpha(KitPalette::staffAmber, 0.2),
                    },
                    band);
                delay->setFixedWidth(140);
                delayRow->addWidget(delay);
                bandRows->addLayout(delayRow);
                rows->addWidget(band);
            }
        }
        rows->addWidget(new Divider({ .margin = 1 }, section));
        column->addWidget(section);
    }

    // d. Web protection.
    if (webFeature) {
        const bool parentOnly = f.deviceUsageType == DeviceUsageType::ONLY_PARENT;
        if (device.isMobile() && blockingOn) {
            if (!parentOnly)
                column->addWidget(orvaneStatusWidget(device));
            column->addWidget(new Divider({ .margin = 1 }, card));
        } else if ((device.isMacOS() || device.isWindows()) && !parentOnly) {
            column->addWidget(orvaneStatusWidget(device));
        }
    }

    // e. Notifications.
    if (device.isMobile() && notificationsOn) {
        auto* section = new QWidget(card);
        section->setObjectName(QStringLiteral("notificationsSection"));
        auto* rows = new QVBoxLayout(section);
        rows->setContentsMargins(0, 0, 0, 0);
        rows->addWidget(sectionTitle("allow_push_notification_title", "allow_push_notification_tooltip"));
        if (device.isAndroid()
            && StringExtensions::isVersionGreaterOrEq(f.platformVersion, QStringLiteral("13")))
            rows->addWidget(permissionStatusWidget(PermissionEnum::ANDROID_NOTIFICATION,
                has(&MobileData::Fields::androidNotificationPermission)));
        if (device.isIos())
            rows->addWidget(permissionStatusWidget(
                PermissionEnum::IOS_NOTIFICATION, has(&MobileData::Fields::iosNotificationPermission)));
        auto* pauseRow = new QHBoxLayout;
        auto* pause = new PlainLabel(healthText("pause_notification_between"), section);
        KitTextStyle::regular(14, KitPalette::color(KitPalette::darkText)).applyTo(pause);
        pauseRow->addWidget(pause);
        pauseRow->addWidget(
            new AdvancedTooltip(healthText("pause_notification_between_desc"), std::nullopt, 3000, section));
        pauseRow->addStretch(1);
        rows->addLayout(pauseRow);
        auto* times = new QHBoxLayout;
        auto timeField = [this, section](const char* label, const std::optional<QString>& value,
                             const QString& field, const QString& id) {
            auto* time = new TimeField(
                TimeField::Params {
                    .label = healthText(label),
                    .value = value.value_or(QStringLiteral("00:00:00")),
                    .onChanged =
                        [this, field](const QTime& chosen) {
                            write(DocumentMap { { field, TimeOfDayExtensions::formatWithSeconds(chosen) } });
                        },
                    .showIcon = true,
                },
                s_.time, section);
            TestableWrapper::wrapTestable(time, id);
            return time;
        };
        times->addWidget(timeField("start_time_colon", f.pushStartTime, QStringLiteral("pushStartTime"),
            QStringLiteral("no_push_notification_from")));
        times->addWidget(timeField("end_time_colon", f.pushEndTime, QStringLiteral("pushEndTime"),
            QStringLiteral("no_push_notification_to")));
        rows->addLayout(times);
        rows->addWidget(new MarkdownText(
            MarkdownText::Params {
                .text = healthText("txt_notification_preference_help_new", "page_settings"),
                .onTapLink =
                    [](const MarkdownText::Link&) {
                        if (Navigator* navigator = NavigationService::instance().context())
                            navigator->pushNamed(DesktopRouter::mobileAvatarSettingsRoute,
                                QVariantMap { { QStringLiteral("index"), healthNotificationsTab } });
                    },
            },
            section));
        column->addWidget(section);
    }
    return card;
}

} // namespace zentavo

#include "moc_device_health_widget.cpp"
