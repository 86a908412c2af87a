/*
 * Edits a reward on a working copy, reward_, which change() replaces whole whenever a field
 * reports new input. The validators read that copy as well as the typed text, because an amount is
 * judged together with the other one. onSave() validates the three fields, hands the copy to the
 * opener's action and closes the popup with it. opened_ stays as it was passed in and supplies the
 * id to delete and the name the reward had at opening.
 */
#include "ui/bonuses_and_rewards/reward_dialog.h"

#include "foundation/confirmation_message.h"
#include "foundation/confirmation_title.h"
#include "foundation/error_messages.h"
#include "foundation/image_file_name.h"
#include "foundation/loc_key.h"
#include "foundation/log_service.h"
#include "foundation/string_extensions.h"
#include "foundation/toast_sink.h"
#include "foundation/typed_number.h"
#include "foundation/validators.h"
#include "hub/global_data_holder.h"
#include "hub/hub_streams.h"
#include "hub/selected_dependencies_service.h"
#include "services/reward_service.h"
#include "ui/bonuses_and_rewards/bonuses_and_rewards_services.h"
#include "ui/bonuses_and_rewards/item_editor_frame.h"
#include "widgets/dialogs/mobile_confirm_dialog.h"
#include "widgets/fields/input_field.h"
#include "widgets/fields/localisation_key_field.h"
#include "widgets/images/image_u.h"
#include "widgets/overlay/blurred_popup.h"
#include "widgets/overlay/widget_extension.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace zentavo {

namespace {
const QString rewardPage = QStringLiteral("page_rewards");

QString rewardText(const QString& page, const char* key)
{
    return LocKey(page, QString::fromLatin1(key)).text();
}

// The same page and key give the label through rewardText() and the id through here, so renaming a
// key changes the id as well.
QString rewardKeyId(const QString& page, const char* key)
{
    return LocKey(page, QString::fromLatin1(key)).joinedKey();
}
} // namespace

// The id alone decides between editing and adding. editing_ and superAdmin_ are fixed here, before
// buildBody() runs, because they choose which fields and starting values it makes. A role not yet
// known counts as no super admin, and a role that changes later does not alter an open dialog.
RewardDialog::RewardDialog(
    const BonusesAndRewardsServices& services, Reward reward, SaveAction save, QWidget* parent)
    : QWidget(parent)
    , s_(services)
    , opened_(reward)
    // Passed through the record's rules once: a stored name equal to its default reads "".
    , reward_(reward.copyWith({}))
    , save_(std::move(save))
    , editing_(reward.id().has_value())
    , superAdmin_(services.holder.isSuperAdmin().currentValue().value_or(false))
{
    setObjectName(QStringLiteral("RewardDialog"));
    // An empty onDelete makes the frame leave the delete icon out, so deletion is offered just for
    // a reward that has an id.
    frame_ = new ItemEditorFrame(
        ItemEditorFrame::Params {
            .title = rewardText(rewardPage, editing_ ? "edit_reward" : "add_a_reward"),
            .closeId = QStringLiteral("reward_dialog_close"),
            .onDelete = editing_ ? std::function<void()>([this] { showDeleteDialog().then([] {}); })
                                 : std::function<void()> {},
            .onClose = [this] { BlurredPopup::close(this); },
            .onSave = [this] { return onSave(); },
        },
        buildBody());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame_);
    // The copy is assigned to itself here for the sake of the marker, whose first visibility
    // change() works out. It has to follow buildBody(), which creates the marker.
    change(reward_);
    // The names are rebuilt from scratch on each list the hub sends, so removed or renamed rewards
    // do not linger. While the hub has no list the names are empty and the duplicate check has
    // nothing to match.
    s_.hub.streams().listOfRewards.listen(this, [this](const std::optional<QList<Reward>>& rewards) {
        rewardNames_.clear();
        for (const Reward& reward : rewards.value_or(QList<Reward> {}))
            rewardNames_.append(reward.displayName());
    });
}

// The hub's listener was registered with this dialog as its context: it goes with it.
RewardDialog::~RewardDialog() = default;

Reward RewardDialog::blank()
{
    // The missing id is what makes the dialog treat this reward as a new one.
    return Reward(std::nullopt, 0, QString(), 0, QString());
}

