/*
 * Checks how the chosen language is kept in the preferences as a short code. Reading ignores the
 * case of the code and falls back to English when it is missing, empty or unknown. Writing is
 * checked by opening the same directory with a second object, after the first has been destroyed.
 */
#include "foundation/app_shared_keys.h"
#include "foundation/app_shared_preferences.h"
#include "foundation/cached_preferences.h"

#include <QTemporaryDir>
#include <QTest>

#include <QCoro/QCoroTask>

using namespace zentavo;

class TestSelectedLanguagePreference : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void storedCodeReadsBackAsItsLanguage_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<LangEnum>("expected");
        QTest::newRow("nothing stored") << QString() << LangEnum::EN;
        QTest::newRow("Ukrainian") << "uk" << LangEnum::UK;
        QTest::newRow("upper-case code") << "FI" << LangEnum::FI;
        QTest::newRow("unknown code") << "pl" << LangEnum::EN;
        QTest::newRow("empty code") << "" << LangEnum::EN;
    }

    void storedCodeReadsBackAsItsLanguage()
    {
        QFETCH(QString, stored);
        QTemporaryDir dir;
        AppSharedPreferences prefs;
        CachedPreferences& cached = prefs.initialize(dir.path());
        // A null QString means that nothing is stored at all, while the "empty code" row does
        // store an empty text. Both read back as English.
        if (!stored.isNull())
            cached.setString(keyText(AppSharedKeys::LANGUAGE), stored);
        QTEST(prefs.getSelectedLanguage(), "expected");
    }

    void setSelectedLanguageStoresTheCode()
    {
        QTemporaryDir dir;
        {
            // The block ends this object's life before the next one is opened, and the directory
            // outlives both, so what is read below has come through the stored file.
            AppSharedPreferences prefs;
            prefs.initialize(dir.path());
            // getSelectedLanguage() can't show whether a choice was made, since English is also
            // the fallback. hasLanguageSaved() tells the two apart.
            QVERIFY(!prefs.hasLanguageSaved());
            QVERIFY(QCoro::waitFor(prefs.setSelectedLanguage(LangEnum::JA)));
            QVERIFY(prefs.hasLanguageSaved());
        }
        AppSharedPreferences reopened;
        CachedPreferences& cached = reopened.initialize(dir.path());
        QCOMPARE(cached.getString(keyText(AppSharedKeys::LANGUAGE)), std::optional<QString>("ja"));
        QCOMPARE(reopened.getSelectedLanguage(), LangEnum::JA);
    }
};

QTEST_GUILESS_MAIN(TestSelectedLanguagePreference)
#include "test_selected_language_preference.moc"
