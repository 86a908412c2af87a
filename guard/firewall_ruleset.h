#pragma once

#include "guard/compiled_web_rules.h"
#include "guard/resolver_config.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace zentavo {

// The guard's own nftables table, whole, as one script for `nft -f`: the table is created,
// deleted and made anew in one transaction, so it is replaced atomically and no other table
// is touched. For each enrolled account (matched by the socket's user id): its DNS (udp and
// tcp 53) redirected to its resolver's loopback port, which no other account may ask (root
// may); any DNS the redirect did not catch refused (a flow another account opened from the same
// port is not redirected again), IPv6 DNS with it; DNS over TLS (tcp 853) refused, QUIC and
// udp 853 dropped; every port and protocol of the known public resolvers' addresses refused.
// In allow-only mode only the addresses its resolver returned for allowed names are
// reachable (each for a while after its last use), and on loopback only its resolver and the
// listeners of its own and of the program's accounts: a loopback flow the account starts is
// marked with its slot, and a reply to it from any other account's socket is dropped (a
// proxy of another account answers nothing); every other connection is refused at once.
class FirewallRuleset {
public:
    struct Account {
        uint uid = 0;
        quint16 resolverPort = 0;
        CompiledWebRules::Mode mode = CompiledWebRules::Mode::allowAll;
    };

    FirewallRuleset() = delete;

    static inline const QString defaultTable = QStringLiteral("zentavo_guard");
    // An allowed address stays reachable this long after it was resolved or last used: the
    // answers the resolver gives live half as long, and the resolver adding an address that
    // is there already does not renew it.
    static constexpr int addressTimeoutSeconds = 2 * ResolverConfig::answerLifetimeSeconds;
    // The connection mark's bits that hold the slot of the allow-only account that started a
    // loopback flow (one slot each, the first 4095 such accounts; the others reach only their
    // resolver there), and the bit of the flows refused because another account answered.
    static constexpr quint32 loopbackSlotMask = 0x0fff0000;
    static constexpr int loopbackSlotShift = 16;
    static constexpr quint32 refusedLoopbackMark = 0x40000000;

    static QString addressSet4(uint uid) { return QStringLiteral("allow4_%1").arg(uid); }
    static QString addressSet6(uint uid) { return QStringLiteral("allow6_%1").arg(uid); }
    static const QStringList& publicResolverAddresses4();
    static const QStringList& publicResolverAddresses6();

    // `programAccounts`: the accounts whose loopback listeners (the program's backend) an
    // allow-only account may reach besides its own.
    static QString render(const QList<Account>& accounts, const QList<uint>& programAccounts = {},
        const QString& table = defaultTable);
    // Empties an allow-only account's address sets (its allowed names changed).
    static QString addressSetsFlush(uint uid, const QString& table = defaultTable);
    // The script that removes the table (nothing else).
    static QString removal(const QString& table = defaultTable);
};

} // namespace zentavo
