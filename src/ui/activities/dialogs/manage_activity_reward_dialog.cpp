/*
 * Runs the reward dialog from a waiting page to one final result. Listening to the family's reward
 * list starts in postInit(); the first list that arrives lets build() swap the spinner for the
 * form, which is built once and then only adjusted. The state turns on selected_: choosing a saved
 * reward fills both amount texts, and typing a different amount clears the choice, which in turn
 * decides whether a manager sees the save-for-later part. The primary button validates, may ask
 * about a zero reward, may store a new reward, and then ends in finish(), as the cancel and close
 * buttons do directly.
 */
#include "ui/activities/dialogs/manage_activity_reward_dialog.h"

#include "foundation/error_messages.h"
#include "foundation/image_file_name.h"
#include "foundation/loc_key.h"
#include "foundation/log_service.h"
#include "foundation/string_extensions.h"
#include "foundation/toast_sink.h"
#include "foundation/typed_number.h"
#include "foundation/validators.h"
#include "hub/selected_dependencies_service.h"
#include "services/reward_service.h"
#include "services/uuid_service.h"
#include "ui/activities/activity_dialogs_services.h"
#include "ui/activities/dialogs/activity_dialog_head.h"
#include "widgets/buttons/button_styles.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/buttons/zt_icon_button.h"
#include "widgets/dialogs/mobile_confirm_dialog.h"
#include "widgets/fields/input_dropdown_field.h"
#include "widgets/fields/input_field.h"
#include "widgets/fields/switch_field.h"
#include "widgets/fields/text_editing_controller.h"
#include "widgets/images/image_u.h"
#include "widgets/layout/horizontal_or_line.h"
#include "widgets/layout/painted_ground.h"
#include "widgets/overlay/blurred_popup.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"
#include "widgets/theme/material_icon_font.h"
#include "widgets/waiting/spinner_widget.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <cmath>

namespace zentavo {

namespace {

// Page part of the keys for this dialog's own texts; shared words such as "cancel" are looked up
// under "global".
const QString rewardPage = QStringLiteral("manage_rewards_view");

QString rewardText(const QString& page, const char* key)
{
    return LocKey(page, QString::fromLatin1(key)).text();
}

// Gives the key rather than its text, for widget ids and object names.
QString rewardId(const QString& page, const char* key)
{
    return LocKey(page, QString::fromLatin1(key)).joinedKey();
}

// Cuts toward zero, so 2.9 gives "2" and -2.9 gives "-2". rewardOf() cuts the same way, which
// keeps the first texts equal to the amounts that typed() compares them with. The cast needs a
// finite amount within the range of qint64.
QString wholeText(double amount)
{
    return QString::number(static_cast<qint64>(std::trunc(amount)));
}

// A picture over its label, for the tokens and the gems columns.
QWidget* rewardColumnHead(const QString& svg, const QString& label)
{
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(
        ImageU::asset(ImageFileName::getSVG(svg), ImageOptions { .width = 40 }), 0, Qt::AlignHCenter);
    auto* text = new PlainLabel(label);
    KitTextStyle::boldFace(14, KitPalette::color(KitPalette::darkText)).applyTo(text);
    column->addWidget(text, 0, Qt::AlignHCenter);
    return box;
}

} // namespace

// Sets up only the head and the waiting page, because the form needs the offered rewards. The text
// controllers exist from here on, owned by the dialog, so postInit() can fill them before any
// field is there to show them.
ManageActivityRewardDialog::ManageActivityRewardDialog(
    const ActivityDialogsServices& services, Activity activity, QWidget* parent)
    : BaseState(&services.holder, parent)
    , s_(services)
    , activity_(std::move(activity))
    , tokensText_(new TextEditingController({}, this))
    , gemsText_(new TextEditingController({}, this))
    , nameText_(new TextEditingController({}, this))
{
    setObjectName(QStringLiteral("ManageActivityRewardDialog"));
    PaintedGround::under(this, KitPalette::color(KitPalette::white), 16);
    setMinimumSize(480, 520);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 12, 20, 16);
    ActivityDialogHead::addTo(column, rewardText(rewardPage, "title"), QStringLiteral("manage_rewards_close"),
        [this] { finish(std::nullopt); });
    stack_ = new QStackedWidget;
    auto* waiting = new QWidget;
    auto* waitingColumn = new QVBoxLayout(waiting);
    waitingColumn->addWidget(ImageU::mediumBlueSpinner(), 1, Qt::AlignCenter);
    waiting->setObjectName(QStringLiteral("manage_rewards_spinner"));
    // This must be the first page added: build() selects the spinner as index 0 and the form as
    // index 1.
    stack_->addWidget(waiting);
    column->addWidget(stack_, 1);
}

