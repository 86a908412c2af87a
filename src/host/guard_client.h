#pragma once

#include "foundation/clock_source.h"
#include "foundation/document_map.h"
#include "host/native_reply.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>

class QDBusMessage;

namespace zentavo {

// The program's side of the web guard, the system service that enforces an enrolled account's
// web rules and watches its desktop program (docs/design.md). Every call goes over the system
// bus without blocking; the answer is a host error when the guard is not installed, not
// running, or refuses (the account not enrolled, another program).
class GuardClient : public QObject {
    Q_OBJECT
public:
    static inline const QString serviceName = QStringLiteral("com.zentavo.Guard");
    static inline const QString objectPath = QStringLiteral("/com/zentavo/Guard");
    static inline const QString interfaceName = QStringLiteral("com.zentavo.Guard1");
    static inline const QString absentCode = QStringLiteral("guard_absent");
    static inline const QString refusedCode = QStringLiteral("guard_refused");
    // How often the watched program tells the guard it runs (the guard waits 15 s).
    static constexpr qint64 pingIntervalMs = 5'000;

    using Answer = std::function<void(NativeReply)>;
    // An enrolled account's process as the guard lists it for the program of its session.
    struct Process {
        qint64 pid = 0;
        // Every name a list of programs may name it by (its own, the installed program's it is
        // or copies), or its path where its name is one only a protected process may bear.
        QStringList knownAs;
        // Why the guard never ends it; empty when it may.
        QString protection;
    };
    // The failure (the guard absent or refusing) is a host error; a value otherwise.
    using ProcessesAnswer = std::function<void(const NativeReply& outcome, const QList<Process>& processes)>;

    // The bus address; none for the system bus.
    explicit GuardClient(std::optional<QString> busAddress = std::nullopt, QObject* parent = nullptr);
    ~GuardClient() override;

    // The argument map as the program built it, each value as it came.
    void setWebRules(const DocumentMap& rules, Answer answer);
    void clearWebRules(Answer answer);
    // Starts the watch and the pings; stopWatch ends both.
    void startWatch(Answer answer);
    void stopWatch(Answer answer);
    void lockSession(Answer answer);
    // Ends the caller's graphical session: the lock could not hold the keyboard and pointer.
    void endSession(Answer answer);
    // The session account's processes; the program runs as another account, which can neither
    // read nor signal them, so the guard lists and ends them.
    void runningProcesses(ProcessesAnswer answer);
    // Ends those of the pids the guard may end; the answer's value is whether all ended.
    void terminateProcesses(const QList<uint>& pids, Answer answer);
    bool watching() const { return pings_.isActive(); }

    // The bus form of a document value: texts, numbers, booleans, lists of texts as string
    // lists, other lists and maps as variant lists and maps.
    static QVariant busValue(const DocumentValue& value);

private:
    void call(const QString& method, const QVariantList& arguments, Answer answer);
    void send(const QString& method, const QVariantList& arguments,
        std::function<void(const QDBusMessage&)> handler);

    QString connectionName_;
    TimerHandle pings_;
    // The last ping missed, and the log said so.
    bool pingMissTold_ = false;
};

} // namespace zentavo
