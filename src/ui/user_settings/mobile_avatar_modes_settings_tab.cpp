/*
 * Shows one member's modes as a column of cards, each with its time slots and a switch that links
 * the mode to the member. Two hub streams feed it: the avatar list supplies the member and the
 * head box, and the profile list goes through a model, which gathers changed ids until it signals
 * a delivery. Both paths end in showModes, which keeps the loading view until the member and the
 * modes are known and then hands the ordered ids to the lazy list, whose callback builds a card
 * per id. Presses write to the store or open other views; opening a card's full week only changes
 * local state.
 */
#include "ui/user_settings/mobile_avatar_modes_settings_tab.h"

#include "cloud/field_value.h"
#include "foundation/app_constants.h"
#include "foundation/loc_key.h"
#include "foundation/string_extensions.h"
#include "foundation/time_service.h"
#include "foundation/toast_sink.h"
#include "hub/hub_streams.h"
#include "hub/selected_dependencies_service.h"
#include "services/profile_service.h"
#include "ui/user_settings/user_settings_services.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/fields/switch_field.h"
#include "widgets/images/mode_image_widget.h"
#include "widgets/layout/divider.h"
#include "widgets/layout/lazy_card_column.h"
#include "widgets/layout/rounded_box.h"
#include "widgets/layout/screen_frame.h"
#include "widgets/mode/mode_list_model.h"
#include "widgets/mode/mode_order_proxy.h"
#include "widgets/navigation/navigation_service.h"
#include "widgets/navigation/navigator.h"
#include "widgets/navigation/screen_openers.h"
#include "widgets/overlay/blurred_popup.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"
#include "widgets/theme/material_icon_font.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPointer>
#include <QVBoxLayout>

namespace zentavo {

namespace {

// Looks a text up by page and key at the moment of the call. Most callers use the default page;
// shared texts name another one, such as "global" or "switch_mode".
QString modesText(const char* key, const char* page = "page_user")
{
    return LocKey(QString::fromLatin1(page), QString::fromLatin1(key)).text();
}

const QStringList& cardDayKeys()
{
    // The order matters: the index of a key here also picks the full day name in card, so Monday
    // must stay at index 0 in both lists.
    static const QStringList keys { QStringLiteral("mon"), QStringLiteral("tue"), QStringLiteral("wed"),
        QStringLiteral("thu"), QStringLiteral("fri"), QStringLiteral("sat"), QStringLiteral("sun") };
    return keys;
}

// The switch row of a blocked mode: a tap says why the switch does not move.
class BlockedRow : public QWidget {
public:
    explicit BlockedRow(bool blocked, QWidget* parent = nullptr)
        : QWidget(parent)
        , blocked_(blocked)
    {
    }

protected:
    // Acts on release of the left button and only when the mode is blocked; for other modes the
    // row is a plain container.
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (blocked_ && event->button() == Qt::LeftButton)
            ToastSink::show(modesText("message_mode_disabled", "global"), ToastType::WARNING);
        // The base handler ignores the event, so Qt still offers the release to the parent widget.
        QWidget::mouseReleaseEvent(event);
    }

private:
    bool blocked_;
};

} // namespace

MobileAvatarModesSettingsTab::MobileAvatarModesSettingsTab(
    const UserSettingsServices& services, QString avatarId, QWidget* parent)
    : QWidget(parent)
    , s_(services)
    , avatarId_(std::move(avatarId))
{
    setObjectName(QStringLiteral("MobileAvatarModesSettingsTab"));
    const QString id = avatarId_;
    // The predicate tells the model whether this member is linked to a mode. It holds its own copy
    // of the id and so does not reach back into the widget.
    model_ = new ModeListModel([id](const Profile& mode) { return mode.isAvatarRegistered(id); }, this);
    proxy_ = new ModeOrderProxy(*model_, this);
    frame_ = ScreenFrame::filling(this);
    list_
        = new LazyCardColumn([this](const QString& modeId, QWidget* parent) { return card(modeId, parent); },
            QMargins(16, 16, 16, 16), 12, this);
    frame_->addContent(list_);
    // Only collects ids; nothing is redrawn here. The range includes both ends, so rows 2 to 4 add
    // three ids, which wait in changed_ until showModes takes them.
    connect(
        model_, &ModeListModel::dataChanged, this, [this](const QModelIndex& top, const QModelIndex& bottom) {
            for (int row = top.row(); row <= bottom.row(); ++row)
                changed_.insert(model_->mode(row).id());
        });
    connect(model_, &ModeListModel::delivered, this, [this] { showModes(); });
    // The model, list and frame are created before the listeners are attached, because the
    // handlers use them as soon as a value comes in.
    HubStreams& streams = s_.hub.streams();
    streams.listOfAvatars.listen(
        this, [this](const std::optional<QList<Avatar>>& avatars) { setAvatars(avatars); });
    streams.listOfProfiles.listen(this, [this](const std::optional<QList<Profile>>& modes) {
        // Set before setModes, since the delivery it leads to runs showModes, which reads this
        // flag. An absent value clears the model and means loading, while an empty list counts as
        // known and shows no cards.
        modesKnown_ = modes.has_value();
        model_->setModes(modes.value_or(QList<Profile> {}));
    });
}

