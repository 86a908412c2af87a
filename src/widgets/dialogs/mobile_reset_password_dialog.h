#pragma once

#include "foundation/outcome.h"
#include "widgets/state/base_state.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

class QLabel;

namespace zentavo {

class AuthService;
class BasicDialogHead;
class InputField;
class ZtIconButton;

// Sets a new password from a reset link: checks the link's code, shows the address it belongs
// to and takes the new password twice. Save is enabled only while both fields match. An
// invalid code closes the dialog with the sign-in service's message; a failed reset keeps the
// dialog open with its message as an error toast.
class MobileResetPasswordDialog : public BaseState {
    Q_OBJECT

public:
    // The two sign-in calls the dialog makes.
    struct Calls {
        std::function<QCoro::Task<Outcome<QString>>(QString code)> getResetEmail {};
        std::function<QCoro::Task<Outcome<bool>>(QString password, QString code)> resetPassword {};

        static Calls of(AuthService& auth);
    };

    MobileResetPasswordDialog(std::optional<QString> code, Calls calls, GlobalDataHolder* holder = nullptr,
        QWidget* parent = nullptr);

    const std::optional<QString>& email() const { return email_; }
    bool obscure() const { return obscure_; }
    // True exactly when the password is not empty and the confirmation equals it.
    bool validation() const;

protected:
    QCoro::Task<void> postInit() override;
    void build() override;

private:
    void buildForm();
    InputField* passwordField(const char* key, std::optional<QString>* target);
    ZtIconButton* eyeToggle(const char* key);
    QCoro::Task<Outcome<void>> submit();

    std::optional<QString> code_;
    Calls calls_;
    bool obscure_ = true;
    std::optional<QString> email_;
    std::optional<QString> password_;
    std::optional<QString> confirmPassword_;
    QLabel* spinner_ = nullptr;
    BasicDialogHead* head_ = nullptr;
    QLabel* emailLabel_ = nullptr;
    InputField* passwordField_ = nullptr;
    InputField* confirmField_ = nullptr;
    ZtIconButton* passwordEye_ = nullptr;
    ZtIconButton* confirmEye_ = nullptr;
};

} // namespace zentavo
