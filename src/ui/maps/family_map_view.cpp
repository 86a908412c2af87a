/*
 * Puts the last breadcrumb of each listed avatar on one shared map, as a compact card or as a full
 * view with a strip of those without a marker. The avatar list drives setListOfAvatars(), which
 * starts one query per id; their answers go through onBreadcrumb() into answers_, from which
 * buildMarker() makes or replaces an entry in markers_. render() then chooses between spinner,
 * no-location panel and map, and redraws the strip. A periodic refresh() rebuilds the markers from
 * the stored answers, so faces can turn stale without new data.
 */
#include "ui/maps/family_map_view.h"
#include "ui/maps/family_map_text.h"

#include "foundation/clock_source.h"
#include "foundation/loc_key.h"
#include "foundation/string_extensions.h"
#include "foundation/time_service.h"
#include "foundation/timestamp_extensions.h"
#include "hub/hub_streams.h"
#include "hub/selected_dependencies_service.h"
#include "services/avatar_location_service.h"
#include "ui/maps/avatar_marker_widget.h"
#include "ui/maps/map_no_location_panel.h"
#include "widgets/buttons/zt_icon_button.h"
#include "widgets/images/avatar_image_widget_new.h"
#include "widgets/layout/divider.h"
#include "widgets/layout/rounded_box.h"
#include "widgets/maps/desktop_google_map_view.h"
#include "widgets/maps/map_tile_source.h"
#include "widgets/navigation/screen_openers.h"
#include "widgets/overlay/blurred_popup.h"
#include "widgets/overlay/widget_extension.h"
#include "widgets/text/elided_label.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"
#include "widgets/theme/material_icon_font.h"
#include "widgets/waiting/spinner_widget.h"

#include <QHBoxLayout>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace zentavo {

namespace {
// Order is kept, so comparing two results also detects a list that was merely rearranged.
QStringList idsOf(const QList<Avatar>& avatars)
{
    QStringList ids;
    ids.reserve(avatars.size());
    for (const Avatar& avatar : avatars)
        ids.append(avatar.id());
    return ids;
}
} // namespace

// services is held by reference and also handed on to the full view, so it must outlive both. The
// type is fixed here: only the full view gets a header with a close button and a strip, and strip_
// stays null in the compact one.
FamilyMapView::FamilyMapView(const MapsServices& services, FamilyMapViewType type, QWidget* parent)
    : QWidget(parent)
    , s_(services)
    , type_(type)
{
    setObjectName(QStringLiteral("FamilyMapView"));
    const bool full = type_ == FamilyMapViewType::FULL;
    column_ = new QVBoxLayout(this);
    // The full view stands in a sheet that pads only its top.
    column_->setContentsMargins(full ? 24 : 0, 0, full ? 24 : 0, 0);
    column_->setSpacing(0);
    if (full) {
        auto* header = new QHBoxLayout;
        auto* title = new ElidedLabel(QString(), this);
        title->setTextFormat(Qt::PlainText);
        title->setFullText(familyMapText("family_location_title"));
        KitTextStyle::boldFace(24, KitPalette::color(KitPalette::darkText)).applyTo(title);
        header->addWidget(title, 1);
        header->addWidget(new ZtIconButton(ZtIconButton::Params {
            .icon = MaterialIconFont::icon(MaterialGlyph::close, KitPalette::color(KitPalette::darkText), 24),
            .onPressed = [this] { BlurredPopup::close(this); },
            .tooltip = LocKey(QStringLiteral("global"), QStringLiteral("close")).text(),
            .id = QStringLiteral("family_map_full_view_close"),
        }));
        column_->addLayout(header);
        column_->addSpacing(4);
        column_->addWidget(new Divider(this));
        column_->addSpacing(12);
        setMinimumSize(560, 520);
    } else {
        auto* title = new PlainLabel(familyMapText("family_location_title"), this);
        KitTextStyle::boldFace(16, KitPalette::color(KitPalette::darkText)).applyTo(title);
        column_->addWidget(title);
        column_->addSpacing(8);
    }
    mapBox_ = new RoundedBox(
        KitPalette::color(KitPalette::white), KitPalette::color(KitPalette::border), full ? 16 : 12, this);
    mapBox_->setObjectName(QStringLiteral("family_map_area"));
    if (!full)
        mapBox_->setFixedHeight(compactMapHeight);
    mapStack_ = new QStackedLayout(mapBox_);
    mapStack_->setContentsMargins(1, 1, 1, 1);
    spinnerPage_ = new QWidget(mapBox_);
    auto* centre = new QVBoxLayout(spinnerPage_);
    auto* spinner = new SpinnerWidget(KitPalette::color(KitPalette::brandBlue), 50, spinnerPage_);
    spinner->setObjectName(QStringLiteral("spinner"));
    centre->addWidget(spinner, 0, Qt::AlignCenter);
    mapStack_->addWidget(spinnerPage_);
    noLocationPage_ = new MapNoLocationPanel(familyMapText("location_unavailable_map_description"), mapBox_);
    mapStack_->addWidget(noLocationPage_);
    // In the full view the map takes the height that is left over; the compact one has a fixed
    // height and needs no stretch.
    column_->addWidget(mapBox_, full ? 1 : 0);
    if (full) {
        column_->addSpacing(16);
        strip_ = new QWidget(this);
        strip_->setObjectName(QStringLiteral("family_map_strip"));
        column_->addWidget(strip_);
        column_->addSpacing(24);
    }

    // This comes after the widgets are built, because the handler ends in render(), which uses
    // them.
    avatarsListener_ = s_.hub.streams().listOfAvatars.listen(
        this, [this](const std::optional<QList<Avatar>>& avatars) { setListOfAvatars(avatars); });
    refresh_ = ClockSource::periodic(refreshMs, this, [this] { refresh(); });
    render();
}

