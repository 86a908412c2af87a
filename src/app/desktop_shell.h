#pragma once

#include "hub/hub_shell.h"

#include <QObject>
#include <QPointer>

namespace zentavo {

class BlurredPopup;
class GuideDataHolder;
class Navigator;
class NavigationService;
struct PinServices;

// What the hub asks of the program's shell: navigation through the navigation service, the
// sign-out confirmation, the blocking progress card (gone at the next change of route), ending
// a tour, the PIN pad and error toasts. The web root binds it too, for the sign-out.
class DesktopShell final : public QObject, public HubShell {
    Q_OBJECT

public:
    DesktopShell(NavigationService& navigation, GuideDataHolder& guide, const PinServices& pins,
        QObject* parent = nullptr);
    ~DesktopShell() override;

    bool hasNavigator() const override;
    void popToFirstRoute() override;
    void navigateToSplash() override;
    void navigateToDashboard() override;
    void replaceTo(const QString& route, const DocumentMap& arguments = {}) override;
    QCoro::Task<bool> confirmSignOut() override;
    void showBlockingProgress(const QString& text) override;
    void clearGuide() override;
    QCoro::Task<bool> showPinPad(QString pinVerifier, Avatar avatar) override;
    void showErrorToast(const QString& message) override;

private:
    Navigator* navigator() const;
    void dropProgress();

    NavigationService& navigation_;
    GuideDataHolder& guide_;
    const PinServices& pins_;
    QPointer<BlurredPopup> progress_;
    QMetaObject::Connection progressRouteWatch_;
};

} // namespace zentavo
