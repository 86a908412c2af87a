/*
 * Leads through four steps that collect a new user, its avatar, the modes it joins and its daily
 * allowances, then stores them together. Each step's widgets are thrown away and built anew by
 * buildStep(), so the input lives in the dialog's members, and the fields write to them on every
 * change. primary() validates and moves on, back() returns, and on the last step save() commits
 * one batch, sets the sign-in and emits created(). Streams of the hub keep account, modes and
 * avatars current meanwhile. Callbacks that can outlast the dialog hold it through a QPointer.
 */
#include "ui/avatars/add_user_dialog.h"

#include "cloud/document_database.h"
#include "cloud/field_value.h"
#include "cloud/firestore_provider.h"
#include "cloud/write_batch.h"
#include "foundation/app_constants.h"
#include "foundation/loc_key.h"
#include "foundation/string_extensions.h"
#include "foundation/text_input_formatter.h"
#include "foundation/toast_sink.h"
#include "foundation/user_type.h"
#include "foundation/validators.h"
#include "hub/hub_streams.h"
#include "hub/selected_dependencies_service.h"
#include "model/allowances.h"
#include "model/notification_settings.h"
#include "services/avatar_service.h"
#include "services/profile_service.h"
#include "services/user_service.h"
#include "services/uuid_service.h"
#include "ui/avatars/avatars_services.h"
#include "widgets/badges/status_badge.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/buttons/zt_icon_button.h"
#include "widgets/cards/allowance_day_card.h"
#include "widgets/dialogs/basic_dialog_head.h"
#include "widgets/dialogs/mobile_confirm_dialog.h"
#include "widgets/editors/edit_avatar_image_widget.h"
#include "widgets/fields/async_input_field.h"
#include "widgets/fields/checkbox_field.h"
#include "widgets/fields/form_container.h"
#include "widgets/fields/input_dropdown_field.h"
#include "widgets/fields/input_field.h"
#include "widgets/images/mode_image_widget.h"
#include "widgets/layout/divider.h"
#include "widgets/layout/wizard_step_body.h"
#include "widgets/navigation/screen_openers.h"
#include "widgets/overlay/blurred_popup.h"
#include "widgets/overlay/widget_extension.h"
#include "widgets/text/markdown_text.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_icons.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace zentavo {

namespace {

const QString wizardPage = QStringLiteral("page_user_dialog");

QString wizardText(const char* key, const QString& page = wizardPage)
{
    return LocKey(page, QString::fromLatin1(key)).text();
}

QString groupText(const char* key)
{
    return wizardText(key, QStringLiteral("page_group_view"));
}

QString errorText(const char* key)
{
    return wizardText(key, QStringLiteral("app_constants"));
}

QString fieldId(const char* page, const char* key)
{
    return LocKey(QString::fromLatin1(page), QString::fromLatin1(key)).joinedKey();
}

// The order matters: setAllowances() uses the index here to look up the day's full name and to
// place its card. The strings are also the keys dayOf() looks for in the JSON of the allowances.
const QStringList& weekKeys()
{
    static const QStringList keys { QStringLiteral("mon"), QStringLiteral("tue"), QStringLiteral("wed"),
        QStringLiteral("thu"), QStringLiteral("fri"), QStringLiteral("sat"), QStringLiteral("sun") };
    return keys;
}

// Reads a day by its key through the JSON form. A missing key, or a value that is not a map, gives
// a default Day rather than an error.
Day dayOf(const Allowances& allowances, const QString& key)
{
    // Kept in a local because the pointer from find() points into it and is used until the day has
    // been converted.
    const DocumentMap days = allowances.toJson();
    const DocumentValue* day = days.find(key);
    return day && day->isMap() ? Day::fromJson(day->toMap()) : Day();
}

// A row that toggles its mode when clicked anywhere.
class ModeRow : public QWidget {
public:
    ModeRow(std::function<void()> onTap, QWidget* parent)
        : QWidget(parent)
        , onTap_(std::move(onTap))
    {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    // A release outside the row is dropped, so a press can be taken back by dragging off. Children
    // that ignore the mouse pass the event on to the row. onTap_ is called unchecked and must not
    // be empty.
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            onTap_();
    }

private:
    std::function<void()> onTap_;
};

} // namespace

