#include "guard/firewall_ruleset.h"

#include <QHash>

namespace zentavo {

namespace {

QString hex(quint32 value)
{
    return QStringLiteral("0x%1").arg(value, 8, 16, QLatin1Char('0'));
}

} // namespace

// Public resolvers that answer on other ports than 53 and over HTTPS and TLS; their addresses
// serve nothing else a child needs. Ranges and prefixes where a service spreads over several.
const QStringList& FirewallRuleset::publicResolverAddresses4()
{
    static const QStringList addresses {
        QStringLiteral("1.0.0.1"), QStringLiteral("1.0.0.2"), QStringLiteral("1.0.0.3"), // Cloudflare
        QStringLiteral("1.1.1.1"), QStringLiteral("1.1.1.2"), QStringLiteral("1.1.1.3"),
        QStringLiteral("4.2.2.1-4.2.2.6"), // Level 3
        QStringLiteral("8.8.4.4"), QStringLiteral("8.8.8.8"), // Google
        QStringLiteral("8.20.247.20"), QStringLiteral("8.26.56.26"), // Comodo
        QStringLiteral("9.9.9.9"), QStringLiteral("9.9.9.10"), QStringLiteral("9.9.9.11"), // Quad9
        QStringLiteral("149.112.112.10"), QStringLiteral("149.112.112.11"), QStringLiteral("149.112.112.112"),
        QStringLiteral("45.11.45.11"), QStringLiteral("185.222.222.222"), // DNS.SB
        QStringLiteral("45.90.28.0/24"), QStringLiteral("45.90.30.0/24"), // NextDNS
        QStringLiteral("76.76.2.0-76.76.2.5"), QStringLiteral("76.76.10.0-76.76.10.5"), // Control D
        QStringLiteral("77.88.8.1-77.88.8.3"), QStringLiteral("77.88.8.7"), QStringLiteral("77.88.8.8"),
        QStringLiteral("77.88.8.88"), // Yandex
        QStringLiteral("94.140.14.14"), QStringLiteral("94.140.14.15"), QStringLiteral("94.140.14.140"),
        QStringLiteral("94.140.14.141"), QStringLiteral("94.140.15.15"),
        QStringLiteral("94.140.15.16"), // AdGuard
        QStringLiteral("114.114.114.114"), QStringLiteral("114.114.115.115"), // 114DNS
        QStringLiteral("119.29.29.29"), QStringLiteral("223.5.5.5"),
        QStringLiteral("223.6.6.6"), // DNSPod, AliDNS
        QStringLiteral("185.228.168.9"), QStringLiteral("185.228.168.10"), QStringLiteral("185.228.168.168"),
        QStringLiteral("185.228.169.9"), QStringLiteral("185.228.169.11"),
        QStringLiteral("185.228.169.168"), // CleanBrowsing
        QStringLiteral("194.242.2.2-194.242.2.9"), // Mullvad
        QStringLiteral("208.67.220.123"), QStringLiteral("208.67.220.220"), QStringLiteral("208.67.222.123"),
        QStringLiteral("208.67.222.222"), // OpenDNS
    };
    return addresses;
}

const QStringList& FirewallRuleset::publicResolverAddresses6()
{
    static const QStringList addresses {
        QStringLiteral("2606:4700:4700::1001-2606:4700:4700::1003"), // Cloudflare
        QStringLiteral("2606:4700:4700::1111-2606:4700:4700::1113"), QStringLiteral("2001:4860:4860::8844"),
        QStringLiteral("2001:4860:4860::8888"), // Google
        QStringLiteral("2620:fe::9-2620:fe::11"), QStringLiteral("2620:fe::fe"),
        QStringLiteral("2620:fe::fe:10"),
        QStringLiteral("2620:fe::fe:11"), // Quad9
        QStringLiteral("2620:119:35::35"), QStringLiteral("2620:119:35::123"),
        QStringLiteral("2620:119:53::53"),
        QStringLiteral("2620:119:53::123"), // OpenDNS
        QStringLiteral("2a10:50c0::1:ff"), QStringLiteral("2a10:50c0::2:ff"),
        QStringLiteral("2a10:50c0::ad1:ff"), QStringLiteral("2a10:50c0::ad2:ff"),
        QStringLiteral("2a10:50c0::bad1:ff"),
        QStringLiteral("2a10:50c0::bad2:ff"), // AdGuard
        QStringLiteral("2a0d:2a00:1::-2a0d:2a00:1::2"),
        QStringLiteral("2a0d:2a00:2::-2a0d:2a00:2::2"), // CleanBrowsing
        QStringLiteral("2a07:e340::2-2a07:e340::9"), // Mullvad
        QStringLiteral("2a07:a8c0::/32"), QStringLiteral("2a07:a8c1::/32"), // NextDNS
        QStringLiteral("2a09::"), QStringLiteral("2a11::"), // DNS.SB
        QStringLiteral("2606:1a40::-2606:1a40::5"),
        QStringLiteral("2606:1a40:1::-2606:1a40:1::5"), // Control D
        QStringLiteral("2a02:6b8::feed:ff"), QStringLiteral("2a02:6b8:0:1::feed:ff"), // Yandex
    };
    return addresses;
}

QString FirewallRuleset::removal(const QString& table)
{
    // Declaring the table first makes the deletion succeed when there is none.
    return QStringLiteral("table inet %1\ndelete table inet %1\n").arg(table);
}

QString FirewallRuleset::addressSetsFlush(uint uid, const QString& table)
{
    return QStringLiteral("flush set inet %1 %2\nflush set inet %1 %3\n")
        .arg(table, addressSet4(uid), addressSet6(uid));
}

QString FirewallRuleset::render(
    const QList<Account>& accounts, const QList<uint>& programAccounts, const QString& table)
{
    // The loopback slot of each allow-only account, which its loopback flows carry in their mark.
    QHash<uint, quint32> loopbackSlots;
    for (const Account& account : accounts) {
        const quint32 slot = quint32(loopbackSlots.size() + 1) << loopbackSlotShift;
        if (account.mode == CompiledWebRules::Mode::allowSome && (slot & ~loopbackSlotMask) == 0)
            loopbackSlots.insert(account.uid, slot);
    }
    QString text = removal(table);
    text += QStringLiteral("table inet %1 {\n").arg(table);
    text += QStringLiteral("  set resolvers4 { type ipv4_addr; flags interval; elements = { %1 } }\n")
                .arg(publicResolverAddresses4().join(QStringLiteral(", ")));
    text += QStringLiteral("  set resolvers6 { type ipv6_addr; flags interval; elements = { %1 } }\n")
                .arg(publicResolverAddresses6().join(QStringLiteral(", ")));
    for (const Account& account : accounts) {
        if (account.mode != CompiledWebRules::Mode::allowSome)
            continue;
        // Dynamic: the rule that lets a packet through renews its address's time.
        for (const auto& [name, type] : { std::pair { addressSet4(account.uid), QStringLiteral("ipv4_addr") },
                 std::pair { addressSet6(account.uid), QStringLiteral("ipv6_addr") } }) {
            text += QStringLiteral("  set %1 { type %2; flags dynamic, timeout; timeout %3s; }\n")
                        .arg(name, type)
                        .arg(addressTimeoutSeconds);
        }
    }

    text += QStringLiteral("  chain dns {\n    type nat hook output priority -100; policy accept;\n");
    for (const Account& account : accounts) {
        text += QStringLiteral("    meta skuid %1 meta nfproto ipv4 udp dport 53 redirect to :%2\n")
                    .arg(account.uid)
                    .arg(account.resolverPort);
        text += QStringLiteral("    meta skuid %1 meta nfproto ipv4 tcp dport 53 redirect to :%2\n")
                    .arg(account.uid)
                    .arg(account.resolverPort);
    }
    text += QStringLiteral("  }\n");

    text += QStringLiteral("  chain out {\n    type filter hook output priority 0; policy accept;\n");
    // Ahead of every account's own rules, for the replier may be enrolled too: a reply on a
    // loopback flow an allow-only account started, from a socket of neither that account nor
    // the program's, is dropped (a proxy of another account answers nothing), and the flow is
    // marked refused. A listener's handshake reply carries its socket's owner, so such a
    // connection never opens.
    for (const Account& account : accounts) {
        if (!loopbackSlots.contains(account.uid))
            continue;
        QStringList repliers { QString::number(account.uid) };
        for (const uint uid : programAccounts) {
            if (uid != account.uid)
                repliers.append(QString::number(uid));
        }
        text += QStringLiteral("    ct direction reply ct mark and %1 == %2 meta skuid != { %3 } "
                               "ct mark set ct mark or %4 drop\n")
                    .arg(hex(loopbackSlotMask), hex(loopbackSlots.value(account.uid)),
                        repliers.join(QStringLiteral(", ")), hex(refusedLoopbackMark));
    }
    for (const Account& account : accounts) {
        // Its resolver answers (and records the lookups of) the account alone, and root.
        text += QStringLiteral(
            "    ip daddr 127.0.0.1 meta l4proto { tcp, udp } th dport %1 meta skuid != { 0, %2 } "
            "reject\n")
                    .arg(account.resolverPort)
                    .arg(account.uid);
        const QString who = QStringLiteral("    meta skuid %1 ").arg(account.uid);
        // The redirect has changed the port of every lookup it caught (IPv6 ones it does not
        // catch). One it did not: a flow of the same addresses and ports that another account
        // (its resolver among them) opened a moment before, which the connection tracking
        // still knows and so does not redirect again.
        text += who + QStringLiteral("tcp dport 53 reject with tcp reset\n");
        text += who + QStringLiteral("udp dport 53 reject\n");
        text += who + QStringLiteral("tcp dport 853 reject with tcp reset\n");
        text += who + QStringLiteral("udp dport { 443, 853 } drop\n");
        // A public resolver answers on any port and over any protocol (HTTPS, TLS, QUIC, a
        // port of its own); its addresses serve nothing else a child needs.
        text += who + QStringLiteral("ip daddr @resolvers4 meta l4proto tcp reject with tcp reset\n");
        text += who + QStringLiteral("ip daddr @resolvers4 reject with icmpx type admin-prohibited\n");
        text += who + QStringLiteral("ip6 daddr @resolvers6 meta l4proto tcp reject with tcp reset\n");
        text += who + QStringLiteral("ip6 daddr @resolvers6 reject with icmpx type admin-prohibited\n");
        if (account.mode != CompiledWebRules::Mode::allowSome)
            continue;
        const auto slot = loopbackSlots.find(account.uid);
        if (slot != loopbackSlots.end()) {
            text += who
                + QStringLiteral("ct mark and %1 == %1 meta l4proto tcp reject with tcp reset\n")
                      .arg(hex(refusedLoopbackMark));
            text += who
                + QStringLiteral("ct mark and %1 == %1 reject with icmpx type admin-prohibited\n")
                      .arg(hex(refusedLoopbackMark));
            // On loopback its resolver; the flows it starts there are marked with its slot, and
            // only the program's accounts and its own sockets may answer them (the rule above).
            // It answers nobody else there (another account's program that connects to it
            // would be a proxy the other way round). Other addresses of this machine are
            // reached through the loopback interface too, so the interface does not tell:
            // they are refused below like any other.
            text += who
                + QStringLiteral("ip daddr 127.0.0.1 meta l4proto { tcp, udp } th dport %1 accept\n")
                      .arg(account.resolverPort);
            for (const QString& loopback :
                { QStringLiteral("ip daddr 127.0.0.0/8"), QStringLiteral("ip6 daddr ::1") }) {
                text += who
                    + QStringLiteral("ct direction original %1 ct mark set ct mark and %2 or %3 accept\n")
                          .arg(loopback, hex(~loopbackSlotMask), hex(*slot));
                text += who
                    + QStringLiteral("ct direction reply %1 ct mark and %2 == %3 accept\n")
                          .arg(loopback, hex(loopbackSlotMask), hex(*slot));
            }
        } else {
            text += who
                + QStringLiteral("ip daddr 127.0.0.1 meta l4proto { tcp, udp } th dport %1 accept\n")
                      .arg(account.resolverPort);
        }
        text += who
            + QStringLiteral("ip daddr @%1 update @%1 { ip daddr } accept\n").arg(addressSet4(account.uid));
        text += who
            + QStringLiteral("ip6 daddr @%1 update @%1 { ip6 daddr } accept\n").arg(addressSet6(account.uid));
        text += who + QStringLiteral("meta l4proto tcp reject with tcp reset\n");
        text += who + QStringLiteral("reject with icmpx type admin-prohibited\n");
    }
    text += QStringLiteral("  }\n}\n");
    return text;
}

} // namespace zentavo
