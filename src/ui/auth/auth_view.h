#pragma once

#include "foundation/async_lock.h"
#include "foundation/enum_traits.h"
#include "foundation/outcome.h"
#include "foundation/timer_handle.h"
#include "model/account.h"
#include "model/user.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QScrollArea;
class QStackedWidget;

namespace zentavo {

class InputField;
class ProgressButton;
class SignUpPanel;
class TextEditingController;
class ZtIconButton;
struct AuthServices;

// The sign-in screen ("/auth"): a parent signs in with e-mail and password, through the
// browser with Google or Apple, or with the phone's QR code; asks for a password-reset mail;
// reactivates a suspended family; or slides over to the sign-up panel. It never routes on a
// sign-in call: once the signed-in user and the account arrive through the shared state it
// leaves for the wizard (an account made at sign-up) or the splash.
class AuthView : public QWidget {
    Q_OBJECT

public:
    enum class PageState { SIGN_IN, FORGOT_PASSWORD_REQUEST, FORGOT_PASSWORD_SENT };

    static constexpr qint64 providerBusyMs = 10'000;
    static constexpr qint64 handoffWaitMs = 15'000;
    static constexpr qint64 reactivatedWaitMs = 4'000;
    static constexpr qint64 signOutDelayMs = 3'000;
    static constexpr int resetConfirmSeconds = 5;
    static constexpr int formWidth = 295;

    AuthView(const AuthServices& services, bool signUp, std::optional<QString> handoffId,
        QWidget* parent = nullptr);
    ~AuthView() override;

    // Until the texts are loaded only the waiting screen shows.
    bool textsLoaded() const { return signUpShown_.has_value(); }
    bool signUpShown() const { return signUpShown_.value_or(false); }
    PageState pageState() const { return pageState_; }
    bool handoffWaiting() const { return handoffWaiting_; }
    bool emailBusy() const { return emailBusy_; }
    bool googleBusy() const { return googleBusy_; }
    bool appleBusy() const { return appleBusy_; }
    const std::optional<QString>& signInError() const { return signInError_; }
    const std::optional<QString>& resetError() const { return resetError_; }

    InputField* emailField() const { return emailField_; }
    InputField* passwordField() const { return passwordField_; }
    // The password-reset form and the sign-up panel are built the first time they are shown:
    // null before.
    InputField* resetEmailField() const { return resetEmailField_; }
    SignUpPanel* signUpPanel() const { return signUpPanel_; }

    void setSignUpShown(bool shown);
    void setPageState(PageState state);

    // The actions of the sign-in side.
    QCoro::Task<void> generalLogin(QString email, QString password);
    QCoro::Task<Outcome<void>> googleSignIn();
    QCoro::Task<Outcome<void>> appleSignIn();
    QCoro::Task<void> sendRecoveryEmail(QString email);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QCoro::Task<Outcome<void>> providerSignIn(bool google);
    void start();
    void subscribeToAppLogin();
    void followSuspendedAccount();
    QCoro::Task<void> setAccountSuspended(std::optional<QString> accountId);
    void onAccountOrUser();
    QCoro::Task<void> checkOnboarding(std::optional<Account> account, std::optional<User> user);
    bool isOnAuthRoute() const;
    bool isShown() const;
    void render();
    void placePanel();
    void fitSignInForm();
    // The form the state asks for, built now when it is shown for the first time.
    QWidget* shownForm();

    QWidget* buildDesktopView();
    QWidget* buildSwitchHalf(bool toSignUp);
    QWidget* buildFormPanel();
    QWidget* buildSignInForm();
    QWidget* buildForgotPasswordForm();
    QWidget* buildForgotPasswordSentForm();
    QWidget* buildHandoffPage();

    const AuthServices& services_;
    const bool signUpParameter_;
    const std::optional<QString> handoffId_;
    std::optional<bool> signUpShown_;
    PageState pageState_ = PageState::SIGN_IN;
    bool handoffWaiting_ = false;
    bool emailBusy_ = false;
    bool googleBusy_ = false;
    bool appleBusy_ = false;
    bool passwordHidden_ = true;
    std::optional<QString> signInError_;
    std::optional<QString> resetError_;
    AsyncLock onboardingLock_;

    QStackedWidget* root_ = nullptr;
    QWidget* desktopView_ = nullptr;
    QWidget* leftHalf_ = nullptr;
    QWidget* rightHalf_ = nullptr;
    QWidget* panel_ = nullptr;
    QStackedWidget* forms_ = nullptr;
    QScrollArea* formScroll_ = nullptr;
    QWidget* signInPage_ = nullptr;
    QWidget* forgotPasswordPage_ = nullptr;
    QWidget* forgotPasswordSentPage_ = nullptr;
    ZtIconButton* backButton_ = nullptr;
    QWidget* backSpace_ = nullptr;
    TextEditingController* emailController_ = nullptr;
    InputField* emailField_ = nullptr;
    InputField* passwordField_ = nullptr;
    InputField* resetEmailField_ = nullptr;
    ProgressButton* signInButton_ = nullptr;
    ProgressButton* googleButton_ = nullptr;
    ProgressButton* appleButton_ = nullptr;
    ZtIconButton* eyeButton_ = nullptr;
    SignUpPanel* signUpPanel_ = nullptr;
    std::vector<TimerHandle> timers_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

template <> struct EnumTraits<AuthView::PageState> {
    static constexpr std::string_view typeName = "_PageState";
    static constexpr std::array<std::string_view, 3> names { "SIGN_IN", "FORGOT_PASSWORD_REQUEST",
        "FORGOT_PASSWORD_SENT" };
};

} // namespace zentavo
