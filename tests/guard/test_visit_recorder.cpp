#include "foundation/json_codec.h"
#include "guard/resolver_log_line.h"
#include "guard/visit_recorder.h"
#include "model/web_history_record.h"

#include <QTest>

#include <algorithm>

using namespace zentavo;

namespace {

using Mode = CompiledWebRules::Mode;

CompiledWebRules rulesOf(Mode mode, const QStringList& domains, const QString& session = QStringLiteral("s1"))
{
    CompiledWebRules rules;
    rules.mode = mode;
    rules.domains = domains;
    rules.ids = { { QStringLiteral("accountId"), QStringLiteral("family1") },
        { QStringLiteral("userId"), QStringLiteral("u1") },
        { QStringLiteral("avatarId"), QStringLiteral("kid1") },
        { QStringLiteral("deviceId"), QStringLiteral("pc1") },
        { QStringLiteral("modeId"), QStringLiteral("m1") }, { QStringLiteral("sessionId"), session } };
    return rules;
}

// "domain start-end", with " blocked" and " [category]" when they hold.
QStringList described(const QList<WebVisit>& visits)
{
    QStringList texts;
    for (const WebVisit& visit : visits) {
        QString text = QStringLiteral("%1 %2-%3").arg(visit.domain).arg(visit.start).arg(visit.end);
        if (visit.blocked)
            text += QStringLiteral(" blocked");
        if (visit.category)
            text += QStringLiteral(" [%1]").arg(*visit.category);
        texts.append(text);
    }
    std::sort(texts.begin(), texts.end());
    return texts;
}

} // namespace