// Covers a dialog destroyed without an earlier dispose(). After an earlier one, listening_ keeps
// the listener from being removed twice, while BaseState::dispose() runs on each call.
ManageActivityRewardDialog::~ManageActivityRewardDialog()
{
    dispose();
}

void ManageActivityRewardDialog::dispose()
{
    if (listening_) {
        // The listener's callback captures this, so it has to go while the dialog is still whole.
        s_.hub.streams().listOfRewards.removeListener(rewardsListener_);
        listening_ = false;
    }
    BaseState::dispose();
}

// The id decides: without one the result is empty even if the activity has amounts, and postInit()
// then shows those amounts as if typed. With an id but no amounts, both count as 0.
std::optional<Reward> ManageActivityRewardDialog::rewardOf(const Activity& activity)
{
    if (!activity.fields().rewardId)
        return std::nullopt;
    const std::optional<ActivityReward>& reward = activity.reward();
    // Reward takes the gems before the name and the tokens after it; swapping the two would
    // compile unnoticed, as both are whole numbers.
    return Reward(activity.fields().rewardId, reward ? static_cast<qint64>(std::trunc(reward->gems())) : 0,
        activity.fields().rewardName.value_or(QString()),
        reward ? static_cast<qint64>(std::trunc(reward->tokens())) : 0, QString());
}

// Returns the message of the failed check, or nothing if the text passes. "1000" fails the upper
// bound, "-1000" the lower one, and "2.5" passes both but fails as not whole. The chain is
// composed once, on the first call.
std::optional<QString> ManageActivityRewardDialog::validateAmount(const QString& text)
{
    static const Validator check = Validators::compose({
        Validators::required(ErrorMessages::REQUIRED()),
        Validators::max(maxAmount,
            StringExtensions::inject(
                rewardText(QStringLiteral("global"), "error_max_limit"), qint64(maxAmount))),
        Validators::min(minAmount,
            StringExtensions::inject(
                rewardText(QStringLiteral("global"), "error_min_limit"), qint64(minAmount))),
        // A number within the bounds that is not whole ("2.5") is refused too, not read as 25.
        Validators::wholeNumber(ErrorMessages::INTEGER()),
    });
    return check(text);
}

QCoro::Task<void> ManageActivityRewardDialog::postInit()
{
    // Set before listening starts, because setListOfRewards() reads selected_ to keep the
    // activity's own reward among the offers.
    selected_ = rewardOf(activity_);
    const std::optional<ActivityReward>& reward = activity_.reward();
    tokensText_->setText(reward ? wholeText(reward->tokens()) : QStringLiteral("0"));
    gemsText_->setText(reward ? wholeText(reward->gems()) : QStringLiteral("0"));
    listening_ = true;
    rewardsListener_ = s_.hub.streams().listOfRewards.listen(
        this, [this](const std::optional<QList<Reward>>& rewards) { setListOfRewards(rewards); });
    // Nothing is awaited here; this statement is what makes the function a coroutine.
    co_return;
}

// An absent list changes nothing: the spinner stays, or the earlier offers do. An empty list does
// count and brings up the form.
void ManageActivityRewardDialog::setListOfRewards(const std::optional<QList<Reward>>& rewards)
{
    if (!rewards)
        return;
    QList<Reward> list = *rewards;
    if (selected_) {
        const bool listed = std::any_of(list.cbegin(), list.cend(),
            [this](const Reward& reward) { return reward.id() == selected_->id(); });
        // The current reward may no longer be a saved one; with A and B listed and C selected, the
        // dropdown gets A, B, C and can still show its value. If it is listed, selected_ keeps its
        // own copy and amounts.
        if (!listed)
            list.append(*selected_);
    }
    offered_ = list;
    updState();
}

