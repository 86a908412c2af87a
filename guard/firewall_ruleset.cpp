#include "guard/firewall_ruleset.h"

namespace zentavo {

const QStringList& FirewallRuleset::encryptedResolverAddresses4()
{
    static const QStringList addresses { QStringLiteral("1.1.1.1"), QStringLiteral("1.0.0.1"),
        QStringLiteral("8.8.8.8"), QStringLiteral("8.8.4.4"), QStringLiteral("9.9.9.9"),
        QStringLiteral("149.112.112.112"), QStringLiteral("208.67.222.222"), QStringLiteral("208.67.220.220"),
        QStringLiteral("94.140.14.14"), QStringLiteral("94.140.15.15"), QStringLiteral("185.228.168.168"),
        QStringLiteral("194.242.2.2"), QStringLiteral("45.90.28.0"), QStringLiteral("45.90.30.0") };
    return addresses;
}

const QStringList& FirewallRuleset::encryptedResolverAddresses6()
{
    static const QStringList addresses { QStringLiteral("2606:4700:4700::1111"),
        QStringLiteral("2606:4700:4700::1001"), QStringLiteral("2001:4860:4860::8888"),
        QStringLiteral("2001:4860:4860::8844"), QStringLiteral("2620:fe::fe"), QStringLiteral("2620:fe::9"),
        QStringLiteral("2620:119:35::35"), QStringLiteral("2a10:50c0::ad1:ff"),
        QStringLiteral("2a07:e340::2") };
    return addresses;
}

QString FirewallRuleset::removal(const QString& table)
{
    // Declaring the table first makes the deletion succeed when there is none.
    return QStringLiteral("table inet %1\ndelete table inet %1\n").arg(table);
}

QString FirewallRuleset::render(const QList<Account>& accounts, const QString& table)
{
    QString text = removal(table);
    text += QStringLiteral("table inet %1 {\n").arg(table);
    text += QStringLiteral("  set doh4 { type ipv4_addr; elements = { %1 } }\n")
                .arg(encryptedResolverAddresses4().join(QStringLiteral(", ")));
    text += QStringLiteral("  set doh6 { type ipv6_addr; elements = { %1 } }\n")
                .arg(encryptedResolverAddresses6().join(QStringLiteral(", ")));
    for (const Account& account : accounts) {
        if (account.mode != CompiledWebRules::Mode::allowSome)
            continue;
        text += QStringLiteral("  set %1 { type ipv4_addr; }\n").arg(addressSet4(account.uid));
        text += QStringLiteral("  set %1 { type ipv6_addr; }\n").arg(addressSet6(account.uid));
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
    for (const Account& account : accounts) {
        // Its resolver answers (and records the lookups of) the account alone, and root.
        text += QStringLiteral(
            "    ip daddr 127.0.0.1 meta l4proto { tcp, udp } th dport %1 meta skuid != { 0, %2 } "
            "reject\n")
                    .arg(account.resolverPort)
                    .arg(account.uid);
        const QString who = QStringLiteral("    meta skuid %1 ").arg(account.uid);
        text += who + QStringLiteral("meta nfproto ipv6 meta l4proto { tcp, udp } th dport 53 reject\n");
        text += who + QStringLiteral("tcp dport 853 reject with tcp reset\n");
        text += who + QStringLiteral("udp dport { 443, 853 } drop\n");
        text += who + QStringLiteral("ip daddr @doh4 tcp dport 443 reject with tcp reset\n");
        text += who + QStringLiteral("ip6 daddr @doh6 tcp dport 443 reject with tcp reset\n");
        if (account.mode != CompiledWebRules::Mode::allowSome)
            continue;
        // The loopback addresses (its resolver among them); other addresses of this machine
        // are reached through the loopback interface too, so the interface does not tell.
        text += who + QStringLiteral("ip daddr 127.0.0.0/8 accept\n");
        text += who + QStringLiteral("ip6 daddr ::1 accept\n");
        text += who + QStringLiteral("ip daddr @%1 accept\n").arg(addressSet4(account.uid));
        text += who + QStringLiteral("ip6 daddr @%1 accept\n").arg(addressSet6(account.uid));
        text += who + QStringLiteral("meta l4proto tcp reject with tcp reset\n");
        text += who + QStringLiteral("reject with icmpx type admin-prohibited\n");
    }
    text += QStringLiteral("  }\n}\n");
    return text;
}

} // namespace zentavo
