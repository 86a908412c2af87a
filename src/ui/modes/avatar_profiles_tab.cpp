/*
 * Moves data one way: the hub's modes go into model_, proxy_ orders them, syncCards keeps one card
 * for each shown id, and build hands the cards a new View for the selected weekday. A switched
 * card goes the other way through setLinked, which writes to the store and changes no card itself.
 * The day tabs and the timer only ask for another render through updState. listening_ is raised in
 * postInit and lowered in dispose, and deliveries outside that span are dropped.
 */
#include "ui/modes/avatar_profiles_tab.h"

#include "cloud/field_value.h"
#include "foundation/app_constants.h"
#include "foundation/clock_source.h"
#include "foundation/loc_key.h"
#include "foundation/log_service.h"
#include "foundation/time_service.h"
#include "foundation/toast_sink.h"
#include "hub/hub_streams.h"
#include "hub/selected_dependencies_service.h"
#include "services/profile_service.h"
#include "ui/modes/avatar_mode_card.h"
#include "ui/modes/last_available_mode_check_dialog.h"
#include "ui/modes/mode_slots.h"
#include "ui/modes/modes_services.h"
#include "widgets/layout/screen_frame.h"
#include "widgets/mode/mode_list_model.h"
#include "widgets/mode/mode_order_proxy.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/waiting/spinner_widget.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace zentavo {

namespace {
constexpr qint64 refreshMs = 60'000;

QString tabText(const char* page, const char* key)
{
    return LocKey(QString::fromLatin1(page), QString::fromLatin1(key)).text();
}
} // namespace

