/*
 * Shows one avatar's seven weekday allowances and its multipliers, and writes edits back field by
 * field. The avatar stream drives the tab: setAvatars() picks the avatar by id, and rebuild()
 * redraws the column or shows the loading state. Edits do not touch avatar_; they go to the avatar
 * service, and the screen follows when the stream delivers the changed avatar. Callbacks and
 * coroutines that may outlive the tab hold a QPointer and test it first.
 */
#include "ui/user_settings/mobile_avatar_base_time_settings_tab.h"

#include "foundation/app_constants.h"
#include "foundation/loc_key.h"
#include "foundation/toast_sink.h"
#include "hub/hub_streams.h"
#include "hub/selected_dependencies_service.h"
#include "model/account.h"
#include "services/avatar_service.h"
#include "services/learning_cards_service.h"
#include "ui/user_settings/user_settings_services.h"
#include "widgets/buttons/zt_icon_button.h"
#include "widgets/cards/allowance_day_card.h"
#include "widgets/fields/multiplier_field.h"
#include "widgets/layout/screen_frame.h"
#include "widgets/navigation/screen_openers.h"
#include "widgets/text/help_icon.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"
#include "widgets/theme/material_icon_font.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace zentavo {

namespace {

// The order is the contract: position 0 is Monday and 6 is Sunday, matching dayAt() and the titles
// taken by index in dayCard(). The strings are also the path segments written by apply().
const QStringList& weekDayKeys()
{
    static const QStringList keys { QStringLiteral("mon"), QStringLiteral("tue"), QStringLiteral("wed"),
        QStringLiteral("thu"), QStringLiteral("fri"), QStringLiteral("sat"), QStringLiteral("sun") };
    return keys;
}

QString tabText(const char* key, const char* page = "page_user")
{
    return LocKey(QString::fromLatin1(page), QString::fromLatin1(key)).text();
}

// Maps a position in weekDayKeys() to its stored day; 0 gives mon() and 6 reaches sun() through
// the default branch.
const Day& dayAt(const Allowances& allowances, int index)
{
    switch (index) {
    case 0:
        return allowances.mon();
    case 1:
        return allowances.tue();
    case 2:
        return allowances.wed();
    case 3:
        return allowances.thu();
    case 4:
        return allowances.fri();
    case 5:
        return allowances.sat();
    default:
        return allowances.sun();
    }
}

} // namespace

// The services are held by reference and must outlive the tab. The column lives inside the scroll
// area's content widget, so rebuild() can empty and refill it without replacing the scroll area.
MobileAvatarBaseTimeSettingsTab::MobileAvatarBaseTimeSettingsTab(
    const UserSettingsServices& services, QString avatarId, QWidget* parent)
    : QWidget(parent)
    , s_(services)
    , avatarId_(std::move(avatarId))
{
    setObjectName(QStringLiteral("MobileAvatarBaseTimeSettingsTab"));
    frame_ = ScreenFrame::filling(this);
    auto* scroll = new QScrollArea(frame_);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget;
    column_ = new QVBoxLayout(content);
    column_->setContentsMargins(16, 16, 16, 16);
    column_->setSpacing(12);
    scroll->setWidget(content);
    frame_->addContent(scroll);
    // Registered after frame_ and column_ exist, because a delivery leads to rebuild(), which uses
    // both.
    s_.hub.streams().listOfAvatars.listen(
        this, [this](const std::optional<QList<Avatar>>& avatars) { setAvatars(avatars); });
    // If no delivery has found the avatar by now, this draws the loading state; if one has, the
    // cards are already there and are not built twice.
    if (!avatar_)
        rebuild();
}

// An absent avatarId argument becomes an empty string, and the tab then stays in its loading state
// unless a listed avatar has that id.
std::unique_ptr<QWidget> MobileAvatarBaseTimeSettingsTab::makeNamed(
    const UserSettingsServices& services, const QVariantMap& arguments)
{
    return std::make_unique<MobileAvatarBaseTimeSettingsTab>(
        services, arguments.value(QStringLiteral("avatarId")).toString());
}

// A missing list counts as an empty one, so the avatar is dropped and the tab returns to loading.
// An unchanged avatar keeps the present widgets, and with them text being typed, when changes to
// other avatars arrive.
void MobileAvatarBaseTimeSettingsTab::setAvatars(const std::optional<QList<Avatar>>& avatars)
{
    std::optional<Avatar> found;
    for (const Avatar& avatar : avatars.value_or(QList<Avatar> {})) {
        if (avatar.id() == avatarId_)
            found = avatar;
    }
    // The count is zero while loading is shown, so that state does not take the shortcut.
    if (found == avatar_ && column_->count() > 0)
        return;
    avatar_ = found;
    rebuild();
}

