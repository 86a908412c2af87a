/*
 * Checks how settings files in a folder are laid over the built-in environment, which is shared by
 * the whole process. The tests write a machine file, a build settings file or neither, apply them
 * and compare the environment with a copy taken beforehand. The machine file is applied first and
 * the build settings after it, so the later one wins where both set a key. A file that cannot be
 * read as a JSON object must leave everything as it was.
 */
#include "app/installed_settings.h"
#include "foundation/build_environment.h"
#include "foundation/settings_file.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace zentavo;

// The settings a family's installation sets in the program's settings folder replace the
// built-in ones of their keys, and nothing else.
class TestInstalledSettings : public QObject {
    Q_OBJECT

private:
    QTemporaryDir folder_;

    // The file object closes at the end of the function, which writes out its buffer, so the text
    // is on disk before the settings are applied.
    void writeBuildSettings(const QByteArray& text)
    {
        QFile file(folder_.filePath(InstalledSettings::buildSettingsFileName));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }

    void writeMachineSettings(const QByteArray& text)
    {
        QFile file(folder_.filePath(SettingsFile::systemFileName));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }

private Q_SLOTS:
    // Qt Test calls this after each test and each data row. The folder and the environment outlive
    // a single test, so files or values left behind would reach the next one. Removing a file that
    // was not written does no harm.
    void cleanup()
    {
        QFile::remove(folder_.filePath(InstalledSettings::buildSettingsFileName));
        QFile::remove(folder_.filePath(SettingsFile::systemFileName));
        BuildEnvironment::setEnvForTesting(std::nullopt);
    }

    void theFolderSettingsReplaceTheBuiltInOnesOfTheirKeys()
    {
        // A copy, not a reference: apply changes the environment, and the comparison below needs
        // the values from before.
        const DocumentMap builtIn = BuildEnvironment::env();
        // With an empty built-in environment the loop at the end would compare nothing and still
        // pass.
        QVERIFY(!builtIn.value(QStringLiteral("buildType")).toText().isEmpty());
        writeBuildSettings(R"({"quitCodeSecret": "family-secret", "webBlockManifestToken": "t-1"})");
        InstalledSettings::apply(folder_.path());
        const DocumentMap& now = BuildEnvironment::env();
        QCOMPARE(now.value(QStringLiteral("quitCodeSecret")).toText(), QStringLiteral("family-secret"));
        QCOMPARE(now.value(QStringLiteral("webBlockManifestToken")).toText(), QStringLiteral("t-1"));
        // Every other entry as built.
        for (const auto& [key, value] : builtIn) {
            if (key != QStringLiteral("quitCodeSecret") && key != QStringLiteral("webBlockManifestToken"))
                QVERIFY2(now.value(key) == value, qPrintable(key));
        }
    }

    // The machine's settings.json (the package's configuration file) replaces the built-in
    // entries of its keys; the settings folder's build settings come over both.
    void theMachineSettingsComeOverTheBuiltInOnesAndUnderTheFolders()
    {
        const DocumentMap builtIn = BuildEnvironment::env();
        writeMachineSettings("{\"baseUrl\": \"http://family.example:8780\", \"mapTileSource\": \"google\", "
                             "\"quitCodeSecret\": \"machine\"}");
        writeBuildSettings(R"({"quitCodeSecret": "family-secret"})");
        // The order of the two calls decides who wins: quitCodeSecret is first set to machine here
        // and then to family-secret by apply, while baseUrl and mapTileSource, set by this file
        // alone, stay.
        InstalledSettings::applySystem(folder_.path());
        QCOMPARE(BuildEnvironment::baseUrl(), QStringLiteral("http://family.example:8780"));
        InstalledSettings::apply(folder_.path());
        const DocumentMap& now = BuildEnvironment::env();
        QCOMPARE(now.value(QStringLiteral("baseUrl")).toText(), QStringLiteral("http://family.example:8780"));
        QCOMPARE(now.value(QStringLiteral("mapTileSource")).toText(), QStringLiteral("google"));
        QCOMPARE(now.value(QStringLiteral("quitCodeSecret")).toText(), QStringLiteral("family-secret"));
        QCOMPARE(now.value(QStringLiteral("buildType")), builtIn.value(QStringLiteral("buildType")));
    }

    void withoutReadableMachineSettingsTheBuiltInOnesStay_data()
    {
        QTest::addColumn<QByteArray>("file");
        // An empty array stands for no file at all: the test then writes nothing, not an empty
        // file.
        QTest::newRow("no file") << QByteArray();
        QTest::newRow("not JSON") << QByteArray("baseUrl=x");
        // The quotes belong to the content, so this is valid JSON that holds a string. It gets
        // past the parser and must be refused for not being an object.
        QTest::newRow("not an object") << QByteArray(R"("baseUrl")");
    }

    void withoutReadableMachineSettingsTheBuiltInOnesStay()
    {
        QFETCH(QByteArray, file);
        const DocumentMap builtIn = BuildEnvironment::env();
        if (!file.isEmpty())
            writeMachineSettings(file);
        QString problem;
        QVERIFY(!InstalledSettings::readSystemSettings(folder_.path(), &problem));
        // Both cases give no settings, and the problem text tells them apart: a missing file is
        // normal and leaves it empty, while a file that is there but unusable must fill it.
        QCOMPARE(problem.isEmpty(), file.isEmpty());
        InstalledSettings::applySystem(folder_.path());
        QVERIFY(BuildEnvironment::env() == builtIn);
    }

    void withoutAReadableFileTheBuiltInSettingsStay_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::newRow("no file") << QByteArray();
        QTest::newRow("not JSON") << QByteArray("quitCodeSecret=x");
        // Valid JSON again, here an array that names a real key; the name alone must not change
        // that entry.
        QTest::newRow("not an object") << QByteArray(R"(["quitCodeSecret"])");
    }

    void withoutAReadableFileTheBuiltInSettingsStay()
    {
        QFETCH(QByteArray, file);
        const DocumentMap builtIn = BuildEnvironment::env();
        if (!file.isEmpty())
            writeBuildSettings(file);
        QString problem;
        QVERIFY(!InstalledSettings::readBuildSettings(folder_.path(), &problem));
        QCOMPARE(problem.isEmpty(), file.isEmpty());
        InstalledSettings::apply(folder_.path());
        // Compares the whole environment, so a change to any entry, not just to quitCodeSecret,
        // fails the test.
        QVERIFY(BuildEnvironment::env() == builtIn);
    }
};

QTEST_GUILESS_MAIN(TestInstalledSettings)
#include "test_installed_settings.moc"
