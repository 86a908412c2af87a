#include "ui/maps/avatar_history_map_view.h"
#include "ui/maps/family_map_text.h"

#include "foundation/clock_source.h"
#include "foundation/loc_key.h"
#include "foundation/polyline_smoother.h"
#include "foundation/string_extensions.h"
#include "foundation/time_service.h"
#include "foundation/timestamp_extensions.h"
#include "foundation/tz_date_time_extensions.h"
#include "hub/hub_streams.h"
#include "hub/selected_dependencies_service.h"
#include "model/list_avatar_breadcrumb.h"
#include "services/avatar_location_service.h"
#include "services/uuid_service.h"
#include "ui/maps/location_tooltip.h"
#include "ui/maps/map_address_label.h"
#include "ui/maps/map_current_marker_widget.h"
#include "ui/maps/map_location_details.h"
#include "ui/maps/map_no_location_panel.h"
#include "ui/maps/map_stay_marker_widget.h"
#include "widgets/dialogs/basic_dialog_headless_new.h"
#include "widgets/dialogs/dialog_title_row.h"
#include "widgets/fields/input_dropdown_field.h"
#include "widgets/layout/dashed_line.h"
#include "widgets/layout/rounded_box.h"
#include "widgets/layout/screen_frame.h"
#include "widgets/layout/swapping_expandable_panel.h"
#include "widgets/maps/desktop_google_map_view.h"
#include "widgets/maps/map_tile_source.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"
#include "widgets/theme/material_icon_font.h"
#include "widgets/waiting/spinner_widget.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

namespace zentavo {

namespace {
// The numbered ring of a stay in the expanded list (the newest: a blue location icon).
class StayMark : public QWidget {
public:
    StayMark(std::optional<qint64> number, QWidget* parent)
        : QWidget(parent)
        , number_(number)
    {
        setFixedSize(22, 22);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (!number_) {
            MaterialIconFont::paint(painter, QRectF(rect()), MaterialGlyph::locationOn,
                KitPalette::color(KitPalette::accentBlue), 22);
            return;
        }
        const QColor navy = KitPalette::color(KitPalette::stayNavy);
        painter.setPen(QPen(navy, 4));
        painter.setBrush(KitPalette::color(KitPalette::white));
        painter.drawEllipse(QRectF(2, 2, 18, 18));
        QFont font = painter.font();
        font.setPixelSize(10);
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(navy);
        painter.drawText(rect(), Qt::AlignCenter, QString::number(*number_));
    }

private:
    std::optional<qint64> number_;
};
} // namespace

AvatarHistoryMapView::AvatarHistoryMapView(
    const MapsServices& services, QString avatarId, bool isExpanded, QWidget* parent)
    : QWidget(parent)
    , s_(services)
    , avatarId_(std::move(avatarId))
    , isExpanded_(isExpanded)
{
    setObjectName(QStringLiteral("AvatarHistoryMapView"));
    auto* content = new QWidget;
    column_ = new QVBoxLayout(content);
    column_->setContentsMargins(24, 16, 24, 24);
    column_->setSpacing(0);

    mapBox_ = new RoundedBox(
        KitPalette::color(KitPalette::white), KitPalette::color(KitPalette::border), 16, content);
    mapBox_->setObjectName(QStringLiteral("history_map_area"));
    mapBox_->setFixedHeight(mapHeight);
    auto* grid = new QGridLayout(mapBox_);
    grid->setContentsMargins(1, 1, 1, 1);
    mapFrame_ = new ScreenFrame(mapBox_);
    mapFrame_->spinner()->setObjectName(QStringLiteral("spinner"));
    grid->addWidget(mapFrame_, 0, 0);
    selectors_ = new QWidget(mapBox_);
    selectors_->setObjectName(QStringLiteral("history_selectors"));
    grid->addWidget(selectors_, 0, 0, Qt::AlignTop | Qt::AlignRight);
    column_->addWidget(mapBox_);
    panelSlot_ = new QVBoxLayout;
    panelSlot_->setContentsMargins(0, 16, 0, 0);
    column_->addLayout(panelSlot_);
    column_->addStretch(1);

    frame_ = new BasicDialogHeadlessNew(BasicDialogHeadlessNew::Params {
        .title = StringExtensions::inject(familyMapText("avatar_location_title"), QString()),
        .child = content,
    });
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame_);
    setMinimumWidth(720);

