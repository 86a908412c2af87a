#pragma once

#include "model/device.h"
#include "widgets/state/base_state.h"

#include <QList>

class QStackedWidget;

namespace zentavo {

struct WebGetStartedServices;

// The last page of a sign-up in the browser ("/onboarding-finish"): the download of the
// program for the family's PC, and a wait until the account has a device. A first device on
// the day the account was made is celebrated with a button to the dashboard; otherwise the
// page goes to the dashboard by itself.
class OnboardingFinishWeb : public BaseState {
    Q_OBJECT

public:
    enum class State { WAITING_DEVICES, DEVICE_ADDED };

    explicit OnboardingFinishWeb(const WebGetStartedServices& services, QWidget* parent = nullptr);
    ~OnboardingFinishWeb() override;

    State state() const { return state_; }
    void setDevices(const QList<Device>& devices);

protected:
    QCoro::Task<void> postInit() override;
    void build() override;

private:
    QWidget* desktopViewWaitingDevice();
    QWidget* desktopViewDeviceAdded();
    QWidget* halves(QWidget* column, const QString& picture);
    bool createdToday() const;
    void openDownload();
    void goToDashboard();

    const WebGetStartedServices& services_;
    State state_ = State::WAITING_DEVICES;
    QStackedWidget* views_ = nullptr;
};

} // namespace zentavo
