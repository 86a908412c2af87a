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
#include "widgets/waiting/spinner_widget.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace zentavo {

namespace {

QString modesText(const char* key, const char* page = "page_user")
{
    return LocKey(QString::fromLatin1(page), QString::fromLatin1(key)).text();
}

const QStringList& cardDayKeys()
{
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
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (blocked_ && event->button() == Qt::LeftButton)
            ToastSink::show(modesText("message_mode_disabled", "global"), ToastType::WARNING);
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
    model_ = new ModeListModel([id](const Profile& mode) { return mode.isAvatarRegistered(id); }, this);
    proxy_ = new ModeOrderProxy(*model_, this);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget;
    column_ = new QVBoxLayout(content);
    column_->setContentsMargins(16, 16, 16, 16);
    column_->setSpacing(12);
    scroll->setWidget(content);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);
    connect(model_, &ModeListModel::delivered, this, [this] { rebuild(); });
    HubStreams& streams = s_.hub.streams();
    streams.listOfAvatars.listen(this, [this](const std::optional<QList<Avatar>>& avatars) {
        std::optional<Avatar> found;
        for (const Avatar& avatar : avatars.value_or(QList<Avatar> {})) {
            if (avatar.id() == avatarId_)
                found = avatar;
        }
        if (found == avatar_ && column_->count() > 0)
            return;
        avatar_ = found;
        rebuild();
    });
    streams.listOfProfiles.listen(this, [this](const std::optional<QList<Profile>>& modes) {
        modesKnown_ = modes.has_value();
        model_->setModes(modes.value_or(QList<Profile> {}));
    });
    if (column_->count() == 0)
        rebuild();
}

MobileAvatarModesSettingsTab::~MobileAvatarModesSettingsTab() = default;

std::unique_ptr<QWidget> MobileAvatarModesSettingsTab::makeNamed(
    const UserSettingsServices& services, const QVariantMap& arguments)
{
    return std::make_unique<MobileAvatarModesSettingsTab>(
        services, arguments.value(QStringLiteral("avatarId")).toString());
}

void MobileAvatarModesSettingsTab::expand(const QString& modeId)
{
    expanded_ = expanded_ == modeId ? std::nullopt : std::optional<QString>(modeId);
    rebuild();
}

void MobileAvatarModesSettingsTab::rebuild()
{
    while (QLayoutItem* item = column_->takeAt(0)) {
        if (QWidget* widget = item->widget())
            widget->deleteLater();
        delete item;
    }
    if (!avatar_ || !modesKnown_) {
        column_->addWidget(
            new SpinnerWidget(KitPalette::color(KitPalette::accentBlue), 50), 1, Qt::AlignCenter);
        return;
    }
    column_->addWidget(infoBox());
    for (int row = 0; row < proxy_->rowCount(); ++row)
        column_->addWidget(card(proxy_->mode(row)));
    column_->addStretch(1);
}

QWidget* MobileAvatarModesSettingsTab::infoBox()
{
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("modes_info_box"));
    box->setAttribute(Qt::WA_StyledBackground);
    box->setStyleSheet(QStringLiteral("#modes_info_box { background: %1; border-radius: 12px; }")
                           .arg(KitPalette::color(KitPalette::lightBorder).name()));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(12, 8, 12, 8);
    auto* text = new PlainLabel(modesText("modes_tooltip_text") + QLatin1Char(' ') + avatar_->name(), box);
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

QWidget* MobileAvatarModesSettingsTab::card(const Profile& mode)
{
    const QString name = mode.displayName();
    const bool enabled = !mode.blocked();
    const QColor grey = KitPalette::color(KitPalette::mutedGrey);
    const QColor dark = enabled ? KitPalette::color(KitPalette::darkText) : grey;
    const QColor accent = enabled ? QColor::fromRgba(static_cast<QRgb>(mode.fields().bgColor)) : grey;
    auto* card = new QWidget;
    card->setObjectName(QStringLiteral("tid_mode_card_") + mode.id());
    card->setAttribute(Qt::WA_StyledBackground);
    card->setStyleSheet(
        QStringLiteral("QWidget#%1 { background: %2; border: 1px solid %3; border-radius: 12px; }")
            .arg(card->objectName(), KitPalette::color(KitPalette::white).name(),
                KitPalette::color(KitPalette::border).name()));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(6);
    auto* head = new QHBoxLayout;
    head->addWidget(
        new ModeImageWidget(40, mode, enabled ? std::nullopt : std::optional<QColor>(grey), card));
    QString shownName = name;
    if (!shownName.isEmpty())
        shownName[0] = shownName.at(0).toUpper();
    auto* title = new PlainLabel(shownName, card);
    title->setObjectName(QStringLiteral("tid_mode_name_") + name);
    KitTextStyle::boldFace(16, dark).applyTo(title);
    head->addWidget(title, 1);
    const QString modeId = mode.id();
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
    const auto now = s_.time.now();
    for (int i = 0; i < cardDayKeys().size(); ++i) {
        const QString day = cardDayKeys().at(i);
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
    auto* toggle = new ProgressButton(ProgressButton::Params {
        .id = toggleId,
        .onPressed =
            [self, modeId] {
                // After the press has finished with the button this rebuild removes.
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
    auto* divider = new QFrame(card);
    divider->setFrameShape(QFrame::HLine);
    divider->setStyleSheet(QStringLiteral("color: %1;").arg(KitPalette::color(KitPalette::border).name()));
    column->addWidget(divider);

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
    on->setEnabled(enabled);
    link->addWidget(on);
    column->addWidget(linkRow);
    return card;
}

QCoro::Task<Outcome<void>> MobileAvatarModesSettingsTab::setLinked(QString modeId, bool linked)
{
    // Only the one smart id: another device may have changed the list meanwhile.
    const DocumentList smartId { Avatar::getSmartId(avatarId_) };
    DocumentMap change { { QStringLiteral("linkedSmartIds"),
        linked ? FieldValue::arrayUnion(smartId) : FieldValue::arrayRemove(smartId) } };
    QCoro::Task<Outcome<void>> writing = s_.profiles.update(modeId, change);
    const Outcome<void> written = co_await std::move(writing);
    if (!written.ok())
        ToastSink::show(written.error().message(), ToastType::ERROR);
    else
        ToastSink::show(modesText("message_save", "global"));
    co_return written;
}

} // namespace zentavo

#include "moc_mobile_avatar_modes_settings_tab.cpp"
