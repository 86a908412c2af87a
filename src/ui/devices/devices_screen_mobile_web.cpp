#include "ui/devices/devices_screen_mobile_web.h"

#include "foundation/clock_source.h"
#include "foundation/image_file_name.h"
#include "foundation/loc_key.h"
#include "foundation/platform_enum.h"
#include "foundation/string_extensions.h"
#include "foundation/time_service.h"
#include "foundation/timestamp_extensions.h"
#include "hub/global_data_holder.h"
#include "hub/selected_dependencies_service.h"
#include "model/device_session_info.h"
#include "model/device_usage_type.h"
#include "model/record_names.h"
#include "ui/devices/desktop_qr_reader_dialog.h"
#include "ui/devices/devices_services.h"
#include "widgets/buttons/button_styles.h"
#include "widgets/buttons/numbered_outlined_button_new.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/chips/avatars_text_widget.h"
#include "widgets/images/avatar_image_widget_new.h"
#include "widgets/images/image_u.h"
#include "widgets/images/os_image_label.h"
#include "widgets/layout/divider.h"
#include "widgets/layout/plain_ground.h"
#include "widgets/layout/rounded_box.h"
#include "widgets/navigation/screen_openers.h"
#include "widgets/overlay/widget_extension.h"
#include "widgets/sessions/device_status_icon.h"
#include "widgets/table/advanced_table_widget.h"
#include "widgets/text/clamped_label.h"
#include "widgets/text/elided_label.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_scroll_style.h"
#include "widgets/theme/kit_text_style.h"
#include "widgets/theme/material_icon_font.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace zentavo {

namespace {

constexpr char32_t checkCircleOutlineGlyph = 0xe92d;

QString listText(const char* key)
{
    return LocKey(QStringLiteral("page_device_view"), QString::fromLatin1(key)).text();
}

Timestamp lastSessionAt(const Device& device)
{
    const std::shared_ptr<const DeviceSessionInfo>& session = device.fields().lastSessionInfo;
    return session ? session->updatedAt() : Timestamp::fromMillisecondsSinceEpoch(0);
}

QColor healthColour(DeviceHealth health)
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
        return KitPalette::color(KitPalette::labelGrey, 0.7);
    }
    return KitPalette::color(KitPalette::labelGrey);
}

// What a chip or a row shows of a child: its name and its picture.
QString avatarLook(const Avatar& avatar)
{
    return avatar.id() + QChar(0) + avatar.name() + QChar(0) + avatar.img().value_or(QString()) + QChar(0)
        + QString::number(avatar.bgColor());
}

// The health's icon and bold title in its colour.
QWidget* healthMark(DeviceHealth health, QWidget* parent)
{
    auto* mark = new QWidget(parent);
    mark->setObjectName(QStringLiteral("health_") + valueName(health));
    auto* row = new QHBoxLayout(mark);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    const QColor colour = healthColour(health);
    if (health == DeviceHealth::HEALTHY) {
        auto* icon = new QLabel(mark);
        icon->setPixmap(MaterialIconFont::icon(checkCircleOutlineGlyph, colour, 16).pixmap(16));
        row->addWidget(icon);
    } else {
        const char* file = health == DeviceHealth::OFFLINE ? "child_style/device_offline_small.svg"
            : health == DeviceHealth::UNTRACKED            ? "child_style/device_untracked_small.svg"
                                                           : "child_style/device_fix_required_small.svg";
        row->addWidget(ImageU::asset(ImageFileName::getSVG(QString::fromLatin1(file)),
            ImageOptions { .height = 16, .width = 16 }, mark));
    }
    auto* text = new PlainLabel(title(health), mark);
    KitTextStyle::boldFace(12, colour).applyTo(text);
    row->addWidget(text);
    row->addStretch(1);
    return mark;
}

} // namespace

