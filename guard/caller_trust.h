#pragma once

#include "guard/program_registry.h"
#include "guard/trusted_caller.h"

#include <QString>

#include <functional>
#include <optional>

namespace zentavo {

// Whom the guard takes a desktop program's call from (clearing or setting web rules, the
// watch, a lock, ending programs): a process running as the program's system account that the
// guard itself started in an enrolled account's session, or a descendant of one. Decided by
// the caller's credentials as the bus daemon saw them (its uid and pid), never by an
// executable's path or name, which a child could copy; so nothing the child runs (a preloaded
// library in its own copy of the program, a second copy with another data folder, a direct
// bus call) is taken, whatever it is named.
class CallerTrust {
public:
    enum class Refusal { notTheProgram, notEnrolled };
    struct Verdict {
        // The trusted caller; none when refused, with why.
        std::optional<TrustedCaller> caller;
        Refusal refusal = Refusal::notTheProgram;
        QString message;
    };

    // A process started by the program is trusted this many generations down.
    static constexpr int maxDepth = 32;

    // programUid: the program's system account (none: nobody is trusted).
    CallerTrust(std::optional<uint> programUid, const ProgramRegistry& programs,
        QString procRoot = QStringLiteral("/proc"));

    Verdict check(uint uid, qint64 pid, const std::function<bool(uint)>& enrolled) const;

    // The parent of the process, from <procRoot>/<pid>/stat; none when it is gone.
    static std::optional<qint64> parentOf(const QString& procRoot, qint64 pid);

private:
    std::optional<uint> programUid_;
    const ProgramRegistry& programs_;
    QString procRoot_;
};

} // namespace zentavo
