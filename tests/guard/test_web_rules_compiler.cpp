#include "guard/category_lists.h"
#include "guard/domain_name.h"
#include "guard/web_rules_compiler.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace zentavo;

namespace {

using Mode = CompiledWebRules::Mode;

QVariantMap rulesOf(const QString& mode, const QStringList& blocked = {}, const QStringList& allowed = {},
    const QStringList& blockedCategories = {}, const QStringList& allowedCategories = {})
{
    return { { QStringLiteral("manageMode"), mode }, { QStringLiteral("blockedDomains"), blocked },
        { QStringLiteral("allowedDomains"), allowed },
        { QStringLiteral("blockedCategories"), blockedCategories },
        { QStringLiteral("allowedCategories"), allowedCategories } };
}

} // namespace

// The program's argument map of web rules turned into what the guard enforces.
class TestWebRulesCompiler : public QObject {
    Q_OBJECT

private:
    QTemporaryDir folder_;

    void writeList(const QString& id, const QByteArray& json)
    {
        QFile file(folder_.filePath(id + QStringLiteral(".json")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(json);
    }

private Q_SLOTS:
    void initTestCase()
    {
        writeList(QStringLiteral("adult"),
            R"({"id": "adult", "version": 3, "domains": ["Adult.example", "www.adult.example", "x.test"]})");
        writeList(QStringLiteral("games"), R"({"id": "games", "version": 1, "domains": ["games.example"]})");
        writeList(QStringLiteral("broken"), R"({"id": "broken", "version": 1, "domains": "games.example"})");
        writeList(QStringLiteral("other"), R"({"id": "adult", "version": 1, "domains": []})");
    }

    void domainsAreNormalised_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << "example.com"
                               << "example.com";
        QTest::newRow("upper case and blanks") << "  Example.COM "
                                               << "example.com";
        QTest::newRow("scheme, path, query") << "https://example.com/a/b?c=d#e"
                                             << "example.com";
        QTest::newRow("port and user") << "http://me:secret@example.com:8080/"
                                       << "example.com";
        QTest::newRow("trailing dot") << "example.com."
                                      << "example.com";
        QTest::newRow("leading star") << "*.example.com"
                                      << "example.com";
        QTest::newRow("international name") << "bücher.example"
                                            << "xn--bcher-kva.example";
        QTest::newRow("already ASCII form") << "XN--BCHER-KVA.example"
                                            << "xn--bcher-kva.example";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("only a scheme") << "https://"
                                       << "";
        QTest::newRow("an address") << "192.0.2.7"
                                    << "";
        QTest::newRow("an IPv6 address") << "http://[2001:db8::1]/"
                                         << "";
        QTest::newRow("a blank inside") << "exa mple.com"
                                        << "";
        QTest::newRow("an empty label") << "example..com"
                                        << "";
        QTest::newRow("too long a label") << QString(64, u'a') + QStringLiteral(".com") << "";
    }

    void domainsAreNormalised()
    {
        QFETCH(QString, text);
        QFETCH(QString, name);
        QCOMPARE(DomainName::normalise(text).value_or(QString()), name);
    }

    void aRuleCoversItsSubdomainsOnly_data()
    {
        QTest::addColumn<QString>("rule");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("covered");
        QTest::newRow("itself") << "example.com"
                                << "example.com" << true;
        QTest::newRow("a subdomain") << "example.com"
                                     << "a.b.example.com" << true;
        QTest::newRow("a longer label") << "example.com"
                                        << "myexample.com" << false;
        QTest::newRow("the parent") << "a.example.com"
                                    << "example.com" << false;
    }

    void aRuleCoversItsSubdomainsOnly()
    {
        QFETCH(QString, rule);
        QFETCH(QString, name);
        QFETCH(bool, covered);
        QCOMPARE(DomainName::covers(rule, name), covered);
    }

    void rulesCompile_data()
    {
        QTest::addColumn<QVariantMap>("arguments");
        QTest::addColumn<bool>("compiles");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("domains");
        QTest::addColumn<int>("problems");

        QTest::newRow("all allowed ignores the lists")
            << rulesOf(QStringLiteral("ALL_WEBSITES_ALLOWED"), { QStringLiteral("a.com") }) << true
            << int(Mode::allowAll) << QStringList {} << 0;
        QTest::newRow("blocked domains, subdomains folded, each once")
            << rulesOf(QStringLiteral("RESTRICT_SOME_WEBSITES"),
                   { QStringLiteral("www.a.com"), QStringLiteral("A.com"), QStringLiteral("b.org"),
                       QStringLiteral("https://b.org/x") },
                   { QStringLiteral("allowed.com") })
            << true << int(Mode::blockSome)
            << QStringList { QStringLiteral("a.com"), QStringLiteral("b.org") } << 0;
        QTest::newRow("an empty block list blocks nothing")
            << rulesOf(QStringLiteral("RESTRICT_SOME_WEBSITES")) << true << int(Mode::blockSome)
            << QStringList {} << 0;
        QTest::newRow("allowed domains and categories")
            << rulesOf(QStringLiteral("ALLOW_SOME_WEBSITES"), { QStringLiteral("blocked.com") },
                   { QStringLiteral("school.example") }, {}, { QStringLiteral("games") })
            << true << int(Mode::allowSome)
            << QStringList { QStringLiteral("games.example"), QStringLiteral("school.example") } << 0;
        QTest::newRow("an empty allow list allows nothing")
            << rulesOf(QStringLiteral("ALLOW_SOME_WEBSITES")) << true << int(Mode::allowSome)
            << QStringList {} << 0;
        QTest::newRow("a blocked category expanded and merged")
            << rulesOf(QStringLiteral("RESTRICT_SOME_WEBSITES"), { QStringLiteral("x.test") }, {},
                   { QStringLiteral("adult") })
            << true << int(Mode::blockSome)
            << QStringList { QStringLiteral("adult.example"), QStringLiteral("x.test") } << 0;
        QTest::newRow("a text that names no domain is dropped and reported")
            << rulesOf(QStringLiteral("RESTRICT_SOME_WEBSITES"),
                   { QStringLiteral("a.com"), QStringLiteral("a b") })
            << true << int(Mode::blockSome) << QStringList { QStringLiteral("a.com") } << 1;
        QTest::newRow("a category with no list adds nothing, the rest is enforced, it is reported")
            << rulesOf(QStringLiteral("RESTRICT_SOME_WEBSITES"), { QStringLiteral("a.com") }, {},
                   { QStringLiteral("gambling") })
            << true << int(Mode::blockSome) << QStringList { QStringLiteral("a.com") } << 1;
        QTest::newRow("allow-only with a category that has no list allows only the rest")
            << rulesOf(QStringLiteral("ALLOW_SOME_WEBSITES"), {}, { QStringLiteral("school.example") }, {},
                   { QStringLiteral("gambling") })
            << true << int(Mode::allowSome) << QStringList { QStringLiteral("school.example") } << 1;
        QTest::newRow("a malformed category list gives no rules")
            << rulesOf(QStringLiteral("ALLOW_SOME_WEBSITES"), {}, {}, {}, { QStringLiteral("broken") })
            << false << 0 << QStringList {} << 1;
        QTest::newRow("a list naming another category gives no rules")
            << rulesOf(QStringLiteral("RESTRICT_SOME_WEBSITES"), {}, {}, { QStringLiteral("other") }) << false
            << 0 << QStringList {} << 1;
        QTest::newRow("a category id that is a path gives no rules")
            << rulesOf(QStringLiteral("RESTRICT_SOME_WEBSITES"), {}, {}, { QStringLiteral("../adult") })
            << false << 0 << QStringList {} << 1;
        QTest::newRow("an unknown mode gives no rules")
            << rulesOf(QStringLiteral("BLOCK_EVERYTHING")) << false << 0 << QStringList {} << 1;
        QTest::newRow("a list that is not of texts gives no rules")
            << QVariantMap { { QStringLiteral("manageMode"), QStringLiteral("RESTRICT_SOME_WEBSITES") },
                   { QStringLiteral("blockedDomains"), QVariantList { 7 } } }
            << false << 0 << QStringList {} << 1;
    }

    void rulesCompile()
    {
        QFETCH(QVariantMap, arguments);
        QFETCH(bool, compiles);
        QFETCH(int, mode);
        QFETCH(QStringList, domains);
        QFETCH(int, problems);
        const CategoryLists lists(folder_.path());
        const WebRulesCompiler::Compilation compiled = WebRulesCompiler(lists).compile(arguments);
        QCOMPARE(compiled.problems.size(), problems);
        QCOMPARE(compiled.rules.has_value(), compiles);
        if (!compiles)
            return;
        QCOMPARE(int(compiled.rules->mode), mode);
        QCOMPARE(compiled.rules->domains, domains);
    }

    void theSessionIdsAndCategoryVersionsAreKept()
    {
        QVariantMap arguments
            = rulesOf(QStringLiteral("RESTRICT_SOME_WEBSITES"), {}, {}, { QStringLiteral("adult") });
        arguments.insert(QStringLiteral("sessionId"), QStringLiteral("s1"));
        arguments.insert(QStringLiteral("avatarId"), QStringLiteral("a1"));
        const CategoryLists lists(folder_.path());
        const WebRulesCompiler::Compilation compiled = WebRulesCompiler(lists).compile(arguments);
        QVERIFY(compiled.rules);
        QCOMPARE(compiled.rules->ids.value(QStringLiteral("sessionId")), QStringLiteral("s1"));
        QCOMPARE(compiled.rules->ids.value(QStringLiteral("avatarId")), QStringLiteral("a1"));
        QCOMPARE(compiled.rules->categoryVersions.value(QStringLiteral("adult")), 3);
        // Each domain of a list is known by its category (what the visits are tagged with).
        QCOMPARE(compiled.rules->categories,
            (QMap<QString, QString> { { QStringLiteral("adult.example"), QStringLiteral("adult") },
                { QStringLiteral("x.test"), QStringLiteral("adult") } }));
        // A resend in another session enforces alike; kept and read back whole.
        CompiledWebRules other = *compiled.rules;
        other.ids.insert(QStringLiteral("sessionId"), QStringLiteral("s2"));
        QVERIFY(other.enforcesLike(*compiled.rules));
        QCOMPARE(CompiledWebRules::fromJson(other.toJson()), other);
    }
};

QTEST_GUILESS_MAIN(TestWebRulesCompiler)
#include "test_web_rules_compiler.moc"
