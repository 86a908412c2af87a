// The guard: the system service that enforces the web rules of enrolled child accounts and
// watches their desktop program. Runs as root under systemd, owns its name on the system bus.
#include "guard/account_writer_process.h"
#include "guard/guard_service.h"
#include "guard/guard_state.h"
#include "guard/loginctl_session_control.h"
#include "guard/polkit_authority.h"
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

    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("zentavo-guard"));
    QCommandLineParser parser;
    parser.addHelpOption();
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
    parser.addOptions({ settingsOption, stateOption, runtimeOption, busOption, basePortOption,
        noAuthorityOption, enrollOption, unenrollOption, policyRootOption });
    parser.process(application);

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
    if (parser.isSet(basePortOption))
        enforcementSettings.basePort = static_cast<quint16>(parser.value(basePortOption).toUInt());
    else if (settings.contains(QStringLiteral("basePort")))
        enforcementSettings.basePort
            = static_cast<quint16>(settings.value(QStringLiteral("basePort")).toInt());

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
    LoginctlSessionControl sessions;
    Watchdog watchdog(sessions);
    AccountWriterProcess accountWriter;
    WebHistory::Settings historySettings;
    historySettings.bucket = WebHistory::builtInBucket();
    if (settings.contains(QStringLiteral("dataFolder")))
        historySettings.dataFolder = settings.value(QStringLiteral("dataFolder")).toString();
    WebHistory history(historySettings, accountWriter);
    QObject::connect(&enforcement, &SystemEnforcement::lookedUp, &history, &WebHistory::lookedUp);
    const QStringList programs = textsOf(settings.value(QStringLiteral("programs")));
    GuardService service(GuardService::Settings { .programs = programs,
                             .procRoot = QStringLiteral("/proc"),
                             .stateFile = stateFile,
                             .categoryFolder = QDir(stateFolder).filePath(QStringLiteral("categories")),
                             .endPrograms = settings.value(QStringLiteral("endPrograms")).toBool(true) },
        enforcement, authority, watchdog);
    // The programs of the enrolled accounts. The folders of the installed programs and the
    // essentials' real paths may be named in the settings (the system's by default).
    SystemProgramControl::Settings programSettings;
    programSettings.protection = { .programs = programs,
        .essentials = textsOf(settings.value(QStringLiteral("essentials"))),
        .guardPid = ::getpid() };
    if (settings.contains(QStringLiteral("programFolders")))
        programSettings.catalogue.programFolders = textsOf(settings.value(QStringLiteral("programFolders")));
    if (settings.contains(QStringLiteral("applicationFolders")))
        programSettings.catalogue.applicationFolders
            = textsOf(settings.value(QStringLiteral("applicationFolders")));
    SystemProgramControl programControl(programSettings);
    service.setProgramControl(&programControl);
    QObject::connect(&service, &GuardService::rulesChanged, &history,
        [&service, &history](uint uid) { history.setRules(uid, service.state().accounts.value(uid)); });
    if (!service.restore())
        return 1;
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
    // The visits of the last minutes are written before the guard ends.
    history.writeAll();
    return code;
}