MobileAvatarModesSettingsTab::~MobileAvatarModesSettingsTab() = default;

std::unique_ptr<QWidget> MobileAvatarModesSettingsTab::makeNamed(
    const UserSettingsServices& services, const QVariantMap& arguments)
{
    // A missing argument turns into an empty id; the tab then stays on the loading view as long as
    // no avatar carries that id.
    return std::make_unique<MobileAvatarModesSettingsTab>(
        services, arguments.value(QStringLiteral("avatarId")).toString());
}

// Picks this tab's member out of the delivered list and redraws only if the name changed, the
// member appeared or vanished, or this is the first delivery. The comparison has to come before
// avatar_ is replaced.
void MobileAvatarModesSettingsTab::setAvatars(const std::optional<QList<Avatar>>& avatars)
{
    std::optional<Avatar> found;
    for (const Avatar& avatar : avatars.value_or(QList<Avatar> {})) {
        if (avatar.id() == avatarId_)
            found = avatar;
    }
    // The cards show only the member's name: other changes of the member leave them.
    const bool renamed
        = found.has_value() != avatar_.has_value() || (found && found->name() != avatar_->name());
    // Without this, a first delivery that lacks the member would look like no change, because both
    // sides are empty.
    const bool first = !avatarsKnown_;
    avatarsKnown_ = true;
    avatar_ = found;
    if (!renamed && !first)
        return;
    // Cards carry the name in the switch text and in an object name, so showModes must build them
    // afresh rather than keep them.
    stale_ = true;
    list_->setHead(avatar_ ? infoBox() : nullptr);
    showModes();
}

// Keeps at most one card open and toggles it. With A open, a press on B marks both A and B as
// changed and leaves B open; a second press on B marks only B and leaves none open.
void MobileAvatarModesSettingsTab::expand(const QString& modeId)
{
    QSet<QString> changed { modeId };
    if (expanded_)
        changed.insert(*expanded_);
    expanded_ = expanded_ == modeId ? std::nullopt : std::optional<QString>(modeId);
    list_->setIds(list_->ids(), changed);
}

void MobileAvatarModesSettingsTab::showModes()
{
    // Returns before changed_ and stale_ are consumed, so what was gathered while loading is still
    // there for the first pass that shows content.
    if (!avatar_ || !modesKnown_) {
        frame_->showLoading();
        return;
    }
    QSet<QString> changed;
    // The swap empties changed_ in the same step, so an id is handed to the list once per reported
    // change.
    changed.swap(changed_);
    // A card shows today's slots: a new day builds every card again.
    const QString today = s_.time.getWeekDayName();
    if (stale_ || today != cardsDay_) {
        stale_ = false;
        cardsDay_ = today;
        // Emptying the list first drops the cards it holds; otherwise ids that stay the same would
        // keep their old card.
        list_->setIds({});
    }
    list_->setIds(proxy_->shownIds(), changed);
    frame_->showContent();
}

// Reads avatar_ without a check, so call it only while a member is held, as setAvatars does.
QWidget* MobileAvatarModesSettingsTab::infoBox()
{
    auto* box = new RoundedBox(KitPalette::color(KitPalette::lightBorder), std::nullopt, 12);
    box->setObjectName(QStringLiteral("modes_info_box"));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(12, 8, 12, 8);
    // The member's name in bold; both texts escaped, as the name is typed by a person.
    auto* text = new PlainLabel(modesText("modes_tooltip_text").toHtmlEscaped() + QStringLiteral(" <b>")
            + avatar_->name().toHtmlEscaped() + QStringLiteral("</b>"),
        box);
    text->setObjectName(QStringLiteral("modes_info_text"));
    text->setTextFormat(Qt::RichText);
    text->setWordWrap(true);
    KitTextStyle::regular(13, KitPalette::color(KitPalette::darkText)).applyTo(text);
    row->addWidget(text, 1);
    const QString linkId
        = LocKey(QStringLiteral("page_user"), QStringLiteral("modes_tooltip_ctr")).joinedKey();
    auto* link = new ProgressButton(ProgressButton::Params {
        .id = linkId,
        .onPressed =
            [this] {
                // The settings view goes, then the modes page shows.
                BlurredPopup::close(this);
                NavigationService::instance().navigateToModes();
            },
        .styles = ButtonStyles::PRIMARY_WHITE(),
        .text = modesText("modes_tooltip_ctr") + QStringLiteral(" \u2197"),
    });
    link->setObjectName(linkId);
    row->addWidget(link);
    return box;
}