QWidget* RewardDialog::buildBody()
{
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 8, 8, 8);
    column->setSpacing(8);
    if (superAdmin_) {
        column->addWidget(new LocalisationKeyField(LocalisationKeyField::Params {
            .labelPage = QStringLiteral("super_admin"),
            .labelKey = QStringLiteral("localisation_name"),
            .value = reward_.localizedName(),
            .onChanged =
                [this](const QString& key) {
                    // The copy takes the new key first, since the display name put into the field
                    // is read from it. settingText_ is raised around setText() so that the name
                    // field's own handler does not store the shown default as a typed name.
                    change(reward_.copyWith({ .localizedName = key }));
                    settingText_ = true;
                    name_->setText(reward_.displayName());
                    settingText_ = false;
                },
        }));
        column->addSpacing(12);
    }
    auto* nameRow = new QHBoxLayout;
    nameMarker_ = LocalisationKeyField::marker();
    nameMarker_->setObjectName(QStringLiteral("tid_name_from_localisation"));
    nameRow->addWidget(nameMarker_);
    name_ = new InputField(InputField::Params {
        .id = rewardKeyId(rewardPage, "reward_name"),
        .label = rewardText(rewardPage, "reward_name"),
        .hint = rewardText(QStringLiteral("global"), "enter_reward_name"),
        .value = reward_.displayName(),
        .onChanged =
            [this](const QString& typed) {
                if (settingText_)
                    return;
                // The copy holds the trimmed name while the field keeps what was typed: " Cinema "
                // is stored as "Cinema".
                change(reward_.copyWith({ .name = typed.trimmed() }));
                if (typed.trimmed().isEmpty() && typed != reward_.displayName()) {
                    // A cleared name shows the localised default again, when there is one.
                    settingText_ = true;
                    name_->setText(reward_.displayName());
                    settingText_ = false;
                }
            },
        .validator = [this](const std::optional<QString>& typed) -> std::optional<QString> {
            // A blank name is refused before names are compared. The duplicate check is built anew
            // on each call, so it uses the names the hub sent last. It also gets the editing flag
            // and the name at opening, because a stored reward's own name can be in that list.
            if (typed.value_or(QString()).trimmed().isEmpty())
                return rewardText(QStringLiteral("global"), "error_enter_name");
            return Validators::shouldNotMatchListOfStrings(rewardNames_,
                rewardText(rewardPage, "reward_duplicate_name_error"), editing_,
                opened_.displayName())(typed);
        },
        .maxLength = nameMaxLength,
    });
    nameRow->addWidget(name_, 1);
    column->addLayout(nameRow);

    auto* heading = new PlainLabel(rewardText(rewardPage, "how_many_gems_tokens"));
    heading->setWordWrap(true);
    KitTextStyle::boldFace(16, KitPalette::color(KitPalette::darkText)).applyTo(heading);
    column->addWidget(heading);
    auto* amounts = new QHBoxLayout;
    amounts->setSpacing(16);
    // Top-aligned: a field's error line must not shift the other column.
    amounts->addWidget(amountColumn(true), 1, Qt::AlignTop);
    amounts->addWidget(amountColumn(false), 1, Qt::AlignTop);
    column->addLayout(amounts);
    column->addStretch(1);
    return body;
}

// Builds the picture, caption and field of one currency and stores the field in tokens_ or gems_.
// onSave() dereferences both, so buildBody() has to call this once with true and once with false.
QWidget* RewardDialog::amountColumn(bool tokens)
{
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(ImageU::asset(ImageFileName::getSVG(tokens ? QStringLiteral("child_style/token.svg")
                                                                 : QStringLiteral("child_style/gem.svg")),
                          ImageOptions { .width = 40 }),
        0, Qt::AlignHCenter);
    auto* caption = new PlainLabel(rewardText(QStringLiteral("global"), tokens ? "tokens" : "gems"));
    KitTextStyle::boldFace(14, KitPalette::color(KitPalette::darkText)).applyTo(caption);
    column->addWidget(caption, 0, Qt::AlignHCenter);

    const QString required
        = rewardText(QStringLiteral("global"), tokens ? "error_enter_tokens" : "error_enter_gems");
    const QString nonZero = rewardText(QStringLiteral("global"), "at_least_one_field_should_non_zero");
    // The bounds' messages show the real numbers, "999.0" and "-999.0".
    const Validator max = Validators::max(amountMaximum,
        StringExtensions::inject(rewardText(QStringLiteral("global"), "error_max_limit"), "999.0"));
    const Validator min = Validators::min(amountMinimum,
        StringExtensions::inject(rewardText(QStringLiteral("global"), "error_min_limit"), "-999.0"));
    // With 0 tokens and 5 gems, the tokens field is checked against 5 and the gems field against
    // 0. The order of the checks differs on purpose of the flag: tokens compares with the other
    // amount right after the required check, gems does so last.
    Validator validator = [this, tokens, required, nonZero, max, min](const std::optional<QString>& text) {
        // The other amount as the working copy holds it: every change of either amount rebuilds.
        const Validator other
            = Validators::nonZeroValidator(nonZero, tokens ? reward_.gems() : reward_.tokens());
        const Validator whole = Validators::wholeNumber(ErrorMessages::INTEGER());
        const QList<Validator> order = tokens
            ? QList<Validator> { Validators::required(required), other, max, min, whole }
            : QList<Validator> { Validators::required(required), max, min, whole, other };
        return Validators::compose(order)(text);
    };
    const qint64 value = tokens ? reward_.tokens() : reward_.gems();
    auto* field = new InputField(InputField::Params {
        .id = rewardKeyId(QStringLiteral("global"), tokens ? "tokens" : "gems"),
        .hint = QStringLiteral("0"),
        .value = editing_ ? QString::number(value) : QString(),
        .onChanged =
            [this, tokens](const QString& typed) {
                const std::optional<qint64> number = TypedNumber::whole(typed);
                // Text that is no number keeps the last one (and is refused on save).
                if (!number)
                    return;
                // No bounds are applied here: a typed 1500 is passed on to the copy, and it is the
                // validator's maximum of 999 that refuses it on save.
                change(reward_.copyWith(
                    tokens ? Reward::Changes { .tokens = *number } : Reward::Changes { .gems = *number }));
            },
        .keyboardType = InputField::KeyboardType::number,
        .validator = validator,
        .maxLength = amountMaxLength,
        .textAlign = Qt::AlignCenter,
    });
    (tokens ? tokens_ : gems_) = field;
    column->addWidget(field);
    return box;
}

