/*
 * Takes a new or first sign-in address with a password and carries the change through in ordered
 * steps. The constructor builds a form with local validators; save() runs them, awaits the server
 * checks in emailValidation(), writes the address to the user document and then asks for the
 * sign-in to be moved. A refused move puts the earlier address back. The dialog can be destroyed
 * during an await, so save() holds a QPointer to itself and tests it before going on. setSaving()
 * and setEmailError() keep the stored state and the widgets in step.
 */
#include "ui/user_settings/change_email_dialog.h"

#include "cloud/field_value.h"
#include "foundation/loc_key.h"
#include "foundation/toast_sink.h"
#include "foundation/validators.h"
#include "services/email_service.h"
#include "services/user_service.h"
#include "ui/user_settings/user_settings_services.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/buttons/zt_icon_button.h"
#include "widgets/fields/form_container.h"
#include "widgets/fields/input_field.h"
#include "widgets/overlay/blurred_popup.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_icons.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"
#include "widgets/theme/material_icon_font.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace zentavo {

namespace {

QString emailText(const char* key, const char* page = "page_group_view")
{
    return LocKey(QString::fromLatin1(page), QString::fromLatin1(key)).text();
}

// The joined key serves as a widget id, so the id does not depend on the translated text.
QString emailId(const char* key, const char* page = "page_group_view")
{
    return LocKey(QString::fromLatin1(page), QString::fromLatin1(key)).joinedKey();
}

} // namespace

// An empty current address is stored as none, so a plain test of current_ decides later between
// adding and changing: the title, the labels, the read-only row and what save() restores. The
// services are kept by reference and must outlive the dialog.
ChangeEmailDialog::ChangeEmailDialog(const UserSettingsServices& services,
    std::optional<QString> currentEmail, QString userId, QWidget* parent)
    : QWidget(parent)
    , s_(services)
    , current_(currentEmail && !currentEmail->isEmpty() ? currentEmail : std::nullopt)
    , userId_(std::move(userId))
{
    setObjectName(QStringLiteral("ChangeEmailDialog"));
    setMinimumWidth(460);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 8, 20, 16);
    column->setSpacing(8);
    auto* head = new QHBoxLayout;
    auto* title = new PlainLabel(current_ ? emailText("change_email") : emailText("add_email"), this);
    title->setObjectName(QStringLiteral("change_email_title"));
    KitTextStyle::boldFace(20, KitPalette::color(KitPalette::darkText)).applyTo(title);
    head->addWidget(title, 1);
    close_ = new ZtIconButton(ZtIconButton::Params {
        .icon = MaterialIconFont::icon(MaterialGlyph::close, KitPalette::color(KitPalette::darkText)),
        .onPressed = [this] { BlurredPopup::close(this); },
        .tooltip = emailText("close", "global"),
        .id = QStringLiteral("change_email_close_overlay"),
    });
    close_->setObjectName(QStringLiteral("change_email_close_overlay"));
    head->addWidget(close_);
    column->addLayout(head);
    form_ = new FormContainer(this);
    auto* fields = new QVBoxLayout(form_);
    fields->setContentsMargins(0, 0, 0, 0);
    fields->setSpacing(4);
    if (current_)
        fields->addWidget(new InputField(InputField::Params {
            .id = emailId("current_email_address"),
            .label = emailText("current_email_address"),
            .value = *current_,
            .readOnly = true,
        }));
    // Shared by the three editable fields: an error from the last save, such as an address already
    // in use, no longer fits once the input changes.
    const auto clearError = [this](const QString&) { setEmailError(std::nullopt); };
    email_ = new InputField(InputField::Params {
        .id = current_ ? emailId("new_email_address") : emailId("email_field_name"),
        .label = current_ ? emailText("new_email_address") : emailText("email_field_name"),
        .onChanged = clearError,
        .keyboardType = InputField::KeyboardType::emailAddress,
        .validator = [](const std::optional<QString>& text) -> std::optional<QString> {
            // Trimmed the same way as in save(), so spaces around an address do not fail the check
            // and are not written either.
            const QString trimmed = text.value_or(QString()).trimmed();
            if (trimmed.isEmpty())
                return emailText("error_message_email_empty", "app_constants");
            return Validators::emailValidator(trimmed, emailText("error_message_email", "app_constants"));
        },
    });
    fields->addWidget(email_);
    // Runs once per password field. Both toggles flip the same flag and update both fields, so the
    // two are hidden or shown together. The fields are looked up on press, which matters because
    // the first toggle is made before password_ and confirm_ are assigned.
    const auto eye = [this]() -> QWidget* {
        return new ZtIconButton(ZtIconButton::Params {
            .icon = KitIcons::icon(KitIcons::Kind::Eye, KitPalette::color(KitPalette::labelGrey)),
            .onPressed =
                [this] {
                    passwordsHidden_ = !passwordsHidden_;
                    password_->setObscureText(passwordsHidden_);
                    confirm_->setObscureText(passwordsHidden_);
                },
            .iconSize = 20,
        });
    };
    password_ = new InputField(InputField::Params {
        .id = emailId("hint_password_text", "page_login"),
        .label = emailText("hint_password_text", "page_login"),
        .onChanged = clearError,
        .obscureText = true,
        .validator = Validators::passwordValidator(),
        .suffix = eye(),
    });
    fields->addWidget(password_);
    confirm_ = new InputField(InputField::Params {
        .id = emailId("hint_confirm_password_text", "page_login"),
        .label = emailText("hint_confirm_password_text", "page_login"),
        .onChanged = clearError,
        .obscureText = true,
        .validator = [this](const std::optional<QString>& text) -> std::optional<QString> {
            // Reads password_ when the check runs, not when the field is built, and treats missing
            // text as empty.
            if (text.value_or(QString()) != password_->text())
                return emailText("error_message_password_not_match", "app_constants");
            return std::nullopt;
        },
        .suffix = eye(),
    });
    fields->addWidget(confirm_);
    column->addWidget(form_);
    auto* buttons = new QHBoxLayout;
    cancel_ = new ProgressButton(ProgressButton::Params {
        .id = emailId("cancel", "global"),
        .onPressed = [this] { BlurredPopup::close(this); },
        .styles = ButtonStyles::SECONDARY(),
        .text = emailText("cancel", "global"),
    });
    buttons->addWidget(cancel_, 1);
    save_ = new ProgressButton(ProgressButton::Params {
        .id = emailId("save", "global"),
        .onPressedAsync = [this]() -> QCoro::Task<Outcome<void>> {
            QCoro::Task<Outcome<void>> saving = save();
            co_return co_await std::move(saving);
        },
        .styles = ButtonStyles::PRIMARY(),
        .text = emailText("save", "global"),
    });
    buttons->addWidget(save_, 1);
    column->addLayout(buttons);
}

