#pragma once

#include "host/desktop_entry_names.h"
#include "host/guard_client.h"
#include "host/host_settings.h"
#include "host/native_host.h"
#include "host/owner_only_file.h"
#include "host/process_terminator.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QWindow;

namespace zentavo {

class DesktopNotifier;
class NoticeWindow;
class MainWindowGuard;
class SessionEventWatcher;
class TrayQuitEntry;

// The native host on Linux, inside the program's own process. It lists and ends the user's
// programs from /proc (ending only when the host settings allow it), keeps the program's
// window locked over the screen (holding the keyboard and pointer under X11), hands the web
// rules and the watchdog to the web guard, the system service that enforces them (answering
// an error when it is absent or refuses), writes the device id to an owner-only file in the
// data folder, shows notifications and reports the desktop's lock and power-off events over
// the message buses. What Linux has no counterpart for here (uninstall protection, the
// companion browser) is logged and answered no or nothing.
class LinuxNativeHost : public NativeHost {
    Q_OBJECT
public:
    struct Options {
        QString procRoot = QStringLiteral("/proc");
        // Default: the user's configuration folder of this program.
        QString configFolder;
        // Default: the program's data folder.
        QString dataFolder;
        // Default: the "applications" folders of the XDG data folders.
        std::optional<QStringList> applicationFolders;
        // The user's home folder, where the programs they put there themselves live.
        // Default: the home folder of this process.
        QString homeFolder;
        // Default: the real user of this process.
        std::optional<uint> userId;
        // Default: this process.
        qint64 selfPid = 0;
        // Default: kill(2).
        ProcessTerminator::Signaller signaller;
        // Default: QCoreApplication::exit, the event loop's end (no window is asked to close).
        std::function<void()> quit;
        // Off in tests: no bus is touched, no desktop events come.
        bool useDesktopBus = true;
        // The tray icon with its quit entry, where the desktop has a tray.
        bool trayQuitEntry = true;
        // A notification the desktop cannot show (no bus, no notification service) is shown in
        // the host's own notice window.
        bool noticeWindow = true;
        // The bus the web guard is reached on; none for the system bus.
        std::optional<QString> guardBus;
        // The program runs for another account (the guard started it in that account's
        // session as the program's own account): that account's programs are listed and ended
        // by the guard, which alone may read and signal them, and whose root-owned settings
        // say whether it ends any.
        bool programsThroughGuard = false;
    };

    static inline const QString deviceIdFileName = QStringLiteral("device-id");
    static inline const QString badArgumentsCode = QStringLiteral("bad_args");

    // The system's defaults for every option.
    explicit LinuxNativeHost(QObject* parent = nullptr);
    explicit LinuxNativeHost(Options options, QObject* parent = nullptr);
    ~LinuxNativeHost() override;

    // The program's main window, which the lock covers the screen with.
    void setMainWindow(QWindow* window);
    // The quit entry's request (the tray's "Quit"): the host's quit-menu event.
    void reportQuitMenuClick();
    // The tray's quit entry; none when the options leave it out.
    TrayQuitEntry* quitEntry() const { return quitEntry_; }

    const HostSettings& settings() const { return settings_; }
    const ProcessTerminator& terminator() const { return terminator_; }
    MainWindowGuard& windowGuard() { return *guard_; }
    GuardClient& guardClient() { return *guardClient_; }
    QString deviceIdPath() const { return deviceId_.path(); }

protected:
    void handle(const Call& call, Responder responder) override;

private:
    void handleMethod(const Call& call, const Responder& responder);
    NativeReply runningApps() const;
    // The applications a parent may pick for this PC: those of the desktop entries, and the
    // user's own programs running from their home folder; not the rest of what runs (a shell,
    // a compiler, the display server).
    NativeReply installedApps() const;
    void terminateApps(const DocumentValue& argument, const Responder& responder);
    void runningAppsFromGuard(const Responder& responder);
    void terminateAppsThroughGuard(const QStringList& names, const Responder& responder);
    void setWebRules(const DocumentValue& argument, const Responder& responder);
    // Answers with the guard's reply, logging once that it is absent.
    GuardClient::Answer answerFromGuard(const Responder& responder);
    NativeReply getOrCreateDeviceId() const;
    NativeReply storeDeviceId(const DocumentValue& argument) const;
    void powerAction(const QString& method);
    void showNotification(const DocumentValue& argument, const Responder& responder);

    Options options_;
    HostSettings settings_;
    ProcessListing listing_;
    ProcessTerminator terminator_;
    DesktopEntryNames entries_;
    OwnerOnlyFile deviceId_;
    MainWindowGuard* guard_ = nullptr;
    DesktopNotifier* notifier_ = nullptr;
    std::unique_ptr<NoticeWindow> notice_;
    GuardClient* guardClient_ = nullptr;
    bool guardAbsenceLogged_ = false;
    SessionEventWatcher* watcher_ = nullptr;
    TrayQuitEntry* quitEntry_ = nullptr;
    bool quitting_ = false;
};

} // namespace zentavo