// Edits go through here rather than to reward_ directly, so that the marker stays in step. Staff
// see it while the name is blank and a localisation key is set; typing a name hides it. The marker
// is null until buildBody() has made it.
void RewardDialog::change(const Reward& reward)
{
    reward_ = reward;
    if (nameMarker_)
        nameMarker_->setVisible(superAdmin_ && reward_.name().trimmed().isEmpty()
            && !reward_.localizedName().trimmed().isEmpty());
}

QCoro::Task<Outcome<void>> RewardDialog::onSave()
{
    bool valid = name_->validate();
    // validate() stands before && so that it runs even when an earlier field has failed, and each
    // wrong field shows its error at once.
    valid = tokens_->validate() && valid;
    valid = gems_->validate() && valid;
    if (!valid)
        co_return Outcome<void>::success();
    QPointer<RewardDialog> self(this);
    // The copy is taken before the wait, so the reward that was written is also the one announced
    // and returned, even if a field changes meanwhile.
    const Reward reward = reward_;
    Outcome<void> written = Outcome<void>::success();
    // Without a save action nothing is written and the outcome stays a success, so the dialog
    // still closes with the edited reward.
    if (save_)
        written = co_await save_(reward);
    if (!written.ok()) {
        // The editor stays open with what was typed.
        s_.log.warnN(QStringLiteral("Saving a reward failed: ") + written.error().toString());
        ToastSink::show(written.error().message(), ToastType::ERROR);
        // The failure ends in the log and the toast; the save button is handed a success.
        co_return Outcome<void>::success();
    }
    // The dialog may have been closed during the write; then there is nobody left to signal or
    // close.
    if (!self)
        co_return Outcome<void>::success();
    Q_EMIT saved(reward);
    BlurredPopup::close(this, QVariant::fromValue(reward));
    co_return Outcome<void>::success();
}

QCoro::Task<void> RewardDialog::showDeleteDialog()
{
    QPointer<RewardDialog> self(this);
    // The icon that leads here exists just for a reward with an id, so the empty fallback is not
    // reached from it.
    const QString id = opened_.id().value_or(QString());
    // The submit action works on these pointers and its own copy of the id, not on the dialog.
    RewardService* rewards = &s_.rewards;
    LogService* log = &s_.log;
    auto* confirm = new MobileConfirmDialog(MobileConfirmDialog::Params {
        .title = ConfirmationTitle::REWARD(),
        .message = ConfirmationMessage::REWARD(),
        .submitType = ConfirmDialogSubmitType::DELETE,
        .seconds = 10,
        .onSubmit = [rewards, log, id]() -> QCoro::Task<Outcome<void>> {
            const Outcome<void> removed = co_await rewards->remove(id);
            if (!removed.ok()) {
                // The confirmation stays open: nothing was removed.
                log->warnN(QStringLiteral("Deleting a reward failed: ") + removed.error().toString());
                ToastSink::show(removed.error().message(), ToastType::ERROR);
                // Unlike onSave(), this passes the failure on to its caller, the confirmation.
                co_return removed;
            }
            ToastSink::show(rewardText(rewardPage, "reward_removed"), ToastType::INFO);
            co_return Outcome<void>::success();
        },
    });
    confirm->setProperty("noticeId", QStringLiteral("delete_reward_confirm"));
    const std::optional<QVariant> answer = co_await WidgetExtension::showInPopup(this, confirm);
    // A dismissed confirmation gives no answer and leaves the editor open. After a deletion the
    // editor closes without a result, whereas a save closes it with the reward.
    if (self && answer && answer->toBool())
        BlurredPopup::close(this);
}

} // namespace zentavo

#include "moc_reward_dialog.cpp"