void MobileAvatarBaseTimeSettingsTab::rebuild()
{
    // takeAt() hands over the layout item but not its widget, so the two are released separately.
    // The widget goes through deleteLater() because a rebuild can be triggered by a signal from
    // one of these very widgets. The stretch at the end is an item without a widget.
    while (QLayoutItem* item = column_->takeAt(0)) {
        if (QWidget* widget = item->widget())
            widget->deleteLater();
        delete item;
    }
    if (!avatar_) {
        frame_->showLoading();
        return;
    }
    auto* grid = new QWidget;
    auto* cards = new QGridLayout(grid);
    cards->setContentsMargins(0, 0, 0, 0);
    cards->setSpacing(12);
    // Two cards per row: index 5 (Saturday) lands in row 2, column 1, and index 6 (Sunday) stands
    // alone in row 3, column 0.
    for (int i = 0; i < 7; ++i)
        cards->addWidget(dayCard(i), i / 2, i % 2);
    column_->addWidget(grid);
    if (QWidget* block = multipliers())
        column_->addWidget(block);
    column_->addStretch(1);
    frame_->showContent();
}

// Builds the card from the values held now; a later change arrives as a new card through
// rebuild(). The ids are made from the day key, so "mon" gives "tid_day_card_mon", "edit_mon_time"
// and "tid_mon_free_time".
QWidget* MobileAvatarBaseTimeSettingsTab::dayCard(int index)
{
    const QString day = weekDayKeys().at(index);
    const Day& values = dayAt(avatar_->allowances(), index);
    QPointer<MobileAvatarBaseTimeSettingsTab> self(this);
    const QString tid = QStringLiteral("tid_") + day;
    return new AllowanceDayCard(AllowanceDayCard::Params {
        .title = AppConstants::DAYS_FULL_MODES().value(index),
        .limitSeconds = values.limitSeconds(),
        .maxSeconds = values.maxSeconds(),
        .ids = AllowanceDayCard::Ids {
            .card = QStringLiteral("tid_day_card_") + day,
            .edit = QStringLiteral("edit_") + day + QStringLiteral("_time"),
            .free = tid + QStringLiteral("_free_time"),
            .token = tid + QStringLiteral("_token_time"),
            .max = tid + QStringLiteral("_max_for_day"),
        },
        .onEdit =
            [self, day] {
                if (self)
                    self->editDay(day).then([] {});
            },
        .action = new ZtIconButton(ZtIconButton::Params {
            .icon = MaterialIconFont::icon(MaterialGlyph::school, KitPalette::color(KitPalette::accentBlue)),
            .onPressed =
                [self] {
                    if (self)
                        self->openLearningCard().then([] {});
                },
            .tooltip = tabText("0_2", "parent_learning_cards"),
            .iconSize = 20,
            .id = QStringLiteral("tid_learning_card_") + day,
        }),
    });
}

// Returns null when both factors are exactly 1, and rebuild() then adds no block. Otherwise a row
// appears just for the factor that differs, so setting a factor to 1 removes its row once the
// stored avatar comes back.
QWidget* MobileAvatarBaseTimeSettingsTab::multipliers()
{
    const double allowed = avatar_->multiplier();
    const double illegal = avatar_->illegalMultiplier();
    if (allowed == 1.0 && illegal == 1.0)
        return nullptr;
    auto* block = new QWidget;
    block->setObjectName(QStringLiteral("tid_multipliers"));
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 8, 0, 0);
    QPointer<MobileAvatarBaseTimeSettingsTab> self(this);
    // Called at once for each row, while the change handler lives on with the input; it therefore
    // captures the guarded pointer and copies of the field name and value.
    const auto row = [block, column, self](const QString& label, const QString& tooltip, const QString& id,
                         const QString& field, double value) {
        auto* line = new QHBoxLayout;
        auto* name = new PlainLabel(label, block);
        KitTextStyle::boldFace(14, KitPalette::color(KitPalette::darkText)).applyTo(name);
        line->addWidget(name);
        auto* help = new QLabel(block);
        help->setPixmap(
            MaterialIconFont::icon(MaterialGlyph::helpOutline, KitPalette::color(KitPalette::accentBlue))
                .pixmap(18, 18));
        help->setToolTip(tooltip);
        line->addWidget(help);
        line->addStretch(1);
        auto* input = new MultiplierField(MultiplierField::Params {
            .id = id,
            .value = value,
            .onChanged =
                [self, field, value](const QString& text) {
                    bool ok = false;
                    const double typed = text.toDouble(&ok);
                    // Text that is not a number is ignored, and so is one equal to the value the
                    // row was built with: in a row showing 1.5, typing 1.50 writes nothing.
                    if (!self || !ok || typed == value)
                        return;
                    DocumentMap change { { field, typed } };
                    // The continuation captures nothing from the tab, so a failure can still be
                    // reported after the tab has gone.
                    self->s_.avatars.update(self->avatarId_, change).then([](const Outcome<void>& written) {
                        if (!written.ok())
                            ToastSink::show(written.error().message(), ToastType::ERROR);
                    });
                },
        });
        input->setFixedWidth(140);
        line->addWidget(input);
        column->addLayout(line);
    };
    if (allowed != 1.0)
        row(tabText("multiplier", "app_constants"), tabText("multiplier_tooltip", "global"),
            QStringLiteral("tid_multiplier"), QStringLiteral("multiplier"), allowed);
    if (illegal != 1.0)
        row(tabText("unallowed_multiplier", "app_constants"),
            tabText("disallowed_multiplier_tooltip", "global"), QStringLiteral("tid_illegal_multiplier"),
            QStringLiteral("illegalMultiplier"), illegal);
    return block;
}

