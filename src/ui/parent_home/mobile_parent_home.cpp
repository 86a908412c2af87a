/*
 * Lays out the parent's home as two panels side by side: the family's member cards, and a
 * fixed-width column of attention cards with an optional map. The constructor builds both panels
 * first, because the stream callbacks it then registers write into their labels and layouts.
 * Avatar and session deliveries both end in setListOfAvatars(), which computes the order of ids
 * and calls layOutCards() only when that order or the member count changed. Account deliveries go
 * to updateAccount(), which sets the family name and adds or removes the map. Member cards are
 * kept by avatar id in cards_, so a new order moves existing widgets.
 */
#include "ui/parent_home/mobile_parent_home.h"

#include "foundation/loc_key.h"
#include "foundation/string_extensions.h"
#include "foundation/timestamp.h"
#include "hub/selected_dependencies_service.h"
#include "model/avatar_list_extension.h"
#include "model/record_names.h"
#include "ui/parent_home/activities_for_approval_widget.h"
#include "ui/parent_home/goals_for_approval_widget.h"
#include "ui/parent_home/offline_warning_devices.h"
#include "ui/parent_home/parent_home_services.h"
#include "ui/parent_home/parent_pin_warning.h"
#include "ui/parent_home/timezone_warning_devices.h"
#include "ui/parent_home/unhealth_warning_devices.h"
#include "widgets/badges/status_badge.h"
#include "widgets/buttons/ink_well_t.h"
#include "widgets/layout/rounded_box.h"
#include "widgets/navigation/navigation_service.h"
#include "widgets/navigation/navigator.h"
#include "widgets/navigation/screen_openers.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace zentavo {

namespace {
constexpr double homePanelRadius = 24;
constexpr int homePanelGap = 16;
constexpr int homeCardGap = 16;
constexpr int homeAttentionWidth = 379;
constexpr int homeAttentionTopGap = 24;
constexpr int homePanelPadding = 24;
constexpr double homeCardRadius = 16;
constexpr double homeHoverTint = 0.06;

QScrollArea* homeVerticalScroll(QWidget* content)
{
    auto* scroll = new QScrollArea;
    scroll->setWidget(content);
    // The content follows the viewport's width, which matters because the horizontal scroll bar is
    // switched off and could not reveal a wider content.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    return scroll;
}

// Stands in for the member card until a maker for it is installed: the member's name.
QWidget* homeMemberStandIn(const HubStreams& streams, const QString& avatarId)
{
    const QString name = RecordNames::of(
        streams.listOfAvatars.currentValue().value_or(QList<Avatar> {}), avatarId, avatarId);
    auto* box = new RoundedBox(
        KitPalette::color(KitPalette::white), KitPalette::color(KitPalette::border), homeCardRadius);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(16, 16, 16, 16);
    auto* label = new PlainLabel(name);
    KitTextStyle::boldFace(16, KitPalette::color(KitPalette::darkText)).applyTo(label);
    row->addWidget(label);
    return box;
}

RoundedBox* homePanel()
{
    return new RoundedBox(
        KitPalette::color(KitPalette::white), KitPalette::color(KitPalette::border), homePanelRadius);
}
} // namespace

