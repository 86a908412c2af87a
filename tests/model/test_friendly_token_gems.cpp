#include "foundation/language_state.h"
#include "model/friendly_token_gems.h"

#include <QTest>

using namespace zentavo;

class TestFriendlyTokenGems : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void points_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<bool>("bigNumberDecimal");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << 0.0 << false << "0";
        QTest::newRow("small fraction") << 7.4 << false << "7.4";
        QTest::newRow("small whole") << 3.0 << false << "3";
        QTest::newRow("negative half") << -0.5 << false << "-0.5";
        QTest::newRow("rounds up to ten") << 9.96 << false << "10.0";
        QTest::newRow("ten") << 10.0 << false << "10";
        QTest::newRow("floored") << 12.9 << false << "12";
        QTest::newRow("just below a thousand") << 999.99 << false << "999";
        QTest::newRow("negative floored") << -15.5 << false << "-16";
        QTest::newRow("one K") << 1000.0 << false << "1K";
        QTest::newRow("truncated decimal") << 1999.0 << false << "1.9K";
        QTest::newRow("tenths kept") << 25400.0 << false << "25.4K";
        QTest::newRow("negative K") << -1500.0 << false << "-1.5K";
        QTest::newRow("million") << 1000000.0 << false << "1M";
        QTest::newRow("big plain") << 1000.0 << true << "1000";
        QTest::newRow("big with decimal") << 1234.5 << true << "1234.5";
    }

    void points()
    {
        QFETCH(double, value);
        QFETCH(bool, bigNumberDecimal);
        QFETCH(QString, text);
        QCOMPARE(FriendlyTokenGems::toFriendlyPoints(value, bigNumberDecimal), text);
    }

    void money_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<std::optional<CurrencyEnum>>("currency");
        QTest::addColumn<QString>("text");
        const auto none = std::optional<CurrencyEnum>();
        QTest::newRow("zero") << 0.0 << none << "$0.00";
        QTest::newRow("cents") << 7.5 << std::optional(CurrencyEnum::USD) << "$7.50";
        QTest::newRow("whole from ten") << 12.4 << none << "$12";
        QTest::newRow("rounded to a thousand") << 999.6 << none << "$1000";
        QTest::newRow("thousand") << 1000.0 << none << "$1.0K";
        QTest::newRow("rounded decimal") << 1540.0 << none << "$1.5K";
        QTest::newRow("millions") << 2500000.0 << none << "$2.5M";
        QTest::newRow("euros") << 5.0 << std::optional(CurrencyEnum::EUR) << "€5.00";
        QTest::newRow("negative dollars") << -3.0 << none << "-$3.00";
        QTest::newRow("negative euros") << -2.5 << std::optional(CurrencyEnum::EUR) << "-€2.50";
    }

    void money()
    {
        QFETCH(double, value);
        QFETCH(std::optional<CurrencyEnum>, currency);
        QFETCH(QString, text);
        QCOMPARE(FriendlyTokenGems::toFriendlyMoneyPoints(value, currency), text);
    }

    // The selected language writes the amount: its decimal mark and where the sign goes.
    void moneyInTheSelectedLanguage_data()
    {
        QTest::addColumn<LangEnum>("language");
        QTest::addColumn<double>("value");
        QTest::addColumn<CurrencyEnum>("currency");
        QTest::addColumn<QString>("text");
        const QString space = QStringLiteral("\u00A0");
        QTest::newRow("English, none") << LangEnum::EN << 0.0 << CurrencyEnum::EUR << "€0.00";
        QTest::newRow("English, negative") << LangEnum::EN << -2.5 << CurrencyEnum::EUR << "-€2.50";
        QTest::newRow("English, thousands") << LangEnum::EN << 1540.0 << CurrencyEnum::USD << "$1.5K";
        QTest::newRow("French, none")
            << LangEnum::FR << 0.0 << CurrencyEnum::EUR << QStringLiteral("0,00") + space + "€";
        QTest::newRow("French, negative")
            << LangEnum::FR << -2.5 << CurrencyEnum::EUR << QStringLiteral("-2,50") + space + "€";
        QTest::newRow("French, whole")
            << LangEnum::FR << 999.6 << CurrencyEnum::EUR << QStringLiteral("1000") + space + "€";
        QTest::newRow("French, thousands")
            << LangEnum::FR << 1540.0 << CurrencyEnum::EUR << QStringLiteral("1,5K") + space + "€";
        QTest::newRow("Japanese, yen") << LangEnum::JA << 7.5 << CurrencyEnum::JPY << "¥7.50";
        QTest::newRow("Japanese, negative") << LangEnum::JA << -12.0 << CurrencyEnum::EUR << "-€12";
    }
    void moneyInTheSelectedLanguage()
    {
        QFETCH(LangEnum, language);
        QFETCH(double, value);
        QFETCH(CurrencyEnum, currency);
        QFETCH(QString, text);
        const LangEnum before = LanguageState::selectedAppLocale();
        LanguageState::setSelectedAppLocale(language);
        const QString shown = FriendlyTokenGems::toFriendlyMoneyPoints(value, currency);
        LanguageState::setSelectedAppLocale(before);
        QCOMPARE(shown, text);
    }
};

QTEST_GUILESS_MAIN(TestFriendlyTokenGems)
#include "test_friendly_token_gems.moc"