// selected_ is replaced before the texts, so that a typed() call during setText() would compare
// with the new reward. Save-for-later is switched off because its row hides now, and it is still
// off if typing brings the row back.
void ManageActivityRewardDialog::chooseReward(const Reward& reward)
{
    selected_ = reward;
    tokensText_->setText(QString::number(reward.tokens()));
    gemsText_->setText(QString::number(reward.gems()));
    saveForLater_ = false;
    updState();
}

// Drops the choice once an amount differs from it. With a reward of 5 tokens, "5" keeps it and
// "50" clears it; empty or unreadable text counts as 0, so deleting the 5 clears it too.
void ManageActivityRewardDialog::typed(bool tokens, const QString& text)
{
    if (!selected_)
        return;
    const qint64 number = TypedNumber::whole(text).value_or(0);
    if (number != (tokens ? selected_->tokens() : selected_->gems())) {
        // Cleared for good: typing the same number again does not choose it back.
        selected_.reset();
        updState();
    }
}

// Called by build() once, when the first offers are there. Later builds change only the dropdown,
// visibility, switch value and primary label, so the typed texts and the fields survive them.
void ManageActivityRewardDialog::buildForm()
{
    form_ = new QScrollArea;
    auto* scroll = static_cast<QScrollArea*>(form_);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 8, 0, 8);
    column->setSpacing(8);
    // Holds the dropdown's place at the top of the form, since build() deletes and recreates the
    // dropdown itself.
    dropdownHolder_ = new QWidget;
    auto* dropdownColumn = new QVBoxLayout(dropdownHolder_);
    dropdownColumn->setContentsMargins(0, 0, 0, 0);
    column->addWidget(dropdownHolder_);
    column->addWidget(new HorizontalOrLine(rewardText(QStringLiteral("global"), "or").toUpper()));
    auto* heads = new QHBoxLayout;
    heads->addWidget(rewardColumnHead(QStringLiteral("child_style/token.svg"),
                         rewardText(QStringLiteral("global"), "tokens")),
        1);
    heads->addWidget(
        rewardColumnHead(QStringLiteral("child_style/gem.svg"), rewardText(QStringLiteral("global"), "gems")),
        1);
    column->addLayout(heads);
    // The tokens flag tells typed() which amount of the selected reward to compare with. An absent
    // text is validated as an empty one and so gets the required message.
    auto amountField = [this](const QString& id, TextEditingController* controller, bool tokens) {
        auto* field = new InputField(InputField::Params {
            .id = id,
            // The field puts its value into the controller: the controller's own text.
            .value = controller->text(),
            .controller = controller,
            .onChanged = [this, tokens](const QString& text) { typed(tokens, text); },
            .keyboardType = InputField::KeyboardType::signedDecimal,
            .validator
            = [](const std::optional<QString>& text) { return validateAmount(text.value_or(QString())); },
            .maxLength = maxCharacters,
            .textAlign = Qt::AlignHCenter,
        });
        field->setObjectName(id);
        return field;
    };
    auto* fields = new QHBoxLayout;
    tokensField_ = amountField(QStringLiteral("token-field"), tokensText_, true);
    gemsField_ = amountField(QStringLiteral("gems-field"), gemsText_, false);
    fields->addWidget(tokensField_, 1);
    fields->addWidget(gemsField_, 1);
    column->addLayout(fields);
    // Groups the switch and the name field, so that hiding this row hides both.
    laterRow_ = new QWidget;
    auto* laterColumn = new QVBoxLayout(laterRow_);
    laterColumn->setContentsMargins(0, 0, 0, 0);
    auto* switchRow = new QHBoxLayout;
    auto* laterText = new PlainLabel(rewardText(rewardPage, "save_reward_for_later"));
    KitTextStyle::regular(15, KitPalette::color(KitPalette::darkText)).applyTo(laterText);
    switchRow->addWidget(laterText, 1);
    laterSwitch_ = new SwitchField(SwitchField::Params {
        .value = saveForLater_,
        .onChanged = [this](bool on) { updState([this, on] { saveForLater_ = on; }); },
    });
    laterSwitch_->setObjectName(QStringLiteral("tid_save_as_reward_switch"));
    switchRow->addWidget(laterSwitch_);
    laterColumn->addLayout(switchRow);
    const LocKey nameLabel(rewardPage, QStringLiteral("reward_name_label"));
    nameField_ = new InputField(InputField::Params {
        .id = nameLabel.joinedKey(),
        .label = nameLabel.text(),
        .hint = rewardText(rewardPage, "reward_name_hint"),
        .value = nameText_->text(),
        .controller = nameText_,
        .validator = Validators::required(ErrorMessages::NAME_FOR_REWARD()),
    });
    nameField_->setObjectName(nameLabel.joinedKey());
    laterColumn->addWidget(nameField_);
    column->addWidget(laterRow_);
    column->addStretch(1);
    scroll->setWidget(body);
    // On the dialog's white, and tall enough for the whole form where the window allows.
    scroll->viewport()->setAutoFillBackground(false);
    body->setAutoFillBackground(false);
    // A size hint of 400 gives 520, and one of 500 is capped at 600. The hint is taken while the
    // dropdown's holder is still empty.
    scroll->setMinimumHeight(std::min(body->sizeHint().height() + 120, 600));

    auto* page = new QWidget;
    auto* pageColumn = new QVBoxLayout(page);
    pageColumn->setContentsMargins(0, 0, 0, 0);
    pageColumn->addWidget(form_, 1);
    auto* buttons = new QHBoxLayout;
    auto* cancel = new ProgressButton(ProgressButton::Params {
        .id = rewardId(QStringLiteral("global"), "cancel"),
        .onPressed = [this] { finish(std::nullopt); },
        .styles = ButtonStyles::SECONDARY(),
        .text = rewardText(QStringLiteral("global"), "cancel"),
    });
    cancel->setObjectName(rewardId(QStringLiteral("global"), "cancel"));
    buttons->addWidget(cancel, 1);
    // One button serves both outcomes: build() relabels it, and onPressedSaveReward() works out
    // for itself whether to store.
    primary_ = new ProgressButton(ProgressButton::Params {
        .id = rewardId(QStringLiteral("global"), "apply"),
        .onPressedAsync = [this] { return onPressedSaveReward(); },
        .styles = ButtonStyles::PRIMARY(),
        .text = rewardText(QStringLiteral("global"), "apply"),
    });
    buttons->addWidget(primary_, 1);
    pageColumn->addLayout(buttons);
    // Becomes index 1, after the waiting page.
    stack_->addWidget(page);
}

