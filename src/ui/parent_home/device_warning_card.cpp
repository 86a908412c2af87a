/*
 * Shows one warning card for the devices that match a given kind of problem, and hides itself when
 * there are none. Deliveries of the hub's device list go to setListDevices(), which filters them
 * with matches() and calls rebuild() only if the result differs from the devices already listed.
 * rebuild() replaces the whole card and takes its texts, colour and destination from helpers that
 * depend on the kind and the listed devices. The tap handler works on its own copy of that list,
 * so it opens the devices that the visible card was built for.
 */
#include "ui/parent_home/device_warning_card.h"

#include "foundation/enum_traits.h"
#include "foundation/loc_key.h"
#include "foundation/string_extensions.h"
#include "foundation/time_service.h"
#include "foundation/timestamp.h"
#include "hub/selected_dependencies_service.h"
#include "model/device_health.h"
#include "ui/parent_home/attention_card.h"
#include "ui/parent_home/parent_home_services.h"
#include "widgets/navigation/navigation_service.h"
#include "widgets/navigation/navigator.h"
#include "widgets/theme/kit_icons.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/material_icon_font.h"

#include <QVBoxLayout>

namespace zentavo {

namespace {

constexpr char32_t warningErrorOutlineGlyph = 0xe001;
constexpr int warningIconSize = 20;

QString _loc(const char* key)
{
    return LocKey(QStringLiteral("page_devices"), QString::fromLatin1(key)).text();
}

// "{} devices are offline" in the form for `count`.
QString devicesCount(const char* key, qint64 count)
{
    return LocKey(QStringLiteral("page_devices"), QString::fromLatin1(key)).countText(count);
}

QRgb warningColourOf(DeviceWarningCard::Kind kind)
{
    switch (kind) {
    case DeviceWarningCard::Kind::unhealthy:
        return KitPalette::red;
    case DeviceWarningCard::Kind::offline:
        return KitPalette::amber;
    case DeviceWarningCard::Kind::timezone:
        return KitPalette::orange;
    }
    return KitPalette::red;
}

QIcon warningIconOf(DeviceWarningCard::Kind kind)
{
    const QColor colour = KitPalette::color(warningColourOf(kind));
    switch (kind) {
    case DeviceWarningCard::Kind::unhealthy:
        return MaterialIconFont::icon(warningErrorOutlineGlyph, colour, warningIconSize);
    case DeviceWarningCard::Kind::offline:
        return KitIcons::icon(KitIcons::Kind::WifiOff, colour, warningIconSize);
    case DeviceWarningCard::Kind::timezone:
        return MaterialIconFont::icon(MaterialGlyph::accessTime, colour, warningIconSize);
    }
    return {};
}

// Compares position by position, so the same devices in another order count as a change and lead
// to a rebuild.
bool warningSameDevices(const QList<Device>& a, const QList<Device>& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (!streamEquals(a[i], b[i]))
            return false;
    }
    return true;
}

DocumentList warningHealthNames(std::initializer_list<DeviceHealth> values)
{
    DocumentList names;
    for (DeviceHealth health : values)
        names.append(valueName(health));
    return names;
}

} // namespace