MobileParentHome::MobileParentHome(
    const ParentHomeServices& services, std::optional<QString> avatarId, QWidget* parent)
    : QWidget(parent)
    , s_(services)
    , avatarId_(std::move(avatarId))
{
    setObjectName(QStringLiteral("MobileParentHome"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(homePanelGap);
    // The stretch of 1 gives this panel all the width left beside the attention column, which is
    // fixed at 379.
    row->addWidget(familyPanel(), 1);
    row->addWidget(attentionColumn());

    HubStreams& streams = s_.hub.streams();
    accountListener_
        = streams.selectedAccount.listen(this, [this](const std::optional<Account>&) { updateAccount(); });
    avatarsListener_
        = streams.listOfAvatars.listen(this, [this](const std::optional<QList<Avatar>>& avatars) {
              setListOfAvatars(avatars.value_or(QList<Avatar> {}));
          });
    sessionsListener_ = streams.lastSessionByAvatarAndDevice.listen(
        this, [this](const std::optional<HubStreams::LastSessionByDevice>&) { updateSortOfAvatars(); });
    // Sets the name and the map once here, whether or not subscribing has already delivered an
    // account.
    updateAccount();
}

MobileParentHome::~MobileParentHome()
{
    // The three listeners are removed through s_, which therefore must still exist when this
    // widget is destroyed.
    HubStreams& streams = s_.hub.streams();
    streams.selectedAccount.removeListener(accountListener_);
    streams.listOfAvatars.removeListener(avatarsListener_);
    streams.lastSessionByAvatarAndDevice.removeListener(sessionsListener_);
}

QWidget* MobileParentHome::familyPanel()
{
    RoundedBox* box = homePanel();
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(homePanelPadding, homePanelPadding, homePanelPadding, homePanelPadding);
    column->setSpacing(homeCardGap);
    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    familyName_ = new PlainLabel;
    familyName_->setObjectName(QStringLiteral("tid_family_name_dashboard"));
    KitTextStyle::boldFace(24, KitPalette::color(KitPalette::darkText)).applyTo(familyName_);
    header->addWidget(familyName_);
    badge_ = new StatusBadge(StatusBadge::Params {
        .color = KitPalette::color(KitPalette::brandBlue), .id = QStringLiteral("family_members_badge") });
    // The badge and the list stay hidden until layOutCards() runs for the first time, so no empty
    // count is shown before the members are known.
    badge_->hide();
    header->addWidget(badge_);
    header->addStretch(1);
    column->addLayout(header);

    listHolder_ = new QWidget;
    listHolder_->setObjectName(QStringLiteral("family_cards"));
    list_ = new QVBoxLayout(listHolder_);
    list_->setContentsMargins(0, 0, 0, 0);
    list_->setSpacing(homeCardGap);
    // This stretch stays the last item and keeps a short list at the top. layOutCards() inserts
    // cards at positions counted from 0, always in front of it.
    list_->addStretch(1);
    listScroll_ = homeVerticalScroll(listHolder_);
    listScroll_->hide();
    column->addWidget(listScroll_, 1);
    return box;
}

QWidget* MobileParentHome::attentionColumn()
{
    RoundedBox* box = homePanel();
    box->setObjectName(QStringLiteral("attention_column"));
    box->setFixedWidth(homeAttentionWidth);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* cards = new QWidget;
    attention_ = new QVBoxLayout(cards);
    attention_->setContentsMargins(0, homeAttentionTopGap, 0, 0);
    attention_->setSpacing(0);
    // The learning cards are optional: if no view is made for this name, the column simply starts
    // with the device warnings.
    if (std::unique_ptr<QWidget> learning = ScreenOpeners::shared().makeView(
            QStringLiteral("ParentsLeaningCards"), QVariantMap { { QStringLiteral("cardsPerPage"), 1 } }))
        attention_->addWidget(learning.release());
    attention_->addWidget(new UnhealthWarningDevices(s_));
    attention_->addWidget(new OfflineWarningDevices(s_));
    attention_->addWidget(new TimezoneWarningDevices(s_));
    attention_->addWidget(new ParentPinWarning(s_));
    attention_->addWidget(new ActivitiesForApprovalWidget(s_));
    attention_->addWidget(new GoalsForApprovalWidget(s_));
    // updateAccount() relies on this stretch being the last item when it inserts the map just
    // before it.
    attention_->addStretch(1);
    column->addWidget(homeVerticalScroll(cards), 1);
    return box;
}

void MobileParentHome::updateAccount()
{
    const std::optional<Account>& account = s_.hub.streams().selectedAccount.currentValue();
    familyName_->setText(account ? account->name() : QString());
    const bool wantsMap = s_.hub.isLocationTrackingEnabled();
    // Returns when the map's presence already matches the setting, so an account delivery that
    // changes only the name leaves the existing map alone.
    if (wantsMap == (map_ != nullptr))
        return;
    if (!wantsMap) {
        // map_ points to the holder by now, so deleting it removes the map view and the margins
        // around it together.
        delete map_;
        map_ = nullptr;
        return;
    }
    std::unique_ptr<QWidget> map = ScreenOpeners::shared().makeView(QStringLiteral("FamilyMapView"),
        QVariantMap { { QStringLiteral("type"), QStringLiteral("COMPACT") } });
    // An empty widget takes the place of a map that could not be made. That keeps map_ non-null,
    // so later deliveries do not ask for the view again.
    map_ = map ? map.release() : new QWidget;
    // A view that already has an object name keeps it; only a nameless one gets the default.
    map_->setObjectName(map_->objectName().isEmpty() ? QStringLiteral("FamilyMapView") : map_->objectName());
    // The map scrolls with the cards, after them: below the scrolling part it took the room of
    // the cards over it, and a short window showed an approval card's buttons under the map.
    auto* holder = new QWidget;
    auto* holderLayout = new QVBoxLayout(holder);
    holderLayout->setContentsMargins(homePanelPadding, 0, homePanelPadding, homePanelGap);
    holderLayout->addWidget(map_);
    // Position count() - 1 is just before the closing stretch. With six attention cards and no
    // learning cards the layout has 7 items, so the map goes in at index 6, after the last card.
    attention_->insertWidget(attention_->count() - 1, holder);
    // From here on map_ means the holder. Leaving it on the inner view would make the later delete
    // leave an empty holder with its margins in the column.
    map_ = holder;
}

// Gives the ids of the members to show, sorted by last session, without the parent's own avatar.
// It reads nothing from the widget, so the result depends on the arguments alone.
QStringList MobileParentHome::orderedIds(const QList<Avatar>& avatars, const std::optional<QString>& ownId,
    const std::optional<HubStreams::LastSessionByDevice>& lastSessions,
    const std::optional<QString>& deviceId)
{
    QList<Avatar> others;
    for (const Avatar& avatar : avatars) {
        // Without an own id nobody is left out.
        if (!ownId || avatar.id() != *ownId)
            others.append(avatar);
    }
    // Stays without a value when no session data has arrived, so the sort can tell that case from
    // data that is present but empty.
    std::optional<AvatarListExtension::LastSessionMap> map;
    if (lastSessions) {
        map.emplace();
        for (auto it = lastSessions->constBegin(); it != lastSessions->constEnd(); ++it) {
            // An entry without a time is kept with an empty Option and not dropped, so the pair of
            // ids still reaches the sort.
            map->insert(Tuple<QString, QString>(it.key().first(), it.key().last()),
                it.value() ? Option<Timestamp>(Timestamp::fromDateTime(*it.value())) : Option<Timestamp>());
        }
    }
    QStringList ids;
    for (const Avatar& avatar : AvatarListExtension::sortByLastSession(others, map, deviceId))
        ids.append(avatar.id());
    return ids;
}

void MobileParentHome::setListOfAvatars(const QList<Avatar>& avatars)
{
    const HubStreams& streams = s_.hub.streams();
    const std::optional<Device> device = s_.hub.selectedDevice();
    const QStringList ids
        = orderedIds(avatars, avatarId_, streams.lastSessionByAvatarAndDevice.currentValue(),
            device ? std::optional<QString>(device->id()) : std::nullopt);
    // The count is compared as well because it includes the own avatar, which the ids leave out.
    // If that avatar joins a list of three others, the ids stay the same but the badge must go
    // from 3 to 4.
    if (shownIds_ == ids && members_ == avatars.size())
        return;
    // Both values must be stored before the call: layOutCards() dereferences shownIds_ and puts
    // members_ in the badge.
    shownIds_ = ids;
    members_ = avatars.size();
    layOutCards();
}

void MobileParentHome::updateSortOfAvatars()
{
    // Runs the current avatars through the same path again; if the new session times do not alter
    // the order, nothing is laid out.
    setListOfAvatars(s_.hub.streams().listOfAvatars.currentValue().value_or(QList<Avatar> {}));
}

void MobileParentHome::layOutCards()
{
    ++listBuilds_;
    const QStringList& ids = *shownIds_;
    badge_->setText(
        LocKey(QStringLiteral("page_user_dialog"), QStringLiteral("select_mode_users")).countText(members_));
    badge_->show();
    listScroll_->show();

    // Cards keep their state when the order changes: they are moved, not made again.
    for (auto it = cards_.begin(); it != cards_.end();) {
        // Every card leaves the layout first, though it remains a live child widget. Only the
        // stretch is left, so the insertions below can use plain indexes. Going from A, B, C to C,
        // A deletes B, then puts C at 0 and A at 1, with the stretch after them.
        list_->removeWidget(it.value());
        if (!ids.contains(it.key())) {
            delete it.value();
            // Continues from the iterator that erase() returns, since the erased one is no longer
            // valid.
            it = cards_.erase(it);
        } else {
            ++it;
        }
    }
    for (qsizetype i = 0; i < ids.size(); ++i) {
        // Gives a null pointer for an id that has no card yet, and only then is one made.
        QWidget* card = cards_.value(ids[i]);
        if (!card) {
            card = makeCard(ids[i]);
            cards_.insert(ids[i], card);
        }
        list_->insertWidget(int(i), card);
    }
}

QWidget* MobileParentHome::makeCard(const QString& avatarId)
{
    std::unique_ptr<QWidget> card = ScreenOpeners::shared().makeView(
        QStringLiteral("FullStyledCard"), QVariantMap { { QStringLiteral("avatarId"), avatarId } });
    QWidget* face = card ? card.release() : homeMemberStandIn(s_.hub.streams(), avatarId);
    // The id is captured by value because the handler outlives this call and the avatarId
    // reference with it.
    auto* well = new InkWellT(
        face, [avatarId] { NavigationService::instance().navigateToAvatarDetails(avatarId); },
        QStringLiteral("family_card_") + avatarId);
    well->setBorderRadius(homeCardRadius);
    well->setHoverColor(KitPalette::color(KitPalette::brandBlue, homeHoverTint));
    well->setCursor(Qt::PointingHandCursor);
    return well;
}

} // namespace zentavo

#include "moc_mobile_parent_home.cpp"
