/*
 * Runs the password reset form, from looking up the code to sending the new password. A spinner
 * stands alone until postInit has its answer, which either stores the address or closes the
 * dialog. The first build after that creates the form; later builds only bring the existing
 * widgets in line with the state. Typing and the eye buttons change that state through updState,
 * and Save goes through validation and then submit, which makes the reset call.
 */
#include "widgets/dialogs/mobile_reset_password_dialog.h"

#include "foundation/loc_key.h"
#include "foundation/toast_type.h"
#include "foundation/validators.h"
#include "services/auth_service.h"
#include "widgets/buttons/zt_icon_button.h"
#include "widgets/dialogs/basic_dialog_head.h"
#include "widgets/dialogs/dialog_texts.h"
#include "widgets/fields/input_field.h"
#include "widgets/overlay/blurred_popup.h"
#include "widgets/overlay/toast_presenter.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_icons.h"

#include <QLabel>
#include <QVBoxLayout>

namespace zentavo {

namespace {

const QString loginPage = QStringLiteral("page_login");
// The title row's own side inset, so the fields start under the title.
constexpr int formSideMargin = 16;

// Gives the text for a key of the login page; loginTestId takes the same key and gives the joined
// key itself, so a field's label and id come from one name.
QString loginText(const char* key)
{
    return LocKey(loginPage, QString::fromLatin1(key)).text();
}

QString loginTestId(const char* key)
{
    return LocKey(loginPage, QString::fromLatin1(key)).joinedKey();
}

} // namespace

// The lambdas hold the service by reference, so it must outlive every dialog that was given these
// calls. Code and password are taken by value and moved on.
MobileResetPasswordDialog::Calls MobileResetPasswordDialog::Calls::of(AuthService& auth)
{
    return Calls {
        .getResetEmail = [&auth](QString code) { return auth.getResetEmail(std::move(code)); },
        .resetPassword
        = [&auth](QString password,
              QString code) { return auth.resetPassword(std::move(password), std::move(code)); },
    };
}

MobileResetPasswordDialog::MobileResetPasswordDialog(
    std::optional<QString> code, Calls calls, GlobalDataHolder* holder, QWidget* parent)
    : BaseState(holder, parent)
    , code_(std::move(code))
    , calls_(std::move(calls))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // Only the spinner is made here. head_ stays null, which is how build knows that the form is
    // still to be created.
    spinner_ = new PlainLabel(this);
    spinner_->setObjectName(QStringLiteral("reset_password_spinner"));
    spinner_->setFixedSize(50, 50);
    spinner_->setPixmap(KitIcons::spinner(Qt::white, 50));
    column->addWidget(spinner_, 0, Qt::AlignCenter);
}

bool MobileResetPasswordDialog::validation() const
{
    // Comparing the two optionals also covers a repetition never typed: "abc" against an unset
    // value is unequal. The emptiness check is needed because a field that was filled and then
    // cleared holds an empty string, not an unset value. The password rules themselves are checked
    // in submit.
    return password_ && !password_->isEmpty() && password_ == confirmPassword_;
}

QCoro::Task<void> MobileResetPasswordDialog::postInit()
{
    // The dialog may be gone by the time the answer arrives, so the guard is tested before any
    // member is touched.
    const QPointer<MobileResetPasswordDialog> self(this);
    const Outcome<QString> answer = co_await calls_.getResetEmail(code_.value_or(QString()));
    if (!self)
        co_return;
    if (answer.ok()) {
        updState([this, address = answer.value()] { email_ = address; });
        co_return;
    }
    const QString message = answer.error().message();
    // A blank message would give an empty toast, so it is skipped; the dialog closes either way.
    if (!message.trimmed().isEmpty())
        ToastPresenter::showToastNew(message);
    if (isMounted())
        BlurredPopup::close(this);
}

void MobileResetPasswordDialog::build()
{
    if (!initialised())
        return;
    // The form is created once. Making the fields again on each build would throw away what was
    // typed, as they are created without a starting text.
    if (!head_)
        buildForm();
    emailLabel_->setVisible(email_.has_value());
    emailLabel_->setText(QStringLiteral("for ") + email_.value_or(QString()));
    // Save stays off while the two differ; the person is told why once the repetition has
    // left the password's road (not while it is still being typed).
    const QString password = password_.value_or(QString());
    const QString repeated = confirmPassword_.value_or(QString());
    // With the password "secret1", the repetition "sec" is a beginning of it and shows no error,
    // while "sex" and the longer "secret12" do. An empty repetition is left alone.
    const bool mismatch = !repeated.isEmpty() && !password.startsWith(repeated);
    confirmField_->setErrorText(mismatch ? std::optional<QString>(LocKey(QStringLiteral("app_constants"),
                                    QStringLiteral("error_message_password_not_match"))
                                                                      .text())
                                         : std::nullopt);
    // The open eye stands for hidden text and the crossed one for visible text. One flag drives
    // both fields and both icons, so they cannot drift apart.
    const QIcon eye = KitIcons::icon(obscure_ ? KitIcons::Kind::Eye : KitIcons::Kind::EyeOff, Qt::gray);
    for (InputField* field : { passwordField_, confirmField_ })
        field->setObscureText(obscure_);
    for (ZtIconButton* toggle : { passwordEye_, confirmEye_ })
        toggle->setIcon(eye);
    // The head was given validation as a callback, so it is told to render again after the state
    // has changed.
    head_->rerender();
}

