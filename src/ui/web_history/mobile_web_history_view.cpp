#include "ui/web_history/mobile_web_history_view.h"

#include "foundation/custom_date_range.h"
#include "foundation/date_selection_type.h"
#include "foundation/int_extensions.h"
#include "foundation/loc_key.h"
#include "foundation/string_extensions.h"
#include "foundation/table_label.h"
#include "foundation/time_service.h"
#include "foundation/timestamp_extensions.h"
#include "foundation/tz_date_time_extensions.h"
#include "hub/selected_dependencies_service.h"
#include "services/web_history_service.h"
#include "ui/web_history/web_history_pages_list.h"
#include "ui/web_history/web_history_services.h"
#include "widgets/badges/status_badge.h"
#include "widgets/chips/avatars_text_widget.h"
#include "widgets/chips/devices_text_widget.h"
#include "widgets/chips/modes_text_widget.h"
#include "widgets/dialogs/basic_dialog_headless_new.h"
#include "widgets/layout/divider.h"
#include "widgets/layout/rounded_box.h"
#include "widgets/layout/screen_frame.h"
#include "widgets/layout/styled_expandable_panel.h"
#include "widgets/overlay/blurred_popup.h"
#include "widgets/overlay/widget_extension.h"
#include "widgets/table/advanced_table_widget.h"
#include "widgets/text/elided_label.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"
#include "widgets/theme/material_icon_font.h"
#include "widgets/waiting/spinner_widget.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace zentavo {

namespace {

const QString pageKey = QStringLiteral("web_history");

QString _loc(const QString& key, const QString& page = pageKey)
{
    return LocKey(page, key).text();
}

QDateTime local(qint64 ms)
{
    return TimestampExtensions::toDateTime(Timestamp::fromMillisecondsSinceEpoch(ms));
}

QColor visitColour(const WebHistoryRecord& record)
{
    return KitPalette::color(record.fields().blocked ? KitPalette::red : KitPalette::switchGreen);
}

QLabel* visitIcon(const WebHistoryRecord& record, int size, QWidget* parent)
{
    // Block for a refused visit, a check in a circle for an allowed one.
    QLabel* icon = MaterialIconFont::label(
        record.fields().blocked ? 0xe14b : 0xe86c, visitColour(record), size, parent);
    icon->setObjectName(
        record.fields().blocked ? QStringLiteral("visit_blocked") : QStringLiteral("visit_allowed"));
    return icon;
}

QString pagesCount(const WebHistoryRecord& record)
{
    return LocKey(pageKey, QStringLiteral("pages_count")).countText(record.fields().pages.size());
}

// The domain with the category under it.
QWidget* domainBlock(const WebHistoryRecord& record, int size, QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    auto* domain = new ElidedLabel(record.fields().domain, box);
    domain->setObjectName(QStringLiteral("visit_domain"));
    KitTextStyle::boldFace(size, KitPalette::color(KitPalette::darkText)).applyTo(domain);
    column->addWidget(domain);
    if (record.fields().category) {
        column->addWidget(new StatusBadge(StatusBadge::Params { .text = *record.fields().category,
                                              .color = visitColour(record),
                                              .id = QStringLiteral("visit_category") },
                              box),
            0, Qt::AlignLeft);
    }
    return box;
}

QLabel* small(const QString& text, QWidget* parent, const QString& id = {})
{
    auto* label = new PlainLabel(text, parent);
    if (!id.isEmpty())
        label->setObjectName(id);
    KitTextStyle::regular(12, KitPalette::label()).applyTo(label);
    return label;
}

} // namespace

// The day labels of one shown list and the total of each label, worked out once per list.
struct MobileWebHistoryView::DayTotals {
    // The list itself (shared, not copied): while it is held its storage cannot be reused by
    // another list, so the storage's address tells the list apart.
    QList<WebHistoryRecord> list;
    const WebHistoryRecord* data = nullptr;
    qsizetype size = -1;
    QStringList labels;
    QHash<QString, qint64> byLabel;
};

