#include "guard/system_enforcement.h"

#include "guard/firewall_ruleset.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace zentavo;

namespace {

// A stand-in program: a shell script in `folder`.
QString script(const QTemporaryDir& folder, const QString& name, const QString& body)
{
    const QString path = folder.filePath(name);
    QFile file(path);
    // A script that cannot be opened or written yields an empty path instead of failing the test
    // at this point.
    if (!file.open(QIODevice::WriteOnly) || file.write(("#!/bin/sh\n" + body + "\n").toUtf8()) < 0)
        return {};
    // Closing comes before use: it flushes the buffered text, and Linux refuses to execute a file
    // that is still open for writing.
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

CompiledWebRules rulesOf(CompiledWebRules::Mode mode, const QStringList& domains, const QString& session)
{
    CompiledWebRules rules;
    rules.mode = mode;
    rules.domains = domains;
    // The session goes into the ids, apart from mode and domains, so a row can change it alone.
    rules.ids.insert(QStringLiteral("sessionId"), session);
    return rules;
}

} // namespace

// The enforcement's use of nft when an account's rules change (nft and the resolver stood in
// for by scripts that record what they are given and wait).
class TestSystemEnforcement : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aChangeOfTheListsRenewsWhatTheSetsHold_data()
    {
        using Mode = CompiledWebRules::Mode;
        QTest::addColumn<int>("modeBefore");
        QTest::addColumn<QStringList>("domainsBefore");
        QTest::addColumn<int>("modeAfter");
        QTest::addColumn<QStringList>("domainsAfter");
        QTest::addColumn<QString>("session");
        // "table" (made anew, its sets empty), "flush" (the account's sets emptied) or "" (nft not run).
        QTest::addColumn<QString>("expected");
        const QStringList one { QStringLiteral("a.test") };
        const QStringList two { QStringLiteral("a.test"), QStringLiteral("b.test") };
        QTest::newRow("a name joins the allowed list: the sets emptied")
            << int(Mode::allowSome) << one << int(Mode::allowSome) << two << QStringLiteral("s1")
            << QStringLiteral("flush");
        QTest::newRow("a name leaves the allowed list: the sets emptied")
            << int(Mode::allowSome) << two << int(Mode::allowSome) << one << QStringLiteral("s1")
            << QStringLiteral("flush");
        QTest::newRow("the same allowed list: the sets kept")
            << int(Mode::allowSome) << one << int(Mode::allowSome) << one << QStringLiteral("s1")
            << QString();
        // The first apply() is given s1 in each row, so s2 is the single difference between the
        // two calls here.
        QTest::newRow("only the session changes: the sets kept")
            << int(Mode::allowSome) << one << int(Mode::allowSome) << one << QStringLiteral("s2")
            << QString();
        QTest::newRow("the blocked list changes: no sets to empty")
            << int(Mode::blockSome) << one << int(Mode::blockSome) << two << QStringLiteral("s1")
            << QString();
        // The domains stay the same, so the change of mode alone has to bring the new table.
        QTest::newRow("the mode becomes allow-only: the table anew")
            << int(Mode::blockSome) << one << int(Mode::allowSome) << one << QStringLiteral("s1")
            << QStringLiteral("table");
    }

    void aChangeOfTheListsRenewsWhatTheSetsHold()
    {
        QFETCH(int, modeBefore);
        QFETCH(QStringList, domainsBefore);
        QFETCH(int, modeAfter);
        QFETCH(QStringList, domainsAfter);
        QFETCH(QString, session);
        QFETCH(QString, expected);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString log = folder.filePath(QStringLiteral("nft.log"));
        SystemEnforcement::Settings settings;
        settings.runtimeFolder = folder.filePath(QStringLiteral("run"));
        // The redirection truncates the log at each run, so it holds the input of the latest run
        // and not a history.
        settings.nftProgram = script(folder, QStringLiteral("nft"), QStringLiteral("cat > '%1'").arg(log));
        // With exec the shell becomes the sleep, so the process that was started is the one that
        // waits, with no child left behind when it is ended.
        settings.dnsmasqProgram = script(folder, QStringLiteral("dnsmasq"), QStringLiteral("exec sleep 600"));
        settings.upstreams = { QStringLiteral("192.0.2.53") };
        settings.browserPolicyRoot.clear();
        SystemEnforcement enforcement(settings);
        const uint uid = 1002;
        QCOMPARE(enforcement.apply({ { uid,
                     rulesOf(static_cast<CompiledWebRules::Mode>(modeBefore), domainsBefore,
                         QStringLiteral("s1")) } }),
            QString());
        // This also proves that the first apply() ran nft, since removing a log that does not
        // exist fails.
        QVERIFY(QFile::remove(log));
        QCOMPARE(enforcement.apply({ { uid,
                     rulesOf(static_cast<CompiledWebRules::Mode>(modeAfter), domainsAfter, session) } }),
            QString());
        QFile written(log);
        const QString given
            = written.open(QIODevice::ReadOnly) ? QString::fromUtf8(written.readAll()) : QString();
        // The flush has to match in full, the new table just by its opening removal. The last case
        // asks whether the log exists, because an empty text could also come from a run without
        // input.
        if (expected == QStringLiteral("flush"))
            QCOMPARE(given, FirewallRuleset::addressSetsFlush(uid));
        else if (expected == QStringLiteral("table"))
            QVERIFY2(given.startsWith(FirewallRuleset::removal()), qPrintable(given));
        else
            QVERIFY2(!written.exists(), qPrintable(given));
    }
};

QTEST_GUILESS_MAIN(TestSystemEnforcement)
#include "test_system_enforcement.moc"