// s_ has to be initialised before avatar_ and user_, which take their ids from it. The ids are
// drawn once and stay the same through all later copies, so avatar and user can refer to each
// other before either is stored.
AddUserDialog::AddUserDialog(const AvatarsServices& services, QWidget* parent)
    : QWidget(parent)
    , s_(services)
    , avatar_(s_.uuids.v1(), Avatar::Fields {})
    , user_(User::getInstance(s_.uuids.v1(), UserType::CHILD))
    , root_(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("AddUserDialog"));
    setMinimumWidth(620);
    root_->setContentsMargins(0, 0, 0, 0);
    avatarFields_.userType = UserType::CHILD;
    avatarFields_.allowances = Allowances::getInstance(UserType::CHILD);
    // Edits go into avatarFields_ and avatar_ is then made again from them under the same id.
    // Wherever the fields change, this second step must follow, or the next step built from
    // avatar_ shows old values.
    avatar_ = Avatar(avatar_.id(), avatarFields_);
    HubStreams& streams = s_.hub.streams();
    streams.selectedAccount.listen(this, [this](const std::optional<Account>& account) {
        // An empty value is passed over, so the last known account stays in place.
        if (listening_ && account)
            account_ = account;
    });
    streams.listOfProfiles.listen(this, [this](const std::optional<QList<Profile>>& modes) {
        if (!listening_)
            return;
        modes_ = modes.value_or(QList<Profile> {});
        // The step is rebuilt only while it shows this data. On another step a rebuild would take
        // the widgets away from under someone who is typing.
        if (step_ == 2)
            buildStep();
    });
    streams.listOfAvatars.listen(this, [this](const std::optional<QList<Avatar>>& avatars) {
        if (!listening_)
            return;
        avatars_ = avatars.value_or(QList<Avatar> {});
        if (step_ == 2)
            buildStep();
    });
    buildStep();
}

AddUserDialog::~AddUserDialog()
{
    // From here on the stream listeners return at once, so a value that arrives during destruction
    // does not build a step.
    listening_ = false;
}

// The arguments are not read: the dialog starts from a new user each time. The caller receives
// ownership.
std::unique_ptr<QWidget> AddUserDialog::makeNamed(const AvatarsServices& services, const QVariantMap&)
{
    return std::make_unique<AddUserDialog>(services);
}

// Replaces the whole frame with one for step_. It has to run outside the handlers of the old
// frame's buttons, which is why the callers that react to a press queue it.
void AddUserDialog::buildStep()
{
    if (frame_) {
        // Hidden at once so that two frames do not show together, and deleted from the event loop
        // because some of its code may still be running.
        frame_->hide();
        frame_->deleteLater();
    }
    // The old widgets live on until the deferred deletion, so the pointers would still reach them.
    // They are cleared before the builders run because basicDetails() sets them again; on the
    // other steps a null form_ makes validation pass.
    form_ = nullptr;
    email_ = nullptr;
    passwordField_ = nullptr;
    confirmField_ = nullptr;
    QWidget* content = step_ == 0 ? basicDetails()
        : step_ == 1              ? selectAvatar()
        : step_ == 2              ? selectModes()
        : step_ == 3              ? setAllowances()
                                  : new QWidget;
    auto* body = new WizardStepBody({ wizardText("step_1_title"), wizardText("step_2_title"),
                                        wizardText("step_3_title"), wizardText("step_4_title") },
        step_, WizardStepBody::scrolling(content), 380);

    QPointer<AddUserDialog> self(this);
    // In onSave the captured pointer is read before the await and not after it. A lambda's
    // captures belong to the lambda, not to the coroutine, and could be gone with the frame when
    // the coroutine resumes.
    frame_ = new BasicDialogHead(BasicDialogHead::Params {
        .title = wizardText("dialog_title"),
        .child = body,
        .onSave = [self]() -> QCoro::Task<Outcome<void>> {
            if (!self)
                co_return Outcome<void>::success();
            QCoro::Task<Outcome<void>> pressing = self->primary();
            co_return co_await std::move(pressing);
        },
        .onCancel =
            [self] {
                if (self)
                    self->back();
            },
        .saveText = step_ == 3 ? wizardText("save", QStringLiteral("global"))
                               : wizardText("next", QStringLiteral("global")),
        .cancelText = wizardText("back", QStringLiteral("global")),
        .id = QStringLiteral("user_dialog"),
    });
    // The first step has nothing to go back to; back() also returns early there.
    if (ProgressButton* cancel = frame_->cancelButton())
        cancel->setVisible(step_ > 0);
    root_->addWidget(frame_);
}

