#include "host/linux_native_host.h"

#include "foundation/document_map.h"
#include "foundation/format_error.h"
#include "foundation/id_maker.h"
#include "foundation/json_codec.h"
#include "foundation/log_service.h"
#include "foundation/session_essentials.h"
#include "host/desktop_bus.h"
#include "host/desktop_notifier.h"
#include "host/main_window_guard.h"
#include "host/native_names.h"
#include "host/notice_window.h"
#include "host/session_event_watcher.h"
#include "host/tray_quit_entry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeySequence>
#include <QStandardPaths>

#include <algorithm>
#include <csignal>
#include <sys/types.h>
#include <unistd.h>

namespace zentavo {

namespace {

LinuxNativeHost::Options withDefaults(LinuxNativeHost::Options options)
{
    if (options.configFolder.isEmpty()) {
        options.configFolder = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    }
    if (options.dataFolder.isEmpty()) {
        options.dataFolder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    }
    if (options.selfPid <= 0) {
        options.selfPid = ::getpid();
    }
    if (options.homeFolder.isEmpty()) {
        options.homeFolder = QDir::homePath();
    }
    if (!options.signaller) {
        options.signaller
            = [](qint64 pid, int signal) { return ::kill(static_cast<pid_t>(pid), signal) == 0; };
    }
    if (!options.quit) {
        // Not QCoreApplication::quit(): that asks the windows to close first, the window guard
        // turns the main window's close into a new quit request, and the program never ends.
        options.quit = [] { QCoreApplication::exit(0); };
    }
    return options;
}

HostSettings loadSettings(const QString& folder)
{
    QString problem;
    HostSettings settings = HostSettings::load(folder, &problem);
    if (!problem.isEmpty()) {
        LogService::instance().warnN(QStringLiteral("Host settings not read, using the defaults: ") + problem,
            DocumentMap { { QStringLiteral("folder"), folder } });
    }
    return settings;
}

// This program itself, under both the name it runs as here and its executable's file name.
QSet<QString> protectedNames(const ProcessListing& listing, qint64 selfPid)
{
    QSet<QString> names = SessionEssentials::names();
    if (const auto self = listing.process(selfPid)) {
        names.insert(self->name);
    }
    const QString executable = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    if (!executable.isEmpty()) {
        names.insert(executable);
    }
    return names;
}

NativeReply badArguments(const QString& method)
{
    return NativeReply::hostError(
        LinuxNativeHost::badArgumentsCode, QStringLiteral("Bad arguments for ") + method);
}

NativeReply fromOutcome(const Outcome<void>& outcome, const DocumentValue& value = {})
{
    if (!outcome) {
        return NativeReply::hostError(outcome.error().code(), outcome.error().toString());
    }
    return NativeReply::value(value);
}

} // namespace

LinuxNativeHost::LinuxNativeHost(QObject* parent)
    : LinuxNativeHost(Options(), parent)
{
}

LinuxNativeHost::LinuxNativeHost(Options options, QObject* parent)
    : NativeHost(parent)
    , options_(withDefaults(std::move(options)))
    , settings_(loadSettings(options_.configFolder))
    , listing_(options_.procRoot, options_.userId)
    , terminator_(listing_, options_.selfPid, options_.signaller, protectedNames(listing_, options_.selfPid))
    , entries_(options_.applicationFolders)
    , deviceId_(QDir(options_.dataFolder).filePath(deviceIdFileName))
    , guard_(new MainWindowGuard(this))
    , notifier_(new DesktopNotifier(this))
    , watcher_(new SessionEventWatcher(this))
{
    guardClient_ = new GuardClient(options_.guardBus, this);
    guard_->setQuitShortcut(QKeySequence(settings_.quitShortcut));
    // Once the program quits, the closes of its teardown ask for nothing more.
    connect(guard_, &MainWindowGuard::closeRequested, this, [this] {
        if (!quitting_)
            Q_EMIT nativeEvent(NativeNames::closeWindowClick);
    });
    connect(guard_, &MainWindowGuard::quitShortcutPressed, this,
        [this] { Q_EMIT nativeEvent(NativeNames::quitShortcut); });
    // A lock that another program keeps the input from holds nothing: the web guard ends the
    // session instead (for an enrolled account; it refuses the others).
    connect(guard_, &MainWindowGuard::inputHoldLost, this, [this] {
        guardClient_->endSession([](const NativeReply& reply) {
            if (reply.isFailure())
                LogService::instance().warnN(
                    QStringLiteral("The web guard did not end the session: ") + reply.message());
        });
    });
    connect(watcher_, &SessionEventWatcher::hostEvent, this, &NativeHost::nativeEvent);
    if (options_.trayQuitEntry) {
        quitEntry_ = new TrayQuitEntry(this);
        connect(quitEntry_, &TrayQuitEntry::quitRequested, this, &LinuxNativeHost::reportQuitMenuClick);
    }
    if (options_.useDesktopBus) {
        watcher_->start();
    }
    if (!settings_.enableTermination && !options_.programsThroughGuard) {
        LogService::instance().info(
            QStringLiteral("Ending programs is off; the host settings can turn it on"),
            DocumentMap { { QStringLiteral("folder"), options_.configFolder } });
    }
}

LinuxNativeHost::~LinuxNativeHost() = default;

void LinuxNativeHost::setMainWindow(QWindow* window)
{
    guard_->setWindow(window);
}

void LinuxNativeHost::reportQuitMenuClick()
{
    Q_EMIT nativeEvent(NativeNames::quitMenuClick);
}

void LinuxNativeHost::handle(const Call& call, Responder responder)
{
    if (call.channel == NativeNames::methodChannel) {
        handleMethod(call, responder);
    } else if (call.channel == NativeNames::notificationsChannel
        && call.method == NativeNames::showNotification) {
        showNotification(call.argument, responder);
    } else {
        // The phones' channels and anything unknown.
        responder.answer(NativeReply::notImplemented(call.channel, call.method));
    }
}

void LinuxNativeHost::handleMethod(const Call& call, const Responder& responder)
{
    const QString& method = call.method;
    auto& log = LogService::instance();
    NativeReply reply;
    if (method == NativeNames::forceLock) {
        guard_->lock();
        // No program holds the input of a Wayland session: the guard locks the session.
        if (QGuiApplication::platformName() == QStringLiteral("wayland"))
            guardClient_->lockSession([](const NativeReply& reply) {
                if (reply.isFailure())
                    LogService::instance().warnN(
                        QStringLiteral("The session could not be locked: ") + reply.message());
            });
    } else if (method == NativeNames::forceUnlock) {
        guard_->unlock();
    } else if (method == NativeNames::enableMinimizeButton || method == NativeNames::disableMinimizeButton) {
        guard_->setMinimizeButtonEnabled(method == NativeNames::enableMinimizeButton);
    } else if (method == NativeNames::moveWindowsToFront) {
        guard_->bringToFront();
    } else if (method == NativeNames::quit) {
        quitting_ = true;
        options_.quit();
    } else if (method == NativeNames::setUninstallProtection) {
        log.info(QStringLiteral("Uninstall protection is not available on this system"),
            DocumentMap { { QStringLiteral("requested"), call.argument } });
        reply = NativeReply::value(false);
    } else if (method == NativeNames::createMonitoringBackgroundProcess) {
        guardClient_->startWatch(answerFromGuard(responder));
        return;
    } else if (method == NativeNames::stopMonitoringBackgroundProcess) {
        guardClient_->stopWatch(answerFromGuard(responder));
        return;
    } else if (method == NativeNames::setWebRules) {
        setWebRules(call.argument, responder);
        return;
    } else if (method == NativeNames::clearWebRules) {
        guardClient_->clearWebRules(answerFromGuard(responder));
        return;
    } else if (method == NativeNames::getRunningApps && options_.programsThroughGuard) {
        runningAppsFromGuard(responder);
        return;
    } else if (method == NativeNames::getRunningApps) {
        reply = runningApps();
    } else if (method == NativeNames::getInstalledApps) {
        reply = installedApps();
    } else if (method == NativeNames::terminateApps) {
        terminateApps(call.argument, responder);
        return;
    } else if (method == NativeNames::getProcessDisplayName) {
        if (!call.argument.isText()) {
            reply = badArguments(method);
        } else if (const auto name = entries_.displayName(call.argument.toText())) {
            reply = NativeReply::value(*name);
        }
    } else if (method == NativeNames::sleepDevice || method == NativeNames::restartDevice
        || method == NativeNames::shutdownDevice) {
        powerAction(method);
    } else if (method == NativeNames::isOrvaneInstalled) {
        reply = NativeReply::value(false);
    } else if (method == NativeNames::getOrCreateDeviceId) {
        reply = getOrCreateDeviceId();
    } else if (method == NativeNames::storeDeviceId) {
        reply = storeDeviceId(call.argument);
    } else {
        reply = NativeReply::notImplemented(call.channel, method);
    }
    responder.answer(std::move(reply));
}

NativeReply LinuxNativeHost::runningApps() const
{
    DocumentList names;
    for (const QString& name : listing_.names()) {
        names.append(name);
    }
    return NativeReply::value(QString::fromUtf8(JsonCodec::serialize(DocumentValue(names))));
}

NativeReply LinuxNativeHost::installedApps() const
{
    QStringList names = entries_.programs();
    // This program itself is no application to pick, wherever it was started from.
    const std::optional<ProcessListing::Process> self = listing_.process(options_.selfPid);
    const QString home = QDir::cleanPath(options_.homeFolder);
    const bool usableHome = !home.isEmpty() && home != QStringLiteral("/");
    for (const ProcessListing::Process& process : listing_.processes()) {
        const bool own = usableHome && process.path.startsWith(home + QLatin1Char('/'));
        if (own && !names.contains(process.name) && !(self && self->name == process.name)) {
            names.append(process.name);
        }
    }
    DocumentList list;
    for (const QString& name : std::as_const(names)) {
        list.append(name);
    }
    return NativeReply::value(QString::fromUtf8(JsonCodec::serialize(DocumentValue(list))));
}

void LinuxNativeHost::terminateApps(const DocumentValue& argument, const Responder& responder)
{
    if (!argument.isList()) {
        responder.answer(badArguments(NativeNames::terminateApps));
        return;
    }
    QStringList names;
    for (const DocumentValue& name : argument.toList()) {
        if (name.isText()) {
            names.append(name.toText());
        }
    }
    if (options_.programsThroughGuard) {
        terminateAppsThroughGuard(names, responder);
        return;
    }
    if (!settings_.enableTermination) {
        LogService::instance().info(QStringLiteral("Not ending programs: the host settings leave it off"),
            DocumentMap { { QStringLiteral("processes"), names.join(QStringLiteral(", ")) } });
        responder.answer(NativeReply::value(false));
        return;
    }
    terminator_.terminate(
        names, [responder](bool allEnded) { responder.answer(NativeReply::value(allEnded)); });
}

void LinuxNativeHost::runningAppsFromGuard(const Responder& responder)
{
    guardClient_->runningProcesses([responder](const NativeReply& outcome,
                                       const QList<GuardClient::Process>& processes) {
        if (outcome.isFailure()) {
            responder.answer(outcome);
            return;
        }
        // Every name each process goes by, so that a copy of a program under another name is
        // seen as the program it copies.
        QStringList names;
        for (const GuardClient::Process& process : processes) {
            for (const QString& name : process.knownAs) {
                if (!names.contains(name))
                    names.append(name);
            }
        }
        DocumentList list;
        for (const QString& name : std::as_const(names))
            list.append(name);
        responder.answer(NativeReply::value(QString::fromUtf8(JsonCodec::serialize(DocumentValue(list)))));
    });
}

void LinuxNativeHost::terminateAppsThroughGuard(const QStringList& names, const Responder& responder)
{
    guardClient_->runningProcesses(
        [this, names, responder](const NativeReply& outcome, const QList<GuardClient::Process>& processes) {
            if (outcome.isFailure()) {
                LogService::instance().warnN(QStringLiteral("Programs not ended: ") + outcome.message());
                responder.answer(NativeReply::value(false));
                return;
            }
            QList<uint> pids;
            for (const GuardClient::Process& process : processes) {
                const bool named = std::any_of(process.knownAs.cbegin(), process.knownAs.cend(),
                    [&names](const QString& name) { return names.contains(name); });
                if (named && process.protection.isEmpty())
                    pids.append(uint(process.pid));
            }
            if (pids.isEmpty()) {
                responder.answer(NativeReply::value(false));
                return;
            }
            guardClient_->terminateProcesses(pids, [names, responder](const NativeReply& ended) {
                if (ended.isFailure()) {
                    LogService::instance().info(QStringLiteral("Programs not ended: ") + ended.message(),
                        DocumentMap { { QStringLiteral("processes"), names.join(QStringLiteral(", ")) } });
                    responder.answer(NativeReply::value(false));
                    return;
                }
                responder.answer(ended);
            });
        });
}

void LinuxNativeHost::setWebRules(const DocumentValue& argument, const Responder& responder)
{
    if (!argument.isMap()) {
        responder.answer(badArguments(NativeNames::setWebRules));
        return;
    }
    guardClient_->setWebRules(argument.toMap(), answerFromGuard(responder));
}

GuardClient::Answer LinuxNativeHost::answerFromGuard(const Responder& responder)
{
    return [this, responder](NativeReply reply) {
        // An absent guard is told once (every resend of the rules would tell it again), and again
        // only after it has answered.
        if (reply.code() == GuardClient::absentCode) {
            if (!guardAbsenceLogged_)
                LogService::instance().warnN(
                    QStringLiteral(
                        "The web guard is not installed or not running: web rules and the watchdog are "
                        "not enforced on this PC (scripts/install-guard.sh installs it)"),
                    DocumentMap { { QStringLiteral("reason"), reply.message() } });
            guardAbsenceLogged_ = true;
        } else if (!reply.isFailure()) {
            guardAbsenceLogged_ = false;
        } else {
            LogService::instance().warnN(QStringLiteral("The web guard: ") + reply.message());
        }
        responder.answer(std::move(reply));
    };
}

NativeReply LinuxNativeHost::getOrCreateDeviceId() const
{
    if (const auto stored = deviceId_.read()) {
        const QString id = QString::fromUtf8(*stored).trimmed();
        if (!id.isEmpty()) {
            return NativeReply::value(id);
        }
    }
    const QString id = IdMaker::uuidV4();
    return fromOutcome(deviceId_.write(id.toUtf8()), id);
}

NativeReply LinuxNativeHost::storeDeviceId(const DocumentValue& argument) const
{
    const DocumentValue id
        = argument.isMap() ? argument.toMap().value(NativeNames::deviceIdKey) : DocumentValue();
    if (!id.isText() || id.toText().trimmed().isEmpty()) {
        return badArguments(NativeNames::storeDeviceId);
    }
    return fromOutcome(deviceId_.write(id.toText().trimmed().toUtf8()));
}

void LinuxNativeHost::powerAction(const QString& method)
{
    if (!settings_.enablePowerActions || !options_.useDesktopBus) {
        LogService::instance().info(QStringLiteral("Power actions are off in the host settings"),
            DocumentMap { { QStringLiteral("methodName"), method } });
        return;
    }
    const QString logindMethod = method == NativeNames::sleepDevice ? QStringLiteral("Suspend")
        : method == NativeNames::restartDevice                      ? QStringLiteral("Reboot")
                                                                    : QStringLiteral("PowerOff");
    QDBusMessage message = DesktopBus::loginManagerCall(logindMethod);
    // Not interactive: no password prompt.
    message << false;
    DesktopBus::call(QDBusConnection::systemBus(), message, this, [method](const QDBusMessage& reply) {
        if (reply.type() == QDBusMessage::ErrorMessage) {
            LogService::instance().error(QStringLiteral("Power action refused: ") + reply.errorMessage(),
                DocumentMap { { QStringLiteral("methodName"), method } });
        }
    });
}

void LinuxNativeHost::showNotification(const DocumentValue& argument, const Responder& responder)
{
    const DocumentMap map = argument.isMap() ? argument.toMap() : DocumentMap();
    const DocumentValue titleValue = map.value(NativeNames::titleKey);
    const DocumentValue bodyValue = map.value(NativeNames::bodyKey);
    const QString title = titleValue.isText() ? titleValue.toText() : QString();
    const QString body = bodyValue.isText() ? bodyValue.toText() : QString();
    // A desktop without a notification service still tells the child: in a notice of our own.
    const auto answer = [this, title, body, responder](bool shown) {
        if (!shown && options_.noticeWindow) {
            if (!notice_)
                notice_ = std::make_unique<NoticeWindow>();
            notice_->showNotice(title, body);
            shown = true;
        }
        responder.answer(NativeReply::value(shown));
    };
    if (!options_.useDesktopBus) {
        answer(false);
        return;
    }
    notifier_->show(title, body, answer);
}

} // namespace zentavo

#include "moc_linux_native_host.cpp"
