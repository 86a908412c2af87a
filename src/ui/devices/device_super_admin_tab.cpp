#include "ui/devices/device_super_admin_tab.h"

#include "foundation/app_shared_preferences.h"
#include "foundation/build_environment.h"
#include "foundation/loc_key.h"
#include "foundation/parsing_utils.h"
#include "foundation/string_extensions.h"
#include "foundation/time_service.h"
#include "foundation/timestamp_extensions.h"
#include "foundation/toast_sink.h"
#include "hub/global_data_holder.h"
#include "hub/hub_streams.h"
#include "hub/selected_dependencies_service.h"
#include "model/account_features.h"
#include "model/location_accuracy_tier.h"
#include "services/device_service.h"
#include "services/notification_service.h"
#include "ui/devices/devices_services.h"
#include "ui/devices/logging_time_type.h"
#include "widgets/buttons/button_styles.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/buttons/zt_icon_button.h"
#include "widgets/fields/checkbox_text_field.h"
#include "widgets/fields/input_dropdown_field.h"
#include "widgets/fields/input_field.h"
#include "widgets/fields/switch_text_field.h"
#include "widgets/layout/divider.h"
#include "widgets/layout/plain_ground.h"
#include "widgets/layout/screen_frame.h"
#include "widgets/state/testable_wrapper.h"
#include "widgets/text/plain_label.h"
#include "widgets/text/safe_link.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_scroll_style.h"
#include "widgets/theme/kit_text_style.h"
#include "widgets/theme/material_icon_font.h"
#include "widgets/waiting/spinner_widget.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>