// Only widgets, models and their connections are made here; the day tabs, the hub's stream and the
// timer wait for postInit.
AvatarProfilesTab::AvatarProfilesTab(const ModesServices& services, QString avatarId, QWidget* parent)
    : BaseState(&services.holder, parent)
    , s_(services)
    , avatarId_(std::move(avatarId))
{
    setObjectName(QStringLiteral("AvatarProfilesTab"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // The filter gets its own copy of the id, so it does not reach into the tab.
    const QString id = avatarId_;
    model_
        = std::make_unique<ModeListModel>([id](const Profile& mode) { return mode.isAvatarRegistered(id); });
    // The proxy is built on the model. It is declared after it in the class and so is destroyed
    // before it; keep that order.
    proxy_ = std::make_unique<ModeOrderProxy>(*model_);

    frame_ = ScreenFrame::filling(this);
    frame_->spinner()->setObjectName(QStringLiteral("avatar_profiles_loading"));

    body_ = new QWidget(this);
    body_->setObjectName(QStringLiteral("avatar_profiles_panel"));
    auto* column = new QVBoxLayout(body_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    tabRow_ = new QWidget(body_);
    column->addWidget(tabRow_);
    auto* scroll = new QScrollArea(body_);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* list = new QWidget(scroll);
    list->setObjectName(QStringLiteral("avatar_profiles_list"));
    cardColumn_ = new QVBoxLayout(list);
    cardColumn_->setContentsMargins(0, 0, 0, 0);
    cardColumn_->setSpacing(12);
    // This stretch stays the last item, because syncCards inserts the cards at the indexes before
    // it. It keeps a short list at the top.
    cardColumn_->addStretch(1);
    scroll->setWidget(list);
    column->addWidget(scroll, 1);
    frame_->addContent(body_);

    // These four signals cover changes in which rows exist and in their order. A change inside a
    // mode that moves nothing reaches its card through the updState that follows setModes.
    connect(proxy_.get(), &QAbstractItemModel::layoutChanged, this, &AvatarProfilesTab::syncCards);
    connect(proxy_.get(), &QAbstractItemModel::rowsInserted, this, &AvatarProfilesTab::syncCards);
    connect(proxy_.get(), &QAbstractItemModel::rowsRemoved, this, &AvatarProfilesTab::syncCards);
    connect(proxy_.get(), &QAbstractItemModel::modelReset, this, &AvatarProfilesTab::syncCards);
}

AvatarProfilesTab::~AvatarProfilesTab()
{
    // Called from a destructor, this runs this class's dispose, at a time when the models and the
    // timer handle still exist.
    dispose();
}

void AvatarProfilesTab::dispose()
{
    // The stream's listener is tied to the tab's life, not to dispose, so the flag is what stops
    // deliveries to a disposed tab that still exists.
    listening_ = false;
    refresh_.cancel();
    BaseState::dispose();
}

QCoro::Task<void> AvatarProfilesTab::postInit()
{
    // Today is fixed for the tab's life: after midnight the mark stays where it was.
    today_ = s_.time.dateTimeNow().date().dayOfWeek() - 1;
    // Qt numbers Monday 1 and Sunday 7, so a Wednesday gives index 2. Both fields must be set
    // before buildTabs, which uses them to mark and check the tabs.
    selectedDay_ = today_;
    buildTabs();
    // Raised before listen so that a delivery made during that call is not dropped. It also lets
    // build run while initialisation is still under way.
    listening_ = true;
    s_.hub.streams().listOfProfiles.listen(this, [this](const std::optional<QList<Profile>>& modes) {
        if (!listening_)
            return;
        // A delivery without a list counts as an empty one.
        model_->setModes(modes.value_or(QList<Profile> {}));
        updState();
    });
    refresh_ = ClockSource::periodic(refreshMs, this, [this] { updState(); });
    frame_->showContent(body_);
    updState();
    co_return;
}

void AvatarProfilesTab::buildTabs()
{
    auto* row = new QHBoxLayout(tabRow_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    const QStringList days = AppConstants::DAYS_FULL_MODES();
    const QString blue = KitPalette::color(KitPalette::brandBlue).name();
    const QString grey = KitPalette::label().name(QColor::HexArgb);
    const QString line = KitPalette::color(KitPalette::border).name();
    for (int i = 0; i < days.size(); ++i) {
        QString label = days.at(i);
        if (i == today_)
            label += QStringLiteral(" (") + tabText("date_selection_type", "today").toLower()
                + QLatin1Char(')');
        auto* tab = new QPushButton(label, tabRow_);
        // The object name comes from the bare day, so it does not vary with the mark for today.
        tab->setObjectName(QStringLiteral("days_tab_") + days.at(i).toLower());
        tab->setCheckable(true);
        tab->setCursor(Qt::PointingHandCursor);
        tab->setStyleSheet(
            QStringLiteral("QPushButton { border: none; border-bottom: 2px solid %3; padding: 10px 8px;"
                           " color: %2; background: transparent; }"
                           " QPushButton:checked { color: %1; border-bottom: 2px solid %1; }")
                .arg(blue, grey, line));
        connect(tab, &QPushButton::clicked, this, [this, i] { selectDay(i); });
        row->addWidget(tab, 1);
        tabs_.append(tab);
    }
    for (int i = 0; i < tabs_.size(); ++i)
        tabs_.at(i)->setChecked(i == selectedDay_);
}

void AvatarProfilesTab::selectDay(int index)
{
    // An index outside the tabs leaves the selection alone. Before buildTabs has run there are no
    // tabs, so every index is refused.
    if (index < 0 || index >= tabs_.size())
        return;
    selectedDay_ = index;
    // The buttons are checkable and in no group, so a click toggles only the clicked one, and
    // would uncheck the tab already chosen. Setting them all restores exactly one checked tab.
    for (int i = 0; i < tabs_.size(); ++i)
        tabs_.at(i)->setChecked(i == selectedDay_);
    updState();
}

// Gives nothing both while no list of children has arrived and when the child is not in it; build
// then passes an empty name.
std::optional<Avatar> AvatarProfilesTab::avatar() const
{
    const std::optional<QList<Avatar>>& avatars = s_.hub.streams().listOfAvatars.currentValue();
    if (!avatars)
        return std::nullopt;
    for (const Avatar& avatar : *avatars) {
        if (avatar.id() == avatarId_)
            return avatar;
    }
    return std::nullopt;
}

QList<AvatarModeCard*> AvatarProfilesTab::cards() const
{
    QList<AvatarModeCard*> shown;
    for (int i = 0; i < cardColumn_->count(); ++i) {
        // The trailing stretch has no widget, so the cast gives null and skips it.
        if (auto* card = qobject_cast<AvatarModeCard*>(cardColumn_->itemAt(i)->widget()))
            shown.append(card);
    }
    return shown;
}

void AvatarProfilesTab::syncCards()
{
    const QStringList ids = proxy_->shownIds();
    for (auto it = cardsById_.begin(); it != cardsById_.end();) {
        if (ids.contains(it.key())) {
            ++it;
            continue;
        }
        // Deleting the card also removes it from the column. erase returns the next entry, which
        // is why this path does not advance the iterator itself.
        delete it.value();
        it = cardsById_.erase(it);
    }
    QPointer<AvatarProfilesTab> self(this);
    for (int row = 0; row < ids.size(); ++row) {
        AvatarModeCard* card = cardsById_.value(ids.at(row));
        if (!card) {
            card = new AvatarModeCard([self](const Profile& mode) -> QCoro::Task<bool> {
                if (!self)
                    co_return false;
                QCoro::Task<bool> asking = LastAvailableModeCheckDialog::ask(
                    self, self->s_, mode, self->avatarId_, LastModeAction::UNLINK);
                co_return co_await std::move(asking);
            });
            connect(card, &AvatarModeCard::linkChanged, this, [this](const Profile& mode, bool linked) {
                // The outcome can be dropped here because setLinked shows the toast for it.
                setLinked(mode, linked).then([](const Outcome<void>&) {});
            });
            cardsById_.insert(ids.at(row), card);
        }
        // Each card is taken out and put back at its row, so existing cards are moved, not
        // rebuilt. Going from A, B, C to C, A, B, row 0 lifts C to the front, and the later rows
        // find A and B in place. For a new card the removal does nothing.
        cardColumn_->removeWidget(card);
        cardColumn_->insertWidget(row, card);
    }
    // New cards are still empty at this point and get their first View here.
    build();
}

void AvatarProfilesTab::build()
{
    if (!initialised() && !listening_)
        return;
    // One index serves both the tabs and the day keys, so the two lists must be in the same order.
    const QString dayKey = ModeSlots::dayKeys().value(selectedDay_);
    // The clock is read before the loop, so all cards of one render show the same moment.
    const Timestamp now = s_.time.now();
    const QDateTime localNow = s_.time.dateTimeNow();
    const std::optional<Avatar> child = avatar();
    for (int row = 0; row < proxy_->rowCount(); ++row) {
        const Profile& mode = proxy_->mode(row);
        AvatarModeCard* card = cardsById_.value(mode.id());
        // A row can lack a card until syncCards has handled the change; that method calls build
        // again once the card exists.
        if (!card)
            continue;
        card->setView(AvatarModeCard::View {
            .mode = mode,
            .dayKey = dayKey,
            .isToday = selectedDay_ == today_,
            .now = now,
            .localNow = localNow,
            .avatarName = child ? child->name() : QString(),
            .linked = mode.isAvatarRegistered(avatarId_),
        });
    }
}

QCoro::Task<Outcome<void>> AvatarProfilesTab::setLinked(Profile mode, bool linked)
{
    // Without a child's id there is no entry to write; the call logs this and reports success
    // without touching the store.
    if (avatarId_.isEmpty()) {
        s_.log.debug(QStringLiteral("avatarId is null"));
        co_return Outcome<void>::success();
    }
    // Only the one entry, as an array change the store applies to the stored list: a whole
    // mode from this copy would undo an edit made meanwhile.
    const DocumentList entry { Avatar::getSmartId(avatarId_) };
    DocumentMap change { { QStringLiteral("linkedSmartIds"),
        linked ? FieldValue::arrayUnion(entry) : FieldValue::arrayRemove(entry) } };
    // The tab can be destroyed while the store works. After the wait no member is used without
    // this check; the caller still gets the outcome, but no toast is shown.
    QPointer<AvatarProfilesTab> self(this);
    QCoro::Task<Outcome<void>> updating = s_.profiles.update(mode.id(), change);
    const Outcome<void> outcome = co_await std::move(updating);
    if (!self)
        co_return outcome;
    if (outcome.ok())
        ToastSink::show(tabText("global", "message_save"), ToastType::SUCCESS);
    else
        ToastSink::show(outcome.error().message(), ToastType::ERROR);
    co_return outcome;
}

} // namespace zentavo

#include "moc_avatar_profiles_tab.cpp"