// While a save runs, closing through the two buttons is held back, so neither can end the dialog
// between the address write and the move of the sign-in.
void ChangeEmailDialog::setSaving(bool saving)
{
    saving_ = saving;
    close_->setVisible(!saving);
    cancel_->setEnabled(!saving);
}

// The early return matters because clearError calls this on each edit; without a change the field
// is left alone.
void ChangeEmailDialog::setEmailError(const std::optional<QString>& error)
{
    if (emailError_ == error)
        return;
    emailError_ = error;
    email_->setErrorText(error);
}

// The checks go from cheap to costly, and the first failure decides the text: format locally, then
// use by another person, then whether mail can be delivered. An empty address gives no error here,
// since the form's own validator reports that case.
QCoro::Task<std::optional<QString>> ChangeEmailDialog::emailValidation(QString email)
{
    const QString trimmed = email.trimmed();
    if (trimmed.isEmpty())
        co_return std::nullopt;
    if (std::optional<QString> malformed
        = Validators::emailValidator(trimmed, emailText("error_message_email", "app_constants")))
        co_return malformed;
    QCoro::Task<UserService::EmailUse> asking = s_.users.isEmailAlreadyUsed(trimmed, userId_);
    if (co_await std::move(asking) == UserService::EmailUse::used)
        co_return emailText("error_message_email_already_use", "app_constants");
    QCoro::Task<bool> deliverable = s_.emails.validateEmail(trimmed);
    if (!co_await std::move(deliverable))
        co_return emailText("email_not_able_receive_emails_warning", "page_user");
    co_return std::nullopt;
}

// The outcome fails only when writing the address fails. An invalid form, a failed check and a
// refused move return success, because the dialog itself shows the reason and stays open.
QCoro::Task<Outcome<void>> ChangeEmailDialog::save()
{
    QPointer<ChangeEmailDialog> self(this);
    setEmailError(std::nullopt);
    if (!form_->validate())
        co_return Outcome<void>::success();
    setSaving(true);
    // Both texts are copied before the first await, so the address that is checked is also the one
    // written and given to the sign-in.
    const QString email = email_->text().trimmed();
    const QString password = password_->text().trimmed();
    QCoro::Task<std::optional<QString>> checking = emailValidation(email);
    const std::optional<QString> error = co_await std::move(checking);
    if (!self)
        co_return Outcome<void>::success();
    if (error) {
        setSaving(false);
        setEmailError(error);
        co_return Outcome<void>::success();
    }
    // The address first: the backend's sign-in follows the user document's address, and it
    // moves an existing sign-in to the new one.
    QCoro::Task<Outcome<void>> writing
        = s_.users.update(userId_, DocumentMap { { QStringLiteral("email"), email } });
    const Outcome<void> written = co_await std::move(writing);
    if (!self)
        co_return written;
    if (!written.ok()) {
        setSaving(false);
        ToastSink::show(written.error().message(), ToastType::ERROR);
        co_return written;
    }
    // Runs after the address is stored; a refusal is undone below, so the document does not keep
    // an address the person cannot sign in with.
    QCoro::Task<bool> moving = s_.users.setEmailCredentials(email, password);
    const bool moved = co_await std::move(moving);
    if (!self)
        co_return Outcome<void>::success();
    if (!moved) {
        // The person keeps signing in with the address they had.
        const DocumentValue previous = current_ ? DocumentValue(*current_) : FieldValue::deleteField();
        // With no earlier address the field is deleted rather than written empty, which returns
        // the document to having no address.
        QCoro::Task<Outcome<void>> restoring
            = s_.users.update(userId_, DocumentMap { { QStringLiteral("email"), previous } });
        static_cast<void>(co_await std::move(restoring));
        if (!self)
            co_return Outcome<void>::success();
        setSaving(false);
        setEmailError(emailText("email_sign_in_not_moved"));
        co_return Outcome<void>::success();
    }
    // The same text goes to listeners of done() and to the popup as its result, so whoever opened
    // the dialog can show it.
    const QString confirmation = emailText("email_updated_confirmation_message");
    Q_EMIT self->done(confirmation);
    BlurredPopup::close(self, confirmation);
    co_return Outcome<void>::success();
}

} // namespace zentavo

#include "moc_change_email_dialog.cpp"