// Fields take their first values from the members and write each change back, so leaving the step
// and returning to it loses nothing. The form's validators are run as a whole by stepValidation()
// when the step is left forwards.
QWidget* AddUserDialog::basicDetails()
{
    auto* form = new FormContainer;
    form_ = form;
    auto* column = new QVBoxLayout(form);
    column->setContentsMargins(0, 8, 0, 8);
    column->setSpacing(4);
    QPointer<AddUserDialog> self(this);
    column->addWidget(new InputField(InputField::Params {
        .id = fieldId("page_group_view", "name"),
        .label = groupText("name"),
        .hint = groupText("name"),
        .value = user_.name(),
        .onChanged =
            [self](const QString& text) {
                if (self)
                    self->user_ = self->user_.copyWith(User::Changes { .name = text });
            },
        .validator = Validators::required(errorText("error_message_name")),
        .autovalidateMode = InputField::AutovalidateMode::onUserInteraction,
    }));
    column->addWidget(new InputField(InputField::Params {
        .id = fieldId("page_group_view", "avatar_name"),
        .label = groupText("avatar_name"),
        .hint = groupText("choose_nickname"),
        .tooltip = groupText("avatar_name"),
        .value = avatar_.name(),
        .onChanged =
            [self](const QString& text) {
                if (!self)
                    return;
                self->avatarFields_.name = text;
                self->avatar_ = Avatar(self->avatar_.id(), self->avatarFields_);
            },
        .validator = Validators::compose({ Validators::required(errorText("error_message_nick_name")),
            [](const std::optional<QString>& text) -> std::optional<QString> {
                // One character is refused here, while empty text is left to the required() check
                // before it, so that each case has its own message.
                if (text && !text->isEmpty() && text->size() < 2)
                    return errorText("error_message_nickname_min");
                return std::nullopt;
            } }),
        .autovalidateMode = InputField::AutovalidateMode::onUserInteraction,
        .maxLength = 10,
    }));
    const QList<UserType> types = UserTypeEnum::getAllowedTypes(avatar_.userType());
    auto* typeField = new InputDropdownField<UserType>(InputDropdownField<UserType>::Params {
        .id = fieldId("page_group_view", "user_type"),
        .findValue = [](const UserType& type) { return title(type); },
        .label = groupText("user_type"),
        .items = types,
        .value = avatar_.userType(),
        .onChanged =
            [self](const std::optional<UserType>& type) {
                // A cleared selection is ignored, so the avatar keeps the type it had.
                if (self && type)
                    self->onChangedUserType(*type);
            },
        .itemLabel = [](const UserType& type) { return title(type); },
    });
    column->addWidget(typeField);
    column->addWidget(new InputField(InputField::Params {
        .id = fieldId("page_group_view", "key_pin"),
        .label = groupText("pin"),
        .hint = groupText("choose_user_pin"),
        .tooltip = groupText("pin_tooptip"),
        // Only the PIN's digest is ever stored; it is never shown back.
        .value = pinText_,
        .onChanged =
            [self](const QString& text) {
                if (self)
                    self->pinText_ = text;
            },
        .keyboardType = InputField::KeyboardType::number,
        // Masked as every PIN field: the child may be watching it typed.
        .obscureText = true,
        .enableSuggestions = false,
        .validator = [](const std::optional<QString>& text) -> std::optional<QString> {
            // The PIN is optional: empty text passes and save() then stores none. "123" is
            // refused, "1234" is accepted.
            if (text && !text->isEmpty() && text->size() < 4)
                return errorText("error_message_pin");
            return std::nullopt;
        },
        .autovalidateMode = InputField::AutovalidateMode::onUserInteraction,
        .inputFormatters = { TextInputFormatter(QStringLiteral("[0-9]")) },
        .maxLength = 6,
    }));
    // The check captures the service and not the dialog, as a request may still be under way when
    // the dialog closes. The service therefore has to outlive the request.
    UserService* users = &s_.users;
    auto* email = new AsyncInputField(AsyncInputField::Params {
        .id = fieldId("page_group_view", "key_email"),
        .hint = groupText("email_help"),
        .label = groupText("email"),
        .tooltip = groupText("email_help_desc"),
        .value = user_.email().value_or(QString()),
        .check = [users](QString text) -> QCoro::Task<std::optional<QString>> {
            // Blank text passes because the address is optional. The form of the address is tested
            // before the request, so a malformed one costs no call to the service.
            const QString trimmed = text.trimmed();
            if (trimmed.isEmpty())
                co_return std::nullopt;
            if (std::optional<QString> malformed
                = Validators::emailValidator(trimmed, errorText("error_message_email")))
                co_return malformed;
            // A request that could not tell counts as not used.
            QCoro::Task<UserService::EmailUse> asking = users->isEmailAlreadyUsed(trimmed, QString());
            const UserService::EmailUse use = co_await std::move(asking);
            if (use == UserService::EmailUse::used)
                co_return errorText("error_message_email_already_use");
            co_return std::nullopt;
        },
    });
    email_ = email;
    // Connected before the password fields exist; setEmail() tests both pointers, so a change that
    // arrives this early is harmless.
    connect(email, &AsyncInputField::changed, this, [this](const QString& text) { setEmail(text); });
    column->addWidget(email);
    // A function rather than one widget, since each of the two fields needs a button of its own.
    // Either button flips the same flag and applies it to both fields, which keeps them masked or
    // readable together.
    const auto eye = [self]() -> QWidget* {
        return new ZtIconButton(ZtIconButton::Params {
            .icon = KitIcons::icon(KitIcons::Kind::Eye, KitPalette::color(KitPalette::labelGrey)),
            .onPressed =
                [self] {
                    if (!self)
                        return;
                    self->passwordsHidden_ = !self->passwordsHidden_;
                    for (InputField* field : { self->passwordField_.data(), self->confirmField_.data() }) {
                        if (field)
                            field->setObscureText(self->passwordsHidden_);
                    }
                },
            .iconSize = 20,
        });
    };
    passwordField_ = new InputField(InputField::Params {
        .id = fieldId("page_login", "hint_password_text"),
        .label = wizardText("hint_password_text", QStringLiteral("page_login")),
        .value = password_,
        .onChanged =
            [self](const QString& text) {
                if (!self)
                    return;
                self->password_ = text;
                // A new password can make an earlier match wrong, so the confirmation is checked
                // again. password_ has to be set first, because that validator compares against
                // it. An empty confirmation is left alone, or its error would appear before
                // anything was typed there.
                if (self->confirmField_ && !self->confirmField_->text().isEmpty())
                    static_cast<void>(self->confirmField_->validate());
            },
        .obscureText = passwordsHidden_,
        .validator = Validators::passwordValidator(),
        .autovalidateMode = InputField::AutovalidateMode::onUserInteraction,
        .suffix = eye(),
    });
    column->addWidget(passwordField_);
    confirmField_ = new InputField(InputField::Params {
        .id = fieldId("page_login", "hint_confirm_password_text"),
        .label = wizardText("hint_confirm_password_text", QStringLiteral("page_login")),
        // Back on this step, the confirmation stands as typed.
        .value = confirmation_,
        .onChanged =
            [self](const QString& text) {
                if (self)
                    self->confirmation_ = text;
            },
        .obscureText = passwordsHidden_,
        .validator = [self](const std::optional<QString>& text) -> std::optional<QString> {
            // Absent text counts as empty. The comparison uses the dialog's copy of the password
            // and not the other field's text, so it depends on that copy being up to date.
            if (self && text.value_or(QString()) != self->password_)
                return errorText("error_message_password_not_match");
            return std::nullopt;
        },
        .autovalidateMode = InputField::AutovalidateMode::onUserInteraction,
        .suffix = eye(),
    });
    column->addWidget(confirmField_);
    // Both fields are built in any case and merely hidden without an address, so that setEmail()
    // can bring them in without rebuilding the form and taking the focus away.
    const bool withEmail = !user_.email().value_or(QString()).isEmpty();
    passwordField_->setVisible(withEmail);
    confirmField_->setVisible(withEmail);
    column->addStretch(1);
    return form;
}