    avatarsListener_ = s_.hub.streams().listOfAvatars.listen(
        this, [this](const std::optional<QList<Avatar>>& avatars) { setAvatars(avatars); });
    refresh_ = ClockSource::periodic(refreshMs, this, [this] { buildMarkers(); });
    render();
}

AvatarHistoryMapView::~AvatarHistoryMapView()
{
    s_.hub.streams().listOfAvatars.removeListener(avatarsListener_);
    if (subscription_)
        subscription_->cancel();
    refresh_.cancel();
}

void AvatarHistoryMapView::setAvatars(const std::optional<QList<Avatar>>& avatars)
{
    if (!avatars)
        return;
    const auto found = std::find_if(
        avatars->begin(), avatars->end(), [this](const Avatar& avatar) { return avatar.id() == avatarId_; });
    if (found == avatars->end()) {
        if (subscription_)
            subscription_->cancel();
        subscription_.reset();
        avatar_.reset();
        groups_.reset();
        selectedDevice_.reset();
        markers_.clear();
        lines_.clear();
        render();
        return;
    }
    const bool changed = !avatar_ || avatar_->id() != found->id();
    avatar_ = *found;
    render();
    if (changed)
        subscribe();
}

void AvatarHistoryMapView::subscribe()
{
    if (!avatar_)
        return;
    if (subscription_)
        subscription_->cancel();
    subscription_.reset();
    groups_.reset();
    selectedDevice_.reset();
    markers_.clear();
    lines_.clear();
    ++rounds_;
    const Timestamp since
        = TimestampExtensions::subtract(s_.time.now(), std::chrono::hours(RangeExtension::value(range_)));
    // Errors are left to the program's error handler; the view keeps its last state.
    if (auto stream = s_.locations.avatarBreadcrumbs(avatarId_, since))
        subscription_ = stream->listen(
            [this](const QList<AvatarBreadcrumb>& breadcrumbs) { onBreadcrumbs(breadcrumbs); });
    render();
}

void AvatarHistoryMapView::selectRange(Range range)
{
    if (range == range_)
        return;
    range_ = range;
    subscribe();
}

void AvatarHistoryMapView::selectTrack(int index)
{
    if (!groups_ || index < 0 || index >= groups_->size())
        return;
    if (selectedDevice_ && *selectedDevice_ == groups_->at(index).deviceId)
        return;
    selectedDevice_ = groups_->at(index).deviceId;
    buildMarkers();
}

void AvatarHistoryMapView::onBreadcrumbs(const QList<AvatarBreadcrumb>& breadcrumbs)
{
    QList<BreadcrumbDeviceGroup> groups = AvatarLocationService::splitBreadcrumbsByDevice(breadcrumbs);
    std::optional<QString> selected;
    if (selectedDevice_) {
        for (const BreadcrumbDeviceGroup& group : groups)
            if (group.deviceId == *selectedDevice_)
                selected = group.deviceId;
    }
    if (!selected && !groups.isEmpty())
        selected = groups.first().deviceId;
    selectedDevice_ = selected;
    groups_ = std::move(groups);
    if (breadcrumbs.isEmpty()) {
        markers_.clear();
        lines_.clear();
        render();
        return;
    }
    buildMarkers();
}

const BreadcrumbDeviceGroup* AvatarHistoryMapView::selectedGroup() const
{
    if (!groups_ || !selectedDevice_)
        return nullptr;
    for (const BreadcrumbDeviceGroup& group : *groups_)
        if (group.deviceId == *selectedDevice_)
            return &group;
    return nullptr;
}

std::optional<QString> AvatarHistoryMapView::selectedDeviceId() const
{
    return selectedDevice_;
}

std::optional<Device> AvatarHistoryMapView::deviceFor(const QString& deviceId) const
{
    if (deviceId.isEmpty())
        return std::nullopt;
    for (const Device& device : s_.hub.streams().listOfDevices.currentValue().value_or(QList<Device> {}))
        if (device.id() == deviceId)
            return device;
    return std::nullopt;
}

QString AvatarHistoryMapView::trackLabel(int index) const
{
    if (!groups_ || index < 0 || index >= groups_->size())
        return {};
    const BreadcrumbDeviceGroup& group = groups_->at(index);
    QString name;
    if (const std::optional<Device> device = deviceFor(group.deviceId))
        name = device->name();
    else if (!group.deviceId.isEmpty())
        name = group.deviceId;
    else
        name = QStringLiteral("Unknown device");
    return index == 0 ? QStringLiteral("Main track (") + name + QLatin1Char(')')
                      : QStringLiteral("Track: ") + name;
}