// The list handler, the breadcrumb handlers and the timer all capture this, so each must be
// stopped before the members go.
FamilyMapView::~FamilyMapView()
{
    s_.hub.streams().listOfAvatars.removeListener(avatarsListener_);
    for (StreamSubscription& subscription : subscriptions_)
        subscription.cancel();
    refresh_.cancel();
}

// Pictures overlap: each after the first adds only stripStep. Three give 18 * 2 + 32 = 68, the
// maximum of 20 gives 18 * 19 + 32 = 374, and zero or less gives 0.
int FamilyMapView::stripWidth(int pictures)
{
    return pictures <= 0 ? 0 : stripStep * (pictures - 1) + stripPicture;
}

void FamilyMapView::setListOfAvatars(const std::optional<QList<Avatar>>& avatars)
{
    if (!avatars)
        return;
    // Only ids and their order count. With a, b already held, another a, b returns here and leaves
    // the queries running, while b, a or a, b, c restarts them all.
    if (avatars_ && idsOf(*avatars_) == idsOf(*avatars))
        return;
    avatars_ = *avatars;
    for (StreamSubscription& subscription : subscriptions_)
        subscription.cancel();
    subscriptions_.clear();
    ++rounds_;
    const QStringList ids = idsOf(*avatars_);
    // Answers and markers of members no longer listed go.
    answerOrder_.removeIf([&ids](const QString& id) { return !ids.contains(id); });
    // erase() returns the next valid iterator; stepping on from an erased one would be undefined.
    // Answers of members who are still listed survive, so their faces stay in place while the new
    // queries start.
    for (auto it = answers_.begin(); it != answers_.end();)
        it = ids.contains(it.key()) ? std::next(it) : answers_.erase(it);
    markers_.removeIf([&ids](const DesktopMapMarker& marker) { return !ids.contains(marker.id); });
    for (const QString& id : ids) {
        std::optional<Stream<std::optional<AvatarBreadcrumb>>> stream = s_.locations.lastAvatarBreadcrumb(id);
        // The missing query is recorded as an empty answer. Without an entry in answers_ the
        // member would count as pending and render() would stay on the spinner.
        if (!stream) {
            onBreadcrumb(id, std::nullopt);
            continue;
        }
        // An error is turned into an empty answer for the same reason. id is captured by value, as
        // the list it refers to is gone when the answer comes later.
        subscriptions_.push_back(stream->listen(
            [this, id](const std::optional<AvatarBreadcrumb>& answer) { onBreadcrumb(id, answer); },
            [this, id](const Error&) { onBreadcrumb(id, std::nullopt); }));
    }
    render();
}

