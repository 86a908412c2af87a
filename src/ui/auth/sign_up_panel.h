#pragma once

#include "foundation/enum_traits.h"
#include "foundation/outcome.h"
#include "foundation/timer_handle.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QStackedWidget;

namespace zentavo {

class InputField;
class ProgressButton;
class TextEditingController;
struct AuthServices;

// The sign-up side of the sign-in screen. A new parent makes the sign-in identity here, with an
// e-mail address alone (a welcome mail lets them set a password) or with Google or Apple
// through the browser; the backend makes the family, and the sign-in screen leaves for the
// wizard once the account arrives. Without an account 15 s later the panel offers a retry.
class SignUpPanel : public QWidget {
    Q_OBJECT

public:
    enum class SignUpState {
        IDLE,
        AUTH_CREATION,
        WAITING_BROWSER_LOGIN,
        ACCOUNT_CREATION,
        ACCOUNT_CREATION_FAILED
    };

    static constexpr qint64 accountCreationWaitMs = 15'000;
    static constexpr qint64 toastMs = 5'000;

    explicit SignUpPanel(const AuthServices& services, QWidget* parent = nullptr);
    ~SignUpPanel() override;

    SignUpState state() const { return state_; }
    const std::optional<QString>& error() const { return error_; }
    const std::optional<QString>& pendingHandoffId() const { return pendingId_; }
    InputField* emailField() const { return emailField_; }

    // The actions of the three sign-up buttons; each ends when its first stage is done.
    QCoro::Task<Outcome<void>> generalSignUp();
    QCoro::Task<Outcome<void>> googleSignUp();
    QCoro::Task<Outcome<void>> appleSignUp();
    // Leaves the browser wait: the hand-off document is deleted and nobody waits on it.
    void cancelBrowserWait();
    // Follows the sign-in state anew and waits another 15 s.
    void retry();

Q_SIGNALS:
    // The address belongs to an account already: the sign-in side takes over with it.
    void alreadyRegistered(const QString& email);

private:
    QCoro::Task<Outcome<void>> providerSignUp(bool google);
    void startAccountCreationWait(std::optional<QString> method);
    void setState(SignUpState state);
    void setError(std::optional<QString> error);
    bool isShown() const;
    QWidget* buildIdle();
    QWidget* buildWaiting(const char* messageKey, QWidget* below = nullptr);
    QWidget* buildFailed();

    const AuthServices& services_;
    SignUpState state_ = SignUpState::IDLE;
    std::optional<QString> error_;
    std::optional<QString> pendingId_;
    QStackedWidget* pages_ = nullptr;
    InputField* emailField_ = nullptr;
    QLabel* errorLabel_ = nullptr;
    std::vector<TimerHandle> timers_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

template <> struct EnumTraits<SignUpPanel::SignUpState> {
    static constexpr std::string_view typeName = "_SignUpState";
    static constexpr std::array<std::string_view, 5> names { "IDLE", "AUTH_CREATION", "WAITING_BROWSER_LOGIN",
        "ACCOUNT_CREATION", "ACCOUNT_CREATION_FAILED" };
};

} // namespace zentavo
