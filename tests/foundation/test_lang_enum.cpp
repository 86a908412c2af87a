/*
 * Pins down the language and currency enums: their order, codes, titles and signs, and the ways a
 * text is turned into a value. Two kinds of lookup are compared with their tables.
 * fromLanguageCode and fromCountryCode always give a value and fall back to English or US dollars,
 * while the EnumParser functions give an empty optional for a text they don't know. The order
 * tests walk enumValues, so a new enumerator makes them fail until their lists are extended.
 */
#include "foundation/currency_enum.h"
#include "foundation/enum_parser.h"
#include "foundation/lang_enum.h"

#include <QtTest>

using namespace zentavo;

// Makes the optional types known to QMetaType, through which Qt Test stores its columns. The macro
// belongs outside any namespace, hence the full names.
Q_DECLARE_METATYPE(std::optional<zentavo::LangEnum>)
Q_DECLARE_METATYPE(std::optional<zentavo::CurrencyEnum>)

class TestLangEnum : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void languagesKeepTheirOrderCodesAndNativeTitles()
    {
        QStringList codes;
        QStringList titles;
        // Collects the whole list before comparing, so a language that is missing, added or moved
        // fails, not just one with a wrong code.
        for (LangEnum language : enumValues<LangEnum>()) {
            codes << code(language);
            titles << title(language);
        }
        QCOMPARE(codes, (QStringList { "en", "uk", "es", "pt", "de", "fr", "fi", "ja" }));
        QCOMPARE(titles,
            (QStringList { "English", "Українська (Beta)", "Español (Beta)", "Português (Beta)",
                "Deutsch (Alpha)", "Français (Alpha)", "Suomi (Alpha)", "日本語 (Alpha)" }));
        // The text form is the type's name, a dot and the enumerator's name, not the language code
        // "en".
        QCOMPARE(textForm(LangEnum::EN), QStringLiteral("LangEnum.EN"));
        QCOMPARE(textForm(CurrencyEnum::EUR), QStringLiteral("CurrencyEnum.EUR"));
    }

    void superAdminLanguagesAreApart()
    {
        const QList<LangEnum> supported = supportedLanguages();
        // Seven of the eight languages, in enum order; German is left out and forms the other list
        // alone.
        QCOMPARE(supported,
            (QList<LangEnum> { LangEnum::EN, LangEnum::UK, LangEnum::ES, LangEnum::PT, LangEnum::FR,
                LangEnum::FI, LangEnum::JA }));
        QCOMPARE(supperAdminLanguages(), QList<LangEnum> { LangEnum::DE });
        // Goes through all languages, so the predicate has to agree with the two lists above in
        // both directions.
        for (LangEnum language : enumValues<LangEnum>())
            QCOMPARE(isSuperAdminLang(language), language == LangEnum::DE);
    }

    void fromLanguageCodeFallsBackToEnglish_data()
    {
        QTest::addColumn<QString>("languageCode");
        QTest::addColumn<LangEnum>("expected");
        QTest::newRow("UK") << "UK" << LangEnum::UK;
        QTest::newRow("uk") << "uk" << LangEnum::UK;
        // German is missing from supportedLanguages() but its code is still recognised. The
        // fallback is for codes outside the enum, such as "pl", and for empty text.
        QTest::newRow("de, super-admin only") << "de" << LangEnum::DE;
        QTest::newRow("pl, not offered") << "pl" << LangEnum::EN;
        QTest::newRow("empty") << "" << LangEnum::EN;
    }

    void fromLanguageCodeFallsBackToEnglish()
    {
        QFETCH(QString, languageCode);
        QTEST(fromLanguageCode(languageCode), "expected");
    }

    void toLangEnumComparesCodesIgnoringCase_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<LangEnum>>("expected");
        QTest::newRow("Ja") << "Ja" << std::optional(LangEnum::JA);
        // A language's English name is not its code. Unlike fromLanguageCode, this lookup reports
        // the miss and does not turn it into English.
        QTest::newRow("english") << "english" << std::optional<LangEnum>();
        QTest::newRow("empty") << "" << std::optional<LangEnum>();
    }

    void toLangEnumComparesCodesIgnoringCase()
    {
        QFETCH(QString, text);
        QTEST(EnumParser::toLangEnum(text), "expected");
    }

    void toCurrencyEnumComparesNamesIgnoringCase_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<CurrencyEnum>>("expected");
        QTest::newRow("eur") << "eur" << std::optional(CurrencyEnum::EUR);
        QTest::newRow("Eur") << "Eur" << std::optional(CurrencyEnum::EUR);
        QTest::newRow("ZAR") << "ZAR" << std::optional(CurrencyEnum::ZAR);
        // Only the enumerator's name counts, so the sign that sign() gives for the euro finds
        // nothing.
        QTest::newRow("sign is not a name") << "€" << std::optional<CurrencyEnum>();
    }

    void toCurrencyEnumComparesNamesIgnoringCase()
    {
        QFETCH(QString, text);
        QTEST(EnumParser::toCurrencyEnum(text), "expected");
    }

    void fromCountryCodeGivesTheLocalCurrency_data()
    {
        QTest::addColumn<std::optional<QString>>("country");
        QTest::addColumn<CurrencyEnum>("expected");
        QTest::newRow("gb") << std::optional<QString>("gb") << CurrencyEnum::GBP;
        QTest::newRow("hr, Croatia") << std::optional<QString>("hr") << CurrencyEnum::EUR;
        // Switzerland's franc is not in the enum, so the country falls back to US dollars, just
        // like an absent or empty code.
        QTest::newRow("CH") << std::optional<QString>("CH") << CurrencyEnum::USD;
        QTest::newRow("none") << std::optional<QString>() << CurrencyEnum::USD;
        QTest::newRow("empty") << std::optional<QString>("") << CurrencyEnum::USD;
        QTest::newRow("US") << std::optional<QString>("US") << CurrencyEnum::USD;
        QTest::newRow("jp") << std::optional<QString>("jp") << CurrencyEnum::JPY;
        QTest::newRow("IN") << std::optional<QString>("IN") << CurrencyEnum::INR;
        QTest::newRow("UA") << std::optional<QString>("UA") << CurrencyEnum::UAH;
        QTest::newRow("za") << std::optional<QString>("za") << CurrencyEnum::ZAR;
        // Not cut down to "DE", which would give euros: a code has to match as a whole.
        QTest::newRow("three letters") << std::optional<QString>("DEU") << CurrencyEnum::USD;
        // Twenty euro countries in upper case, each with its own row name, such as "euro DE", so a
        // failure names the country. Croatia is also tested above in lower case, which shows that
        // case is ignored.
        for (const char* euro : { "DE", "FR", "ES", "PT", "IT", "NL", "BE", "AT", "IE", "FI", "GR", "LU",
                 "MT", "SK", "SI", "EE", "LV", "LT", "CY", "HR" })
            QTest::addRow("euro %s", euro) << std::optional<QString>(euro) << CurrencyEnum::EUR;
    }

    void fromCountryCodeGivesTheLocalCurrency()
    {
        QFETCH(std::optional<QString>, country);
        QTEST(fromCountryCode(country), "expected");
    }

    void currencySigns()
    {
        QStringList signs;
        // Gathers the signs in enum order; the yen, for example, has to be fourth.
        for (CurrencyEnum currency : enumValues<CurrencyEnum>())
            signs << sign(currency);
        QCOMPARE(signs, (QStringList { "$", "€", "£", "¥", "₹", "₴", "R" }));
    }
};

QTEST_GUILESS_MAIN(TestLangEnum)
#include "test_lang_enum.moc"
