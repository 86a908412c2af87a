/*
 * Answers the guard's D-Bus calls by two routes: slots for the desktop program pass
 * trustedProgramCaller and act on the account it returns, while Enroll, Unenroll and Status go
 * through asAdministrator, which can reply after the slot has returned. state_ is what both routes
 * share: a change is made there first, applyAndKeep then hands the whole account map to the
 * enforcement and saves it, and the signals go out last. inForce_ remembers whether that apply
 * worked and decides whether alike rules may be skipped. restore replaces state_ whole, so it
 * belongs before registerOn.
 */
#include "guard/guard_service.h"

#include "guard/web_rules_compiler.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace zentavo {

GuardService::GuardService(Settings settings, Enforcement& enforcement, AdminAuthority& authority,
    Watchdog& watchdog, const ProgramRegistry& programs, QObject* parent)
    : QObject(parent)
    , settings_(std::move(settings))
    , enforcement_(enforcement)
    , authority_(authority)
    , watchdog_(watchdog)
    , trust_(settings_.programUid, programs, settings_.procRoot)
    , categories_(settings_.categoryFolder)
{
}

bool GuardService::restore()
{
    // Without a file there is nothing to read, so this counts as success and nothing is applied.
    if (settings_.stateFile.isEmpty())
        return true;
    std::optional<GuardState> kept = GuardState::load(settings_.stateFile);
    if (!kept) {
        // Fail closed: nothing is forgotten silently; the file stays for an administrator.
        qWarning("The guard's state in %s cannot be read", qPrintable(settings_.stateFile));
        return false;
    }
    state_ = std::move(*kept);
    const QString failure = enforcement_.apply(state_.accounts);
    // A failed apply still lets restore return true: the state was read, and inForce_ being false
    // makes the next SetWebRules apply again even if its rules are alike.
    inForce_ = failure.isEmpty();
    if (!inForce_)
        qWarning("Applying the kept rules failed: %s", qPrintable(failure));
    // Sent for accounts without rules too, and after a failed apply. A listener connected after
    // restore gets none of these.
    for (auto it = state_.accounts.cbegin(); it != state_.accounts.cend(); ++it)
        Q_EMIT rulesChanged(it.key());
    return true;
}

bool GuardService::registerOn(QDBusConnection bus, bool ownName)
{
    // The list of processes: an array of maps ("aa{sv}").
    qDBusRegisterMetaType<QList<QVariantMap>>();
    // The object goes first, so a client that sees the name appear finds the object behind it.
    // Just the Q_SCRIPTABLE slots are exported; the signals stay inside the process.
    if (!bus.registerObject(objectPath, this, QDBusConnection::ExportScriptableSlots))
        return false;
    return !ownName || bus.registerService(serviceName);
}

// Takes no account, because the enforcement is given the complete map each time; callers must
// change state_ before calling. The state is saved even when the apply failed, so the wanted rules
// survive a restart. The returned text is the enforcement's failure, empty on success; a failed
// save is just logged.
QString GuardService::applyAndKeep()
{
    const QString failure = enforcement_.apply(state_.accounts);
    inForce_ = failure.isEmpty();
    if (!settings_.stateFile.isEmpty() && !state_.save(settings_.stateFile))
        qWarning("The guard's state could not be written to %s", qPrintable(settings_.stateFile));
    return failure;
}

std::optional<TrustedCaller> GuardService::trustedProgramCaller()
{
    // A direct call from C++ has no sender to check, and no message to send an error to, so it is
    // refused without a reply.
    if (!calledFromDBus())
        return std::nullopt;
    QDBusConnectionInterface* bus = connection().interface();
    const QString sender = message().service();
    // The bus daemon's record of the connection (SO_PEERCRED), not anything the caller says.
    const QDBusReply<uint> uid = bus->serviceUid(sender);
    const QDBusReply<uint> pid = bus->servicePid(sender);
    if (!uid.isValid() || !pid.isValid()) {
        sendErrorReply(failedError, QStringLiteral("The caller cannot be identified"));
        return std::nullopt;
    }
    // Enrolment is looked up in state_ at the time of the call, so an account removed a moment ago
    // no longer counts as enrolled.
    const CallerTrust::Verdict verdict = trust_.check(
        uid.value(), pid.value(), [this](uint account) { return state_.accounts.contains(account); });
    if (!verdict.caller) {
        sendErrorReply(
            verdict.refusal == CallerTrust::Refusal::notEnrolled ? notEnrolledError : notTheProgramError,
            verdict.message);
        return std::nullopt;
    }
    return verdict.caller;
}