void AddUserDialog::setEmail(const QString& email)
{
    // An emptied field becomes no address at all instead of an address of "".
    user_ = user_.copyWith(User::Changes { .email = [email]() -> std::optional<QString> {
        return email.isEmpty() ? std::nullopt : std::optional<QString>(email);
    } });
    // The sign-in's password is asked for once a free address stands in the field.
    const bool withEmail = !email.isEmpty();
    if (passwordField_)
        passwordField_->setVisible(withEmail);
    if (confirmField_)
        confirmField_->setVisible(withEmail);
}

// Puts the new type's default allowances and notification settings in place of the current ones.
// Daily times edited on the last step are therefore replaced when someone goes back and picks
// another type; name, picture and ticked modes stay.
void AddUserDialog::onChangedUserType(UserType type)
{
    avatarFields_.userType = type;
    avatarFields_.allowances = Allowances::getInstance(type);
    avatar_ = Avatar(avatar_.id(), avatarFields_);
    user_ = user_.copyWith(User::Changes {
        .notificationsToGenerate
        = NotificationSettings::getDefaultSettings(type, NotificationSettingsType::GENERATE),
        .notificationsToReceive
        = NotificationSettings::getDefaultSettings(type, NotificationSettingsType::RECEIVE),
    });
}

// The editor works on a copy of the avatar. Its callback reports success at once because the
// choice is just remembered here and stored later by save().
QWidget* AddUserDialog::selectAvatar()
{
    QPointer<AddUserDialog> self(this);
    return new EditAvatarImageWidget(EditAvatarImageWidget::Params {
        .avatar = avatar_,
        .viewType = AvatarImageEditViewType::INLINE,
        .onChanged = [self](Avatar chosen) -> QCoro::Task<Outcome<void>> {
            if (self) {
                // Three fields are taken over and the rest of the returned avatar is left aside,
                // so the name, type and allowances held by the dialog stay in force.
                self->avatarFields_.img = chosen.img();
                self->avatarFields_.bgColor = chosen.bgColor();
                self->avatarFields_.avatarInitial = chosen.avatarInitial();
                self->avatar_ = Avatar(self->avatar_.id(), self->avatarFields_);
            }
            co_return Outcome<void>::success();
        },
        .uploads = s_.uploads,
    });
}