DeviceWarningCard::DeviceWarningCard(Kind kind, const ParentHomeServices& services, QWidget* parent)
    : QWidget(parent)
    , s_(services)
    , kind_(kind)
{
    // The suffix keeps this widget's name apart from the title label, which carries the bare id:
    // for offline the widget is "tid_mobile_activity_device_offline_warning_card".
    setObjectName(titleId(kind) + QStringLiteral("_card"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Must be hidden from the start: a first delivery without matches equals the empty listed_, so
    // setListDevices() returns before rebuild() could hide anything.
    hide();
    listener_
        = s_.hub.streams().listOfDevices.listen(this, [this](const std::optional<QList<Device>>& devices) {
              // A delivery without a value is treated as an empty list, which removes a card shown
              // earlier.
              setListDevices(devices.value_or(QList<Device> {}));
          });
}

DeviceWarningCard::~DeviceWarningCard()
{
    // Uses s_ during destruction, so the services must outlive this widget.
    s_.hub.streams().listOfDevices.removeListener(listener_);
}

bool DeviceWarningCard::matches(Kind kind, const Device& device, const QDateTime& now)
{
    switch (kind) {
    case Kind::unhealthy: {
        // Two health states share this one card; navigationArguments() filters on the same two,
        // and both places must change together.
        const DeviceHealth health = device.getHealthNew(Timestamp::fromDateTime(now));
        return health == DeviceHealth::NEED_FIXING || health == DeviceHealth::NOT_LOGGED_IN;
    }
    case Kind::offline:
        return device.getHealthNew(Timestamp::fromDateTime(now)) == DeviceHealth::OFFLINE;
    case Kind::timezone:
        return !device.isZentavoBox() && device.needsTimezoneAttention(now);
    }
    return false;
}

DocumentMap DeviceWarningCard::navigationArguments(Kind kind, const QList<Device>& listed)
{
    // A single device is opened directly by its id, without a health filter. For one timezone
    // device this gives scrollToBottom true and timezoneMismatch false; with two such devices the
    // switch below gives the reverse, false and true.
    if (listed.size() == 1) {
        return DocumentMap {
            { QStringLiteral("redirectDeviceId"), listed.first().id() },
            { QStringLiteral("scrollToBottom"), kind == Kind::timezone },
            { QStringLiteral("timezoneMismatch"), false },
        };
    }
    switch (kind) {
    case Kind::unhealthy:
        return DocumentMap {
            { QStringLiteral("healthFilter"),
                warningHealthNames({ DeviceHealth::NEED_FIXING, DeviceHealth::NOT_LOGGED_IN }) },
            { QStringLiteral("scrollToBottom"), false },
            { QStringLiteral("timezoneMismatch"), false },
        };
    case Kind::offline:
        return DocumentMap {
            { QStringLiteral("healthFilter"), warningHealthNames({ DeviceHealth::OFFLINE }) },
            { QStringLiteral("scrollToBottom"), false },
            { QStringLiteral("timezoneMismatch"), false },
        };
    case Kind::timezone:
        return DocumentMap {
            { QStringLiteral("timezoneMismatch"), true },
            { QStringLiteral("scrollToBottom"), false },
        };
    }
    return {};
}

// The list must not be empty: a count of 0 takes the singular branches, which read listed.first().
QString DeviceWarningCard::titleText(
    Kind kind, const QList<Device>& listed, const std::optional<QString>& thisDeviceId)
{
    const qint64 count = listed.size();
    switch (kind) {
    case Kind::unhealthy:
        // The count is tested before the comparison with this PC, so two unconfigured devices give
        // the counted title even if this PC is one of them. The wording for this device needs
        // exactly one entry whose id equals thisDeviceId; without an id the device's name is used.
        if (count > 1)
            return devicesCount("x_devices_arenot_configured_new", count);
        if (thisDeviceId && listed.first().id() == *thisDeviceId)
            return _loc("x_this_device_isnot_configured");
        return StringExtensions::inject(_loc("x_device_isnot_configured_new"), listed.first().name());
    case Kind::offline:
        return count > 1 ? devicesCount("x_devices_are_offline_new", count)
                         : StringExtensions::inject(_loc("x_device_is_offline_new"), listed.first().name());
    case Kind::timezone:
        return count > 1
            ? devicesCount("x_devices_timezone_mismatch", count)
            : StringExtensions::inject(_loc("x_device_timezone_mismatch"), listed.first().name());
    }
    return {};
}

QString DeviceWarningCard::actionText(Kind kind, qsizetype count)
{
    if (kind == Kind::offline)
        return count > 1 ? _loc("txt_press_to_see_these_devices_navigate")
                         : _loc("txt_press_to_see_this_device_navigate");
    return count > 1 ? _loc("txt_click_to_navigate") : _loc("txt_click_to_navigate_device");
}

QString DeviceWarningCard::titleId(Kind kind)
{
    switch (kind) {
    case Kind::unhealthy:
        return QStringLiteral("tid_mobile_activity_device_unhealth_warning");
    case Kind::offline:
        return QStringLiteral("tid_mobile_activity_device_offline_warning");
    case Kind::timezone:
        return QStringLiteral("tid_mobile_activity_device_timezone_warning");
    }
    return {};
}

void DeviceWarningCard::setListDevices(const QList<Device>& devices)
{
    // The time is read once, so all devices of a delivery are judged against the same moment. A
    // device whose state depends on the time is judged again only when this method next runs.
    const QDateTime now = s_.time.dateTimeNow();
    QList<Device> listed;
    for (const Device& device : devices) {
        if (matches(kind_, device, now))
            listed.append(device);
    }
    // Stopping here keeps the existing card widget and leaves builds_ unchanged. The comparison
    // needs the previous listed_, so it has to come before the assignment.
    if (warningSameDevices(listed, listed_))
        return;
    listed_ = std::move(listed);
    rebuild();
}

void DeviceWarningCard::rebuild()
{
    // Counts each pass through this method, including one that ends with no card because the last
    // matching device dropped out.
    ++builds_;
    // Deleting the widget also takes it out of the layout. The pointer is cleared at once because
    // the empty case returns early and card() must then give nullptr.
    delete card_;
    card_ = nullptr;
    if (listed_.isEmpty()) {
        hide();
        return;
    }
    const std::optional<Device> thisPc = s_.hub.selectedDevice();
    // Local copies for the tap handler to capture by value, so that it needs neither this widget
    // nor its current listed_.
    const QList<Device> listed = listed_;
    const Kind kind = kind_;
    // Only the unhealthy kind cuts its action line with an ellipsis; the other two wrap it. The id
    // of this PC is passed only if the hub has a selected device.
    card_ = new AttentionCard(AttentionCard::Params {
        .colour = KitPalette::color(warningColourOf(kind_)),
        .icon = warningIconOf(kind_),
        .title = titleText(kind_, listed_, thisPc ? std::optional<QString>(thisPc->id()) : std::nullopt),
        .titleId = titleId(kind_),
        .action = actionText(kind_, listed_.size()),
        .elideAction = kind_ == Kind::unhealthy,
        .onTap
        = [kind,
              listed] { NavigationService::instance().navigateToDevices(navigationArguments(kind, listed)); },
    });
    // The card is created without a parent; adding it to the layout makes this widget its owner.
    layout()->addWidget(card_);
    show();
}

} // namespace zentavo

#include "moc_device_warning_card.cpp"
