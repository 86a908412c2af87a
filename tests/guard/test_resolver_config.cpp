/*
 * Renders one fixed pair of domains under three rule modes, so that the mode is the only input
 * that differs between rows. A row gives whole lines that the text must hold and beginnings that
 * none of its lines may have, and the test body adds the settings expected whatever the mode. The
 * check works on the string that render() returns, split at newlines, and the test itself starts
 * no resolver.
 */
#include "guard/resolver_config.h"

#include <QTest>

using namespace zentavo;

// An account's resolver configuration: what it answers and where it asks.
class TestResolverConfig : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void theRulesDecideWhatIsForwarded_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("absent");
        using Mode = CompiledWebRules::Mode;
        // The rules still hold a.com and b.org in this row, so the absent beginnings show that
        // allowAll leaves the domain list unused.
        QTest::newRow("all allowed: the upstream, the canary refused")
            << int(Mode::allowAll)
            << QStringList { QStringLiteral("server=192.0.2.53"),
                   QStringLiteral("address=/use-application-dns.net/"),
                   QStringLiteral("address=/dns.google/") }
            << QStringList { QStringLiteral("address=/a.com/"), QStringLiteral("address=/#/") };
        QTest::newRow("some blocked: no such name for them, the rest forwarded")
            << int(Mode::blockSome)
            << QStringList { QStringLiteral("address=/a.com/"), QStringLiteral("address=/b.org/"),
                   QStringLiteral("server=192.0.2.53") }
            << QStringList { QStringLiteral("address=/#/"), QStringLiteral("nftset=") };
        QTest::newRow("only some allowed: no default upstream, addresses into the sets")
            << int(Mode::allowSome)
            << QStringList { QStringLiteral("server=/a.com/192.0.2.53"),
                   QStringLiteral("server=/b.org/192.0.2.53"),
                   QStringLiteral(
                       "nftset=/a.com/4#inet#guard_table#allow4_1001,6#inet#guard_table#allow6_1001"),
                   QStringLiteral("address=/#/") }
            << QStringList { QStringLiteral("server=192.0.2.53"), QStringLiteral("address=/a.com/") };
    }

    void theRulesDecideWhatIsForwarded()
    {
        QFETCH(int, mode);
        QFETCH(QStringList, present);
        QFETCH(QStringList, absent);
        CompiledWebRules rules;
        rules.mode = static_cast<CompiledWebRules::Mode>(mode);
        rules.domains = QStringList { QStringLiteral("a.com"), QStringLiteral("b.org") };
        // The table and set names come back inside the nftset line of the allowSome row, so a
        // change here needs the same change there.
        const ResolverConfig::Settings settings { .port = 5380,
            .upstreams = { QStringLiteral("192.0.2.53") },
            .user = QStringLiteral("nobody"),
            .group = QStringLiteral("nogroup"),
            .pidFile = {},
            .logQueries = false,
            .table = QStringLiteral("guard_table"),
            .addressSet4 = QStringLiteral("allow4_1001"),
            .addressSet6 = QStringLiteral("allow6_1001") };
        const QStringList lines = ResolverConfig::render(rules, settings).split(u'\n');
        // Its own loopback port, as the unprivileged user, with nothing read from the system; its
        // answers short-lived, in its cache and in those it answers, so a change of the rules
        // reaches them soon.
        for (const QString& line : { QStringLiteral("port=5380"), QStringLiteral("listen-address=127.0.0.1"),
                 QStringLiteral("bind-interfaces"), QStringLiteral("no-resolv"), QStringLiteral("no-hosts"),
                 QStringLiteral("user=nobody"), QStringLiteral("max-ttl=300"),
                 QStringLiteral("max-cache-ttl=300") })
            QVERIFY2(lines.contains(line), qPrintable(line));
        for (const QString& line : present)
            QVERIFY2(lines.contains(line), qPrintable(line));
        // Absent entries match as beginnings, unlike the whole lines above: "nftset=" rules out
        // such a line for whichever domain follows.
        for (const QString& text : absent) {
            for (const QString& line : lines)
                QVERIFY2(!line.startsWith(text), qPrintable(line));
        }
    }
};

QTEST_GUILESS_MAIN(TestResolverConfig)
#include "test_resolver_config.moc"
