/*
 * Checks which addresses SafeLink resolves and opens, and what it does when opening fails. The
 * tests install a FakeUrlOpener for their own scope, run SafeLink::open to its end with finish(),
 * and compare the result, the recorded addresses and the captured log. Relative addresses depend
 * on the baseUrl setting in the shared environment, which init() sets anew so that the tests do
 * not depend on their order.
 */
#include "foundation/app_shared_preferences.h"
#include "support/foundation/fake_url_opener.h"
#include "support/foundation/finish_task.h"
#include "support/model/captured_log.h"
#include "widgets/text/safe_link.h"

#include <QtTest>

using namespace zentavo;

namespace {
// Sets the key, or removes it when `base` is empty; the rest of the environment is carried over.
void setBaseUrl(const std::optional<QString>& base)
{
    DocumentMap environment = AppSharedPreferences::env();
    if (base)
        environment.insert(QStringLiteral("baseUrl"), *base);
    else
        environment.remove(QStringLiteral("baseUrl"));
    AppSharedPreferences::setEnvForTesting(environment);
}
} // namespace

class TestSafeLink : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs before each test function and each data row, so a base changed by one test does not
    // reach the next.
    void init() { setBaseUrl(QStringLiteral("https://app.zentavo.example/")); }
    void cleanupTestCase() { AppSharedPreferences::setEnvForTesting(std::nullopt); }

    void onlyWebAndMailAddressesOpen_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("opened");
        QTest::newRow("http") << "http://example.org/a?b=1"
                              << "http://example.org/a?b=1";
        QTest::newRow("https") << "https://example.org/help"
                               << "https://example.org/help";
        // QUrl keeps schemes in lower case, so the check must not depend on how the scheme was
        // typed.
        QTest::newRow("upper-case scheme") << "HTTPS://example.org/"
                                           << "https://example.org/";
        QTest::newRow("mailto") << "mailto:help@example.org"
                                << "mailto:help@example.org";
        QTest::newRow("blanks around") << "  https://example.org/  "
                                       << "https://example.org/";
        QTest::newRow("relative path") << "account/settings"
                                       << "https://app.zentavo.example/account/settings";
        // The leading slash starts at the root of the base, and the part behind # is kept.
        QTest::newRow("absolute path") << "/#/account/abc"
                                       << "https://app.zentavo.example/#/account/abc";
        // Nothing marks this as a host, so it is read as a path and lands below the base address.
        QTest::newRow("host without a scheme") << "example.org/page"
                                               << "https://app.zentavo.example/example.org/page";
        QTest::newRow("file") << "file:///etc/passwd"
                              << "";
        QTest::newRow("javascript") << "javascript:alert(1)"
                                    << "";
        QTest::newRow("desktop handler") << "steam://run/1"
                                         << "";
        QTest::newRow("data") << "data:text/html,<b>x</b>"
                              << "";
        QTest::newRow("ftp") << "ftp://example.org/"
                             << "";
        // An empty address is refused and does not open the base address itself.
        QTest::newRow("empty") << ""
                               << "";
    }

    void onlyWebAndMailAddressesOpen()
    {
        QFETCH(QString, address);
        QFETCH(QString, opened);
        // Declared before the scope that installs it, so the opener is still alive when that scope
        // ends.
        FakeUrlOpener opener;
        ScopedSharedUrlOpener installed(opener);
        testing::CapturedLog log;
        const bool accepted = finish(SafeLink::open(address));
        QCOMPARE(accepted, !opened.isEmpty());
        if (opened.isEmpty()) {
            QVERIFY(opener.opened.isEmpty());
            // A refusal leaves exactly one line in the log, so a link that does nothing can be
            // explained.
            QCOMPARE(log.count(QStringLiteral("Link not opened")), 1);
            // The address itself stays out of the log.
            if (!address.isEmpty())
                QCOMPARE(log.count(address), 0);
        } else {
            QCOMPARE(opener.opened, QList<QUrl> { QUrl(opened) });
            QCOMPARE(log.count(QStringLiteral("Link not opened")), 0);
        }
    }

    void aRelativeAddressNeedsTheSetting()
    {
        setBaseUrl(std::nullopt);
        QCOMPARE(SafeLink::resolve(QStringLiteral("account/settings")), std::nullopt);
        // A base that is not a web address is no help: the joined result would be a file address,
        // and it is refused.
        setBaseUrl(QStringLiteral("file:///home/"));
        QCOMPARE(SafeLink::resolve(QStringLiteral("account/settings")), std::nullopt);
        // An address with its own scheme does not need the base, even while that base is unusable.
        QCOMPARE(SafeLink::resolve(QStringLiteral("https://example.org/")),
            QUrl(QStringLiteral("https://example.org/")));
    }

    void aRefusalIsTriedOnceMore_data()
    {
        QTest::addColumn<QList<bool>>("answers");
        QTest::addColumn<int>("attempts");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("first answer yes") << QList<bool> { true } << 1 << true;
        QTest::newRow("no, then yes") << QList<bool> { false, true } << 2 << true;
        // Two refusals end it: there is no third attempt.
        QTest::newRow("no twice") << QList<bool> { false, false } << 2 << false;
    }

    void aRefusalIsTriedOnceMore()
    {
        QFETCH(QList<bool>, answers);
        QFETCH(int, attempts);
        QFETCH(bool, accepted);
        FakeUrlOpener opener;
        opener.answers = answers;
        opener.accepts = false;
        ScopedSharedUrlOpener installed(opener);
        QCOMPARE(finish(SafeLink::open(QStringLiteral("https://example.org/"))), accepted);
        // The fake records refused attempts as well, so the size counts tries and not successes.
        // The loop below checks that the second try uses the same address.
        QCOMPARE(opener.opened.size(), attempts);
        for (const QUrl& url : opener.opened)
            QCOMPARE(url, QUrl(QStringLiteral("https://example.org/")));
    }

    void withoutAnOpenerNothingOpens()
    {
        testing::CapturedLog log;
        // A precondition: the openers of other tests must be uninstalled by now, or the next line
        // would test one of them.
        QVERIFY(UrlOpener::shared() == nullptr);
        // Without an opener the task still finishes and reports false, with one log line that
        // names the cause.
        QVERIFY(!finish(SafeLink::open(QStringLiteral("https://example.org/"))));
        QCOMPARE(log.count(QStringLiteral("no opener installed")), 1);
    }
};

QTEST_MAIN(TestSafeLink)
#include "test_safe_link.moc"
