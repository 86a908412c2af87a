/*
 * Checks the nftables text that FirewallRuleset produces, without loading it anywhere. The
 * table-driven case renders the accounts of a row and looks for fragments that must be there, must
 * not be there, or must follow one another; the remaining cases cover the resolver sets, the flush
 * for one account and the text without accounts. All of it is plain text search, so a change in
 * the spacing of a rule fails here as much as a change in its meaning.
 */
#include "guard/firewall_ruleset.h"

#include <QTest>

using namespace zentavo;

// Lets QTest carry the account lists in a data column and QFETCH take them out again.
Q_DECLARE_METATYPE(QList<FirewallRuleset::Account>)

// The guard's nftables table: replaced whole, per account by its socket's user id.
class TestFirewallRuleset : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void eachAccountGetsItsRules_data()
    {
        using Mode = CompiledWebRules::Mode;
        // An account is its user id, the local port of its resolver and its mode: { 1001, 5380,
        // blockSome } has its DNS redirected to :5380.
        QTest::addColumn<QList<FirewallRuleset::Account>>("accounts");
        QTest::addColumn<QList<uint>>("programs");
        // Lines the table holds, lines it must not hold, and lines that must come in this order.
        QTest::addColumn<QStringList>("present");
        // Mostly short fragments, so that a rule worded a little differently is caught as well.
        QTest::addColumn<QStringList>("absent");
        QTest::addColumn<QStringList>("order");

        // Shared by the first two rows, as these closures hold in blockSome and in allowAll alike.
        // TCP to a public resolver is refused with a reset, anything else to it with an ICMP
        // error, once per address family.
        const QStringList closures1001 { QStringLiteral(
                                             "meta skuid 1001 tcp dport 853 reject with tcp reset"),
            QStringLiteral("meta skuid 1001 udp dport { 443, 853 } drop"),
            QStringLiteral("meta skuid 1001 ip daddr @resolvers4 meta l4proto tcp reject with tcp reset"),
            QStringLiteral("meta skuid 1001 ip daddr @resolvers4 reject with icmpx type admin-prohibited"),
            QStringLiteral("meta skuid 1001 ip6 daddr @resolvers6 meta l4proto tcp reject with tcp reset"),
            QStringLiteral("meta skuid 1001 ip6 daddr @resolvers6 reject with icmpx type admin-prohibited") };
        // What belongs to allowSome alone and must not turn up for 1001: address sets, connection
        // marks, loopback rules and the refusal of all remaining TCP.
        const QStringList unlimited1001 { QStringLiteral("allow4_1001"), QStringLiteral("ct mark"),
            QStringLiteral("127.0.0.0/8"), QStringLiteral("meta skuid 1001 meta l4proto tcp reject"),
            // A resolver closed on one port only is open on the others.
            QStringLiteral("@resolvers4 tcp dport") };
        QTest::newRow("some blocked: its DNS to its resolver, every port of the public resolvers closed")
            << QList<FirewallRuleset::Account> { { 1001, 5380, Mode::blockSome } } << QList<uint> {}
            << closures1001
                + QStringList { QStringLiteral(
                                    "meta skuid 1001 meta nfproto ipv4 udp dport 53 redirect to :5380"),
                      QStringLiteral("meta skuid 1001 meta nfproto ipv4 tcp dport 53 redirect to :5380"),
                      QStringLiteral("ip daddr 127.0.0.1 meta l4proto { tcp, udp } th dport 5380 meta skuid "
                                     "!= { 0, 1001 } reject") }
            << unlimited1001 << QStringList {};
        QTest::newRow("all allowed while enrolled: the resolvers stay closed")
            << QList<FirewallRuleset::Account> { { 1001, 5380, Mode::allowAll } } << QList<uint> {}
            << closures1001 << unlimited1001 << QStringList {};

        // The bits under 0x0fff0000 hold the slot of an allowSome account. Here 1002 has slot 1
        // although 1001 is listed before it, so blockSome accounts take no slot. A reply on such a
        // connection from a user other than 1002 or 990 is dropped, and 0x40000000 is set in the
        // mark.
        const QString reply1002
            = QStringLiteral("ct direction reply ct mark and 0x0fff0000 == 0x00010000 meta "
                             "skuid != { 1002, 990 } ct mark set ct mark or 0x40000000 drop");
        // The mark belongs to the connection and not to the packet, so what the dropped reply left
        // behind is seen here on the next packet 1002 sends, and the connection is reset.
        const QString refused1002 = QStringLiteral(
            "meta skuid 1002 ct mark and 0x40000000 == 0x40000000 meta l4proto tcp reject with "
            "tcp reset");
        const QString resolver1002 = QStringLiteral(
            "meta skuid 1002 ip daddr 127.0.0.1 meta l4proto { tcp, udp } th dport 5381 accept");
        // Writes the slot without disturbing the other bits: a mark of 0x40020005 becomes
        // 0x40000005 after the and, then 0x40010005 after the or. A refusal bit already set
        // therefore survives.
        const QString loopback1002
            = QStringLiteral("meta skuid 1002 ct direction original ip daddr 127.0.0.0/8 ct "
                             "mark set ct mark and 0xf000ffff or 0x00010000 accept");
        // The update renews the entry's 600 seconds with each matching packet, so an address in
        // use does not drop out of the set.
        const QString set1002
            = QStringLiteral("meta skuid 1002 ip daddr @allow4_1002 update @allow4_1002 { ip daddr } accept");
        const QString refusal1002 = QStringLiteral("meta skuid 1002 meta l4proto tcp reject with tcp reset");
        // 990 is the program's user id. It may answer 1002 on loopback besides 1002 itself; 1001
        // gets no set and no slot.
        QTest::newRow("only some allowed: its sets, and on loopback its own and the program's listeners")
            << QList<FirewallRuleset::Account> { { 1001, 5380, Mode::blockSome },
                   { 1002, 5381, Mode::allowSome } }
            << QList<uint> { 990 }
            << QStringList { reply1002, refused1002, resolver1002, loopback1002, set1002, refusal1002,
                   QStringLiteral(
                       "meta skuid 1002 ct direction original ip6 daddr ::1 ct mark set ct mark and "
                       "0xf000ffff or 0x00010000 accept"),
                   QStringLiteral(
                       "meta skuid 1002 ct direction reply ip daddr 127.0.0.0/8 ct mark and 0x0fff0000 "
                       "== 0x00010000 accept"),
                   QStringLiteral("meta skuid 1002 ip6 daddr @allow6_1002 update @allow6_1002 { ip6 daddr } "
                                  "accept"),
                   QStringLiteral(
                       "set allow4_1002 { type ipv4_addr; flags dynamic, timeout; timeout 600s; }"),
                   QStringLiteral(
                       "set allow6_1002 { type ipv6_addr; flags dynamic, timeout; timeout 600s; }"),
                   QStringLiteral(
                       "meta skuid 1002 ip daddr @resolvers4 reject with icmpx type admin-prohibited") }
            // Loopback open to whatever listens there lets another account's proxy through.
            << QStringList { QStringLiteral("meta skuid 1002 ip daddr 127.0.0.0/8 accept"),
                   QStringLiteral("meta skuid 1002 ip6 daddr ::1 accept"), QStringLiteral("allow4_1001"),
                   QStringLiteral("skuid != { 1001") }
            // The replier's check before any account's rules (the replier may be enrolled); a refused
            // flow before what loopback accepts; every accept before the refusal.
            << QStringList { reply1002, QStringLiteral("meta skuid 1001 tcp dport 53 reject"), refused1002,
                   resolver1002, loopback1002, set1002, refusal1002 };

        // 1002 gets 0x00010000 and 1003 gets 0x00020000. The list of permitted repliers names one
        // child and the program in each slot; the absent fragments would appear if both children
        // ended up in one list.
        QTest::newRow("two children only some allowed: a slot each, neither answers the other there")
            << QList<FirewallRuleset::Account> { { 1002, 5381, Mode::allowSome },
                   { 1003, 5382, Mode::allowSome } }
            << QList<uint> { 990 }
            << QStringList { reply1002,
                   QStringLiteral(
                       "ct direction reply ct mark and 0x0fff0000 == 0x00020000 meta skuid != { 1003, 990 "
                       "} ct mark set ct mark or 0x40000000 drop"),
                   QStringLiteral(
                       "meta skuid 1003 ct direction original ip daddr 127.0.0.0/8 ct mark set ct mark "
                       "and 0xf000ffff or 0x00020000 accept") }
            << QStringList { QStringLiteral("!= { 1002, 1003"), QStringLiteral("!= { 1003, 1002"),
                   QStringLiteral("1002, 990, 1003"), QStringLiteral("1003, 990, 1002") }
            << QStringList {};
        // With 1002 in both roles the list has to read { 1002 }, without repeating the id.
        QTest::newRow("the program's account is the child's: listed once")
            << QList<FirewallRuleset::Account> { { 1002, 5381, Mode::allowSome } } << QList<uint> { 1002 }
            << QStringList { QStringLiteral("== 0x00010000 meta skuid != { 1002 } ct mark set") }
            << QStringList { QStringLiteral("1002, 1002") } << QStringList {};
    }

    void eachAccountGetsItsRules()
    {
        QFETCH(QList<FirewallRuleset::Account>, accounts);
        QFETCH(QList<uint>, programs);
        QFETCH(QStringList, present);
        QFETCH(QStringList, absent);
        QFETCH(QStringList, order);
        const QString text = FirewallRuleset::render(accounts, programs);
        // One transaction that makes the table anew (its sets empty), and no other table named.
        QVERIFY(
            text.startsWith(QStringLiteral("table inet zentavo_guard\ndelete table inet zentavo_guard\n")));
        // Two in the opening lines and one for the table that holds the rules. Declaring the table
        // before deleting it keeps the delete from failing when there is none yet.
        QCOMPARE(text.count(QStringLiteral("table inet ")), 3);
        // A flush of the whole ruleset would also empty tables that belong to others.
        QVERIFY(!text.contains(QStringLiteral("flush")));
        for (const QString& line : present)
            QVERIFY2(text.contains(line), qPrintable(line));
        for (const QString& part : absent)
            QVERIFY2(!text.contains(part), qPrintable(part));
        // Compares neighbours by their first occurrence. A missing line fails wherever it stands:
        // as the earlier one through the check against 0, as the later one because its -1 is not
        // greater than the position before it. An empty list checks nothing.
        for (qsizetype i = 1; i < order.size(); ++i) {
            QVERIFY2(text.indexOf(order.at(i - 1)) >= 0
                    && text.indexOf(order.at(i - 1)) < text.indexOf(order.at(i)),
                qPrintable(order.at(i - 1) + QStringLiteral(" | before | ") + order.at(i)));
        }
    }

    void theResolversAreOneIntervalSetPerFamily()
    {
        const QString text = FirewallRuleset::render({ { 1001, 5380, CompiledWebRules::Mode::blockSome } });
        QVERIFY(
            text.contains(QStringLiteral("set resolvers4 { type ipv4_addr; flags interval; elements = { ")));
        QVERIFY(
            text.contains(QStringLiteral("set resolvers6 { type ipv6_addr; flags interval; elements = { ")));
        // Of the family they are in.
        for (const QString& address : FirewallRuleset::publicResolverAddresses4())
            QVERIFY2(!address.contains(u':'), qPrintable(address));
        // Every IPv6 address has a colon and no dotted IPv4 address does. An address in the set of
        // the other family would make nft refuse the whole text.
        for (const QString& address : FirewallRuleset::publicResolverAddresses6())
            QVERIFY2(address.contains(u':'), qPrintable(address));
        for (const QString& address : { QStringLiteral("1.1.1.1"), QStringLiteral("8.8.8.8"),
                 QStringLiteral("9.9.9.9"), QStringLiteral("208.67.222.222"), QStringLiteral("94.140.14.14"),
                 QStringLiteral("2620:fe::fe") })
            QVERIFY2(text.contains(address), qPrintable(address));
    }

    void aListChangeEmptiesTheAccountsSetsOnly()
    {
        // Flushing a set removes its addresses but keeps the set and the rules that refer to it.
        // Both families of the account are named; the table and the other accounts' sets are not
        // touched.
        QCOMPARE(FirewallRuleset::addressSetsFlush(1002),
            QStringLiteral(
                "flush set inet zentavo_guard allow4_1002\nflush set inet zentavo_guard allow6_1002\n"));
    }

    void noAccountLeavesOnlyTheEmptyChains()
    {
        const QString text = FirewallRuleset::render({});
        QVERIFY(!text.contains(QStringLiteral("skuid")));
        // The same two lines that open a rendered text, with no new table after them, so the table
        // is gone whether or not it existed before.
        QCOMPARE(FirewallRuleset::removal(),
            QStringLiteral("table inet zentavo_guard\ndelete table inet zentavo_guard\n"));
    }
};

QTEST_GUILESS_MAIN(TestFirewallRuleset)
#include "test_firewall_ruleset.moc"
