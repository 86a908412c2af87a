#pragma once

#include "guard/compiled_web_rules.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace zentavo {

// The guard's own nftables table, whole, as one script for `nft -f`: the table is created,
// deleted and made anew in one transaction, so it is replaced atomically and no other table
// is touched. For each enrolled account (matched by the socket's user id): its DNS (udp and
// tcp 53) redirected to its resolver's loopback port, which no other account may ask (root
// may), IPv6 DNS refused; DNS over TLS (tcp
// 853) and the known DNS-over-HTTPS addresses refused, QUIC and udp 853 dropped; in
// allow-only mode only the loopback addresses and the addresses its resolver returned for allowed names
// are reachable, every other connection is refused at once.
class FirewallRuleset {
public:
    struct Account {
        uint uid = 0;
        quint16 resolverPort = 0;
        CompiledWebRules::Mode mode = CompiledWebRules::Mode::allowAll;
    };

    FirewallRuleset() = delete;

    static inline const QString defaultTable = QStringLiteral("zentavo_guard");
    static QString addressSet4(uint uid) { return QStringLiteral("allow4_%1").arg(uid); }
    static QString addressSet6(uint uid) { return QStringLiteral("allow6_%1").arg(uid); }
    static const QStringList& encryptedResolverAddresses4();
    static const QStringList& encryptedResolverAddresses6();

    static QString render(const QList<Account>& accounts, const QString& table = defaultTable);
    // The script that removes the table (nothing else).
    static QString removal(const QString& table = defaultTable);
};

} // namespace zentavo