DevicesScreenMobileWeb::DevicesScreenMobileWeb(
    const DevicesServices& services, std::optional<DevicesScreenArguments> arguments, QWidget* parent)
    : BaseState(&services.holder, parent)
    , s_(services)
    , arguments_(std::move(arguments))
{
    setObjectName(QStringLiteral("DevicesScreenMobileWeb"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    if (arguments_ && arguments_->redirectDeviceId) {
        // After the first frame, once; the popup looks the device up itself.
        const QString id = *arguments_->redirectDeviceId;
        const bool scroll = arguments_->scrollToBottom;
        redirect_ = ClockSource::singleShot(0, this, [this, id, scroll] { onDeviceClick(id, scroll); });
    }
}

DevicesScreenMobileWeb::~DevicesScreenMobileWeb()
{
    dispose();
}

void DevicesScreenMobileWeb::dispose()
{
    if (listening_) {
        HubStreams& streams = s_.hub.streams();
        streams.listOfAvatars.removeListener(avatarsListener_);
        streams.selectedAccount.removeListener(accountListener_);
        listening_ = false;
    }
    BaseState::dispose();
}

QCoro::Task<void> DevicesScreenMobileWeb::postInit()
{
    HubStreams& streams = s_.hub.streams();
    listening_ = true;
    avatarsListener_ = streams.listOfAvatars.listen(this, [this](const std::optional<QList<Avatar>>& list) {
        if (!list)
            return;
        avatars_ = *list;
        updState();
    });
    accountListener_ = streams.selectedAccount.listen(this, [this](const std::optional<Account>& account) {
        if (!account)
            return;
        account_ = *account;
        updState();
    });
    co_return;
}

void DevicesScreenMobileWeb::build()
{
    if (!initialised() || !avatars_ || !account_)
        return;
    const bool hasUsers = !avatars_->isEmpty();
    if (!table_ || hasUsers != tableHasUsers_) {
        makeTable();
        chipsLook_ = chipsLook();
        return;
    }
    table_->refreshRows();
    // The chips follow the children too: one more, one gone, a new name or picture.
    const QString chips = chipsLook();
    if (chips != chipsLook_) {
        chipsLook_ = chips;
        table_->refreshFilterBar();
    }
}

QString DevicesScreenMobileWeb::chipsLook() const
{
    QStringList look;
    for (const Avatar& avatar : avatars_.value_or(QList<Avatar> {}))
        look << avatarLook(avatar);
    return look.join(QChar(0));
}

AdvancedTableWidget<Device>* DevicesScreenMobileWeb::table() const
{
    return table_;
}

QString DevicesScreenMobileWeb::lastUserName(const Device& device) const
{
    return RecordNames::of(
        avatars_.value_or(QList<Avatar> {}), device.fields().lastSignedAvatarId, QStringLiteral("—"));
}

QString DevicesScreenMobileWeb::osText(const Device& device)
{
    return device.getOsText();
}

void DevicesScreenMobileWeb::onDeviceClick(const QString& deviceId, bool scrollToBottom)
{
    Q_EMIT deviceOpened(deviceId, scrollToBottom);
    [](QWidget* on, QString id, bool scroll) -> QCoro::Task<void> {
        co_await ScreenOpeners::shared().openMobileDeviceDetailScreen(on, id, scroll);
    }(this, deviceId, scrollToBottom);
}

QWidget* DevicesScreenMobileWeb::nameView(const Device& device, const QString& id, QWidget* parent)
{
    auto* box = new QWidget(parent);
    box->setObjectName(id);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(OsImageLabel::make(device.getOsImage(std::nullopt, 28), box));
    QString text = device.name();
    const std::optional<Device> selected = s_.hub.streams().selectedDevice.currentValue();
    if (selected && selected->id() == device.id())
        text = listText("this_device_label") + text;
    // Two lines at most, the second ending in "…": the row's height never clips a long name.
    auto* name = new ClampedLabel(text, 2, box);
    name->setObjectName(QStringLiteral("device_name_text"));
    row->addWidget(name, 1);
    return box;
}

QWidget* DevicesScreenMobileWeb::lastSessionView(const Device& device, QWidget* parent)
{
    const Timestamp now = s_.time.now();
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("tid_device_last_session_") + device.name());
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    row->addWidget(new DeviceStatusIcon(device.getSessionStatusEnum(now), box));
    auto* text = new PlainLabel(device.getSessionStatus(now), box);
    text->setObjectName(QStringLiteral("last_session_text"));
    row->addWidget(text, 1);
    return box;
}

QString DevicesScreenMobileWeb::rowLook(const Device& device) const
{
    const Timestamp now = s_.time.now();
    const std::optional<Device> selected = s_.hub.streams().selectedDevice.currentValue();
    QStringList look { device.id(), device.name(),
        selected && selected->id() == device.id() ? QStringLiteral("1") : QStringLiteral("0"),
        device.platform(), QString::number(static_cast<int>(device.fields().deviceUsageType)),
        QString::number(static_cast<int>(device.getSessionStatusEnum(now))), device.getSessionStatus(now),
        QString::number(static_cast<int>(device.getHealthNew(now))), device.getAppVersion(), osText(device) };
    if (tableHasUsers_) {
        for (const Avatar& avatar : device.getLastSignedAvatar(*avatars_))
            look << avatarLook(avatar);
    }
    return look.join(QChar(0));
}

QList<QWidget*> DevicesScreenMobileWeb::rowCells(const Device& device, QWidget* parent)
{
    const QString name = device.name();
    const Timestamp now = s_.time.now();
    QList<QWidget*> cells;
    cells.append(nameView(device, QStringLiteral("tid_device_name_") + name, parent));
    if (tableHasUsers_) {
        // Centred in the row like the texts beside it.
        auto* box = new QWidget(parent);
        auto* column = new QVBoxLayout(box);
        column->setContentsMargins(0, 0, 0, 0);
        auto* users = new AvatarsTextWidget(device.getLastSignedAvatar(*avatars_), 0, box);
        users->setObjectName(QStringLiteral("tid_user_name_") + name);
        column->addWidget(users, 0, Qt::AlignVCenter);
        cells.append(box);
    }
    auto* usage = new PlainLabel(title(device.fields().deviceUsageType), parent);
    usage->setObjectName(QStringLiteral("tid_device_usage_type_") + name);
    cells.append(usage);
    cells.append(lastSessionView(device, parent));
    cells.append(healthMark(device.getHealthNew(now), parent));
    auto* version = new ElidedLabel(device.getAppVersion(), parent);
    version->setObjectName(QStringLiteral("tid_zt_version_") + name);
    cells.append(version);
    auto* os = new ElidedLabel(osText(device), parent);
    os->setObjectName(QStringLiteral("tid_device_version_") + name);
    cells.append(os);
    return cells;
}

QWidget* DevicesScreenMobileWeb::card(const Device& device, QWidget* parent)
{
    const QString name = device.name();
    const DeviceHealth health = device.getHealthNew(s_.time.now());
    auto* frame
        = new RoundedBox(KitPalette::color(KitPalette::white), QColor::fromRgba(bgColor(health)), 12, parent);
    frame->setObjectName(QStringLiteral("device_card"));
    frame->setContentsMargins(1, 1, 1, 1);
    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(12, 12, 12, 12);
    column->addWidget(nameView(device, QStringLiteral("tid_device_name_") + name, frame));
    column->addWidget(new Divider({ .margin = 1, .textColour = true }, frame));
    const auto half = [frame](const QString& caption, QWidget* value) {
        auto* box = new QWidget(frame);
        auto* inner = new QVBoxLayout(box);
        inner->setContentsMargins(0, 0, 0, 0);
        auto* title = new PlainLabel(caption, box);
        KitTextStyle::regular(12, KitPalette::color(KitPalette::greyText)).applyTo(title);
        inner->addWidget(title);
        value->setParent(box);
        inner->addWidget(value);
        return box;
    };
    auto* user = new PlainLabel(lastUserName(device));
    user->setObjectName(QStringLiteral("tid_device_avatar_name_") + name);
    auto* first = new QHBoxLayout;
    first->addWidget(half(listText("last_user"), user), 1);
    first->addWidget(half(listText("label_last_session"), lastSessionView(device, nullptr)), 1);
    column->addLayout(first);
    auto* os = new ElidedLabel(osText(device));
    os->setObjectName(QStringLiteral("tid_device_os_") + name);
    auto* second = new QHBoxLayout;
    second->addWidget(half(listText("label_device_health_new"), healthMark(health, nullptr)), 1);
    second->addWidget(half(listText("label_os"), os), 1);
    column->addLayout(second);
    return frame;
}

QWidget* DevicesScreenMobileWeb::chips(
    const QList<TableFilter>& filters, TableFilterChange onChange, QWidget* parent)
{
    const QString column = listText("last_user");
    QList<TableFilter> mine;
    QStringList chosen;
    for (const TableFilter& pair : filters) {
        if (pair.first() != column)
            continue;
        mine.append(pair);
        if (pair.last().isCell())
            chosen.append(pair.last().cell().toString());
    }
    auto* scroll = new QScrollArea(parent);
    scroll->setObjectName(QStringLiteral("devices_child_chips"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    auto* strip = new QWidget(scroll);
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    const QColor blue = KitPalette::color(KitPalette::brandBlue);
    for (const Avatar& avatar : avatars_.value_or(QList<Avatar> {})) {
        const QString name = avatar.name();
        const bool on = chosen.contains(name);
        auto* picture
            = new AvatarImageWidgetNew(AvatarImageWidgetNew::Params { .avatar = avatar, .size = 24 });
        auto* chip = new NumberedOutlinedButtonNew(
            NumberedOutlinedButtonNew::Params {
                .onTap =
                    [onChange, mine, column, name] {
                        QList<TableFilter> next;
                        bool named = false;
                        for (const TableFilter& pair : mine) {
                            if (pair.last().isCell() && pair.last().cell().toString() == name)
                                named = true;
                            else
                                next.append(pair);
                        }
                        if (!named) {
                            next = mine;
                            next.append(TableFilter(column, FilterValue(CellValue(name))));
                        }
                        onChange(next);
                    },
                .color = blue,
                .textColor = on ? blue : KitPalette::color(KitPalette::darkText),
                .icon = picture,
                .selected = on,
                .text = name,
            },
            strip);
        chip->setObjectName(QStringLiteral("devices_chip_") + avatar.id());
        chip->setProperty("selected", on);
        row->addWidget(chip);
    }
    row->addStretch(1);
    scroll->setWidget(strip);
    // The chips stand on the panel's white, not on the scroll area's own ground.
    KitScrollStyle::seeThrough(scroll);
    scroll->setFixedHeight(strip->sizeHint().height() + 4);
    return scroll;
}

QWidget* DevicesScreenMobileWeb::addButton(QWidget* parent)
{
    return new ProgressButton(
        ProgressButton::Params {
            .id = QStringLiteral("page_device_view::link_mobile_device"),
            .onPressedAsync = [this]() -> QCoro::Task<Outcome<void>> {
                // The spinner stays until the entry dialog closes.
                auto* dialog = new DesktopQrReaderDialog(s_);
                co_await WidgetExtension::showInPopup(this, dialog);
                co_return Outcome<void>::success();
            },
            .styles = ButtonStyles::PRIMARY_OUTLINED(),
            .text = listText("link_mobile_device"),
            .icon = MaterialIconFont::icon(MaterialGlyph::add, KitPalette::color(KitPalette::brandBlue)),
            .height = 36,
            .width = 140,
        },
        parent);
}

void DevicesScreenMobileWeb::makeTable()
{
    delete table_.data();
    tableHasUsers_ = !avatars_->isEmpty();
    SelectedDependenciesService* hub = &s_.hub;
    TimeService* time = &s_.time;
    const bool timezone = arguments_ && arguments_->timezoneMismatch;

    AdvancedTableParams<Device> params;
    params.dataStream
        = [hub, time, timezone](const QList<TableFilter>&) -> std::optional<Stream<QList<Device>>> {
        const Stream<std::optional<QList<Device>>> source = hub->streams().listOfDevices.asStream();
        return Stream<QList<Device>>([source, time, timezone](Stream<QList<Device>>::Listener listener) {
            return source.listen(Stream<std::optional<QList<Device>>>::Listener {
                .onData =
                    [listener, time, timezone](const std::optional<QList<Device>>& devices) {
                        if (!devices)
                            return;
                        if (!timezone) {
                            listener.data(*devices);
                            return;
                        }
                        // Decided again at each delivery: a corrected zone drops out.
                        const QDateTime now = time->dateTimeNow();
                        QList<Device> attention;
                        for (const Device& device : *devices) {
                            if (device.needsTimezoneAttention(now))
                                attention.append(device);
                        }
                        listener.data(attention);
                    },
                .onError = listener.onError,
                .onDone = listener.onDone,
            });
        });
    };
    params.updateThrottle = std::chrono::milliseconds(updateThrottleMs);

    const std::optional<QList<DeviceHealth>> healthFilter
        = arguments_ ? arguments_->healthFilter : std::optional<QList<DeviceHealth>> {};
    CellWidget<Device> health { .columnName = listText("label_device_health_new"),
        .filterType = FilterTypeEnum::ENUM,
        .getValue = [time](const Device& d) { return CellValue(title(d.getHealthNew(time->now()))); },
        .width = 0.8 };
    if (healthFilter && !healthFilter->isEmpty()) {
        health.defaultFilterValues = [healthFilter] {
            QList<FilterValue> values;
            for (DeviceHealth value : *healthFilter)
                values.append(FilterValue(CellValue(title(value))));
            return values;
        };
    }
    QList<CellWidget<Device>> columns {
        CellWidget<Device> { .columnName = listText("device_name"),
            .filterType = FilterTypeEnum::ENUM,
            .getValue = [](const Device& d) { return CellValue(d.name()); },
            .defaultSortValue = Pair<int, SortTypeEnum>(1, SortTypeEnum::DESC),
            .width = 1 },
    };
    if (tableHasUsers_) {
        columns.append(CellWidget<Device> { .columnName = listText("last_user"),
            .getValue = [this](const Device& d) { return CellValue(lastUserName(d)); },
            .customFilterWidget
            = [this](const QList<TableFilter>& filters, TableFilterChange onChange,
                  QWidget* parent) { return chips(filters, std::move(onChange), parent); },
            .customFilterVisibilityEnum = CustomFilterVisibilityEnum::BOTH,
            .showTagsInBarFilter = false,
            .width = 0.9 });
    }
    columns.append(CellWidget<Device> { .columnName = listText("usage"),
        .filterType = FilterTypeEnum::ENUM,
        .getValue = [](const Device& d) { return CellValue(title(d.fields().deviceUsageType)); },
        .width = 0.7 });
    columns.append(CellWidget<Device> { .columnName = listText("label_last_session"),
        .filterType = FilterTypeEnum::DATE,
        .getValue
        = [](const Device& d) { return CellValue(TimestampExtensions::toDateTime(lastSessionAt(d))); },
        .sortable = true,
        .defaultSortValue = Pair<int, SortTypeEnum>(0, SortTypeEnum::DESC),
        // To the millisecond, not by day.
        .entitySortComparator =
            [](const Device& a, const Device& b) {
                const qint64 left = lastSessionAt(a).toMillisecondsSinceEpoch();
                const qint64 right = lastSessionAt(b).toMillisecondsSinceEpoch();
                return left < right ? -1 : (right < left ? 1 : 0);
            },
        .width = 0.8 });
    columns.append(health);
    columns.append(CellWidget<Device> { .columnName = listText("label_zt_version"),
        .filterType = FilterTypeEnum::ENUM,
        .getValue =
            [](const Device& d) {
                return CellValue(StringExtensions::inject(listText("zt_version"), d.getAppVersion()));
            },
        .width = 0.8 });
    columns.append(CellWidget<Device> { .columnName = listText("label_os"),
        .filterType = FilterTypeEnum::ENUM,
        .getValue = [](const Device& d) { return CellValue(osText(d)); },
        .width = 0.8 });
    params.columns = columns;

    AdvancedTableViewParams<Device> view;
    view.desktopRowBuilder = [this](const Device& d, QWidget* parent) { return rowCells(d, parent); };
    view.onRowTap = [this, timezone](const Device& d) { onDeviceClick(d.id(), timezone); };
    view.rowTestId = [](const Device& d) { return std::optional<QString>(QStringLiteral("row_") + d.id()); };
    // Device records compare their last session by identity, and the rows show texts of the
    // clock and of the children: a row keeps its cells while it shows the same.
    view.keepUnchangedRows = true;
    view.rowLook = [this](const Device& d) { return rowLook(d); };
    view.tableId = QStringLiteral("devices_table");
    view.searchBarVisibility = SearchBarVisibilityEnum::EVERYWHERE;
    view.rowHeight = 56;
    view.headerActionsBuilder = [this](const QList<Device>&, const QList<TableFilter>&,
                                    TableColumnFilterChange, QWidget* parent) { return addButton(parent); };
    // The button reads no row: a delivery leaves it, and its spinner while the entry dialog is
    // open, alone.
    view.headerActionsReadRows = false;
    view.mobile.cardBuilder = [this](const Device& d, QWidget* parent) {
        QWidget* shown = card(d, parent);
        return shown;
    };

    auto* table = new AdvancedTableWidget<Device>(std::move(params), std::move(view), s_.time, this);
    table->setObjectName(QStringLiteral("devices_table_widget"));
    table_ = table;
    QLayout* column = layout();
    while (QLayoutItem* item = column->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    auto* panel = new PlainGround(KitPalette::color(KitPalette::white), this);
    panel->setObjectName(QStringLiteral("devices_panel"));
    auto* inner = new QVBoxLayout(panel);
    inner->setContentsMargins(16, 16, 16, 16);
    inner->addWidget(table);
    column->addWidget(panel);
}

} // namespace zentavo

#include "moc_devices_screen_mobile_web.cpp"
