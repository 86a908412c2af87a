/*
 * Looks an account up in the system's user database, by number or by name, and turns the entry
 * into a self-contained value with all its groups. A process forked by the guard later calls
 * dropInChild on that value to give up root's rights, so every lookup is already done before the
 * fork.
 */
#include "guard/account_identity.h"

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <algorithm>

namespace zentavo {

namespace {

std::optional<AccountIdentity> fromEntry(const passwd& entry)
{
    AccountIdentity identity;
    identity.uid = entry.pw_uid;
    identity.gid = entry.pw_gid;
    identity.name = QString::fromLocal8Bit(entry.pw_name);
    identity.home = QString::fromLocal8Bit(entry.pw_dir ? entry.pw_dir : "");
    int count = 64;
    identity.groups.resize(size_t(count));
    // When the array is too small, the call fails and sets count to the number needed: with 70
    // groups, the 64 slots fail, count becomes 70 and the second call fills them.
    if (::getgrouplist(entry.pw_name, entry.pw_gid, identity.groups.data(), &count) < 0) {
        identity.groups.resize(size_t(count));
        ::getgrouplist(entry.pw_name, entry.pw_gid, identity.groups.data(), &count);
    }
    identity.groups.resize(size_t(std::max(count, 0)));
    return identity;
}

} // namespace

std::optional<AccountIdentity> AccountIdentity::ofUid(uint uid)
{
    std::vector<char> buffer(16'384);
    passwd entry {};
    passwd* found = nullptr;
    if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) != 0 || !found)
        return std::nullopt;
    // The entry's strings point into buffer, so they are copied before it goes.
    return fromEntry(entry);
}

std::optional<AccountIdentity> AccountIdentity::ofName(const QString& name)
{
    std::vector<char> buffer(16'384);
    passwd entry {};
    passwd* found = nullptr;
    const QByteArray local = name.toLocal8Bit();
    if (name.isEmpty() || ::getpwnam_r(local.constData(), &entry, buffer.data(), buffer.size(), &found) != 0
        || !found)
        return std::nullopt;
    return fromEntry(entry);
}

void AccountIdentity::dropInChild() const
{
    if (::setgroups(groups.size(), groups.data()) != 0 || ::setresgid(gid, gid, gid) != 0
        || ::setresuid(uid, uid, uid) != 0 || ::getuid() != uid || ::geteuid() != uid)
        ::_exit(exitCannotDrop);
}

} // namespace zentavo
