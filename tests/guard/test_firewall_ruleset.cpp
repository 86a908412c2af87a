#include "guard/firewall_ruleset.h"

#include <QTest>

using namespace zentavo;

// The guard's nftables table: replaced whole, per account by its socket's user id.
class TestFirewallRuleset : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void eachAccountGetsItsRedirectAndClosures()
    {
        const QString text = FirewallRuleset::render({ { 1001, 5380, CompiledWebRules::Mode::blockSome },
            { 1002, 5381, CompiledWebRules::Mode::allowSome } });
        // One transaction that makes the table anew, and no other table named.
        QVERIFY(
            text.startsWith(QStringLiteral("table inet zentavo_guard\ndelete table inet zentavo_guard\n")));
        QCOMPARE(text.count(QStringLiteral("table inet ")), 3);
        QVERIFY(!text.contains(QStringLiteral("flush")));
        for (const QString& line :
            { QStringLiteral("meta skuid 1001 meta nfproto ipv4 udp dport 53 redirect to :5380"),
                QStringLiteral("meta skuid 1001 meta nfproto ipv4 tcp dport 53 redirect to :5380"),
                QStringLiteral("meta skuid 1002 meta nfproto ipv4 udp dport 53 redirect to :5381"),
                QStringLiteral("meta skuid 1001 tcp dport 853 reject with tcp reset"),
                QStringLiteral("meta skuid 1001 udp dport { 443, 853 } drop"),
                QStringLiteral("meta skuid 1001 ip daddr @doh4 tcp dport 443 reject with tcp reset"),
                QStringLiteral("meta skuid 1002 ip daddr @allow4_1002 accept"),
                QStringLiteral("meta skuid 1002 meta l4proto tcp reject with tcp reset"),
                QStringLiteral("ip daddr 127.0.0.1 meta l4proto { tcp, udp } th dport 5381 meta skuid != { "
                               "0, 1002 } reject") })
            QVERIFY2(text.contains(line), qPrintable(line));
        // Only the allow-only account's connections are limited to its sets.
        QVERIFY(!text.contains(QStringLiteral("allow4_1001")));
        QVERIFY(!text.contains(QStringLiteral("meta skuid 1001 meta l4proto tcp reject")));
        // The allow rules come before the refusal.
        QVERIFY(text.indexOf(QStringLiteral("@allow4_1002 accept"))
            < text.indexOf(QStringLiteral("meta skuid 1002 meta l4proto tcp reject")));
    }

    void noAccountLeavesOnlyTheEmptyChains()
    {
        const QString text = FirewallRuleset::render({});
        QVERIFY(!text.contains(QStringLiteral("skuid")));
        QCOMPARE(FirewallRuleset::removal(),
            QStringLiteral("table inet zentavo_guard\ndelete table inet zentavo_guard\n"));
    }
};

QTEST_GUILESS_MAIN(TestFirewallRuleset)
#include "test_firewall_ruleset.moc"