// The rows are drawn from modes_, avatars_ and selectedModeIds_. A tick is not changed in place:
// toggleMode() alters the list of ids and the step is built again from it.
QWidget* AddUserDialog::selectModes()
{
    auto* list = new QWidget;
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(0, 8, 0, 8);
    column->setSpacing(0);
    QPointer<AddUserDialog> self(this);
    for (const Profile& mode : modes_) {
        // The id is copied into the callbacks, because a stream may replace modes_ while the row
        // still stands, and a reference to the mode would then dangle.
        const QString id = mode.id();
        const auto toggle = [self, id] {
            if (!self)
                return;
            // After the press has finished with the widgets this rebuild removes.
            QMetaObject::invokeMethod(
                self,
                [self, id] {
                    if (self)
                        self->toggleMode(id);
                },
                Qt::QueuedConnection);
        };
        // Row and checkbox share one callback, so a click on either has the same effect.
        auto* row = new ModeRow(toggle, list);
        row->setObjectName(QStringLiteral("select_mode_") + mode.displayName());
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(4, 8, 4, 8);
        line->setSpacing(10);
        line->addWidget(new CheckboxField(CheckboxField::Params {
            .value = selectedModeIds_.contains(id),
            .onChanged = [toggle](bool) { toggle(); },
        }));
        line->addWidget(new ModeImageWidget(40, mode, std::nullopt, row));
        auto* name = new PlainLabel(mode.displayName(), row);
        KitTextStyle::boldFace(14, KitPalette::color(KitPalette::darkText)).applyTo(name);
        line->addWidget(name, 1);
        // Counts the known avatars that are registered in this mode: with 5 avatars of which 2 are
        // registered the badge gets 2. The new member is not included, even when the mode is
        // ticked.
        qsizetype linked = 0;
        for (const Avatar& avatar : avatars_)
            linked += mode.isAvatarRegistered(avatar.id()) ? 1 : 0;
        line->addWidget(new StatusBadge(StatusBadge::Params {
            .text = LocKey(QStringLiteral("global"), QStringLiteral("linked_users")).countText(linked),
            .color = KitPalette::color(KitPalette::brandBlue),
            .id = QStringLiteral("tid_mode_") + mode.displayName() + QStringLiteral("_users"),
        }));
        column->addWidget(row);
        column->addWidget(new Divider(list));
    }
    column->addStretch(1);
    return list;
}

