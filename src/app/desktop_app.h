#pragma once

#include "foundation/lang_enum.h"
#include "foundation/stream_subscription.h"
#include "foundation/value_stream_controller.h"
#include "widgets/navigation/navigator.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

namespace zentavo {

class DesktopAppStore;
class DesktopRouter;
class DesktopShell;
class ServiceRegistry;
struct DesktopPages;

// The desktop program's application root: it makes the desktop store, binds the parts the
// hub and the sign-out need of the shell (navigation, the session engine, the native calls,
// the cloud sign-out, the account read, the permission hook), and holds the shell itself, a
// navigator over the desktop route table that starts at "/". The shell is built again, from
// "/", when the program's language changes. It opens the unlock PIN when the store asks for
// it and the quit-code prompt on the host's quit shortcut.
class DesktopApp : public QWidget {
    Q_OBJECT

public:
    // The pages of the routes; by default the program's screens (desktopPageMakers).
    explicit DesktopApp(ServiceRegistry& services, QWidget* parent = nullptr);
    DesktopApp(ServiceRegistry& services, DesktopPages pages, QWidget* parent = nullptr);
    ~DesktopApp() override;

    DesktopAppStore& store() { return *store_; }
    DesktopShell& shell() { return *shell_; }
    Navigator* navigator() const { return navigator_.data(); }
    // The language the current shell was built for.
    std::optional<LangEnum> shellLanguage() const { return shellLanguage_; }
    int shellBuilds() const { return shellBuilds_; }

    // Opens the quit-code prompt (what the quit shortcut does).
    void openQuitCodeDialog();

Q_SIGNALS:
    void shellRebuilt();

private:
    void bindLateSeams();
    void buildShell();
    void rebuildShellLater();
    void openPinDialog();

    ServiceRegistry& services_;
    std::unique_ptr<DesktopRouter> router_;
    std::unique_ptr<DesktopShell> shell_;
    std::unique_ptr<DesktopAppStore> store_;
    QPointer<Navigator> navigator_;
    std::optional<LangEnum> shellLanguage_;
    int shellBuilds_ = 0;
    bool rebuildPending_ = false;
    std::optional<ValueStreamController<LangEnum>::Handle> languageListener_;
    StreamSubscription quitShortcut_;
};

} // namespace zentavo