MobileWebHistoryView::MobileWebHistoryView(const WebHistoryServices& services, QWidget* parent)
    : BaseState(&services.holder, parent)
    , s_(services)
    , totals_(std::make_unique<DayTotals>())
{
    setObjectName(QStringLiteral("MobileWebHistoryView"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    frame_ = ScreenFrame::filling(this);
    frame_->spinner()->setObjectName(QStringLiteral("web_history_loading"));
}

MobileWebHistoryView::~MobileWebHistoryView()
{
    dispose();
}

void MobileWebHistoryView::dispose()
{
    if (listening_) {
        HubStreams& streams = s_.hub.streams();
        streams.listOfAvatars.removeListener(avatarsListener_);
        streams.listOfProfiles.removeListener(modesListener_);
        streams.listOfDevices.removeListener(devicesListener_);
        listening_ = false;
    }
    BaseState::dispose();
}

QCoro::Task<void> MobileWebHistoryView::postInit()
{
    HubStreams& streams = s_.hub.streams();
    listening_ = true;
    avatarsListener_ = streams.listOfAvatars.listen(this, [this](const std::optional<QList<Avatar>>& list) {
        avatars_.clear();
        for (const Avatar& avatar : list.value_or(QList<Avatar> {}))
            avatars_.insert(avatar.id(), avatar);
        updState();
    });
    modesListener_ = streams.listOfProfiles.listen(this, [this](const std::optional<QList<Profile>>& list) {
        modes_.clear();
        for (const Profile& mode : list.value_or(QList<Profile> {}))
            modes_.insert(mode.id(), mode);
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

void MobileWebHistoryView::build()
{
    if (!initialised())
        return;
    if (!table_) {
        makeTable();
        return;
    }
    // Names of users, modes and devices changed: the shown rows read them again.
    table_->refreshRows();
}

QString MobileWebHistoryView::dayLabel(const WebHistoryRecord& record) const
{
    return TZDateTimeExtensions::toDayOfTheWeekPlusFriendlyDate(
        local(record.fields().start), s_.time.dateTimeNow());
}

const MobileWebHistoryView::DayTotals& MobileWebHistoryView::totalsOf(const QList<WebHistoryRecord>& rows)
{
    if (totals_->data == rows.constData() && totals_->size == rows.size())
        return *totals_;
    DayTotals totals { rows, rows.constData(), rows.size(), {}, {} };
    totals.labels.reserve(rows.size());
    // The label of a day is the same for every visit that starts on it: worked out once a day.
    QHash<QDate, QString> byDate;
    const QDateTime now = s_.time.dateTimeNow();
    for (const WebHistoryRecord& record : rows) {
        const QDateTime start = local(record.fields().start);
        auto known = byDate.constFind(start.date());
        if (known == byDate.constEnd())
            known = byDate.insert(
                start.date(), TZDateTimeExtensions::toDayOfTheWeekPlusFriendlyDate(start, now));
        totals.labels.append(*known);
        totals.byLabel[*known] += record.durationInSeconds();
    }
    *totals_ = std::move(totals);
    return *totals_;
}

qint64 MobileWebHistoryView::dayTotal(const QList<WebHistoryRecord>& rows, int index)
{
    const DayTotals& totals = totalsOf(rows);
    return totals.byLabel.value(totals.labels.value(index));
}

QWidget* MobileWebHistoryView::dayHeader(const QList<WebHistoryRecord>& rows, int index, QWidget* parent)
{
    const DayTotals& totals = totalsOf(rows);
    const QString label = totals.labels.value(index);
    auto* head = new QWidget(parent);
    head->setObjectName(QStringLiteral("day_") + label);
    head->setAutoFillBackground(true);
    QPalette ground = head->palette();
    ground.setColor(QPalette::Window, KitPalette::color(KitPalette::captionTop));
    head->setPalette(ground);
    auto* row = new QHBoxLayout(head);
    row->setContentsMargins(16, 0, 16, 0);
    auto* text = new PlainLabel(label, head);
    KitTextStyle::boldFace(14, KitPalette::color(KitPalette::darkText)).applyTo(text);
    row->addWidget(text, 1);
    row->addWidget(MaterialIconFont::label(0xe8b5, KitPalette::label(), 16, head));
    auto* total = new PlainLabel(IntExtensions::formatSecondsToHm(totals.byLabel.value(label)), head);
    total->setObjectName(QStringLiteral("day_total"));
    row->addWidget(total);
    return head;
}

QList<QWidget*> MobileWebHistoryView::rowCells(const WebHistoryRecord& record, QWidget* parent) const
{
    const WebHistoryRecord::Fields& f = record.fields();
    QList<QWidget*> cells;
    auto* title = new QWidget(parent);
    auto* titleRow = new QHBoxLayout(title);
    titleRow->setContentsMargins(0, 0, 0, 0);
    titleRow->addWidget(visitIcon(record, 20, title), 0, Qt::AlignTop);
    auto* titleColumn = new QVBoxLayout;
    titleColumn->setSpacing(2);
    titleColumn->addWidget(domainBlock(record, 14, title));
    titleColumn->addWidget(small(pagesCount(record), title, QStringLiteral("visit_pages_count")));
    titleRow->addLayout(titleColumn, 1);
    cells.append(title);

    auto* created = new QWidget(parent);
    auto* createdColumn = new QVBoxLayout(created);
    createdColumn->setContentsMargins(0, 0, 0, 0);
    createdColumn->setSpacing(2);
    createdColumn->addWidget(new PlainLabel(TZDateTimeExtensions::toFriendlyDate(local(f.start)), created));
    createdColumn->addWidget(
        small(QStringLiteral("%1 - %2").arg(TZDateTimeExtensions::toFriendlyTime(local(f.start)),
                  TZDateTimeExtensions::toFriendlyTime(local(f.end))),
            created));
    cells.append(created);

    auto* time = new QWidget(parent);
    auto* timeRow = new QHBoxLayout(time);
    timeRow->setContentsMargins(0, 0, 0, 0);
    timeRow->addWidget(MaterialIconFont::label(0xe8b5, KitPalette::label(), 16, time));
    auto* used = new PlainLabel(IntExtensions::formatSecondsToHm(record.durationInSeconds()), time);
    used->setObjectName(QStringLiteral("visit_time"));
    timeRow->addWidget(used, 1);
    cells.append(time);

    cells.append(AvatarsTextWidget::single(record.getAvatar(avatars_), parent));
    cells.append(ModesTextWidget::single(record.getProfile(modes_), parent));
    cells.append(DevicesTextWidget::single(record.getDevice(devices_), parent));
    return cells;
}

QWidget* MobileWebHistoryView::card(const WebHistoryRecord& record, QWidget* parent) const
{
    const WebHistoryRecord::Fields& f = record.fields();
    auto* card = new RoundedBox(
        KitPalette::color(KitPalette::white), KitPalette::color(KitPalette::lightBorder), 16, parent);
    card->setObjectName(QStringLiteral("web_history_card"));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(12, 12, 12, 12);
    auto* top = new QHBoxLayout;
    top->addWidget(AvatarsTextWidget::single(record.getAvatar(avatars_), card));
    top->addWidget(domainBlock(record, 14, card), 1);
    top->addWidget(visitIcon(record, 20, card));
    column->addLayout(top);
    const QString summary = QStringLiteral("%1 | %2 - %3")
                                .arg(IntExtensions::formatSecondsToHm(record.durationInSeconds()),
                                    TZDateTimeExtensions::toFriendlyTime(local(f.start)),
                                    TZDateTimeExtensions::toFriendlyTime(local(f.end)));
    const QString count = pagesCount(record);
    auto* panel = new StyledExpandablePanel(
        QStringLiteral("web_history_card_pages"), false,
        [summary, count](bool expanded) -> QWidget* {
            auto* head = new QWidget;
            auto* line = new QHBoxLayout(head);
            line->setContentsMargins(0, 4, 0, 4);
            line->addWidget(MaterialIconFont::label(0xe8b5, KitPalette::label(), 16, head));
            line->addWidget(small(summary, head), 1);
            line->addWidget(small(count, head));
            line->addWidget(
                MaterialIconFont::label(expanded ? 0xe5ce : 0xe5cf, KitPalette::label(), 20, head));
            return head;
        },
        new WebHistoryPagesList(f.pages), card);
    column->addWidget(panel);
    column->addWidget(new Divider(card));
    auto* chips = new QHBoxLayout;
    chips->addWidget(ModesTextWidget::single(record.getProfile(modes_), card));
    chips->addWidget(DevicesTextWidget::single(record.getDevice(devices_), card));
    chips->addStretch(1);
    column->addLayout(chips);
    return card;
}

QWidget* MobileWebHistoryView::visitContent(const WebHistoryRecord& record) const
{
    const WebHistoryRecord::Fields& f = record.fields();
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("web_history_visit"));
    QPalette contentGround = content->palette();
    contentGround.setColor(QPalette::Window, KitPalette::color(KitPalette::white));
    content->setPalette(contentGround);
    content->setAutoFillBackground(true);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 8, 0);
    column->setSpacing(12);
    QColor tint = visitColour(record);
    tint.setAlphaF(0.1F);
    auto* band = new RoundedBox(tint, std::nullopt, 12, content);
    band->setObjectName(QStringLiteral("visit_band"));
    auto* bandRow = new QHBoxLayout(band);
    bandRow->setContentsMargins(12, 12, 12, 12);
    bandRow->addWidget(visitIcon(record, 28, band), 0, Qt::AlignTop);
    auto* bandColumn = new QVBoxLayout;
    bandColumn->addWidget(domainBlock(record, 20, band));
    bandColumn->addWidget(small(pagesCount(record), band, QStringLiteral("visit_pages_count")));
    bandRow->addLayout(bandColumn, 1);
    column->addWidget(band);

    auto* who = new QHBoxLayout;
    const auto labelled = [content](const QString& label, QWidget* chip) {
        auto* box = new QWidget(content);
        auto* boxColumn = new QVBoxLayout(box);
        boxColumn->setContentsMargins(0, 0, 0, 0);
        boxColumn->addWidget(small(label, box));
        chip->setParent(box);
        boxColumn->addWidget(chip, 0, Qt::AlignLeft);
        return box;
    };
    const QString global = QStringLiteral("global");
    who->addWidget(
        labelled(_loc(QStringLiteral("user"), global), AvatarsTextWidget::single(record.getAvatar(avatars_))),
        1);
    who->addWidget(
        labelled(_loc(QStringLiteral("mode"), global), ModesTextWidget::single(record.getProfile(modes_))),
        1);
    who->addWidget(labelled(_loc(QStringLiteral("device"), global),
                       DevicesTextWidget::single(record.getDevice(devices_))),
        1);
    column->addLayout(who);

    auto* when = new QHBoxLayout;
    when->addWidget(new PlainLabel(QStringLiteral("%1 %2 - %3")
                                       .arg(TZDateTimeExtensions::toFriendlyDate(local(f.start)),
                                           TZDateTimeExtensions::toFriendlyTime(local(f.start)),
                                           TZDateTimeExtensions::toFriendlyTime(local(f.end))),
                        content),
        1);
    auto* total = new PlainLabel(IntExtensions::formatSecondsToHm(record.durationInSeconds()), content);
    total->setObjectName(QStringLiteral("visit_time"));
    KitTextStyle::boldFace(14, KitPalette::color(KitPalette::darkText)).applyTo(total);
    when->addWidget(total);
    column->addLayout(when);
    column->addWidget(new Divider(content));
    column->addWidget(new WebHistoryPagesList(f.pages, content));
    return content;
}

void MobileWebHistoryView::openVisit(const WebHistoryRecord& record)
{
    Q_EMIT visitOpened(record.fields().domain);
    // The pages scroll inside a box that leaves the cancel button room in the popup.
    auto* content = new QScrollArea;
    content->setFrameShape(QFrame::NoFrame);
    content->setWidgetResizable(true);
    content->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    content->setAutoFillBackground(false);
    content->viewport()->setAutoFillBackground(false);
    content->setWidget(visitContent(record));
    content->setFixedSize(visitWidth, visitHeight);
    auto* dialog = new BasicDialogHeadlessNew(BasicDialogHeadlessNew::Params { .child = content,
        // The kit draws its button bar only with a handler.
        .onCancel = [](QWidget* shown) { BlurredPopup::close(shown); },
        .showCancel = true,
        .dialogPadding = QMargins(16, 16, 16, 0) });
    dialog->setObjectName(QStringLiteral("web_history_visit_dialog"));
    [](QWidget* on, QWidget* content) -> QCoro::Task<void> {
        co_await WidgetExtension::showInPopup(on, content);
    }(this, dialog);
}

void MobileWebHistoryView::makeTable()
{
    WebHistoryService* history = &s_.history;
    TimeService* time = &s_.time;
    const QString global = QStringLiteral("global");

    AdvancedTableParams<WebHistoryRecord> params;
    params.dataStream
        = [history](const QList<TableFilter>& dbFilters) -> std::optional<Stream<QList<WebHistoryRecord>>> {
        if (dbFilters.isEmpty() || !dbFilters.first().last().isDateRange())
            // The filter removed: the service's own reach, the last 8 days.
            return history->webHistoryTableStream(std::nullopt, std::nullopt);
        return history->webHistoryTableStream(dbFilters.first().last().dateRange());
    };
    params.columns = {
        CellWidget<WebHistoryRecord> { .columnName = _loc(QStringLiteral("title"), global),
            .filterType = FilterTypeEnum::ENUM,
            .getValue =
                [](const WebHistoryRecord& r) {
                    return CellValue(CellValue::List { CellValue(r.fields().domain),
                        CellValue(r.fields().category.value_or(QStringLiteral("—"))) });
                },
            .width = 1.7 },
        CellWidget<WebHistoryRecord> { .columnName = _loc(QStringLiteral("created"), global),
            .filterType = FilterTypeEnum::DATE_DB,
            .getValue = [](const WebHistoryRecord& r) { return CellValue(r.startDate()); },
            .sortable = true,
            .defaultFilterValues =
                [time] {
                    return QList<FilterValue> { FilterValue(std::shared_ptr<const CustomDateRange>(
                        CustomDateRange::fromSelectionType(DateSelectionType::today, time->now()))) };
                },
            .width = 0.8 },
        CellWidget<WebHistoryRecord> { .columnName = TableLabel::TIME_USED(),
            .filterType = FilterTypeEnum::DURATION,
            .getValue =
                [](const WebHistoryRecord& r) {
                    return CellValue(std::chrono::milliseconds(r.durationInSeconds() * 1000));
                },
            .sortable = true,
            .width = 0.5 },
        CellWidget<WebHistoryRecord> { .columnName = _loc(QStringLiteral("user"), global),
            .filterType = FilterTypeEnum::ENUM,
            .getValue =
                [this](const WebHistoryRecord& r) {
                    const std::optional<Avatar> avatar = r.getAvatar(avatars_);
                    return avatar ? CellValue(avatar->name()) : CellValue();
                },
            .width = 0.6 },
        CellWidget<WebHistoryRecord> { .columnName = _loc(QStringLiteral("mode"), global),
            .filterType = FilterTypeEnum::ENUM,
            .getValue =
                [this](const WebHistoryRecord& r) {
                    const std::optional<Profile> mode = r.getProfile(modes_);
                    return mode ? CellValue(mode->displayName()) : CellValue();
                },
            .width = 0.7 },
        CellWidget<WebHistoryRecord> { .columnName = _loc(QStringLiteral("device"), global),
            .filterType = FilterTypeEnum::ENUM,
            .getValue =
                [this](const WebHistoryRecord& r) {
                    const std::optional<Device> device = r.getDevice(devices_);
                    return device ? CellValue(device->name()) : CellValue();
                },
            .width = 0.7 },
    };

    AdvancedTableViewParams<WebHistoryRecord> view;
    view.desktopRowBuilder
        = [this](const WebHistoryRecord& r, QWidget* parent) { return rowCells(r, parent); };
    view.onRowTap = [this](const WebHistoryRecord& r) { openVisit(r); };
    view.rowTestId = [](const WebHistoryRecord& r) {
        return std::optional<QString>(QStringLiteral("row_") + r.fields().domain);
    };
    view.tableId = QStringLiteral("web_history_table");
    view.searchBarVisibility = SearchBarVisibilityEnum::EVERYWHERE;
    view.rowHeight = 72;
    view.keepUnchangedRows = true;
    const auto startsGroup = [this](const QList<WebHistoryRecord>& rows, int i) {
        const DayTotals& totals = totalsOf(rows);
        return i == 0 || totals.labels.value(i - 1) != totals.labels.value(i);
    };
    view.groupHeaders.startsGroup = startsGroup;
    view.groupHeaders.header
        = [this](const QList<WebHistoryRecord>& rows, const TableGroup& group, const QList<TableFilter>&,
              QWidget* parent) { return dayHeader(rows, group.start, parent); };
    view.mobile.cardBuilder = [this](const WebHistoryRecord& r, QWidget* parent) { return card(r, parent); };
    view.mobile.groupHeaders.startsGroup = startsGroup;
    view.mobile.groupHeaders.header = view.groupHeaders.header;

    table_ = new AdvancedTableWidget<WebHistoryRecord>(std::move(params), std::move(view), s_.time, this);
    table_->setObjectName(QStringLiteral("web_history_table_widget"));
    auto* panel = new RoundedBox(
        KitPalette::color(KitPalette::white), KitPalette::color(KitPalette::border), 24, this);
    panel->setObjectName(QStringLiteral("web_history_panel"));
    auto* inner = new QVBoxLayout(panel);
    inner->setContentsMargins(16, 16, 16, 16);
    inner->addWidget(table_);
    frame_->showContent(panel);
}

} // namespace zentavo

#include "moc_mobile_web_history_view.cpp"
