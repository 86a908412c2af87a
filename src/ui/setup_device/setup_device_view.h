#pragma once

#include "foundation/outcome.h"
#include "model/device.h"
#include "model/device_usage_type.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <memory>
#include <optional>

class QLabel;

namespace zentavo {

class InputField;
class ProgressButton;
class UsageTypeCarousel;
class UsageTypeDots;
struct SetupDeviceServices;

// The registration of a PC the account does not know yet ("/mobile_setup_device", given this
// machine's record): a parent names it, sets the PIN asked before the program may be closed
// and says who uses it. Continue writes the device document and, once it is written, goes on
// like the post-login check, without locking (the choice of user locks on arrival).
//
// Who uses the PC decides whether a child's time is tracked on it, so nothing is chosen for
// the parent: Continue stays on the screen, saying so, until a card, a dot or a page of the
// carousel has been chosen.
//
// On a family's server whose own certificate was pinned on first use, a line under the form
// shows that certificate's fingerprint, so that the parent can compare it with the one the
// server printed; none on the embedded default or for a certificate an authority vouches for.
class SetupDeviceView : public QWidget {
    Q_OBJECT

public:
    static constexpr int continueWidth = 348;
    static constexpr int maxPinLength = 6;

    SetupDeviceView(const SetupDeviceServices& services, Device localDevice, QWidget* parent = nullptr);
    ~SetupDeviceView() override;

    // Records the kind and writes it into the record (usage kind, time tracking, the desktop's
    // shared flag and sign-out delay).
    void onUsageTypeSelected(DeviceUsageType type);
    // The continue button's action; fails (and stays) when nothing was written.
    QCoro::Task<Outcome<void>> onPressedContinue();

    const Device& localDevice() const { return localDevice_; }
    std::optional<DeviceUsageType> usageType() const { return usageType_; }
    // The line under the dots: how to choose, and the refusal while nothing is chosen.
    QLabel* usageHint() const { return usageHint_; }
    std::optional<QString> nameError() const { return nameError_; }
    InputField* nameField() const { return nameField_; }
    InputField* pinField() const { return pinField_; }
    UsageTypeCarousel* carousel() const { return carousel_; }
    UsageTypeDots* dots() const { return dots_; }
    ProgressButton* continueButton() const { return continue_; }
    // The pinned certificate's line; hidden while there is none to show.
    QLabel* serverCertificate() const { return serverCertificate_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* buildForm();
    void setNameError(std::optional<QString> error);
    void showUsageHint(bool refused);
    void showServerCertificate();
    void checkPermissions(const Device& saved);
    void onPostLoginEnd(const Device& saved);
    bool isShown() const;

    const SetupDeviceServices& services_;
    Device localDevice_;
    std::optional<DeviceUsageType> usageType_;
    std::optional<QString> quitPin_;
    std::optional<QString> nameError_;

    QWidget* picture_ = nullptr;
    QWidget* form_ = nullptr;
    QLabel* logo_ = nullptr;
    InputField* nameField_ = nullptr;
    InputField* pinField_ = nullptr;
    UsageTypeCarousel* carousel_ = nullptr;
    UsageTypeDots* dots_ = nullptr;
    QLabel* usageHint_ = nullptr;
    QLabel* serverCertificate_ = nullptr;
    ProgressButton* continue_ = nullptr;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace zentavo