// Creates the fields before the head, which takes the finished form as its child. build uses the
// label, fields and eyes without null checks, so all of them must be set here.
void MobileResetPasswordDialog::buildForm()
{
    spinner_->hide();
    auto* form = new QWidget;
    auto* column = new QVBoxLayout(form);
    // The fields line up with the title, clear of the dialog's edges.
    column->setContentsMargins(formSideMargin, 0, formSideMargin, formSideMargin);
    column->setSpacing(12);
    emailLabel_ = new PlainLabel(form);
    emailLabel_->setTextFormat(Qt::PlainText);
    emailLabel_->setObjectName(QStringLiteral("reset_password_email"));
    column->addWidget(emailLabel_);
    passwordField_ = passwordField("hint_password_text", &password_);
    confirmField_ = passwordField("hint_confirm_password_text", &confirmPassword_);
    column->addWidget(passwordField_);
    column->addWidget(confirmField_);

    head_ = new BasicDialogHead(BasicDialogHead::Params {
        .title = loginText("reset_your_password"),
        .child = form,
        .onSave = [this] { return submit(); },
        .validation = [this] { return validation(); },
        .saveText = DialogTexts::global("save"),
        .appStyle = AppStyleEnum::CHILD_STYLE,
    });
    layout()->addWidget(head_);
}

// `target` is the member that receives the typed text, and its address also tells which eye
// pointer to fill. It must point to password_ or confirmPassword_, as anything other than
// password_ is treated as the confirmation. The text is copied into the inner lambda, so it does
// not depend on the field's reference.
InputField* MobileResetPasswordDialog::passwordField(const char* key, std::optional<QString>* target)
{
    auto* lock = new PlainLabel;
    lock->setPixmap(KitIcons::icon(KitIcons::Kind::Lock, Qt::gray).pixmap(24, 24));
    ZtIconButton* eye = eyeToggle(key);
    (target == &password_ ? passwordEye_ : confirmEye_) = eye;
    return new InputField(InputField::Params {
        .id = loginTestId(key),
        .label = loginText(key),
        .onChanged = [this, target](const QString& text) { updState([target, text] { *target = text; }); },
        .obscureText = obscure_,
        .validator = Validators::passwordValidator(),
        .prefixIcon = lock,
        .suffix = eye,
    });
}

// Either eye flips the shared flag and so shows or hides both passwords. The suffix keeps its id
// apart from that of its field.
ZtIconButton* MobileResetPasswordDialog::eyeToggle(const char* key)
{
    return new ZtIconButton(ZtIconButton::Params {
        .icon = KitIcons::icon(KitIcons::Kind::Eye, Qt::gray),
        .onPressed = [this] { updState([this] { obscure_ = !obscure_; }); },
        .id = loginTestId(key) + QStringLiteral("_eye"),
    });
}

QCoro::Task<Outcome<void>> MobileResetPasswordDialog::submit()
{
    // Both fields show their messages, not only the first that fails.
    const bool passwordValid = passwordField_->validate();
    const bool confirmValid = confirmField_->validate();
    // Stops before the service is called. Matching passwords enable Save but can still fail the
    // validator, so this check is needed as well.
    if (!passwordValid || !confirmValid)
        co_return Error(QStringLiteral("invalid"), QStringLiteral("The form is not valid"));
    // From the reset call on, the dialog may be destroyed while waiting. What follows uses the
    // local result and free functions, and reaches the dialog only through this guard.
    const QPointer<MobileResetPasswordDialog> self(this);
    if (code_) {
        const Outcome<bool> reset = co_await calls_.resetPassword(password_.value_or(QString()), *code_);
        if (!reset.ok()) {
            ToastPresenter::showTopStyledToast({ .text = reset.error().message(), .type = ToastType::ERROR });
            // Returning here skips the close, so the typed passwords stay in place for another
            // try.
            co_return reset.error();
        }
        ToastPresenter::showToastNew(loginText("toast_set_new_password"));
    }
    if (self)
        BlurredPopup::close(self);
    co_return Outcome<void>::success();
}

} // namespace zentavo

#include "moc_mobile_reset_password_dialog.cpp"