void ManageActivityRewardDialog::build()
{
    if (!offered_) {
        stack_->setCurrentIndex(0);
        return;
    }
    if (!form_)
        buildForm();
    stack_->setCurrentIndex(1);
    // The list again: the offered rewards may have changed.
    delete dropdown_;
    // Made anew on each build with the current offers and choice, so it goes back to showing no
    // value after typed() has cleared selected_.
    dropdown_ = new InputDropdownField<Reward>(InputDropdownField<Reward>::Params {
        .id = QStringLiteral("tid_reward_dropdown"),
        .label = rewardText(rewardPage, "select_existing_reward"),
        .items = *offered_,
        .value = selected_,
        .onChanged =
            [this](const std::optional<Reward>& reward) {
                // An empty choice is ignored; the selection is cleared by typing an amount
                // instead.
                if (reward)
                    chooseReward(*reward);
            },
        .itemLabel = [](const Reward& reward) { return reward.displayName(); },
    });
    dropdown_->setObjectName(QStringLiteral("tid_reward_dropdown"));
    dropdownHolder_->layout()->addWidget(dropdown_);
    // A manager with no chosen reward sees the switch, and the name field only with the switch on;
    // the label is "save" in just that last case. Anyone else gets "apply".
    const bool laterShown = isManager() && !selected_;
    laterRow_->setVisible(laterShown);
    // Brings the switch back in line when chooseReward() has reset the flag.
    laterSwitch_->setValue(saveForLater_);
    nameField_->setVisible(laterShown && saveForLater_);
    const bool saving = laterShown && saveForLater_;
    const QString primaryId = rewardId(QStringLiteral("global"), saving ? "save" : "apply");
    primary_->setLabel(rewardText(QStringLiteral("global"), saving ? "save" : "apply"));
    primary_->setObjectName(primaryId);
}

