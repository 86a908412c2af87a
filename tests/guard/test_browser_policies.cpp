/*
 * Runs BrowserPolicies on a temporary folder: apply(true) has to write the policy files with DNS
 * over HTTPS turned off, and apply(false) has to take them away again. An empty list from apply
 * means there is nothing to report. The last case puts a foreign Firefox policy in place first and
 * expects both calls to leave its bytes unchanged.
 */
#include "guard/browser_policies.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace zentavo;

namespace {

// A file that is missing or cannot be opened reads as empty, so the comparison that follows fails
// instead of the helper.
QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// The browsers' policy files that keep their own DNS over HTTPS off, below a folder that
// stands for the machine's root.
class TestBrowserPolicies : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void everyBrowserGetsItsFile_data()
    {
        // Relative to the root, without a leading slash, because QTemporaryDir::filePath joins
        // relative names only.
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("setting");
        // Compared byte for byte, so the space after the colon counts too.
        const QByteArray chromium = QByteArrayLiteral("\"DnsOverHttpsMode\": \"off\"");
        QTest::newRow("Chromium") << QStringLiteral("etc/chromium/policies/managed/zentavo-guard.json")
                                  << chromium;
        QTest::newRow("Chromium as Ubuntu packages it")
            << QStringLiteral("etc/chromium-browser/policies/managed/zentavo-guard.json") << chromium;
        QTest::newRow("Chrome") << QStringLiteral("etc/opt/chrome/policies/managed/zentavo-guard.json")
                                << chromium;
        QTest::newRow("Brave") << QStringLiteral("etc/brave/policies/managed/zentavo-guard.json") << chromium;
        QTest::newRow("Edge") << QStringLiteral("etc/opt/edge/policies/managed/zentavo-guard.json")
                              << chromium;
        QTest::newRow("Vivaldi") << QStringLiteral("etc/opt/vivaldi/policies/managed/zentavo-guard.json")
                                 << chromium;
        // Firefox has one fixed file name instead of a file named after the guard, so here
        // somebody else's policy can already be in the way.
        QTest::newRow("Firefox, locked")
            << QStringLiteral("etc/firefox/policies/policies.json")
            << QByteArrayLiteral("\"DNSOverHTTPS\": {\"Enabled\": false, \"Locked\": true}");
    }

    void everyBrowserGetsItsFile()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, setting);
        QTemporaryDir root;
        QVERIFY(root.isValid());
        const BrowserPolicies policies(root.path());
        QVERIFY(policies.paths().contains(root.filePath(file)));
        // One call writes the files of all the browsers; each row looks at its own.
        QCOMPARE(policies.apply(true), QStringList());
        const QByteArray written = contentOf(root.filePath(file));
        QVERIFY2(written.contains(setting), written.constData());
        // Readable by the browsers of every account, changed by root alone.
        QCOMPARE(QFile::permissions(root.filePath(file))
                & (QFile::WriteGroup | QFile::WriteOther | QFile::ReadOther),
            QFile::ReadOther);
        QCOMPARE(policies.apply(false), QStringList());
        QVERIFY(!QFile::exists(root.filePath(file)));
    }

    void aFirefoxPolicyOfSomeoneElseIsLeftAsItIs()
    {
        QTemporaryDir root;
        QVERIFY(root.isValid());
        const QString firefox = root.filePath(QStringLiteral("etc/firefox/policies/policies.json"));
        // Opening a file does not create the folders above it.
        QVERIFY(QDir().mkpath(QFileInfo(firefox).absolutePath()));
        const QByteArray theirs = QByteArrayLiteral("{\"policies\": {\"DisableTelemetry\": true}}\n");
        QFile file(firefox);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(theirs) == theirs.size());
        // Closing writes out the buffered bytes, so apply finds the complete file.
        file.close();
        const BrowserPolicies policies(root.path());
        QCOMPARE(policies.apply(true),
            QStringList { QStringLiteral("left alone, not written by the guard: ") + firefox });
        QCOMPARE(contentOf(firefox), theirs);
        // On the way out the foreign file is not even reported, as there is nothing of the guard's
        // to remove.
        QCOMPARE(policies.apply(false), QStringList());
        QCOMPARE(contentOf(firefox), theirs);
    }
};

QTEST_GUILESS_MAIN(TestBrowserPolicies)
#include "test_browser_policies.moc"