void AvatarHistoryMapView::buildMarkers()
{
    const BreadcrumbDeviceGroup* group = selectedGroup();
    if (!avatar_ || !group || group->breadcrumbs.isEmpty() || building_)
        return;
    building_ = true;
    const QList<AvatarBreadcrumb> shown = group->displayBreadcrumbs();
    const qint64 count = shown.size();
    const auto places = ListAvatarBreadcrumb::groupByDistance(shown);
    QList<DesktopMapMarker> markers;
    for (qsizetype p = 0; p < places.size(); ++p) {
        LocationTooltip::Params place {
            .position = ListAvatarBreadcrumb::getLatLon(places.at(p).second()),
            .indices = {},
            .breadcrumbs = places.at(p).second(),
        };
        // The list numbers the oldest stay 1; the map gives each stay its place in the
        // newest-first order (the newest is 0).
        for (qint64 number : places.at(p).first())
            place.indices.append(count - number);
        if (p == 0) {
            const AvatarBreadcrumb& newest = shown.first();
            const bool recent = MapCurrentMarkerWidget::isRecentLocation(s_.time, newest);
            const MapLatLng at = newest.latLng();
            markers.append(DesktopMapMarker {
                .id = avatar_->id(),
                .latitude = at.latitude,
                .longitude = at.longitude,
                .view = [this, avatar = *avatar_, place](QWidget* parent) -> QWidget* {
                    return new MapCurrentMarkerWidget(s_.geocoding, s_.hub, s_.time, avatar, place, parent);
                },
                .width = MapCurrentMarkerWidget::width(recent),
                .height = MapCurrentMarkerWidget::height(recent),
                .alignment = Qt::AlignTop | Qt::AlignHCenter,
            });
            continue;
        }
        markers.append(DesktopMapMarker {
            .id = s_.uuids.v4(),
            .latitude = place.position.latitude,
            .longitude = place.position.longitude,
            .view = [this, place](QWidget* parent) -> QWidget* {
                return new MapStayMarkerWidget(s_.geocoding, s_.hub, place, parent);
            },
            .width = stayMarkerSize,
            .height = stayMarkerSize,
            .alignment = Qt::AlignCenter,
        });
    }
    markers_ = std::move(markers);
    lines_ = pathLines(group->breadcrumbs);
    building_ = false;
    render();
}

QList<DesktopMapPolyline> AvatarHistoryMapView::pathLines(const QList<AvatarBreadcrumb>& newestFirst)
{
    QList<DesktopMapPolyline> lines;
    QList<MapLatLng> segment;
    const auto close = [&lines, &segment] {
        if (segment.size() > 1) {
            lines.append(DesktopMapPolyline {
                .id = QStringLiteral("seg_") + QString::number(lines.size()),
                .points = PolylineSmoother::catmullRom(segment),
                .color = DesktopMapPolyline::pathColor,
                .width = 4,
                .isPathSegment = true,
            });
        }
        segment.clear();
    };
    const AvatarBreadcrumb* previous = nullptr;
    for (qsizetype i = newestFirst.size() - 1; i >= 0; --i) {
        const AvatarBreadcrumb& crumb = newestFirst.at(i);
        if (previous) {
            const qint64 gap = crumb.startAt().toMillisecondsSinceEpoch()
                - previous->lastRecordedAt().toMillisecondsSinceEpoch();
            if (crumb.fields().deviceId != previous->fields().deviceId || gap > pathGapMs)
                close();
        }
        segment.append(crumb.latLng());
        previous = &crumb;
    }
    close();
    return lines;
}

void AvatarHistoryMapView::render()
{
    if (auto* title = frame_->findChild<DialogTitleRow*>())
        title->titleLabel()->setText(StringExtensions::inject(
            familyMapText("avatar_location_title"), avatar_ ? avatar_->name() : QString()));
    const BreadcrumbDeviceGroup* group = selectedGroup();
    if (!avatar_ || !groups_) {
        mapFrame_->showLoading();
    } else if (!group || group->breadcrumbs.isEmpty()) {
        if (noLocationPage_) {
            mapFrame_->removeContent(noLocationPage_);
            noLocationPage_->setParent(nullptr);
            noLocationPage_->deleteLater();
        }
        noLocationPage_ = new MapNoLocationPanel(StringExtensions::inject(
            familyMapText("location_unavailable_map_description_custom"), RangeExtension::title(range_)));
        mapFrame_->showContent(noLocationPage_);
    } else {
        // Each track gets a map of its own, framed when first drawn and by its button.
        const QString key = group->deviceId.isEmpty() ? QStringLiteral("all") : group->deviceId;
        if (!map_ || mapKey_ != key) {
            if (map_) {
                mapFrame_->removeContent(map_);
                map_->hide();
                map_->setParent(nullptr);
                map_->deleteLater();
            }
            mapKey_ = key;
            map_ = new DesktopGoogleMapView(DesktopGoogleMapView::Params {
                .center = group->breadcrumbs.first().latLng(),
                .zoom = 16,
                .tileSource = s_.tileSource ? s_.tileSource() : nullptr,
                .fitOnMarkerChange = false,
            });
            map_->setObjectName(QStringLiteral("history_map_") + key);
        }
        map_->setMarkers(markers_);
        map_->setPolylines(lines_);
        mapFrame_->showContent(map_);
    }
    renderSelectors();
    renderPanel();
}