// Flips the tick of one mode. Ids and not modes are kept, so the selection survives a new list
// from the stream.
void AddUserDialog::toggleMode(const QString& modeId)
{
    if (selectedModeIds_.contains(modeId))
        selectedModeIds_.removeAll(modeId);
    else
        selectedModeIds_.append(modeId);
    // The call was queued, so the dialog may have moved to another step by now; that one must not
    // be rebuilt for a tick.
    if (step_ == 2)
        buildStep();
}

QWidget* AddUserDialog::setAllowances()
{
    auto* grid = new QWidget;
    auto* cards = new QGridLayout(grid);
    cards->setContentsMargins(0, 8, 0, 8);
    cards->setSpacing(12);
    const Allowances allowances = avatar_.allowances();
    QPointer<AddUserDialog> self(this);
    for (int i = 0; i < weekKeys().size(); ++i) {
        const QString day = weekKeys().at(i);
        // value() gives an empty name if there is none for the index, instead of failing.
        const QString name = AppConstants::DAYS_FULL_MODES().value(i);
        const Day values = dayOf(allowances, day);
        auto* card = new AllowanceDayCard(
            AllowanceDayCard::Params {
                .title = name,
                .limitSeconds = values.limitSeconds(),
                .maxSeconds = values.maxSeconds(),
                .ids = AllowanceDayCard::Ids {
                    .card = QStringLiteral("tid_day_") + name,
                    .edit = QStringLiteral("tid_edit_") + name + QStringLiteral("_allowance_time"),
                    .free = QStringLiteral("tid_free_time_") + name,
                    .token = QStringLiteral("tid_token_time_") + name,
                    .max = QStringLiteral("tid_max_time_") + name,
                },
                .onEdit =
                    [self, day] {
                        // The task is started and not waited for; the result reaches the page
                        // through applyAllowances().
                        if (self)
                            self->editDay(day).then([] {});
                    },
            },
            grid);
        // Two cards a row, filled from the left: Thursday, index 3, lands in row 1, column 1, and
        // Sunday, index 6, stands alone at the start of row 3.
        cards->addWidget(card, i / 2, i % 2);
    }
    return grid;
}

// The day is taken by value, because a reference could dangle once the coroutine is suspended for
// as long as the popup is open.
QCoro::Task<void> AddUserDialog::editDay(QString day)
{
    const Day values = dayOf(avatar_.allowances(), day);
    QPointer<AddUserDialog> self(this);
    // A Day holds the free time and the total, while the popup works with free and token time, so
    // the token part is the difference: a limit of 3600 s and a maximum of 5400 s give 1800 s of
    // token time.
    QCoro::Task<std::optional<QVariant>> showing
        = ScreenOpeners::shared().openView(this, QStringLiteral("AvatarAllowanceTimeDialog"),
            QVariantMap { { QStringLiteral("free"), values.limitSeconds() },
                { QStringLiteral("token"), values.maxSeconds() - values.limitSeconds() },
                { QStringLiteral("day"), day } },
            ScreenOpeners::Presentation::popup);
    const std::optional<QVariant> result = co_await std::move(showing);
    // The dialog may have been closed while the popup was open, and a popup closed without a
    // result changes nothing.
    if (!self || !result)
        co_return;
    QList<std::tuple<QString, qint64, qint64>> days;
    // The answer is a list, so one edit can set several days, not just the one that was opened.
    for (const QVariant& entry : result->toList()) {
        const QVariantMap map = entry.toMap();
        days.append(
            { map.value(QStringLiteral("day")).toString(), map.value(QStringLiteral("free")).toLongLong(),
                map.value(QStringLiteral("token")).toLongLong() });
    }
    self->applyAllowances(days);
}