void FamilyMapView::onBreadcrumb(const QString& avatarId, const std::optional<AvatarBreadcrumb>& answer)
{
    // Must be asked before the insert below, which would make it always false. A repeated answer
    // thus keeps the id's first place and adds no duplicate.
    if (!answers_.contains(avatarId))
        answerOrder_.append(avatarId);
    answers_.insert(avatarId, answer);
    // buildMarker() returns early on an empty answer and would leave the old marker standing, so
    // it is removed here.
    if (!answer)
        markers_.removeIf([&avatarId](const DesktopMapMarker& marker) { return marker.id == avatarId; });
    buildMarker(avatarId);
    render();
}

// Does nothing if the id has no answer, an empty one, or is no longer in the list. value() yields
// an empty optional for an unknown id, so the first two cases need only one test. It doesn't
// render; callers do that once they are done.
void FamilyMapView::buildMarker(const QString& avatarId)
{
    const std::optional<AvatarBreadcrumb> answer = answers_.value(avatarId);
    if (!answer || !avatars_)
        return;
    const auto avatar = std::find_if(avatars_->begin(), avatars_->end(),
        [&avatarId](const Avatar& candidate) { return candidate.id() == avatarId; });
    if (avatar == avatars_->end())
        return;
    const bool recent = TimestampExtensions::isRecent(answer->lastRecordedAt(), s_.time.now());
    const MapLatLng position = answer->latLng();
    // The callback below copies this, so the face can still be built after the method has
    // returned.
    const AvatarMarkerWidget::Params face {
        .type = type_,
        .recent = recent,
        .avatar = *avatar,
        .time = TimestampExtensions::toDateTime(answer->lastRecordedAt()),
    };
    DesktopMapMarker marker {
        .id = avatarId,
        .latitude = position.latitude,
        .longitude = position.longitude,
        .view = [face](QWidget* parent) -> QWidget* { return new AvatarMarkerWidget(face, parent); },
        .width = AvatarMarkerWidget::width(type_, recent),
        .height = AvatarMarkerWidget::markerHeight(type_, recent),
        .alignment = Qt::AlignCenter,
        .onTap =
            [this, avatarId] {
                ScreenOpeners::shared().openAvatarHistoryMapView(this, avatarId, false).then([] {});
            },
    };
    // Replacing in place keeps the order of markers_ steady; removing and appending would move a
    // member to the end with each answer.
    const auto existing = std::find_if(markers_.begin(), markers_.end(),
        [&avatarId](const DesktopMapMarker& held) { return held.id == avatarId; });
    if (existing != markers_.end())
        *existing = std::move(marker);
    else
        markers_.append(std::move(marker));
}

// Recency is judged against the current time inside buildMarker(), so an unchanged answer may now
// give a stale face, in the full view 96 x 80 instead of 44 x 44. The single render() comes after
// all markers are done.
void FamilyMapView::refresh()
{
    for (const QString& id : std::as_const(answerOrder_))
        buildMarker(id);
    render();
}

// Goes by markers, not answers, so a member whose first answer is still pending is included too.
QList<Avatar> FamilyMapView::withoutLocation() const
{
    QList<Avatar> without;
    if (!avatars_)
        return without;
    for (const Avatar& avatar : *avatars_) {
        const bool marked = std::any_of(markers_.begin(), markers_.end(),
            [&avatar](const DesktopMapMarker& marker) { return marker.id == avatar.id(); });
        if (!marked)
            without.append(avatar);
    }
    return without;
}