void AvatarHistoryMapView::renderSelectors()
{
    delete selectors_->layout();
    for (QWidget* child : selectors_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        child->hide();
        child->setParent(nullptr);
        child->deleteLater();
    }
    auto* row = new QHBoxLayout(selectors_);
    row->setContentsMargins(0, 8, 8, 0);
    row->setSpacing(4);
    row->addStretch(1);
    if (groups_ && groups_->size() > 1) {
        QList<int> tracks;
        int selected = 0;
        for (int i = 0; i < groups_->size(); ++i) {
            tracks.append(i);
            if (selectedDevice_ && groups_->at(i).deviceId == *selectedDevice_)
                selected = i;
        }
        auto* trackField = new InputDropdownField<int>(
            InputDropdownField<int>::Params {
                .id = QStringLiteral("track_selector"),
                .items = tracks,
                .value = selected,
                .onChanged =
                    [this](const std::optional<int>& index) {
                        if (index)
                            selectTrack(*index);
                    },
                .itemLabel = [this](const int& index) { return trackLabel(index); },
                .padding = QMargins(),
            },
            selectors_);
        trackField->setFixedWidth(220);
        row->addWidget(trackField);
    }
    auto* rangeField = new InputDropdownField<Range>(
        InputDropdownField<Range>::Params {
            .id = QStringLiteral("time_range_selector"),
            .items = RangeExtension::values(),
            .value = range_,
            .onChanged =
                [this](const std::optional<Range>& range) {
                    if (range)
                        selectRange(*range);
                },
            .itemLabel = [](const Range& range) { return RangeExtension::title(range); },
            .padding = QMargins(),
        },
        selectors_);
    rangeField->setFixedWidth(160);
    row->addWidget(rangeField);
}

void AvatarHistoryMapView::renderPanel()
{
    if (panel_) {
        panelSlot_->removeWidget(panel_);
        panel_->hide();
        panel_->setParent(nullptr);
        panel_->deleteLater();
        panel_ = nullptr;
    }
    const BreadcrumbDeviceGroup* group = selectedGroup();
    if (!avatar_ || !group || group->breadcrumbs.isEmpty())
        return;
    const QList<AvatarBreadcrumb> shown = group->displayBreadcrumbs();
    auto* box
        = new RoundedBox(KitPalette::color(KitPalette::white), KitPalette::color(KitPalette::border), 16);
    box->setObjectName(QStringLiteral("history_panel"));
    auto* boxColumn = new QVBoxLayout(box);
    boxColumn->setContentsMargins(16, 8, 16, 8);
    const bool expandable = shown.size() > 1;
    auto* panel = new SwappingExpandablePanel(SwappingExpandablePanel::Params {
        .id = QStringLiteral("tid_history_expandable"),
        .initiallyExpanded = expandable && isExpanded_,
        .header = [](bool expanded) -> QWidget* {
            auto* header = new QWidget;
            auto* row = new QHBoxLayout(header);
            row->setContentsMargins(0, 8, 0, 0);
            const QColor blue = KitPalette::color(KitPalette::accentBlue);
            auto* label = new PlainLabel(familyMapText(expanded ? "hide_history" : "view_history"), header);
            label->setObjectName(QStringLiteral("history_toggle_label"));
            KitTextStyle::boldFace(14, blue).applyTo(label);
            row->addWidget(label);
            row->addWidget(MaterialIconFont::label(
                expanded ? MaterialGlyph::expandLess : MaterialGlyph::expandMore, blue, 20, header));
            row->addStretch(1);
            return header;
        },
        .summary = collapsedContent(shown.first()),
        .full = expandable ? expandedContent(shown) : nullptr,
        .onExpansionChanged = [this](bool expanded) { isExpanded_ = expanded; },
        .expandable = expandable,
    });
    boxColumn->addWidget(panel);
    panel_ = box;
    panelSlot_->addWidget(box);
}

