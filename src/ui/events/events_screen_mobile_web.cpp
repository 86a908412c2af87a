#include "ui/events/events_screen_mobile_web.h"

#include "foundation/custom_date_range.h"
#include "foundation/date_selection_type.h"
#include "foundation/loc_key.h"
#include "foundation/table_label.h"
#include "foundation/time_service.h"
#include "foundation/timestamp_extensions.h"
#include "foundation/tz_date_time_extensions.h"
#include "hub/selected_dependencies_service.h"
#include "services/action_service.h"
#include "ui/events/events_services.h"
#include "widgets/chips/avatars_text_widget.h"
#include "widgets/chips/devices_text_widget.h"
#include "widgets/layout/rounded_box.h"
#include "widgets/layout/screen_frame.h"
#include "widgets/table/advanced_table_widget.h"
#include "widgets/text/markdown_text.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"
#include "widgets/waiting/spinner_widget.h"

#include <QVBoxLayout>

namespace zentavo {

namespace {

const QString pageKey = QStringLiteral("page_actions");

QString _loc(const QString& key, const QString& page = pageKey)
{
    return LocKey(page, key).text();
}

QDateTime local(const Timestamp& at)
{
    return TimestampExtensions::toDateTime(at);
}

// What the table shows when there is nothing to read (no account, a refused query): no rows,
// rather than a spinner that never ends.
Stream<QList<Action>> noActions()
{
    return Stream<QList<Action>>([](Stream<QList<Action>>::Listener listener) {
        listener.data(QList<Action> {});
        listener.done();
        return StreamSubscription();
    });
}

QWidget* plainCell(const QString& text, QWidget* parent)
{
    auto* label = new PlainLabel(text, parent);
    label->setWordWrap(true);
    KitTextStyle::regular(14, KitPalette::color(KitPalette::darkText)).applyTo(label);
    return label;
}

} // namespace

EventsScreenMobileWeb::EventsScreenMobileWeb(
    const EventsServices& services, std::optional<EventsScreenArguments> arguments, QWidget* parent)
    : BaseState(&services.holder, parent)
    , s_(services)
    , arguments_(std::move(arguments))
{
    setObjectName(QStringLiteral("EventsScreenMobileWeb"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    frame_ = ScreenFrame::filling(this);
    frame_->spinner()->setObjectName(QStringLiteral("events_loading"));
}

EventsScreenMobileWeb::~EventsScreenMobileWeb()
{
    dispose();
}

void EventsScreenMobileWeb::dispose()
{
    if (listening_) {
        HubStreams& streams = s_.hub.streams();
        streams.listOfAvatars.removeListener(avatarsListener_);
        streams.listOfDevices.removeListener(devicesListener_);
        listening_ = false;
    }
    BaseState::dispose();
}

QCoro::Task<void> EventsScreenMobileWeb::postInit()
{
    HubStreams& streams = s_.hub.streams();
    listening_ = true;
    avatarsListener_ = streams.listOfAvatars.listen(this, [this](const std::optional<QList<Avatar>>& list) {
        avatarsByUser_.clear();
        for (const Avatar& avatar : list.value_or(QList<Avatar> {}))
            avatarsByUser_[avatar.userId()].append(avatar);
        updState();
    });
    devicesListener_ = streams.listOfDevices.listen(this, [this](const std::optional<QList<Device>>& list) {
        devices_.clear();
        for (const Device& device : list.value_or(QList<Device> {}))
            devices_.insert(device.id(), device);
        updState();
    });
    co_return;
}

void EventsScreenMobileWeb::build()
{
    if (!initialised())
        return;
    if (!table_) {
        makeTable();
        return;
    }
    table_->refreshRows();
}

EventsScreenMobileWeb::Status EventsScreenMobileWeb::statusOf(const Action& action)
{
    if (action.doneAt())
        return Status::success;
    return action.failedAt() ? Status::failed : Status::pending;
}

QString EventsScreenMobileWeb::statusText(Status status)
{
    const QString global = QStringLiteral("global");
    switch (status) {
    case Status::pending:
        return _loc(QStringLiteral("label_pending"), global);
    case Status::failed:
        return _loc(QStringLiteral("label_failed"), global);
    case Status::success:
        return _loc(QStringLiteral("label_success"), global);
    }
    return {};
}

QColor EventsScreenMobileWeb::statusColor(Status status)
{
    switch (status) {
    case Status::pending:
        return KitPalette::color(KitPalette::greyText);
    case Status::failed:
        return KitPalette::color(KitPalette::red);
    case Status::success:
        return KitPalette::color(KitPalette::switchGreen);
    }
    return {};
}

QString EventsScreenMobileWeb::description(const Action& action)
{
    QString text = _loc(QStringLiteral("label_reason")) + QStringLiteral(": ")
        + action.reason().value_or(QStringLiteral("—"));
    if (action.failureReason()) {
        text += QLatin1Char('\n') + _loc(QStringLiteral("label_failure_reason")) + QStringLiteral(": ")
            + *action.failureReason();
    }
    if (action.action() == QLatin1String("User changed") || action.action() == QLatin1String("Mode changed"))
        text += QStringLiteral("\n\n") + action.getPayloadDiffAsString();
    return text;
}

QList<Avatar> EventsScreenMobileWeb::avatarsFor(const Action& action, bool isTarget) const
{
    const QString userId = isTarget ? action.targetUserId().value_or(QString()) : action.userId();
    if (userId.isEmpty())
        return {};
    if (userId == AvatarsTextWidget::systemUserId)
        return { Action::systemAvatar() };
    return avatarsByUser_.value(userId);
}

std::optional<Device> EventsScreenMobileWeb::deviceFor(const Action& action, bool isTarget) const
{
    const std::optional<QString>& id = isTarget ? action.targetDeviceId() : action.deviceId();
    if (!id)
        return std::nullopt;
    const auto device = devices_.constFind(*id);
    return device != devices_.constEnd() ? std::optional<Device>(*device) : std::nullopt;
}

QStringList EventsScreenMobileWeb::namesFor(const Action& action, bool isTarget) const
{
    QStringList names;
    for (const Avatar& avatar : avatarsFor(action, isTarget))
        names.append(avatar.name());
    if (const std::optional<Device> device = deviceFor(action, isTarget))
        names.append(device->name());
    return names;
}

QStringList EventsScreenMobileWeb::csvHeaders()
{
    return { _loc(QStringLiteral("event_log_label")), _loc(QStringLiteral("table_label_creator")),
        _loc(QStringLiteral("table_label_receiver")), TableLabel::CREATED(), TableLabel::STATUS(),
        TableLabel::DESCRIPTION() };
}

QStringList EventsScreenMobileWeb::csvRow(const Action& action) const
{
    return { action.action(), namesFor(action).join(QLatin1Char(',')),
        namesFor(action, true).join(QLatin1Char(',')),
        TZDateTimeExtensions::formatDateTimeDMHM(local(action.createdAt())), statusText(statusOf(action)),
        description(action) };
}

QWidget* EventsScreenMobileWeb::people(const Action& action, bool isTarget, QWidget* parent) const
{
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(new AvatarsTextWidget(avatarsFor(action, isTarget), 0, box), 0, Qt::AlignLeft);
    column->addWidget(DevicesTextWidget::single(deviceFor(action, isTarget), box), 0, Qt::AlignLeft);
    return box;
}

void EventsScreenMobileWeb::makeTable()
{
    const int max = limit();
    ActionService* actions = &s_.actions;
    const std::optional<QString> device = arguments_ ? arguments_->filterByDeviceId : std::nullopt;
    TimeService* time = &s_.time;
    const auto names = [this](bool isTarget) {
        return [this, isTarget](const Action& action) {
            CellValue::List list;
            for (const QString& name : namesFor(action, isTarget))
                list.push_back(CellValue(name));
            return CellValue(std::move(list));
        };
    };

    AdvancedTableParams<Action> params;
    params.limit = max;
    params.dataStream = [actions, device, max](
                            const QList<TableFilter>& dbFilters) -> std::optional<Stream<QList<Action>>> {
        if (dbFilters.isEmpty() || !dbFilters.first().last().isDateRange())
            return actions->actionsTableStream(CustomDateRange(), max, device).value_or(noActions());
        return actions->actionsTableStream(dbFilters.first().last().dateRange(), max, device)
            .value_or(noActions());
    };
    params.columns = {
        CellWidget<Action> { .columnName = _loc(QStringLiteral("event_log_label")),
            .filterType = FilterTypeEnum::ENUM,
            .getValue = [](const Action& a) { return CellValue(a.action()); },
            .width = 0.7 },
        CellWidget<Action> { .columnName = _loc(QStringLiteral("table_label_creator")),
            .filterType = FilterTypeEnum::ENUM,
            .getValue = names(false),
            .width = 1 },
        CellWidget<Action> { .columnName = _loc(QStringLiteral("table_label_receiver")),
            .filterType = FilterTypeEnum::ENUM,
            .getValue = names(true),
            .width = 1 },
        CellWidget<Action> { .columnName = TableLabel::CREATED(),
            .filterType = FilterTypeEnum::DATE_DB,
            .getValue = [](const Action& a) { return CellValue(local(a.createdAt())); },
            .sortable = true,
            .defaultFilterValues =
                [time] {
                    return QList<FilterValue> { FilterValue(std::shared_ptr<const CustomDateRange>(
                        CustomDateRange::fromSelectionType(DateSelectionType::today, time->now()))) };
                },
            .width = 0.7 },
        CellWidget<Action> { .columnName = TableLabel::STATUS(),
            .filterType = FilterTypeEnum::ENUM,
            .getValue = [](const Action& a) { return CellValue(statusText(statusOf(a))); },
            .width = 0.5 },
        CellWidget<Action> { .columnName = TableLabel::DESCRIPTION(),
            .getValue = [](const Action& a) { return CellValue(description(a)); },
            .width = 1.5 },
    };
    params.csvExport = std::make_pair(csvHeaders(), [this](const Action& a) { return csvRow(a); });

    const auto statusLabel = [](const Action& action, QWidget* parent) {
        const Status status = statusOf(action);
        auto* label = new PlainLabel(statusText(status), parent);
        label->setObjectName(QStringLiteral("event_status"));
        KitTextStyle::boldFace(14, statusColor(status)).applyTo(label);
        return label;
    };
    const auto markdown = [](const Action& action, QWidget* parent) {
        return new MarkdownText(
            MarkdownText::Params { .text = description(action),
                .style = KitTextStyle::regular(14, KitPalette::color(KitPalette::darkText)) },
            parent);
    };

    AdvancedTableViewParams<Action> view;
    view.desktopRowBuilder = [this, statusLabel, markdown](const Action& a, QWidget* parent) {
        auto* created = new QWidget(parent);
        auto* createdColumn = new QVBoxLayout(created);
        createdColumn->setContentsMargins(0, 0, 0, 0);
        createdColumn->setSpacing(2);
        createdColumn->addWidget(
            plainCell(TZDateTimeExtensions::toFriendlyDate(local(a.createdAt())), created));
        createdColumn->addWidget(
            plainCell(TZDateTimeExtensions::toFriendlyTime(local(a.createdAt())), created));
        return QList<QWidget*> { plainCell(a.action(), parent), people(a, false, parent),
            people(a, true, parent), created, statusLabel(a, parent), markdown(a, parent) };
    };
    view.rowTestId = [](const Action& a) {
        return std::optional<QString>(QStringLiteral("row_") + a.id().value_or(QString()));
    };
    view.tableId = QStringLiteral("events_table");
    view.searchBarVisibility = SearchBarVisibilityEnum::EVERYWHERE;
    view.rowHeight = 72;
    view.keepUnchangedRows = true;
    view.fileChooser = s_.files;
    view.mobile.cardRowsBuilder = [this, statusLabel, markdown](const Action& a) {
        const Action action = a;
        return QList<QList<CardCell>> {
            { CardCell { .label = _loc(QStringLiteral("table_label_creator")),
                  .content = [this, action](QWidget* parent) { return people(action, false, parent); } },
                CardCell { .label = _loc(QStringLiteral("table_label_receiver")),
                    .content = [this, action](QWidget* parent) { return people(action, true, parent); } },
                CardCell { .label = TableLabel::CREATED(),
                    .content =
                        [action](QWidget* parent) {
                            return plainCell(
                                TZDateTimeExtensions::formatDateTimeDMHM(local(action.createdAt())), parent);
                        } } },
            { CardCell { .label = _loc(QStringLiteral("event_log_label")),
                  .content = [action](QWidget* parent) { return plainCell(action.action(), parent); } },
                CardCell { .label = TableLabel::STATUS(),
                    .content
                    = [action, statusLabel](QWidget* parent) { return statusLabel(action, parent); } } },
            { CardCell { .label = TableLabel::DESCRIPTION(),
                .content = [action, markdown](QWidget* parent) { return markdown(action, parent); } } },
        };
    };

    table_ = new AdvancedTableWidget<Action>(std::move(params), std::move(view), s_.time, this);
    table_->setObjectName(QStringLiteral("events_table_widget"));
    auto* panel = new RoundedBox(
        KitPalette::color(KitPalette::white), KitPalette::color(KitPalette::border), 24, this);
    panel->setObjectName(QStringLiteral("events_panel"));
    auto* inner = new QVBoxLayout(panel);
    inner->setContentsMargins(16, 16, 16, 16);
    inner->addWidget(table_);
    frame_->showContent(panel);
}

} // namespace zentavo

#include "moc_events_screen_mobile_web.cpp"