// Each path returns success, including refused input, a declined question and a failed write, so
// the outcome does not tell whether the dialog closed; closedWith does.
QCoro::Task<Outcome<void>> ManageActivityRewardDialog::onPressedSaveReward()
{
    // saving_ turns away a second press while the question or the write is pending. Without the
    // form the field pointers below are still null.
    if (saving_ || closed_ || !form_)
        co_return Outcome<void>::success();
    // Every shown field shows its message; any failure stops.
    bool valid = tokensField_->validate();
    // validate() stands left of && so that it runs even after an earlier failure; the other way
    // round, short-circuiting would leave this field without its message.
    valid = gemsField_->validate() && valid;
    // The same condition under which build() shows the name field, so a hidden name cannot block
    // the button.
    const bool withName = isManager() && !selected_ && saveForLater_;
    if (withName)
        valid = nameField_->validate() && valid;
    if (!valid)
        co_return Outcome<void>::success();
    const bool forLater = withName;
    // Fixed before the first await, so later typing does not alter what is stored and returned. A
    // chosen reward passes unchanged; typed amounts get a new id only when they are to be stored.
    // Tokens "10" and gems "0" with the switch off give a reward without an id.
    const Reward reward = selected_ ? *selected_
                                    : Reward(forLater ? std::optional<QString>(s_.uuids.v4()) : std::nullopt,
                                        TypedNumber::whole(gemsText_->text()).value_or(0), nameText_->text(),
                                        TypedNumber::whole(tokensText_->text()).value_or(0), QString());
    // The dialog may be destroyed during an await. After each one, self is checked before any
    // member is touched, and the services are reached through a local reference instead of this.
    QPointer<ManageActivityRewardDialog> self(this);
    const ActivityDialogsServices& s = s_;
    saving_ = true;
    // Both amounts must be zero for the question: 5 tokens with -5 gems passes without it. A
    // chosen saved reward is asked about as well.
    if (reward.tokens() == 0 && reward.gems() == 0) {
        auto* confirm = new MobileConfirmDialog(MobileConfirmDialog::Params {
            .title = rewardText(rewardPage, "zero_reward_confirm_title"),
            .message = rewardText(rewardPage, "zero_reward_confirm_message"),
            .submitButton
            = MobileConfirmDialog::SubmitButton { .label = rewardText(QStringLiteral("global"), "yes"),
                .style = ButtonStyles::PRIMARY() },
        });
        // The submit action has nothing to do but succeed; the answer arrives as the returned
        // bool.
        const bool yes = co_await MobileConfirmDialog::showConfirmDialog(
            this, confirm, []() -> QCoro::Task<Outcome<void>> { co_return Outcome<void>::success(); });
        if (!self)
            co_return Outcome<void>::success();
        // Released before the answer is looked at, so that after a "no" the button works again; it
        // is taken once more for the write.
        saving_ = false;
        if (!yes || closed_)
            co_return Outcome<void>::success();
        saving_ = true;
    }
    if (forLater) {
        // The id is present here, because forLater is what had one generated above.
        const Outcome<void> written = co_await s.rewards.set(*reward.id(), reward);
        if (!written.ok()) {
            LogService::instance().warnN(
                QStringLiteral("Saving a reward failed: ") + written.error().toString());
            // Shown even if the dialog is gone by now, as nothing here needs it. If the error has
            // no message, its full description is used.
            ToastSink::show(StringExtensions::inject(rewardText(rewardPage, "error_reward_not_saved"),
                                written.error().message().isEmpty() ? written.error().toString()
                                                                    : written.error().message()),
                ToastType::ERROR);
            // The dialog stays open with its input for another try, which builds the reward again
            // under a new id.
            if (self)
                saving_ = false;
            co_return Outcome<void>::success();
        }
        // The reward is stored, but with the dialog gone there is nothing left to close and
        // closedWith is not emitted.
        if (!self)
            co_return Outcome<void>::success();
    }
    saving_ = false;
    finish(reward);
    co_return Outcome<void>::success();
}

// The first call wins. If the dialog was cancelled during a write, the later call with the stored
// reward returns here without a second signal.
void ManageActivityRewardDialog::finish(std::optional<Reward> result)
{
    if (closed_)
        return;
    // Set before the signal, so that a slot leading back here cannot emit it again.
    closed_ = true;
    Q_EMIT closedWith(result);
    // The popup gets the same result as the signal's receivers, wrapped in a QVariant, or nothing
    // on cancel.
    BlurredPopup::close(this, result ? std::optional<QVariant>(QVariant::fromValue(*result)) : std::nullopt);
}

} // namespace zentavo

#include "moc_manage_activity_reward_dialog.cpp"