namespace zentavo {

namespace {

constexpr char32_t adminLinkGlyph = 0xe157;
constexpr char32_t adminSendGlyph = 0xe163;

QString adminText(const char* key)
{
    return LocKey(QStringLiteral("page_device_view"), QString::fromLatin1(key)).text();
}

QString adminId(const char* key)
{
    return QStringLiteral("page_device_view::") + QString::fromLatin1(key);
}

PlainLabel* adminTitle(const QString& words, QWidget* parent)
{
    auto* label = new PlainLabel(words, parent);
    KitTextStyle::boldFace(14, KitPalette::color(KitPalette::brandBlue)).applyTo(label);
    return label;
}

void adminReport(const Outcome<void>& outcome)
{
    if (!outcome.ok())
        ToastSink::show(outcome.error().message(), ToastType::ERROR);
}

} // namespace

DeviceSuperAdminTab::DeviceSuperAdminTab(const DevicesServices& services, QString deviceId, QWidget* parent)
    : BaseState(&services.holder, parent)
    , s_(services)
    , deviceId_(std::move(deviceId))
{
    setObjectName(QStringLiteral("DeviceSuperAdminTab"));
    // The popup gives its tabs the room of a phone screen at least; the lists scroll within.
    setMinimumHeight(minimumTabHeight);
    frame_ = ScreenFrame::filling(this);
    frame_->spinner()->setObjectName(QStringLiteral("spinner"));

    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    const QColor amber = KitPalette::withAlpha(KitPalette::staffAmber, 0.2);
    KitScrollStyle::apply(scroll, KitPalette::color(KitPalette::white), KitScrollStyle::lightHandle());
    auto* content = new PlainGround(amber);
    content->setObjectName(QStringLiteral("superAdminContent"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(8);

    column->addWidget(adminTitle(adminText("_account"), content));
    column->addWidget(idRow(
        QString(), QStringLiteral("account"), [this] { return fullAccountWebUrl(); },
        [this] { return linkToAccount(); }));
    accountId_ = content->findChild<QLabel*>(QStringLiteral("accountIdText"));
    column->addWidget(adminTitle(adminText("_device"), content));
    column->addWidget(idRow(
        deviceId_, QStringLiteral("device"), [this] { return fullDeviceWebUrl(); },
        [this] { return linkToDevice(); }));
    deviceIdLabel_ = content->findChild<QLabel*>(QStringLiteral("deviceIdText"));

    tierRow_ = new QWidget(content);
    auto* tierLayout = new QVBoxLayout(tierRow_);
    tierLayout->setContentsMargins(0, 0, 0, 0);
    tierLayout->addWidget(adminTitle(adminText("location_accuracy"), tierRow_));
    tier_ = new InputDropdownField<LocationAccuracyTier>(
        InputDropdownField<LocationAccuracyTier>::Params {
            .id = adminId("location_accuracy"),
            .items
            = { LocationAccuracyTier::HIGH, LocationAccuracyTier::BALANCED, LocationAccuracyTier::LOW_POWER },
            .onChanged =
                [this](const std::optional<LocationAccuracyTier>& tier) {
                    if (tier)
                        write(DocumentMap { { QStringLiteral("locationAccuracyTier"), valueName(*tier) } });
                },
            .itemLabel = [](const LocationAccuracyTier& tier) { return zentavo::title(tier); },
        },
        tierRow_);
    tier_->setFixedWidth(220);
    tierLayout->addWidget(tier_);
    column->addWidget(tierRow_);

    auto* logButtons = new QHBoxLayout;
    upload_ = new ProgressButton(
        ProgressButton::Params {
            .id = adminId("btn_upload_logs"),
            .styles = ButtonStyles::DANGER(),
            .text = adminText("btn_upload_logs").toUpper(),
            .height = 28,
            .width = 140,
        },
        content);
    openLogs_ = new ProgressButton(
        ProgressButton::Params {
            .id = adminId("open_logs"),
            .styles = ButtonStyles::PRIMARY(),
            .text = adminText("open_logs").toUpper(),
            .height = 28,
            .width = 140,
        },
        content);
    logButtons->addWidget(upload_);
    logButtons->addWidget(openLogs_);
    logButtons->addStretch(1);
    column->addLayout(logButtons);

    logging_ = new QWidget(content);
    loggingRows_ = new QVBoxLayout(logging_);
    loggingRows_->setContentsMargins(0, 0, 0, 0);
    column->addWidget(logging_);

    messageRow_ = new QWidget(content);
    auto* messageColumn = new QVBoxLayout(messageRow_);
    messageColumn->setContentsMargins(0, 0, 0, 0);
    messageColumn->addWidget(adminTitle(adminText("send_notification_to_device"), messageRow_));
    auto* messageLine = new QHBoxLayout;
    message_ = new InputField(
        InputField::Params {
            .id = adminId("notification_message"),
            .label = adminText("notification_message"),
            .onChanged = [this](const QString&) { updState(); },
        },
        messageRow_);
    messageLine->addWidget(message_, 1);
    ttlField_ = new InputDropdownField<NotificationTtlType>(
        InputDropdownField<NotificationTtlType>::Params {
            .id = QStringLiteral("tid_notification_ttl"),
            .items = NotificationTtlTypeExtension::values(),
            .value = ttl_,
            .onChanged =
                [this](const std::optional<NotificationTtlType>& chosen) {
                    if (chosen)
                        ttl_ = *chosen;
                },
            .itemLabel
            = [](const NotificationTtlType& type) { return NotificationTtlTypeExtension::title(type); },
        },
        messageRow_);
    ttlField_->setFixedWidth(120);
    messageLine->addWidget(ttlField_);
    send_ = new ProgressButton(
        ProgressButton::Params {
            .id = QStringLiteral("tid_send_notification"),
            .styles = ButtonStyles::PRIMARY_ICON_BUTTON(),
            .icon = MaterialIconFont::icon(adminSendGlyph, KitPalette::color(KitPalette::white), 22),
            .width = 46,
        },
        messageRow_);
    messageLine->addWidget(send_);
    messageColumn->addLayout(messageLine);
    column->addWidget(messageRow_);

    ignore_ = new SwitchTextField(
        SwitchTextField::Params {
            .onChanged =
                [this](bool on) {
                    write(DocumentMap { { QStringLiteral("ignoreMisconfiguration"), on } });
                },
            .title = adminText("switch_ignore_misconfiguration"),
        },
        content);
    TestableWrapper::wrapTestable(ignore_, adminId("switch_ignore_misconfiguration"));
    column->addWidget(ignore_);
    column->addStretch(1);
    scroll->setWidget(content);
    frame_->addContent(scroll);
}

DeviceSuperAdminTab::~DeviceSuperAdminTab()
{
    dispose();
}

void DeviceSuperAdminTab::dispose()
{
    if (listening_) {
        HubStreams& streams = s_.hub.streams();
        streams.listOfDevices.removeListener(devicesListener_);
        streams.selectedAccount.removeListener(accountListener_);
        listening_ = false;
    }
    BaseState::dispose();
}

QCoro::Task<void> DeviceSuperAdminTab::postInit()
{
    HubStreams& streams = s_.hub.streams();
    listening_ = true;
    accountListener_ = streams.selectedAccount.listen(this, [this](const std::optional<Account>& account) {
        account_ = account;
        updState();
    });
    devicesListener_
        = streams.listOfDevices.listen(this, [this](const std::optional<QList<Device>>& devices) {
              for (const Device& device : devices.value_or(QList<Device> {})) {
                  if (device.id() == deviceId_) {
                      device_ = device;
                      updState();
                      return;
                  }
              }
              // The tab keeps the device it knew when the device leaves the list.
          });
    co_return;
}

QWidget* DeviceSuperAdminTab::idRow(
    const QString& id, const QString& name, std::function<QString()> copied, std::function<QString()> link)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* label = new PlainLabel(id, row);
    label->setObjectName(name + QStringLiteral("IdText"));
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    KitTextStyle::regular(14, KitPalette::color(KitPalette::darkText)).applyTo(label);
    layout->addWidget(label);
    layout->addWidget(new ZtIconButton(ZtIconButton::Params {
        .icon
        = MaterialIconFont::icon(MaterialGlyph::contentCopy, KitPalette::color(KitPalette::brandBlue), 20),
        .onPressed =
            [copied] {
                QGuiApplication::clipboard()->setText(copied());
                ToastSink::show(adminText("copied_to_clipboard"), ToastType::INFO);
            },
        .iconSize = 20,
        .id = QStringLiteral("tid_copy_") + name,
    }));
    auto* open = new ZtIconButton(ZtIconButton::Params {
        .icon = MaterialIconFont::icon(adminLinkGlyph, KitPalette::color(KitPalette::brandBlue), 20),
        .onPressed
        = [link] { [](QString address) -> QCoro::Task<void> { co_await SafeLink::open(address); }(link()); },
        .iconSize = 20,
        .id = QStringLiteral("tid_link_") + name,
    });
    consoleLinks_.append(open);
    layout->addWidget(open);
    layout->addStretch(1);
    return row;
}

QString DeviceSuperAdminTab::accountIdText() const
{
    return accountId().value_or(QString());
}

QString DeviceSuperAdminTab::linkToLogs() const
{
    const QString console = BuildEnvironment::cloudConsoleBaseUrl();
    if (console.isEmpty())
        return {};
    return console + QStringLiteral("/u/0/project/") + BuildEnvironment::firebaseProjectId()
        + QStringLiteral("/storage/") + AppSharedPreferences::storageBucketLogs()
        + QStringLiteral("/files/~2Fzentavo_logs~2F") + accountIdText() + QStringLiteral("~2F") + deviceId_;
}

QString DeviceSuperAdminTab::linkToDevice() const
{
    const QString console = BuildEnvironment::cloudConsoleBaseUrl();
    if (console.isEmpty())
        return {};
    return console + QStringLiteral("/u/1/project/") + BuildEnvironment::firebaseProjectId()
        + QStringLiteral("/firestore/data~2Fdevices~2F") + deviceId_;
}

QString DeviceSuperAdminTab::linkToAccount() const
{
    const QString console = BuildEnvironment::cloudConsoleBaseUrl();
    if (console.isEmpty())
        return {};
    return console + QStringLiteral("/u/1/project/") + BuildEnvironment::firebaseProjectId()
        + QStringLiteral("/firestore/data~2Faccounts~2F") + accountIdText();
}

QString DeviceSuperAdminTab::fullDeviceWebUrl() const
{
    return AppSharedPreferences::baseUrl() + QStringLiteral("/#") + QStringLiteral("/devices")
        + QStringLiteral("?a=") + accountIdText() + QStringLiteral("&redirectDeviceId=") + deviceId_;
}

QString DeviceSuperAdminTab::fullAccountWebUrl() const
{
    return AppSharedPreferences::baseUrl() + QStringLiteral("/#") + QStringLiteral("/main")
        + QStringLiteral("?a=") + accountIdText();
}

void DeviceSuperAdminTab::build()
{
    if (!initialised() || !device_) {
        frame_->showLoading();
        return;
    }
    frame_->showContent();
    const Device& device = *device_;
    accountId_->setText(accountIdText());
    const bool console = !BuildEnvironment::cloudConsoleBaseUrl().isEmpty();
    for (ZtIconButton* link : consoleLinks_)
        link->setEnabled(console);

    tierRow_->setVisible(
        device.isMobile() && account_ && account_->isFeautureEnabled(AccountFeatures::LOCATION_TRACKING));
    tier_->setValue(device.fields().locationAccuracyTier);

    const bool uploading = device.fields().uploadLog;
    upload_->setLoading(uploading);
    if (uploading)
        upload_->setActions({}, {});
    else
        upload_->setActions([this] { write(DocumentMap { { QStringLiteral("uploadLog"), true } }); }, {});
    if (uploading || !console)
        openLogs_->setActions({}, {});
    else
        openLogs_->setActions(
            [this] {
                [](QString address) -> QCoro::Task<void> { co_await SafeLink::open(address); }(linkToLogs());
            },
            {});

    logging_->setVisible(device.isZentavoBox());
    if (device.isZentavoBox() && shownLogging_ != device.fields().logging) {
        shownLogging_ = device.fields().logging;
        buildLogging();
    }

    messageRow_->setVisible(device.isMobile());
    ttlField_->setValue(ttl_);
    if (message_->text().trimmed().isEmpty() || sending_)
        send_->setActions({}, {});
    else
        send_->setActions([this] { sendNotification(); }, {});
    send_->setLoading(sending_);

    ignore_->setValue(device.fields().ignoreMisconfiguration);
}

void DeviceSuperAdminTab::buildLogging()
{
    while (QLayoutItem* item = loggingRows_->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // Out of the tree at once, so that nothing finds the old controls.
            widget->hide();
            widget->setParent(nullptr);
            widget->deleteLater();
        }
        delete item;
    }
    const DocumentMap& logging = device_->fields().logging;
    QStringList keys;
    for (const auto& [key, value] : logging)
        keys.append(key);
    std::sort(keys.begin(), keys.end());
    loggingRows_->addWidget(new Divider({ .margin = 1 }, logging_));
    const QDateTime now = s_.time.dateTimeNow();
    for (int i = 0; i < keys.size(); ++i) {
        const QString& key = keys.at(i);
        if (i > 0)
            loggingRows_->addWidget(new Divider({ .margin = 1 }, logging_));
        const DocumentValue entry = logging.value(key);
        const DocumentMap fields = entry.isMap() ? entry.toMap() : DocumentMap {};
        const std::optional<Timestamp> end = ParsingUtils::parseDate(entry);
        if (!end) {
            auto* invalid = new PlainLabel(adminText("property_end_time_is_invalid"), logging_);
            invalid->setObjectName(QStringLiteral("logging_invalid_") + key);
            loggingRows_->addWidget(invalid);
            continue;
        }
        auto* row = new QWidget(logging_);
        row->setObjectName(QStringLiteral("logging_") + key);
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* box = new CheckboxTextField(
            CheckboxTextField::Params {
                .value = now < TimestampExtensions::toDateTime(*end),
                .onChanged = [this, key](bool on) { onChangedLogging(key, on); },
                .text = StringExtensions::toCapitalize(key),
            },
            row);
        box->setObjectName(QStringLiteral("tid_logging_on_") + key);
        layout->addWidget(box, 5);
        const DocumentValue duration = fields.value(QStringLiteral("duration"));
        std::optional<LoggingTimeType> window;
        if (duration.isInteger())
            window = LoggingTimeTypeParser::toLoggingTimeType(duration.toInteger());
        else if (duration.isDouble())
            window = LoggingTimeTypeParser::toLoggingTimeType(qint64(duration.toDouble()));
        auto* length = new InputDropdownField<LoggingTimeType>(
            InputDropdownField<LoggingTimeType>::Params {
                .id = QStringLiteral("tid_") + key,
                .items = LoggingTimeTypeExtension::values(),
                .value = window,
                .onChanged =
                    [this, key](const std::optional<LoggingTimeType>& chosen) {
                        if (chosen)
                            onChangedSelectedTime(LoggingTimeTypeExtension::value(*chosen), key);
                    },
                .itemLabel
                = [](const LoggingTimeType& type) { return LoggingTimeTypeExtension::title(type); },
            },
            row);
        layout->addWidget(length, 4);
        loggingRows_->addWidget(row);
    }
    loggingRows_->addWidget(new Divider({ .margin = 1 }, logging_));
}

void DeviceSuperAdminTab::onChangedSelectedTime(qint64 seconds, const QString& key)
{
    const Timestamp end = TimestampExtensions::add(s_.time.now(), std::chrono::seconds(seconds));
    write(DocumentMap { { QStringLiteral("logging.") + key,
        DocumentMap { { QStringLiteral("duration"), seconds }, { QStringLiteral("endTime"), end } } } });
}

void DeviceSuperAdminTab::onChangedLogging(const QString& key, bool on)
{
    if (!device_)
        return;
    Timestamp end = s_.time.now();
    if (on) {
        const DocumentValue entry = device_->fields().logging.value(key);
        const DocumentValue duration
            = entry.isMap() ? entry.toMap().value(QStringLiteral("duration")) : DocumentValue();
        const qint64 seconds = duration.isInteger() ? duration.toInteger()
            : duration.isDouble()                   ? qint64(duration.toDouble())
                                  : LoggingTimeTypeExtension::value(LoggingTimeType::MINUTE);
        end = TimestampExtensions::add(end, std::chrono::seconds(seconds));
    }
    write(DocumentMap { { QStringLiteral("logging.") + key + QStringLiteral(".endTime"), end } });
}

void DeviceSuperAdminTab::sendNotification()
{
    if (!device_ || sending_)
        return;
    const Device& device = *device_;
    if (!device.isNotificationPermissionGranted()) {
        ToastSink::show(noPermissionMessage, ToastType::INFO);
        return;
    }
    NotificationService::Request request;
    if (device.fields().mobileData) {
        const auto& mobile = device.fields().mobileData->fields();
        if (mobile.fcmToken && !mobile.fcmToken->isEmpty())
            request.destination = mobile.fcmToken;
        else
            request.destination = mobile.subscribedTopic;
    }
    request.notifyAs = device.isAndroid() ? NotificationNotifyAs::ANDROID : NotificationNotifyAs::IOS;
    request.status = NotificationStatus::ASAP;
    request.ttlSeconds = NotificationTtlTypeExtension::value(ttl_);
    sending_ = true;
    updState();
    [](QPointer<DeviceSuperAdminTab> self, NotificationService& notifications, QString deviceId,
        QString message, NotificationService::Request request) -> QCoro::Task<void> {
        const Outcome<void> outcome = co_await notifications.sendNotification(deviceId, message, request);
        if (!outcome.ok())
            ToastSink::show(outcome.error().message(), ToastType::ERROR);
        else
            ToastSink::show(sentMessage, ToastType::INFO);
        if (!self)
            co_return;
        self->sending_ = false;
        // What was typed stays after a failure, to be sent again.
        if (outcome.ok())
            self->message_->setText(QString());
        self->updState();
    }(this, s_.notifications, deviceId_, message_->text(), request);
}

void DeviceSuperAdminTab::write(DocumentMap fields)
{
    [](QPointer<DeviceSuperAdminTab> self, DeviceService& devices, QString id,
        DocumentMap change) -> QCoro::Task<void> {
        const Outcome<void> outcome = co_await devices.update(id, std::move(change));
        adminReport(outcome);
        // A refused change shows the stored value again.
        if (!outcome.ok() && self) {
            self->shownLogging_.reset();
            self->updState();
        }
    }(this, s_.devices, deviceId_, std::move(fields));
}

} // namespace zentavo

#include "moc_device_super_admin_tab.cpp"