// Collects all chosen days into one update. The stored maximum is the sum of both parts: 3600 free
// and 1800 token seconds for "mon" become allowances.mon.limitSeconds = 3600 and
// allowances.mon.maxSeconds = 5400. No choices means no write and counts as success.
QCoro::Task<Outcome<void>> MobileAvatarBaseTimeSettingsTab::apply(
    QList<AvatarAllowanceTimeDialog::Choice> choices)
{
    if (choices.isEmpty())
        co_return Outcome<void>::success();
    DocumentMap change;
    for (const AvatarAllowanceTimeDialog::Choice& choice : choices) {
        const QString day = QStringLiteral("allowances.") + choice.day;
        change.insert(day + QStringLiteral(".limitSeconds"), choice.freeSeconds);
        change.insert(day + QStringLiteral(".maxSeconds"), choice.freeSeconds + choice.tokenSeconds);
    }
    QCoro::Task<Outcome<void>> writing = s_.avatars.update(avatarId_, change);
    const Outcome<void> written = co_await std::move(writing);
    if (!written.ok())
        ToastSink::show(written.error().message(), ToastType::ERROR);
    co_return written;
}

// The dialog works with free and token time, so the token part is derived as maximum minus limit:
// 5400 and 3600 give 1800, the reverse of the sum in apply(). The day's values are read before the
// await, since a stream delivery can replace avatar_ while the dialog is open.
QCoro::Task<void> MobileAvatarBaseTimeSettingsTab::editDay(QString day)
{
    if (!avatar_)
        co_return;
    const qsizetype index = weekDayKeys().indexOf(day);
    const Day& values = dayAt(avatar_->allowances(), static_cast<int>(index));
    QPointer<MobileAvatarBaseTimeSettingsTab> self(this);
    QCoro::Task<std::optional<QVariant>> showing
        = ScreenOpeners::shared().openView(this, QStringLiteral("AvatarAllowanceTimeDialog"),
            QVariantMap { { QStringLiteral("free"), values.limitSeconds() },
                { QStringLiteral("token"), values.maxSeconds() - values.limitSeconds() },
                { QStringLiteral("day"), day } },
            ScreenOpeners::Presentation::popup);
    const std::optional<QVariant> result = co_await std::move(showing);
    if (!self)
        co_return;
    QCoro::Task<Outcome<void>> applying = self->apply(AvatarAllowanceTimeDialog::fromVariant(result));
    static_cast<void>(co_await std::move(applying));
}

// Does nothing when the card or a selected account is missing. The await comes last, so no member
// is used after the sheet closes.
QCoro::Task<void> MobileAvatarBaseTimeSettingsTab::openLearningCard()
{
    const QString cardId = QStringLiteral("0.2");
    if (!LearningCardsService::getCardById(cardId) || !s_.hub.streams().selectedAccount.currentValue())
        co_return;
    QCoro::Task<std::optional<QVariant>> showing
        = ScreenOpeners::shared().openView(this, QStringLiteral("StepsWidget"),
            QVariantMap { { QStringLiteral("cardId"), cardId },
                { QStringLiteral("status"), QStringLiteral("ACTIVE") }, { QStringLiteral("startStep"), 0 } },
            ScreenOpeners::Presentation::modalSheet);
    co_await std::move(showing);
}

} // namespace zentavo

#include "moc_mobile_avatar_base_time_settings_tab.cpp"