// Writes the given days over the current allowances through their JSON form; the other days keep
// their values. An empty list leaves everything as it is, without a rebuild.
void AddUserDialog::applyAllowances(const QList<std::tuple<QString, qint64, qint64>>& days)
{
    if (days.isEmpty())
        return;
    DocumentMap map = avatar_.allowances().toJson();
    for (const auto& [day, free, token] : days) {
        // The popup does not return the warning time, so it is carried over from the day as it
        // stood. avatar_ stays unchanged until the loop is done, which makes it a sound source for
        // that.
        const Day before = dayOf(avatar_.allowances(), day);
        // Turns the two parts back into limit and maximum: 3600 s free and 1800 s token become a
        // limit of 3600 s and a maximum of 5400 s.
        map.insert(day, Day(free, free + token, before.warningSeconds()).toJson());
    }
    avatarFields_.allowances = Allowances::fromJson(map);
    avatar_ = Avatar(avatar_.id(), avatarFields_);
    // The cards hold copies of the numbers and have to be built again to show the new ones.
    if (step_ == 3)
        buildStep();
}

// Says whether the step may be left. The first asks its form, whose fields show their own errors;
// the mode step needs at least one tick and tells so in a toast. The other two have nothing to
// check.
bool AddUserDialog::stepValidation(int step)
{
    switch (step) {
    case 0:
        return !form_ || form_->validate();
    case 2:
        if (selectedModeIds_.isEmpty()) {
            ToastSink::show(wizardText("mode_not_selected"), ToastType::ERROR);
            return false;
        }
        return true;
    default:
        return true;
    }
}

// The main button's action: saves on the last step and moves on from the others. A step that fails
// validation still returns success, because its errors have been shown already and the outcome
// would add nothing.
QCoro::Task<Outcome<void>> AddUserDialog::primary()
{
    if (step_ == 3) {
        QCoro::Task<Outcome<void>> saving = save();
        co_return co_await std::move(saving);
    }
    if (!stepValidation(step_))
        co_return Outcome<void>::success();
    QPointer<AddUserDialog> self(this);
    // After the press has finished with the button this rebuild removes.
    QMetaObject::invokeMethod(
        this,
        [self] {
            if (!self)
                return;
            // Quick presses can each queue a move before step_ has changed, so the bound keeps the
            // number from running past the last step.
            self->step_ = std::min(stepCount - 1, self->step_ + 1);
            self->buildStep();
        },
        Qt::QueuedConnection);
    co_return Outcome<void>::success();
}

// Goes back without validating, so a half-filled step can be left; what was typed is already in
// the members.
void AddUserDialog::back()
{
    if (step_ == 0)
        return;
    QPointer<AddUserDialog> self(this);
    QMetaObject::invokeMethod(
        this,
        [self] {
            if (!self)
                return;
            // Two quick presses on step 1 both pass the test above, as step_ changes later; the
            // first leads to 0 and the bound holds the second there.
            self->step_ = std::max(0, self->step_ - 1);
            self->buildStep();
        },
        Qt::QueuedConnection);
}

