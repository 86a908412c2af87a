/*
 * Runs addresses as a user might type them through DomainUtils::normalizeDomain and compares the
 * bare domain that comes back. The accepted rows show what is cut away: surrounding spaces,
 * scheme, port, path, query, fragment, a leading www or wildcard, and one trailing point. The
 * other rows end in no value, because what is left after the cutting breaks a rule for labels. A
 * null expected string stands for that outcome.
 */
#include "foundation/domain_utils.h"

#include <QTest>

using zentavo::DomainUtils;

class TestDomainUtils : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void normalizeDomain_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected"); // null: nothing

        QTest::newRow("bare domain") << "example.com"
                                     << "example.com";
        QTest::newRow("full address") << "  HTTPS://www.Example.COM:8080/path/page?q=1#top "
                                      << "example.com";
        // The slash belongs to the query. Cutting at the slash alone would leave example.com?x=a.
        QTest::newRow("query before any path") << "example.com?x=a/b"
                                               << "example.com";
        QTest::newRow("fragment only") << "example.com#a:b"
                                       << "example.com";
        // Everything up to the last :// is dropped, so an address carried in a query wins over the
        // host in front of it.
        QTest::newRow("last scheme separator counts") << "https://proxy.test/go?u=http://kids.example.org/x"
                                                      << "kids.example.org";
        QTest::newRow("wildcard") << "*.example.com"
                                  << "example.com";
        QTest::newRow("www before wildcard") << "www.*.example.com"
                                             << "example.com";
        QTest::newRow("wildcard keeps a following www") << "*.www.example.com"
                                                        << "www.example.com";
        QTest::newRow("one trailing point") << "example.com."
                                            << "example.com";
        // One point is removed and the other remains, which leaves an empty last label.
        QTest::newRow("two trailing points") << "example.com.." << QString();
        QTest::newRow("sub-domains, digits and inner hyphens") << "a-1.b2.my-site.co"
                                                               << "a-1.b2.my-site.co";
        QTest::newRow("single label") << "localhost" << QString();
        QTest::newRow("www alone leaves one label") << "www.example" << QString();
        QTest::newRow("top-level label with a digit") << "example.c0m" << QString();
        // The last label, 1, is not made of letters, so a numeric address fails the same rule as
        // example.c0m.
        QTest::newRow("numeric address") << "192.168.0.1" << QString();
        QTest::newRow("one-letter top-level label") << "example.c" << QString();
        QTest::newRow("label starting with a hyphen") << "-example.com" << QString();
        QTest::newRow("label ending with a hyphen") << "example-.com" << QString();
        QTest::newRow("underscore") << "my_site.com" << QString();
        QTest::newRow("empty label") << "example..com" << QString();
        QTest::newRow("non-ASCII top-level label") << "example.café" << QString();
        // Non-ASCII names are turned down, not converted to their ASCII form.
        QTest::newRow("non-ASCII label") << "bücher.de" << QString();
        QTest::newRow("blank") << "   " << QString();
        QTest::newRow("empty") << "" << QString();
        QTest::newRow("scheme only") << "https://" << QString();
        // Cutting at the slash leaves the domain with a line break at its end. A pattern closed
        // with $ would accept that, since $ also matches before a final line break.
        QTest::newRow("line break inside") << "example.com\n/path" << QString();
    }
    void normalizeDomain()
    {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        const auto normalised = DomainUtils::normalizeDomain(input);
        // The test is for null, not for empty: a null QString in the table means that no value may
        // come back, and value_or then puts any unexpected result into the message.
        if (expected.isNull()) {
            QVERIFY2(!normalised.has_value(), qPrintable(normalised.value_or(QString())));
        } else {
            QCOMPARE(normalised, std::optional<QString>(expected));
        }
    }
};

QTEST_GUILESS_MAIN(TestDomainUtils)
#include "test_domain_utils.moc"