// One pending member is enough for the spinner, even if others have positions. With a answered and
// b missing it shows the spinner; once b answers empty, a's position brings up the map; if both
// are empty, the no-location panel appears. An empty list has nobody to wait for and ends at that
// panel as well.
void FamilyMapView::render()
{
    bool waiting = !avatars_;
    bool anyLocation = false;
    if (avatars_) {
        for (const Avatar& avatar : *avatars_) {
            if (!answers_.contains(avatar.id()))
                waiting = true;
            else if (answers_.value(avatar.id()))
                anyLocation = true;
        }
    }
    if (waiting) {
        mapStack_->setCurrentWidget(spinnerPage_);
    } else if (!anyLocation) {
        mapStack_->setCurrentWidget(noLocationPage_);
    } else {
        // Created when first needed and kept from then on, so later renders only hand over the
        // markers.
        if (!map_) {
            map_ = new DesktopGoogleMapView(
                DesktopGoogleMapView::Params {
                    .center = fixedCenter,
                    .zoom = 16,
                    .tileSource = s_.tileSource ? s_.tileSource() : nullptr,
                },
                mapBox_);
            // Not connected in the full view, where a tap on the map would otherwise open yet
            // another full view.
            if (type_ == FamilyMapViewType::COMPACT)
                connect(map_, &DesktopGoogleMapView::tapped, this, [this] { openFullView(); });
            mapStack_->addWidget(map_);
        }
        map_->setMarkers(markers_);
        mapStack_->setCurrentWidget(map_);
    }
    renderStrip();
}

// The new view shares only the services with this one: it has its own list listener, queries and
// timer, and starts with no answers.
void FamilyMapView::openFullView()
{
    WidgetExtension::showInModalBottomSheet(this, new FamilyMapView(s_, FamilyMapViewType::FULL))
        .then([](auto) {});
}

void FamilyMapView::renderStrip()
{
    if (!strip_)
        return;
    // A widget can hold one layout, so the old one must go before the new row is installed.
    // Deleting a layout leaves its widgets alive, which is why the children are deleted
    // separately.
    delete strip_->layout();
    // Direct children only: deleting one also deletes its descendants, and a recursive search
    // would leave dangling pointers to them in the list.
    for (QWidget* child : strip_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        delete child;
    auto* row = new QHBoxLayout(strip_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    const QList<Avatar> without = withoutLocation();
    if (without.isEmpty())
        return;
    // Limits the pictures but not the count below: for 25 members the strip has 20 pictures and
    // the text is given 25.
    const int shown = int(std::min<qsizetype>(without.size(), stripMaxPictures));
    auto* pictures = new QWidget(strip_);
    pictures->setObjectName(QStringLiteral("family_map_strip_pictures"));
    pictures->setFixedSize(stripWidth(shown), stripPicture);
    // The pictures are placed by hand, as a box layout would not let them overlap. They sit at x =
    // 0, 18, 36 and so on, and each later sibling is stacked above the one before, covering its
    // last 14 pixels.
    for (int i = 0; i < shown; ++i) {
        auto* picture = new AvatarImageWidgetNew(
            AvatarImageWidgetNew::Params { .avatar = without.at(i), .size = stripPicture, .borderWidth = 2 },
            pictures);
        picture->setFixedSize(stripPicture, stripPicture);
        picture->move(stripStep * i, 0);
    }
    row->addWidget(pictures);
    row->addSpacing(6);
    auto* count
        = new PlainLabel(LocKey(QStringLiteral("page_user_dialog"), QStringLiteral("select_mode_users"))
                             .countText(without.size()),
            strip_);
    count->setObjectName(QStringLiteral("family_map_strip_count"));
    KitTextStyle::boldFace(14, KitPalette::color(KitPalette::darkText)).applyTo(count);
    row->addWidget(count);
    row->addSpacing(12);
    auto* label = new ElidedLabel(QString(), strip_);
    label->setTextFormat(Qt::PlainText);
    label->setFullText(familyMapText("location_unavailable_map_label"));
    KitTextStyle::regular(14, KitPalette::color(KitPalette::greyText)).applyTo(label);
    // The only item in the row with a stretch, so it takes the remaining width.
    row->addWidget(label, 1);
}

} // namespace zentavo

#include "moc_family_map_view.cpp"