// Checks the account, encodes the PIN, commits all documents in one batch and sets the sign-in
// last. The dialog can be closed during any of the waits, so self is tested after each before a
// member is used again.
QCoro::Task<Outcome<void>> AddUserDialog::save()
{
    QPointer<AddUserDialog> self(this);
    // Shows the error and returns it, so the button and the user get the same reason. It captures
    // nothing and thus does not depend on the dialog.
    const auto refuse = [](const QString& error) {
        ToastSink::show(QStringLiteral("Cannot create user. The error: ") + error, ToastType::ERROR);
        return Outcome<void>(Error(QStringLiteral("add-user"), error));
    };
    if (!account_)
        co_return refuse(wizardText("no_account_selected"));
    // The first group is taken below, and first() on an empty list is not allowed.
    if (account_->groupsMap().isEmpty())
        co_return refuse(wizardText("no_group_in_account"));
    // Copied because the stream can replace account_ during the waits; user and group must come
    // from the same account.
    const Account account = *account_;
    avatarFields_.groupId = account.groupsMap().keys().first();
    avatarFields_.userId = user_.id();
    // Made after the group and user ids have been filled in, as an Avatar takes its fields when it
    // is constructed.
    const Avatar avatar(avatar_.id(), avatarFields_);
    // An empty PIN field is passed as no value, so that "" is not encoded as if it were a PIN.
    QCoro::Task<std::optional<QString>> encoding
        = User::encode(pinText_.isEmpty() ? std::nullopt : std::optional<QString>(pinText_));
    const std::optional<QString> pin = co_await std::move(encoding);
    // Nothing has been written at this point, so a dialog closed this early ends without storing
    // anything.
    if (!self)
        co_return Outcome<void>::success();
    // User and avatar point at each other: the avatar carries the user's id, and the user's map
    // carries the avatar's id and name.
    const User user = user_.copyWith(User::Changes {
        .accountsMap = DocumentMap { { account.id(), account.name() } },
        .avatarsMap = DocumentMap { { avatar.id(), avatar.name() } },
        .pin = pin,
    });
    // A Firestore batch is stored as a whole or not at all, so no user is left without an avatar,
    // nor a mode with a member that does not exist.
    WriteBatch batch = s_.store.firestore()->batch();
    s_.users.set(batch, user.id(), user);
    // Returning here drops the batch before its commit, so the user added just above is not stored
    // either.
    if (!s_.avatars.set(batch, avatar.id(), avatar))
        co_return refuse(wizardText("no_account_selected"));
    // Each ticked mode gains the member's smart id beside whatever its list holds by then.
    for (const Profile& mode : modes_) {
        // The current list of modes is walked, not the ticked ids, so an id whose mode has since
        // left the list adds no update.
        if (!selectedModeIds_.contains(mode.id()))
            continue;
        static_cast<void>(s_.profiles.update(batch, mode.id(),
            DocumentMap { { QStringLiteral("linkedSmartIds"),
                FieldValue::arrayUnion(DocumentList { avatar.smartId() }) } }));
    }
    QCoro::Task<Outcome<void>> committing = batch.commit();
    const Outcome<void> committed = co_await std::move(committing);
    // The commit has run its course even if the dialog is gone, so its real outcome is handed on,
    // without a toast.
    if (!self)
        co_return committed;
    if (!committed.ok())
        co_return refuse(committed.error().message());
    // The field's text was kept as typed, while the address check worked on trimmed text, so the
    // spaces are removed here too.
    const QString email = user.email().value_or(QString()).trimmed();
    // An address without a password creates no sign-in. This comes after the commit, so a failure
    // cannot undo the stored user; it shows a warning and the rest goes on as for a success.
    if (!email.isEmpty() && !password_.isEmpty()) {
        QCoro::Task<bool> asking = s_.users.setEmailCredentials(email, password_);
        const bool signIn = co_await std::move(asking);
        if (!self)
            co_return Outcome<void>::success();
        if (!signIn)
            ToastSink::show(wizardText("credentials_not_created"), ToastType::WARNING);
    }
    // Emitted before the dialog closes, while the sender is sure to exist.
    Q_EMIT self->created(avatar.id(), user.id());
    // Found before closing, as the dialog may be gone afterwards. Without a parent window() would
    // return the dialog itself, which cannot carry the next popup, so none is shown then.
    QWidget* context = self->parentWidget() ? self->window() : nullptr;
    const QString nickname = avatar.name();
    BlurredPopup::close(self, true);
    if (context) {
        // The nickname is escaped so that characters such as * in it appear as typed and are not
        // read as Markdown.
        auto* success = new MobileConfirmDialog(MobileConfirmDialog::Params {
            .title = wizardText("success_dialog_title"),
            .message = StringExtensions::inject(
                wizardText("success_dialog_description"), MarkdownText::escaped(nickname)),
            .showCancel = false,
            .showClose = false,
            .submitButton
            = MobileConfirmDialog::SubmitButton { .label = wizardText("btn_big_ok", QStringLiteral("global")),
                .style = ButtonStyles::PRIMARY() },
        });
        // Not waited for, so the save finishes while the message is still open.
        WidgetExtension::showInPopup(context, success).then([](const std::optional<QVariant>&) {});
    }
    co_return Outcome<void>::success();
}

} // namespace zentavo

#include "moc_add_user_dialog.cpp"
