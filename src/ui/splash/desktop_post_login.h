#pragma once

#include "model/avatar.h"
#include "model/device.h"
#include "ui/splash/sign_in_check.h"
#include "widgets/state/base_state.h"

#include <QList>

#include <optional>

namespace zentavo {

class SplashFrame;
struct SplashServices;

// The check after every sign-in and every start of a signed-in PC ("/desktop_post_login"):
// an account still to be onboarded goes to the wizard; otherwise this PC is looked for among
// the account's devices (by the machine id it was first registered under, then by the id the
// host keeps) and registered when it is not there; then the PC is locked and asked who uses
// it, unless a user, child and mode are already chosen, which opens the dashboard. A parent
// kept from the last run is not taken on a PC children use: the PC asks who uses it.
class DesktopPostLogin : public BaseState {
    Q_OBJECT

public:
    static inline const QString deviceNotFoundLine
        = QStringLiteral("Device not found in DB, redirecting to setup device screen");
    static inline const QString avatarNotSelectedLine
        = QStringLiteral("Avatar is not selected -> redirecting to select user view + locking screen");
    static inline const QString parentNotKeptLine = QStringLiteral(
        "A parent was kept on a PC children use -> redirecting to select user view + locking screen");

    explicit DesktopPostLogin(const SplashServices& services, QWidget* parent = nullptr);

    std::optional<QString> status() const;

protected:
    QCoro::Task<void> postInit() override;

private:
    void afterSignIn(SignInCheck::Result result);
    void fetchAndUpdateDevice();
    void setDevice(const QList<Device>& devices, const Device& local);
    void onPostLoginEnd(const Device& device);
    void awaitAvatars(const Device& device);
    void openKept(const Device& device, const std::optional<QList<Avatar>>& avatars);
    void toChoiceOfUser();
    bool isShown() const;
    void replaceRoute(const QString& route, const QVariant& arguments = {});

    const SplashServices& services_;
    SplashFrame* frame_ = nullptr;
    SignInCheck* check_ = nullptr;
    std::optional<QList<Device>> devices_;
};

} // namespace zentavo
