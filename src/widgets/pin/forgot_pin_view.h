#pragma once

#include "foundation/outcome.h"
#include "foundation/timer_handle.h"
#include "widgets/pin/pin_view_type.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <memory>
#include <optional>

class QLabel;

namespace zentavo {

class InputField;
class ProgressButton;
struct PinServices;

// Lets a parent who forgot their PIN prove who they are with a one-time code mailed to them.
// The code is four numbers 0-25 sent to the backend, which mails their letter form; the view
// keeps only a salted digest of the letters, for an hour, and checks what the parent types
// against it (a few wrong codes refuse every code until the next one is sent). A code may be
// sent again after 60 s, then 120 s; after three no more until an hour has passed.
//
// The same proof comes before a parent's first PIN (a parent without one, on a PC children
// use): its title and lines then say that a PIN is being set up, not that one was forgotten.
class ForgotPinView : public QWidget {
    Q_OBJECT

public:
    static constexpr int maxCodesPerHour = 3;
    enum class Purpose { forgottenPin, firstPin };

    ForgotPinView(QString email, PinViewType viewType, const PinServices* services = nullptr,
        QWidget* parent = nullptr);
    ~ForgotPinView() override;

    void setPurpose(Purpose purpose);
    Purpose purpose() const { return purpose_; }
    QString title() const;

    bool codeSent() const { return codeSent_; }
    int resendSeconds() const { return resendSeconds_; }
    bool limitReached() const { return limitReached_; }
    std::optional<QString> errorText() const { return errorText_; }

    InputField* codeField() const { return codeField_; }
    ProgressButton* sendButton() const { return send_; }
    ProgressButton* verifyButton() const { return verify_; }
    ProgressButton* resendButton() const { return resend_; }

Q_SIGNALS:
    // True once the typed code was accepted; false when the pop-up form was closed.
    void finished(bool accepted);

private:
    // Reads the sending record and shows what follows from it.
    void start();
    QCoro::Task<Outcome<void>> sendCode();
    QCoro::Task<Outcome<void>> verifyCode();
    void tick();
    void setErrorText(std::optional<QString> text);
    void render();

    const PinServices& services_;
    QString email_;
    PinViewType viewType_;
    Purpose purpose_ = Purpose::forgottenPin;
    bool codeSent_ = false;
    int resendSeconds_ = 0;
    bool limitReached_ = false;
    std::optional<QString> errorText_;
    TimerHandle countdown_;

    QLabel* title_ = nullptr;
    QLabel* subtitle_ = nullptr;
    InputField* codeField_ = nullptr;
    ProgressButton* send_ = nullptr;
    ProgressButton* verify_ = nullptr;
    QWidget* resendRow_ = nullptr;
    ProgressButton* resend_ = nullptr;
    QLabel* limit_ = nullptr;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace zentavo
