#pragma once

#include "guard/admin_authority.h"
#include "guard/caller_trust.h"
#include "guard/category_lists.h"
#include "guard/enforcement.h"
#include "guard/guard_state.h"
#include "guard/program_control.h"
#include "guard/program_registry.h"
#include "guard/trusted_caller.h"
#include "guard/watchdog.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

namespace zentavo {

// The guard's object on the system bus. The desktop program the guard started in an enrolled
// account's session (trusted by its credentials: CallerTrust) sets and clears that account's
// web rules, pings the watchdog, asks for its session's lock or its end (when the lock cannot
// hold the input), and lists and ends the account's programs; an administrator (root, or
// through the authority) enrols and removes accounts and reads the status. Rules are compiled,
// applied and kept; a resend that compiles to what is in force changes nothing.
class GuardService : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.zentavo.Guard1")
public:
    static inline const QString serviceName = QStringLiteral("com.zentavo.Guard");
    static inline const QString objectPath = QStringLiteral("/com/zentavo/Guard");
    static inline const QString interfaceName = QStringLiteral("com.zentavo.Guard1");
    static inline const QString notEnrolledError = QStringLiteral("com.zentavo.Guard1.Error.NotEnrolled");
    static inline const QString notTheProgramError = QStringLiteral("com.zentavo.Guard1.Error.NotTheProgram");
    static inline const QString notAuthorisedError = QStringLiteral("com.zentavo.Guard1.Error.NotAuthorised");
    static inline const QString badRulesError = QStringLiteral("com.zentavo.Guard1.Error.BadRules");
    static inline const QString failedError = QStringLiteral("com.zentavo.Guard1.Error.Failed");
    static inline const QString endingOffError = QStringLiteral("com.zentavo.Guard1.Error.EndingOff");

    struct Settings {
        // The system account the desktop program runs as in the enrolled accounts' sessions;
        // none: no caller is trusted as the program.
        std::optional<uint> programUid;
        QString procRoot = QStringLiteral("/proc");
        // Where the state is kept; "" keeps it in memory only.
        QString stateFile;
        QString categoryFolder;
        // Whether the account's programs are ended when its program asks; a parent turns it off
        // in the guard's settings, which only root can write.
        bool endPrograms = true;
    };

    GuardService(Settings settings, Enforcement& enforcement, AdminAuthority& authority, Watchdog& watchdog,
        const ProgramRegistry& programs, QObject* parent = nullptr);

    // Reads the kept state and applies it; false (and a warning) when it cannot be read.
    bool restore();
    // Registers the object (and, when asked, the name) on the bus.
    bool registerOn(QDBusConnection bus, bool ownName = true);

    // What lists and ends the accounts' programs; none answers those calls with an error.
    void setProgramControl(ProgramControl* programs) { programs_ = programs; }

    const GuardState& state() const { return state_; }
    // The accounts, their modes, domain counts and watches, as a JSON text.
    QString statusText() const;

Q_SIGNALS:
    // The account's rules in force (or their ids) changed, or it was enrolled or removed.
    void rulesChanged(uint uid);
    // The account was enrolled or removed.
    void enrolmentChanged(uint uid);

public Q_SLOTS:
    Q_SCRIPTABLE void SetWebRules(const QVariantMap& arguments);
    Q_SCRIPTABLE void ClearWebRules();
    Q_SCRIPTABLE void StartWatch();
    Q_SCRIPTABLE void Ping();
    Q_SCRIPTABLE void StopWatch();
    Q_SCRIPTABLE void LockSession();
    // Ends the session the calling program serves (the login manager's TerminateSession): the
    // program's lock cannot hold the keyboard and pointer, so the desktop must not stay open
    // behind it.
    Q_SCRIPTABLE void EndSession();
    // The account's processes, each a map: "pid" (u), "name", "path", "desktopEntry",
    // "displayName", "copyOf" (s), "knownAs" (as), "protection" (s, empty when it may be ended).
    Q_SCRIPTABLE QList<QVariantMap> RunningProcesses();
    // Ends those of the pids that are the account's and not protected (SIGTERM, SIGKILL after
    // 1.5 s); true when something was ended and all of it ended.
    Q_SCRIPTABLE bool TerminateProcesses(const QList<uint>& pids);
    Q_SCRIPTABLE void Enroll(uint uid);
    Q_SCRIPTABLE void Unenroll(uint uid);
    Q_SCRIPTABLE QString Status();

protected:
    // The trust check of every method the desktop program calls: the caller when it is the
    // program the guard started in an enrolled account's session (CallerTrust); otherwise an
    // error reply is sent and none given. Methods that weaken or end enforcement use nothing
    // else to decide.
    std::optional<TrustedCaller> trustedProgramCaller();

private:
    // Runs the action for an administrator and replies with what it gives; refuses others.
    void asAdministrator(std::function<QVariantList()> action);
    QString applyAndKeep();

    Settings settings_;
    Enforcement& enforcement_;
    AdminAuthority& authority_;
    Watchdog& watchdog_;
    CallerTrust trust_;
    ProgramControl* programs_ = nullptr;
    CategoryLists categories_;
    GuardState state_;
    // Whether the last apply succeeded.
    bool inForce_ = true;
    // The problems last reported of each account's rules.
    QMap<uint, QStringList> reportedProblems_;
};

} // namespace zentavo