void GuardService::SetWebRules(const QVariantMap& arguments)
{
    const std::optional<TrustedCaller> caller = trustedProgramCaller();
    if (!caller)
        return;
    // The account comes from the checked credentials, not from the arguments, so a caller cannot
    // name another account's rules.
    const uint uid = caller->account;
    // Problems and rules are separate results: a compilation can report problems and still give
    // rules, which are then used. Without rules the call ends in an error below, before state_ is
    // touched, and the earlier rules stay.
    const WebRulesCompiler::Compilation compiled = WebRulesCompiler(categories_).compile(arguments);
    // The program resends its rules every 30 s: the same problems are reported once.
    if (compiled.problems != reportedProblems_.value(uid)) {
        if (!compiled.problems.isEmpty())
            qWarning(
                "Rules of account %u: %s", uid, qPrintable(compiled.problems.join(QStringLiteral("; "))));
        // An empty list is stored as well, so a problem that goes away and comes back is logged
        // again.
        reportedProblems_.insert(uid, compiled.problems);
    }
    if (!compiled.rules) {
        sendErrorReply(badRulesError, compiled.problems.join(QStringLiteral("; ")));
        return;
    }
    std::optional<CompiledWebRules>& current = state_.accounts[uid];
    // Alike rules change nothing, unless the last apply failed: then the resend tries again.
    if (inForce_ && current && current->enforcesLike(*compiled.rules)) {
        // Another session's ids (or another version of a list of the same domains) tag the
        // visits from now on.
        if (*current != *compiled.rules) {
            // Saved and announced, but not applied: what is enforced is alike, so the enforcement
            // is left alone.
            current = compiled.rules;
            if (!settings_.stateFile.isEmpty() && !state_.save(settings_.stateFile))
                qWarning("The guard's state could not be written to %s", qPrintable(settings_.stateFile));
            Q_EMIT rulesChanged(uid);
        }
        return;
    }
    // Set before the apply, since applyAndKeep reads state_. If the apply fails, the new rules
    // stay here with inForce_ false: the caller gets an error, and the same rules sent again skip
    // the shortcut above and are applied once more.
    current = compiled.rules;
    const QString failure = applyAndKeep();
    Q_EMIT rulesChanged(uid);
    if (!failure.isEmpty())
        sendErrorReply(failedError, failure);
}

void GuardService::ClearWebRules()
{
    const std::optional<TrustedCaller> caller = trustedProgramCaller();
    if (!caller)
        return;
    const uint uid = caller->account;
    std::optional<CompiledWebRules>& current = state_.accounts[uid];
    if (!current)
        return;
    // The entry stays in the map with no rules, so the account is still enrolled; removing the
    // entry is Unenroll's work.
    current.reset();
    const QString failure = applyAndKeep();
    Q_EMIT rulesChanged(uid);
    if (!failure.isEmpty())
        sendErrorReply(failedError, failure);
}

void GuardService::StartWatch()
{
    if (const std::optional<TrustedCaller> caller = trustedProgramCaller())
        watchdog_.watch(caller->account);
}

void GuardService::Ping()
{
    if (const std::optional<TrustedCaller> caller = trustedProgramCaller())
        watchdog_.ping(caller->account);
}

void GuardService::StopWatch()
{
    if (const std::optional<TrustedCaller> caller = trustedProgramCaller())
        watchdog_.stop(caller->account);
}

void GuardService::LockSession()
{
    if (const std::optional<TrustedCaller> caller = trustedProgramCaller()) {
        if (!watchdog_.lockSessions(caller->account))
            sendErrorReply(
                failedError, QStringLiteral("No session of account %1 could be locked").arg(caller->account));
    }
}

void GuardService::EndSession()
{
    const std::optional<TrustedCaller> caller = trustedProgramCaller();
    if (!caller)
        return;
    qWarning("The program of account %u cannot hold the keyboard and pointer; its session is ended",
        caller->account);
    // Ends the session the caller was found in, not every session of its account.
    watchdog_.sessions().endSession(caller->session);
}

QList<QVariantMap> GuardService::RunningProcesses()
{
    const std::optional<TrustedCaller> caller = trustedProgramCaller();
    if (!caller)
        return {};
    // programs_ is null until setProgramControl is called.
    if (!programs_) {
        sendErrorReply(failedError, QStringLiteral("This guard does not list programs"));
        return {};
    }
    QList<QVariantMap> list;
    // The caller's own pid goes along with the account, here and in TerminateProcesses.
    for (const ProgramControl::Process& process : programs_->running(caller->account, caller->pid)) {
        list.append({ { QStringLiteral("pid"), uint(process.pid) }, { QStringLiteral("name"), process.name },
            { QStringLiteral("path"), process.path },
            { QStringLiteral("desktopEntry"), process.desktopEntry },
            { QStringLiteral("displayName"), process.displayName },
            { QStringLiteral("copyOf"), process.copyOf }, { QStringLiteral("knownAs"), process.knownAs },
            { QStringLiteral("protection"), process.protection } });
    }
    return list;
}

