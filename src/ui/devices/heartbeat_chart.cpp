#include "ui/devices/heartbeat_chart.h"

#include "foundation/loc_key.h"
#include "foundation/string_extensions.h"
#include "foundation/time_service.h"
#include "foundation/timestamp_extensions.h"
#include "foundation/tz_date_time_extensions.h"
#include "hub/hub_streams.h"
#include "hub/selected_dependencies_service.h"
#include "model/record_names.h"
#include "services/heartbeat_metrics_service.h"
#include "ui/devices/devices_services.h"
#include "ui/devices/heartbeat_chart_plot.h"
#include "ui/devices/heartbeat_slots.h"
#include "widgets/fields/input_dropdown_field.h"
#include "widgets/layout/screen_frame.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"
#include "widgets/waiting/spinner_widget.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <chrono>

namespace zentavo {

namespace {

constexpr QRgb chartOfflineRed = 0xFFE1012E;
constexpr QRgb chartYellow = 0xFFE0B400;
constexpr QRgb chartBlue = 0xFF008CEA;
constexpr QRgb chartGreen = 0xFF19B24A;
constexpr QRgb chartOrange = 0xFFF58F00;

QString chartText(const QString& key)
{
    return LocKey(QStringLiteral("device_heartbeat_dialog"), key).text();
}

QList<HeartbeatChartPlot::ReferenceLine> chartReferencesOf(HeartbeatChart::Variant variant)
{
    using Line = HeartbeatChartPlot::ReferenceLine;
    const bool box = variant == HeartbeatChart::Variant::box;
    QList<Line> lines;
    lines.append(
        Line { 5, QColor::fromRgba(chartGreen), chartText(QStringLiteral("legend_online_unlocked")) });
    lines.append(Line { 4, QColor::fromRgba(chartBlue),
        chartText(
            box ? QStringLiteral("legend_online_not_in_use") : QStringLiteral("legend_online_locked")) });
    if (box)
        lines.append(
            Line { 3, QColor::fromRgba(chartYellow), chartText(QStringLiteral("legend_hdmi_disconnected")) });
    else
        lines.append(Line {
            2, QColor::fromRgba(chartOrange), chartText(QStringLiteral("legend_online_not_logged_in")) });
    lines.append(
        Line { 0, QColor::fromRgba(chartOfflineRed), chartText(QStringLiteral("device_legend_offline")) });
    return lines;
}

} // namespace

QColor HeartbeatChart::dotColour(Variant variant, int code)
{
    const bool box = variant == Variant::box;
    switch (code) {
    case 2:
        return QColor::fromRgba(box ? chartOfflineRed : chartYellow);
    case 3:
        return QColor::fromRgba(box ? chartYellow : chartOfflineRed);
    case 4:
        return QColor::fromRgba(chartBlue);
    case 5:
        return QColor::fromRgba(chartGreen);
    default:
        return QColor::fromRgba(chartOfflineRed);
    }
}

QString HeartbeatChart::statusKey(Variant variant, int code)
{
    const bool box = variant == Variant::box;
    switch (code) {
    case 2:
        return box ? QStringLiteral("device_legend_offline") : QStringLiteral("legend_online_not_logged_in");
    case 3:
        return box ? QStringLiteral("legend_hdmi_disconnected") : QStringLiteral("device_legend_offline");
    case 4:
        return box ? QStringLiteral("legend_online_not_in_use_status")
                   : QStringLiteral("legend_online_locked_status");
    case 5:
        return QStringLiteral("legend_online_unlocked_status");
    default:
        return QStringLiteral("device_legend_offline");
    }
}

HeartbeatChart::HeartbeatChart(
    Variant variant, const DevicesServices& services, QString deviceId, QWidget* parent)
    : QWidget(parent)
    , variant_(variant)
    , s_(services)
    , deviceId_(std::move(deviceId))
    , selection_(chartText(QStringLiteral("default_selection_text")))
{
    frame_ = ScreenFrame::filling(this);
    frame_->spinner()->setObjectName(QStringLiteral("spinner"));

    auto* shown = new QWidget(this);
    auto* column = new QVBoxLayout(shown);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* head = new QHBoxLayout;
    auto* forLast = new PlainLabel(chartText(QStringLiteral("heartbeats_for_last")), shown);
    KitTextStyle::regular(14, KitPalette::color(KitPalette::darkText)).applyTo(forLast);
    head->addWidget(forLast, 1);
    rangeField_ = new InputDropdownField<Range>(
        InputDropdownField<Range>::Params {
            .id = QStringLiteral("tid_custom_range"),
            .items = RangeExtension::values(),
            .value = range_,
            .onChanged =
                [this](const std::optional<Range>& range) {
                    if (range)
                        setRange(*range);
                },
            .itemLabel = [](const Range& range) { return RangeExtension::title(range); },
        },
        shown);
    rangeField_->setFixedWidth(120);
    head->addWidget(rangeField_);
    column->addLayout(head);
    plot_ = new HeartbeatChartPlot(
        HeartbeatChartPlot::Look {
            .dotColour = [variant](int code) { return dotColour(variant, code); },
            .references = chartReferencesOf(variant),
            .tooltip =
                [this](int index) {
                    return slots_ && index < slots_->size() ? slotTime(slots_->at(index)) : QString();
                },
        },
        shown);
    connect(plot_, &HeartbeatChartPlot::touched, this, &HeartbeatChart::touched);
    column->addWidget(plot_);
    selectionLabel_ = new PlainLabel(selection_, shown);
    selectionLabel_->setObjectName(QStringLiteral("selectionLine"));
    KitTextStyle::boldFace(14, KitPalette::color(KitPalette::darkText)).applyTo(selectionLabel_);
    column->addWidget(selectionLabel_);
    column->addStretch(1);
    frame_->addContent(shown);

    HubStreams& streams = s_.hub.streams();
    accountListener_ = streams.selectedAccount.listen(
        this, [this](const std::optional<Account>& account) { account_ = account; });
    avatarsListener_
        = streams.listOfAvatars.listen(this, [this](const std::optional<QList<Avatar>>& avatars) {
              avatars_ = avatars.value_or(QList<Avatar> {});
          });
    setRange(Range::HOURS_6);
}

HeartbeatChart::~HeartbeatChart()
{
    close();
}

const QList<AppHeartbeatMetric>& HeartbeatChart::slotList() const
{
    static const QList<AppHeartbeatMetric> none;
    return slots_ ? *slots_ : none;
}

void HeartbeatChart::close()
{
    if (closed_)
        return;
    closed_ = true;
    HubStreams& streams = s_.hub.streams();
    streams.selectedAccount.removeListener(accountListener_);
    streams.listOfAvatars.removeListener(avatarsListener_);
    if (subscription_) {
        subscription_->cancel();
        subscription_.reset();
    }
}

void HeartbeatChart::setRange(Range range)
{
    if (closed_)
        return;
    loading_ = true;
    range_ = range;
    render();
    const Timestamp since
        = TimestampExtensions::add(s_.time.now(), -std::chrono::hours(RangeExtension::value(range)));
    if (subscription_) {
        subscription_->cancel();
        subscription_.reset();
    }
    // Without a stream (the service logged why) the spinner stays until the dialog closes.
    if (std::optional<Stream<QList<AppHeartbeatMetric>>> stream = s_.heartbeats.streamApp(deviceId_, since))
        subscription_ = stream->listen([this](const QList<AppHeartbeatMetric>& list) { setList(list); });
}

void HeartbeatChart::setList(const QList<AppHeartbeatMetric>& newestFirst)
{
    if (closed_)
        return;
    slots_ = HeartbeatSlots::build(newestFirst, s_.time.now().toMillisecondsSinceEpoch(), range_);
    QList<int> codes;
    codes.reserve(slots_->size());
    for (const AppHeartbeatMetric& slot : *slots_)
        codes.append(slot.state());
    plot_->setPoints(codes);
    loading_ = false;
    render();
}

QString HeartbeatChart::slotTime(const AppHeartbeatMetric& slot)
{
    return TZDateTimeExtensions::toFriendlyTime(
        TimestampExtensions::toDateTime(Timestamp::fromMillisecondsSinceEpoch(slot.minute() * 60000)));
}

QString HeartbeatChart::getStatus(const AppHeartbeatMetric& slot) const
{
    const QString unknown
        = LocKey(QStringLiteral("page_device_view"), QStringLiteral("label_unknown")).text();
    // Names are shown only for a slot of this family's own account.
    const bool ours = account_ && slot.fields().accountId && *slot.fields().accountId == account_->id();
    QString status = StringExtensions::inject(
        chartText(statusKey(variant_, slot.state())), ours ? account_->name() : unknown);
    if (slot.state() == 5)
        status = StringExtensions::inject(
            status, ours ? RecordNames::of(avatars_, slot.fields().avatarId, unknown) : unknown);
    return status;
}

void HeartbeatChart::touched(int index)
{
    if (closed_ || !slots_ || index < 0 || index >= slots_->size())
        return;
    const AppHeartbeatMetric& slot = slots_->at(index);
    selection_ = StringExtensions::inject(
        StringExtensions::inject(chartText(QStringLiteral("time_and_status")), slotTime(slot)),
        getStatus(slot));
    render();
}

void HeartbeatChart::render()
{
    if (isLoading())
        frame_->showLoading();
    else
        frame_->showContent();
    rangeField_->setValue(range_);
    selectionLabel_->setText(selection_);
}

} // namespace zentavo

#include "moc_heartbeat_chart.cpp"
