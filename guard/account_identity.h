#pragma once

#include <QString>

#include <optional>
#include <vector>

#include <sys/types.h>

namespace zentavo {

// An account's user, group and supplementary groups, as the user database gives them, and the
// drop to them in a process the guard starts.
struct AccountIdentity {
    uid_t uid = 0;
    gid_t gid = 0;
    QString name;
    QString home;
    std::vector<gid_t> groups;

    // The exit code of a process that could not take the account's rights.
    static constexpr int exitCannotDrop = 126;

    // None when the account has no entry.
    static std::optional<AccountIdentity> ofUid(uint uid);
    static std::optional<AccountIdentity> ofName(const QString& name);

    // In the child between fork and exec (system calls only): the groups first, while the
    // process may still change them, then the group, then the user, for good; the process
    // ends with exitCannotDrop when any of it fails.
    void dropInChild() const;
};

} // namespace zentavo