bool GuardService::TerminateProcesses(const QList<uint>& pids)
{
    const std::optional<TrustedCaller> caller = trustedProgramCaller();
    if (!caller)
        return false;
    if (!programs_) {
        sendErrorReply(failedError, QStringLiteral("This guard does not end programs"));
        return false;
    }
    if (!settings_.endPrograms) {
        sendErrorReply(
            endingOffError, QStringLiteral("Ending programs is turned off in the guard's settings"));
        return false;
    }
    const QList<qint64> targets(pids.cbegin(), pids.cend());
    // The answer comes through the callback, so the automatic reply is switched off and the false
    // returned below is not sent. The message and connection belong to the current call, so copies
    // are kept for the callback; without them it would have nothing to reply to.
    setDelayedReply(true);
    const QDBusMessage request = message();
    QDBusConnection bus = connection();
    programs_->end(caller->account, caller->pid, targets,
        [request, bus](bool allEnded) mutable { bus.send(request.createReply(allEnded)); });
    return false;
}

void GuardService::asAdministrator(std::function<QVariantList()> action)
{
    // A call from within the process needs no authority; the action's result is dropped, which is
    // why Status returns its text itself in that case.
    if (!calledFromDBus()) {
        action();
        return;
    }
    const QString sender = message().service();
    const QDBusReply<uint> uid = connection().interface()->serviceUid(sender);
    if (!uid.isValid()) {
        sendErrorReply(failedError, QStringLiteral("The caller cannot be identified"));
        return;
    }
    setDelayedReply(true);
    const QDBusMessage request = message();
    QDBusConnection bus = connection();
    // The action is moved into the callback and runs once the authority allows it, possibly after
    // this method has returned. It must therefore own what it uses, as the lambdas below do by
    // copying uid.
    authority_.check(sender, uid.value(), [request, bus, action = std::move(action)](bool allowed) mutable {
        if (!allowed) {
            bus.send(request.createErrorReply(
                notAuthorisedError, QStringLiteral("An administrator must do this")));
            return;
        }
        // The list becomes the reply's arguments: empty for Enroll and Unenroll, one string for
        // Status.
        bus.send(request.createReply(action()));
    });
}

void GuardService::Enroll(uint uid)
{
    asAdministrator([this, uid] {
        // Tested inside the action, so it sees the accounts as they are once permission is given.
        // Enrolling an account twice changes nothing and keeps its rules.
        if (!state_.accounts.contains(uid)) {
            state_.accounts.insert(uid, std::nullopt);
            if (const QString failure = applyAndKeep(); !failure.isEmpty())
                qWarning("Enrolling account %u: %s", uid, qPrintable(failure));
            Q_EMIT enrolmentChanged(uid);
        }
        return QVariantList {};
    });
}

void GuardService::Unenroll(uint uid)
{
    asAdministrator([this, uid] {
        if (state_.accounts.remove(uid)) {
            // The watch ends with the enrolment; the account's program could no longer stop it,
            // since its calls need an enrolled account.
            watchdog_.stop(uid);
            if (const QString failure = applyAndKeep(); !failure.isEmpty())
                qWarning("Removing account %u: %s", uid, qPrintable(failure));
            Q_EMIT rulesChanged(uid);
            Q_EMIT enrolmentChanged(uid);
        }
        return QVariantList {};
    });
}

QString GuardService::Status()
{
    if (!calledFromDBus())
        return statusText();
    asAdministrator([this] { return QVariantList { statusText() }; });
    // Not sent: asAdministrator has already taken over the reply, or sent an error.
    return {};
}

QString GuardService::statusText() const
{
    QJsonArray accounts;
    for (auto it = state_.accounts.begin(); it != state_.accounts.end(); ++it) {
        // An enrolled account without rules has no mode or domains: account 1000, unwatched, gives
        // {"accounts":[{"uid":1000,"watched":false}]}.
        QJsonObject account { { QStringLiteral("uid"), static_cast<qint64>(it.key()) },
            { QStringLiteral("watched"), watchdog_.watching(it.key()) } };
        if (it.value()) {
            account.insert(QStringLiteral("mode"), CompiledWebRules::modeName(it.value()->mode));
            account.insert(QStringLiteral("domains"), it.value()->domains.size());
        }
        accounts.append(account);
    }
    return QString::fromUtf8(QJsonDocument(
        QJsonObject { { QStringLiteral("accounts"),
            accounts } }).toJson(QJsonDocument::Compact));
}

} // namespace zentavo