// Builds one card from the current model, for the list's callback. Gives nullptr when the id has
// left the model or no member is held. State such as open or blocked is read here once, so a
// change shows only after the card is built again.
QWidget* MobileAvatarModesSettingsTab::card(const QString& modeId, QWidget* parent)
{
    const int row = model_->rowOf(modeId);
    if (row < 0 || !avatar_)
        return nullptr;
    // This reference serves only during the build. The handlers below capture modeId instead,
    // because they run later, when the model may hold other data.
    const Profile& mode = model_->mode(row);
    const QString name = mode.displayName();
    const bool enabled = !mode.blocked();
    const QColor grey = KitPalette::color(KitPalette::mutedGrey);
    const QColor dark = enabled ? KitPalette::color(KitPalette::darkText) : grey;
    // The stored number is read as alpha, red, green, blue: 0xFF3366CC gives an opaque colour with
    // red 0x33, green 0x66 and blue 0xCC. A blocked mode ignores it and goes grey.
    const QColor accent = enabled ? QColor::fromRgba(static_cast<QRgb>(mode.fields().bgColor)) : grey;
    // Painted rather than styled: a style sheet here would be inherited by everything inside.
    auto* card = new RoundedBox(
        KitPalette::color(KitPalette::white), KitPalette::color(KitPalette::border), 12, parent);
    card->setObjectName(QStringLiteral("tid_mode_card_") + mode.id());
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(6);
    auto* head = new QHBoxLayout;
    head->addWidget(
        new ModeImageWidget(40, mode, enabled ? std::nullopt : std::optional<QColor>(grey), card));
    QString shownName = name;
    // The check is needed because an empty name has no character 0. "school" is shown as "School",
    // while the object names below keep the name as stored.
    if (!shownName.isEmpty())
        shownName[0] = shownName.at(0).toUpper();
    auto* title = new PlainLabel(shownName, card);
    title->setObjectName(QStringLiteral("tid_mode_name_") + name);
    KitTextStyle::boldFace(16, dark).applyTo(title);
    head->addWidget(title, 1);
    QPointer<MobileAvatarModesSettingsTab> self(this);
    const QString editId = QStringLiteral("tid_mode_edit_") + name;
    auto* edit = new ProgressButton(ProgressButton::Params {
        .id = editId,
        .onPressed =
            [self, modeId] {
                if (self)
                    ScreenOpeners::shared()
                        .openMobileModeView(self, MobileModeViewArguments { .modeId = modeId, .tabIndex = 0 })
                        .then([] {});
            },
        .styles = ButtonStyles::CUSTOM_OUTLINED(accent),
        .text = modesText("edit", "global"),
    });
    edit->setObjectName(editId);
    head->addWidget(edit);
    column->addLayout(head);

    const QString today = s_.time.getWeekDayName();
    const bool open = expanded_ == modeId;
    // Read once, so the slot texts of one card are worded against the same moment.
    const auto now = s_.time.now();
    for (int i = 0; i < cardDayKeys().size(); ++i) {
        const QString day = cardDayKeys().at(i);
        // A closed card keeps just today's row and an open one shows the seven days. This relies
        // on getWeekDayName using the same short keys, such as "wed".
        if (!open && day != today)
            continue;
        const QString rowId = QStringLiteral("tid_mode_") + name + QStringLiteral("_day_") + day;
        auto* line = new QHBoxLayout;
        QString label = AppConstants::DAYS_FULL_MODES().value(i);
        auto* dayLabel = new PlainLabel(QString(), card);
        dayLabel->setObjectName(rowId);
        if (day == today) {
            label += QStringLiteral(" (") + modesText("today", "date_selection_type").toLower()
                + QLatin1Char(')');
            KitTextStyle::boldFace(13, dark).applyTo(dayLabel);
        } else {
            KitTextStyle::regular(13, dark).applyTo(dayLabel);
        }
        dayLabel->setText(label);
        line->addWidget(dayLabel, 1);
        auto* slotLines = new QVBoxLayout;
        const QList<TimeSlot> daySlots = mode.getTimeSlots(day);
        // A day without slots gets one grey line instead of an empty space beside its name.
        if (daySlots.isEmpty()) {
            auto* none = new PlainLabel(modesText("not_available"), card);
            none->setObjectName(rowId + QStringLiteral("_not_available"));
            KitTextStyle::regular(13, grey).applyTo(none);
            slotLines->addWidget(none);
        }
        for (const TimeSlot& slot : daySlots) {
            const QString text = slot.toFriendlyString(now);
            auto* shown = new PlainLabel(text, card);
            shown->setObjectName(rowId + QLatin1Char('_') + text);
            KitTextStyle::regular(13, dark).applyTo(shown);
            slotLines->addWidget(shown, 0, Qt::AlignRight);
        }
        line->addLayout(slotLines);
        column->addLayout(line);
    }
    const QString toggleId = QStringLiteral("tid_show_all_") + name;
    // The caption follows the open state at build time. It flips because expand names this card as
    // changed.
    auto* toggle = new ProgressButton(ProgressButton::Params {
        .id = toggleId,
        .onPressed =
            [self, modeId] {
                // After the press has finished with the button whose card goes.
                QMetaObject::invokeMethod(
                    self,
                    [self, modeId] {
                        if (self)
                            self->expand(modeId);
                    },
                    Qt::QueuedConnection);
            },
        .styles = ButtonStyles::PRIMARY_WHITE(),
        .text = (open ? modesText("hide_all", "switch_mode") + QStringLiteral(" \u25B4")
                      : modesText("show_all", "switch_mode") + QStringLiteral(" \u25BE")),
    });
    toggle->setObjectName(toggleId);
    column->addWidget(toggle, 0, Qt::AlignLeft);
    column->addWidget(new Divider(card));

    auto* linkRow = new BlockedRow(!enabled, card);
    auto* link = new QHBoxLayout(linkRow);
    link->setContentsMargins(0, 0, 0, 0);
    auto* allow
        = new PlainLabel(StringExtensions::inject(modesText("allow_mode_for"), avatar_->name()), linkRow);
    KitTextStyle::regular(14, dark).applyTo(allow);
    link->addWidget(allow, 1);
    const bool linked = mode.isAvatarRegistered(avatarId_);
    auto* on = new SwitchField(SwitchField::Params {
        .value = linked,
        .onChanged =
            [self, modeId](bool value) {
                if (self)
                    self->setLinked(modeId, value).then([](const Outcome<void>&) {});
            },
        .readOnly = !enabled,
    });
    on->setObjectName(QStringLiteral("tid_switch_mode_") + name + QStringLiteral("_for_") + avatar_->name());
    // A disabled Qt widget does not handle mouse events, so a tap on the switch can pass up to the
    // row, which explains the block.
    on->setEnabled(enabled);
    link->addWidget(on);
    column->addWidget(linkRow);
    return card;
}

// Links or unlinks the member for one mode and reports the result in a toast, so callers may drop
// the returned outcome. The id is taken by value because the coroutine outlives the press that
// started it.
QCoro::Task<Outcome<void>> MobileAvatarModesSettingsTab::setLinked(QString modeId, bool linked)
{
    // Only the one smart id: another device may have changed the list meanwhile.
    const DocumentList smartId { Avatar::getSmartId(avatarId_) };
    // Adding an id that is already listed, or removing one that is not, leaves the list as it was,
    // so a repeated write does no harm.
    DocumentMap change { { QStringLiteral("linkedSmartIds"),
        linked ? FieldValue::arrayUnion(smartId) : FieldValue::arrayRemove(smartId) } };
    QCoro::Task<Outcome<void>> writing = s_.profiles.update(modeId, change);
    // From here on only locals and static calls are used, since the tab may be closed before the
    // write returns. Keep members out of the part below.
    const Outcome<void> written = co_await std::move(writing);
    if (!written.ok())
        ToastSink::show(written.error().message(), ToastType::ERROR);
    else
        ToastSink::show(modesText("message_save", "global"));
    co_return written;
}

} // namespace zentavo

#include "moc_mobile_avatar_modes_settings_tab.cpp"
