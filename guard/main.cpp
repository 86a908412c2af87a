// The guard: the system service that enforces the web rules of enrolled child accounts and
// runs and watches their desktop program in their sessions, as the program's system account.
// Runs as root under systemd, owns its name on the system bus.
#include "foundation/build_config.h"
#include "foundation/journal_stream.h"
#include "guard/account_identity.h"
#include "guard/account_reader_process.h"
#include "guard/account_writer_process.h"
#include "guard/guard_service.h"
#include "guard/guard_state.h"
#include "guard/login_manager.h"
#include "guard/polkit_authority.h"
#include "guard/program_supervisor.h"
#include "guard/system_enforcement.h"
#include "guard/system_program_control.h"
#include "guard/termination_signals.h"
#include "guard/watchdog.h"
#include "guard/web_history.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <memory>

#include <pwd.h>
#include <unistd.h>

using namespace zentavo;

namespace {

QJsonObject readSettings(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

QStringList textsOf(const QJsonValue& value)
{
    QStringList texts;
    for (const QJsonValue& item : value.toArray())
        texts.append(item.toString());
    return texts;
}

} // namespace

int main(int argc, char** argv)
{
    // The writer of a file into an account's folders, started by the guard as that account.
    if (argc == 3 && AccountWriterProcess::writeFileOption == QLatin1String(argv[1]))
        return AccountWriterProcess::writeFileMain(QString::fromLocal8Bit(argv[2]));
    // The reader of a file of an account's (its session's X authority), started as that account.
    if (argc == 3 && AccountReaderProcess::readFileOption == QLatin1String(argv[1]))
        return AccountReaderProcess::readFileMain(QString::fromLocal8Bit(argv[2]));

    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("zentavo-guard"));
    QCoreApplication::setApplicationVersion(build_config::version());
    JournalStream::installMessageHandler();
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Zentavo web guard: the web rules and the watchdog of enrolled child accounts"));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption settingsOption(QStringLiteral("settings"),
        QStringLiteral("The settings file (default /etc/zentavo-guard/settings.json)."),
        QStringLiteral("file"), QStringLiteral("/etc/zentavo-guard/settings.json"));
    const QCommandLineOption stateOption(QStringLiteral("state"),
        QStringLiteral("The folder of the kept state (default /var/lib/zentavo-guard)."),
        QStringLiteral("folder"), QStringLiteral("/var/lib/zentavo-guard"));
    const QCommandLineOption runtimeOption(QStringLiteral("runtime"),
        QStringLiteral("The folder of the resolvers' files (default /run/zentavo-guard)."),
        QStringLiteral("folder"), QStringLiteral("/run/zentavo-guard"));
    const QCommandLineOption busOption(QStringLiteral("bus"),
        QStringLiteral("The bus address (default: the system bus)."), QStringLiteral("address"));
    const QCommandLineOption basePortOption(QStringLiteral("base-port"),
        QStringLiteral("The first resolver's loopback port."), QStringLiteral("port"));
    const QCommandLineOption noAuthorityOption(
        QStringLiteral("root-only"), QStringLiteral("Only root may enrol accounts (no polkit)."));
    const QCommandLineOption enrollOption(QStringLiteral("enroll"),
        QStringLiteral(
            "Enrols the account in the kept state and quits (the service applies it at its start)."),
        QStringLiteral("uid"));
    const QCommandLineOption unenrollOption(QStringLiteral("unenroll"),
        QStringLiteral("Removes the account from the kept state and quits."), QStringLiteral("uid"));
    const QCommandLineOption policyRootOption(QStringLiteral("browser-policy-root"),
        QStringLiteral("Where the browsers' policy files go (default /; empty for none)."),
        QStringLiteral("folder"), QStringLiteral("/"));
    const QCommandLineOption watchWaitOption(QStringLiteral("watch-wait"),
        QStringLiteral("How long the watch waits for a ping, in milliseconds (default 15000)."),
        QStringLiteral("ms"));
    parser.addOptions({ settingsOption, stateOption, runtimeOption, busOption, basePortOption,
        noAuthorityOption, enrollOption, unenrollOption, policyRootOption, watchWaitOption });
    parser.process(application);
    // A port outside 1-65535 (or no number) would silently become another one.
    bool basePortNumber = true;
    const uint basePort
        = parser.isSet(basePortOption) ? parser.value(basePortOption).toUInt(&basePortNumber) : 0;
    if (parser.isSet(basePortOption) && (!basePortNumber || basePort < 1 || basePort > 65535)) {
        qCritical(
            "--base-port takes a port from 1 to 65535, not \"%s\"", qPrintable(parser.value(basePortOption)));
        return 1;
    }

    const QString stateFile = QDir(parser.value(stateOption)).filePath(QStringLiteral("state.json"));
    if (parser.isSet(enrollOption) || parser.isSet(unenrollOption)) {
        std::optional<GuardState> state = GuardState::load(stateFile);
        bool number = false;
        const uint uid
            = (parser.isSet(enrollOption) ? parser.value(enrollOption) : parser.value(unenrollOption))
                  .toUInt(&number);
        if (!state || !number) {
            qCritical("The kept state cannot be read, or the uid is not a number");
            return 1;
        }
        if (parser.isSet(enrollOption) && !state->accounts.contains(uid))
            state->accounts.insert(uid, std::nullopt);
        if (parser.isSet(unenrollOption))
            state->accounts.remove(uid);
        QDir().mkpath(parser.value(stateOption));
        return state->save(stateFile) ? 0 : 1;
    }

    const QJsonObject settings = readSettings(parser.value(settingsOption));
    SystemEnforcement::Settings enforcementSettings;
    enforcementSettings.runtimeFolder = parser.value(runtimeOption);
    enforcementSettings.upstreams = textsOf(settings.value(QStringLiteral("upstreams")));
    if (enforcementSettings.upstreams.isEmpty()) {
        QFile resolvConf(QStringLiteral("/etc/resolv.conf"));
        if (resolvConf.open(QIODevice::ReadOnly))
            enforcementSettings.upstreams
                = SystemEnforcement::nameserversOf(QString::fromUtf8(resolvConf.readAll()));
    }
    if (settings.contains(QStringLiteral("resolverUser")))
        enforcementSettings.resolverUser = settings.value(QStringLiteral("resolverUser")).toString();
    if (settings.contains(QStringLiteral("resolverGroup")))
        enforcementSettings.resolverGroup = settings.value(QStringLiteral("resolverGroup")).toString();
    enforcementSettings.browserPolicyRoot = parser.value(policyRootOption);
    // The account the desktop program runs under in the children's sessions: its listeners on
    // loopback (the backend) are what an allow-only account may reach there besides its own.
    if (const passwd* program
        = ::getpwnam(qPrintable(settings.value(QStringLiteral("programUser")).toString())))
        enforcementSettings.programAccounts.append(program->pw_uid);
    if (parser.isSet(basePortOption)) {
        enforcementSettings.basePort = static_cast<quint16>(basePort);
    } else if (settings.contains(QStringLiteral("basePort"))) {
        const int port = settings.value(QStringLiteral("basePort")).toInt();
        if (port < 1 || port > 65535) {
            qCritical("The settings' \"basePort\" must be a port from 1 to 65535");
            return 1;
        }
        enforcementSettings.basePort = static_cast<quint16>(port);
    }

    const QString stateFolder = parser.value(stateOption);
    QDir().mkpath(stateFolder);
    QDBusConnection bus = parser.isSet(busOption)
        ? QDBusConnection::connectToBus(parser.value(busOption), QStringLiteral("guard"))
        : QDBusConnection::systemBus();
    if (!bus.isConnected()) {
        qCritical("No message bus: %s", qPrintable(bus.lastError().message()));
        return 1;
    }

    SystemEnforcement enforcement(enforcementSettings);
    PolkitAuthority polkit(bus);
    struct RootOnly : AdminAuthority {
        void check(const QString&, uint uid, std::function<void(bool)> done) override { done(uid == 0); }
    } rootOnly;
    AdminAuthority& authority
        = parser.isSet(noAuthorityOption) ? static_cast<AdminAuthority&>(rootOnly) : polkit;
    LoginManager logins(bus);
    const int watchWaitMs
        = parser.isSet(watchWaitOption) ? parser.value(watchWaitOption).toInt() : Watchdog::defaultWaitMs;
    Watchdog watchdog(logins, watchWaitMs > 0 ? watchWaitMs : Watchdog::defaultWaitMs);
    AccountWriterProcess accountWriter;
    AccountReaderProcess accountReader;

    // The desktop program of the enrolled accounts' sessions runs as this system account; the
    // guard trusts that account's processes it started itself, and nothing else, as the program.
    const QString programUser = settings.value(QStringLiteral("programUser")).toString();
    const std::optional<AccountIdentity> programAccount = AccountIdentity::ofName(programUser);
    if (!programUser.isEmpty() && !programAccount)
        qCritical("The program's account \"%s\" does not exist", qPrintable(programUser));
    const QString programFolder
        = settings.value(QStringLiteral("programFolder")).toString(QStringLiteral("/var/lib/zentavo"));

    WebHistory::Settings historySettings;
    historySettings.bucket = WebHistory::builtInBucket();
    if (settings.contains(QStringLiteral("dataFolder"))) {
        historySettings.dataFolder = settings.value(QStringLiteral("dataFolder")).toString();
    } else if (!programUser.isEmpty()) {
        // The program's data folders are the system account's: written with its rights.
        historySettings.dataFolder = QDir(programFolder).filePath(QStringLiteral("accounts/%u/data"));
    }
    if (programAccount) {
        const uint programUid = programAccount->uid;
        historySettings.writerOf = [programUid](uint) { return programUid; };
    }
    WebHistory history(historySettings, accountWriter);
    QObject::connect(&enforcement, &SystemEnforcement::lookedUp, &history, &WebHistory::lookedUp);

    std::unique_ptr<GuardService> servicePointer;
    ProgramSupervisor::Settings programSettings;
    programSettings.program = settings.value(QStringLiteral("program"))
                                  .toString(QStringLiteral("/usr/local/lib/zentavo/zentavo-desktop"));
    programSettings.programUser = programUser;
    programSettings.accountsFolder = QDir(programFolder).filePath(QStringLiteral("accounts"));
    programSettings.runtimeFolder = QDir(parser.value(runtimeOption)).filePath(QStringLiteral("sessions"));
    programSettings.settingsFolder
        = settings.value(QStringLiteral("programSettingsFolder")).toString(QStringLiteral("/etc/zentavo"));
    programSettings.locale = qEnvironmentVariable("LANG");
    programSettings.endSessionsWithoutProgram
        = settings.value(QStringLiteral("endSessionsWithoutProgram")).toBool(true);
    if (parser.isSet(busOption))
        programSettings.systemBusAddress = parser.value(busOption);
    ProgramSupervisor programs(programSettings, logins, accountReader, [&servicePointer](uint uid) {
        return servicePointer && servicePointer->state().accounts.contains(uid);
    });

    servicePointer = std::make_unique<GuardService>(
        GuardService::Settings {
            .programUid = programAccount ? std::optional<uint>(programAccount->uid) : std::nullopt,
            .procRoot = QStringLiteral("/proc"),
            .stateFile = stateFile,
            .categoryFolder = QDir(stateFolder).filePath(QStringLiteral("categories")),
            .endPrograms = settings.value(QStringLiteral("endPrograms")).toBool(true) },
        enforcement, authority, watchdog, programs);
    GuardService& service = *servicePointer;
    // The programs of the enrolled accounts. The installed program's files (the one the guard
    // starts, and any more the settings name), the folders of the installed programs and the
    // essentials' real paths may be named in the settings (the system's by default).
    QStringList programFiles = textsOf(settings.value(QStringLiteral("programs")));
    if (!programFiles.contains(programSettings.program))
        programFiles.prepend(programSettings.program);
    SystemProgramControl::Settings controlSettings;
    controlSettings.protection = { .programs = programFiles,
        .essentials = textsOf(settings.value(QStringLiteral("essentials"))),
        .guardPid = ::getpid(),
        .programHasItsOwnAccount = programAccount.has_value() };
    if (settings.contains(QStringLiteral("programFolders")))
        controlSettings.catalogue.programFolders = textsOf(settings.value(QStringLiteral("programFolders")));
    if (settings.contains(QStringLiteral("applicationFolders")))
        controlSettings.catalogue.applicationFolders
            = textsOf(settings.value(QStringLiteral("applicationFolders")));
    SystemProgramControl programControl(controlSettings);
    service.setProgramControl(&programControl);
    QObject::connect(&service, &GuardService::rulesChanged, &history,
        [&service, &history](uint uid) { history.setRules(uid, service.state().accounts.value(uid)); });
    if (!service.restore())
        return 1;
    if (!programUser.isEmpty()) {
        QObject::connect(
            &service, &GuardService::enrolmentChanged, &programs, &ProgramSupervisor::enrolmentChanged);
        QObject::connect(
            &watchdog, &Watchdog::programSilent, &programs, &ProgramSupervisor::restartProgramsOf);
        QObject::connect(&logins, &LoginManager::sessionAdded, &programs, &ProgramSupervisor::sessionAdded);
        QObject::connect(
            &logins, &LoginManager::sessionRemoved, &programs, &ProgramSupervisor::sessionRemoved);
    }
    if (!logins.start())
        qWarning("The login manager's sessions are not followed: %s", qPrintable(bus.lastError().message()));
    if (!service.registerOn(bus)) {
        qCritical("The name %s cannot be owned: %s", qPrintable(GuardService::serviceName),
            qPrintable(bus.lastError().message()));
        return 1;
    }
    // Stopped or crashed, the service leaves its firewall table in place: the accounts'
    // lookups fail until it runs again (systemd ends its resolvers with it and starts it anew).
    qInfo("The guard is running for %lld accounts", static_cast<long long>(service.state().accounts.size()));
    TerminationSignals termination;
    QObject::connect(
        &termination, &TerminationSignals::terminationRequested, &application, &QCoreApplication::quit);
    const int code = QCoreApplication::exec();
    // The programs end with the guard (systemd would end them too); the visits of the last
    // minutes are written before it ends.
    programs.stopAll();
    history.writeAll();
    return code;
}