// An account's lookups turned into visits, and the resolver's lines they come from.
class TestVisitRecorder : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void lookupsBecomeVisits_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("domains");
        // Each "<ms> <name as asked>".
        QTest::addColumn<QStringList>("lookups");
        QTest::addColumn<QStringList>("visits");
        QTest::newRow("lookups less than a minute apart are one visit")
            << int(Mode::blockSome) << QStringList { QStringLiteral("blocked.test") }
            << QStringList { "0 a.test", "30000 a.test", "89999 a.test" } << QStringList { "a.test 0-89999" };
        QTest::newRow("a minute's pause starts the next one")
            << int(Mode::blockSome) << QStringList {} << QStringList { "0 a.test", "60000 a.test" }
            << QStringList { "a.test 0-0", "a.test 60000-60000" };
        QTest::newRow("each domain a visit of its own")
            << int(Mode::allowAll) << QStringList {}
            << QStringList { "0 a.test", "1000 b.test", "2000 a.test" }
            << QStringList { "a.test 0-2000", "b.test 1000-1000" };
        QTest::newRow("names as the rules read them; a blocked rule's subdomain is blocked")
            << int(Mode::blockSome) << QStringList { QStringLiteral("blocked.test") }
            << QStringList { "0 WWW.Blocked.TEST.", "5 notblocked.test" }
            << QStringList { "notblocked.test 5-5", "www.blocked.test 0-0 blocked" };
        QTest::newRow("only some allowed: every other name is blocked")
            << int(Mode::allowSome) << QStringList { QStringLiteral("allowed.test") }
            << QStringList { "0 www.allowed.test", "1 other.test" }
            << QStringList { "other.test 1-1 blocked", "www.allowed.test 0-0" };
        QTest::newRow("DNS-over-HTTPS resolvers are blocked in every mode")
            << int(Mode::allowAll) << QStringList {} << QStringList { "0 dns.google" }
            << QStringList { "dns.google 0-0 blocked" };
        QTest::newRow("names that are no site are left out")
            << int(Mode::allowAll) << QStringList {}
            << QStringList { "0 1.0.0.127.in-addr.arpa", "1 router", "2 use-application-dns.net",
                   "3 10.0.0.1", "4 bad_name-.test" }
            << QStringList {};
    }

    void lookupsBecomeVisits()
    {
        QFETCH(int, mode);
        QFETCH(QStringList, domains);
        QFETCH(QStringList, lookups);
        QFETCH(QStringList, visits);
        VisitRecorder recorder;
        recorder.setRules(rulesOf(Mode(mode), domains));
        for (const QString& lookup : lookups)
            recorder.lookedUp(lookup.section(u' ', 1), lookup.section(u' ', 0, 0).toLongLong());
        QCOMPARE(described(recorder.takeAll()), visits);
    }

    void theCategoryIsTheOneTheRuleCameFrom()
    {
        CompiledWebRules rules
            = rulesOf(Mode::blockSome, { QStringLiteral("adult.example"), QStringLiteral("own.test") });
        rules.categories.insert(QStringLiteral("adult.example"), QStringLiteral("adult"));
        VisitRecorder recorder;
        recorder.setRules(rules);
        recorder.lookedUp(QStringLiteral("www.adult.example"), 0);
        recorder.lookedUp(QStringLiteral("own.test"), 1);
        QCOMPARE(described(recorder.takeAll()),
            (QStringList { "own.test 1-1 blocked", "www.adult.example 0-0 blocked [adult]" }));
    }

    void aVisitEndsAMinuteAfterItsLastLookup()
    {
        VisitRecorder recorder;
        QVERIFY(!recorder.nextEndMs());
        recorder.setRules(rulesOf(Mode::blockSome, {}));
        recorder.lookedUp(QStringLiteral("a.test"), 1'000);
        recorder.lookedUp(QStringLiteral("a.test"), 11'000);
        QCOMPARE(recorder.nextEndMs(), 71'000);
        QVERIFY(recorder.takeEnded(70'999).isEmpty());
        QCOMPARE(described(recorder.takeEnded(71'000)), QStringList { "a.test 1000-11000" });
        QVERIFY(!recorder.nextEndMs());
        // Nothing looked up: nothing to end, nothing to wait for.
        QVERIFY(recorder.takeAll().isEmpty());
    }

    void whatTheRulesDecideAnewStartsAnewVisit()
    {
        VisitRecorder recorder;
        recorder.setRules(rulesOf(Mode::blockSome, { QStringLiteral("a.test") }));
        recorder.lookedUp(QStringLiteral("a.test"), 0);
        // Another mode in the same session: the same domain, now allowed.
        recorder.setRules(rulesOf(Mode::allowAll, {}));
        recorder.lookedUp(QStringLiteral("a.test"), 1'000);
        QCOMPARE(recorder.nextEndMs(), std::numeric_limits<qint64>::min());
        QCOMPARE(described(recorder.takeEnded(2'000)), QStringList { "a.test 0-0 blocked" });
        // Another session: the open visit ends, the next one carries the new ids.
        recorder.setRules(rulesOf(Mode::allowAll, {}, QStringLiteral("s2")));
        recorder.lookedUp(QStringLiteral("a.test"), 3'000);
        const QList<WebVisit> visits = recorder.takeAll();
        QCOMPARE(described(visits), (QStringList { "a.test 1000-1000", "a.test 3000-3000" }));
        QCOMPARE(visits.first().ids.value(QStringLiteral("sessionId")), QStringLiteral("s1"));
        QCOMPARE(visits.last().ids.value(QStringLiteral("sessionId")), QStringLiteral("s2"));
    }

    void nothingIsRecordedWithoutAnAccount()
    {
        VisitRecorder recorder;
        recorder.lookedUp(QStringLiteral("a.test"), 0);
        CompiledWebRules rules = rulesOf(Mode::allowAll, {});
        rules.ids.remove(QStringLiteral("accountId"));
        recorder.setRules(rules);
        QVERIFY(!recorder.recording());
        recorder.lookedUp(QStringLiteral("a.test"), 1);
        recorder.setRules(rulesOf(Mode::allowAll, {}));
        recorder.lookedUp(QStringLiteral("b.test"), 2);
        recorder.setRules(std::nullopt);
        recorder.lookedUp(QStringLiteral("c.test"), 3);
        QCOMPARE(described(recorder.takeAll()), QStringList { "b.test 2-2" });
    }

    void aFloodOfNamesEndsTheOpenVisits()
    {
        VisitRecorder recorder;
        recorder.setRules(rulesOf(Mode::allowAll, {}));
        for (qsizetype i = 0; i <= VisitRecorder::maxOpenVisits; ++i)
            recorder.lookedUp(QStringLiteral("n%1.test").arg(i), i);
        QCOMPARE(recorder.takeEnded(VisitRecorder::maxOpenVisits).size(), VisitRecorder::maxOpenVisits);
        QCOMPARE(recorder.takeAll().size(), 1);
    }

    void aVisitIsALineOfTheProgramsWebHistory()
    {
        WebVisit visit { 1'700'000'000'123, 1'700'000'030'456, QStringLiteral("www.a.test"), true,
            QStringLiteral("adult"), rulesOf(Mode::blockSome, {}).ids };
        const QByteArray line = visit.toJsonLine();
        QVERIFY(!line.contains('\n'));
        const WebHistoryRecord record = WebHistoryRecord::fromJson(JsonCodec::parse(line).toMap());
        const WebHistoryRecord::Fields& read = record.fields();
        QCOMPARE(read.start, visit.start);
        QCOMPARE(read.end, visit.end);
        QCOMPARE(read.domain, visit.domain);
        QCOMPARE(read.userId, QStringLiteral("u1"));
        QCOMPARE(read.deviceId, QStringLiteral("pc1"));
        QCOMPARE(read.modeId, QStringLiteral("m1"));
        QCOMPARE(read.avatarId, QStringLiteral("kid1"));
        QCOMPARE(read.sessionId, QStringLiteral("s1"));
        QCOMPARE(read.category, QStringLiteral("adult"));
        QVERIFY(read.blocked);
        QCOMPARE(read.pages.size(), 1);
        QVERIFY(read.pages.first().url().isEmpty() && read.pages.first().title().isEmpty());
        // Without the optional ids and category, the reader finds none.
        visit.ids = { { QStringLiteral("accountId"), QStringLiteral("family1") } };
        visit.category.reset();
        const WebHistoryRecord bare
            = WebHistoryRecord::fromJson(JsonCodec::parse(visit.toJsonLine()).toMap());
        QVERIFY(!bare.fields().avatarId && !bare.fields().sessionId && !bare.fields().category);
        QCOMPARE(bare.fields().userId, QString());
    }

    void theResolversLinesAreRead_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("asksForAddresses");
        using Kind = ResolverLogLine::Kind;
        QTest::newRow("an address lookup")
            << QByteArray("dnsmasq[1367]: query[A] Example.com from 127.0.0.1\n") << int(Kind::lookup)
            << "Example.com" << true;
        QTest::newRow("IPv6 and HTTPS records")
            << QByteArray("dnsmasq: query[HTTPS] www.a.test from 127.0.0.1") << int(Kind::lookup)
            << "www.a.test" << true;
        QTest::newRow("an HTTPS record by number")
            << QByteArray("dnsmasq[1]: query[type=65] a.test from 127.0.0.1") << int(Kind::lookup) << "a.test"
            << true;
        QTest::newRow("a reverse lookup is no visit")
            << QByteArray("dnsmasq[1]: query[PTR] 1.0.0.127.in-addr.arpa from 127.0.0.1") << int(Kind::lookup)
            << "1.0.0.127.in-addr.arpa" << false;
        QTest::newRow("the rest of a lookup's trace")
            << QByteArray("dnsmasq[1]: config blocked.test is NXDOMAIN") << int(Kind::trace) << QString()
            << false;
        QTest::newRow("forwarded") << QByteArray("dnsmasq[1]: forwarded a.test to 10.9.0.53")
                                   << int(Kind::trace) << QString() << false;
        QTest::newRow("a name with a blank is no lookup of a site")
            << QByteArray("dnsmasq[1]: query[A] a b.test from 127.0.0.1") << int(Kind::trace) << QString()
            << false;
        QTest::newRow("a message for the log") << QByteArray(
            "dnsmasq[1]: failed to create listening socket for port 5380: Address already in use")
                                               << int(Kind::message) << QString() << false;
    }

    void theResolversLinesAreRead()
    {
        QFETCH(QByteArray, line);
        QFETCH(int, kind);
        QFETCH(QString, name);
        QFETCH(bool, asksForAddresses);
        const ResolverLogLine parsed = ResolverLogLine::parse(line);
        QCOMPARE(int(parsed.kind), kind);
        QCOMPARE(parsed.name, name);
        QCOMPARE(parsed.asksForAddresses(), asksForAddresses);
        QVERIFY(!parsed.text.startsWith(QStringLiteral("dnsmasq")));
    }
};

QTEST_GUILESS_MAIN(TestVisitRecorder)
#include "test_visit_recorder.moc"