QWidget* AvatarHistoryMapView::collapsedContent(const AvatarBreadcrumb& newest)
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 8, 0, 0);
    column->addWidget(new MapLocationDetails(s_.geocoding, s_.time,
        MapLocationDetails::Params {
            .breadcrumb = newest,
            .device = deviceFor(newest.fields().deviceId),
            .recent = MapCurrentMarkerWidget::isRecentLocation(s_.time, newest),
            .withSince = true,
        },
        content));
    return content;
}

QWidget* AvatarHistoryMapView::expandedContent(const QList<AvatarBreadcrumb>& shown)
{
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("history_list"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int available = screen ? int(screen->availableGeometry().height() * 0.7) : 600;
    scroll->setMaximumHeight(std::max(available - 430, 120));
    auto* list = new QWidget;
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(0, 8, 0, 0);
    column->setSpacing(4);
    QColor half = KitPalette::color(KitPalette::darkText);
    half.setAlphaF(0.5);
    auto* today = new PlainLabel(
        TZDateTimeExtensions::toDayOfTheWeekPlusFriendlyDate(s_.time.dateTimeNow(), s_.time.dateTimeNow()),
        list);
    KitTextStyle::boldFace(14, half).applyTo(today);
    column->addWidget(today);
    auto* disclaimer = new PlainLabel(
        StringExtensions::inject(familyMapText("location_history_disclaimer"), RangeExtension::title(range_)),
        list);
    disclaimer->setWordWrap(true);
    KitTextStyle::regular(14, half).applyTo(disclaimer);
    column->addWidget(disclaimer);
    auto* rows = new QWidget(list);
    auto* grid = new QGridLayout(rows);
    grid->setContentsMargins(0, 8, 0, 0);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(12);
    const QColor dark = KitPalette::color(KitPalette::darkText);
    const QColor grey = KitPalette::color(KitPalette::greyText);
    const qint64 count = shown.size();
    for (qsizetype i = 0; i < count; ++i) {
        const AvatarBreadcrumb& stay = shown.at(i);
        grid->addWidget(new StayMark(i == 0 ? std::nullopt : std::optional<qint64>(count - i), rows), int(i),
            0, Qt::AlignTop);
        auto* cell = new QWidget(rows);
        cell->setObjectName(QStringLiteral("history_row"));
        auto* cellColumn = new QVBoxLayout(cell);
        cellColumn->setContentsMargins(0, 0, 0, 0);
        cellColumn->setSpacing(2);
        const MapLatLng at = stay.latLng();
        cellColumn->addWidget(new MapAddressLabel(s_.geocoding,
            MapAddressLabel::Params { .latitude = at.latitude, .longitude = at.longitude },
            KitTextStyle::regular(14, dark), cell));
        const std::optional<Device> device = deviceFor(stay.fields().deviceId);
        QString deviceLine = device ? device->name() : familyMapText("unknown_device");
        if (device && !MapLocationDetails::isTracked(*device))
            deviceLine += QStringLiteral("  ")
                + StringExtensions::inject(QStringLiteral("({})"),
                    LocKey(QStringLiteral("device_health"), QStringLiteral("UNTRACKED")).text());
        auto* deviceLabel = new PlainLabel(deviceLine, cell);
        KitTextStyle::regular(14, dark).applyTo(deviceLabel);
        cellColumn->addWidget(deviceLabel);
        auto* visit = new PlainLabel(LocationTooltip::visitRange(stay), cell);
        visit->setObjectName(QStringLiteral("history_visit"));
        KitTextStyle::regular(14, grey).applyTo(visit);
        cellColumn->addWidget(visit);
        grid->addWidget(cell, int(i), 1);
    }
    grid->setColumnStretch(1, 1);
    if (count > 1) {
        auto* line = new DashedLine({}, rows);
        line->lower();
        line->setObjectName(QStringLiteral("history_dashed_line"));
        grid->addWidget(line, 0, 0, int(count), 1, Qt::AlignHCenter);
        line->lower();
    }
    column->addWidget(rows);
    column->addStretch(1);
    scroll->setWidget(list);
    return scroll;
}

} // namespace zentavo

#include "moc_avatar_history_map_view.cpp"
