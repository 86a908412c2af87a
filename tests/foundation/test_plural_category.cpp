/*
 * Compares PluralCategory::of with ICU's own plural rules, using ICU as the reference instead of a
 * hand-written table. There is one data row per language, and each row runs the same list of
 * counts through both sides. The first count that disagrees ends the row and is named in the
 * failure message.
 */
#include "foundation/plural_category.h"

#include <QtTest>

#include <unicode/locid.h>
#include <unicode/plurrule.h>

#include <cmath>
#include <memory>

using namespace zentavo;

namespace {

QString icuCategory(const icu::PluralRules& rules, double count)
{
    const icu::UnicodeString category = rules.select(std::fabs(count));
    // The length is passed along because an ICU buffer need not end in a zero. QString copies the
    // characters, so the result outlives the local category.
    return QString(reinterpret_cast<const QChar*>(category.getBuffer()), category.length());
}

} // namespace

class TestPluralCategory : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void categoryIsIcusInEveryLanguage_data()
    {
        QTest::addColumn<QString>("name");
        // The cast relies on the language values running from 0 without gaps. A language added to
        // the enum gets its row with no change here.
        for (size_t index = 0; index < EnumTraits<LangEnum>::names.size(); ++index) {
            const QString name = code(static_cast<LangEnum>(index));
            QTest::addRow("%s", qPrintable(name)) << name;
        }
    }

    // Every count to 1,000 and the tens of thousands, the millions and the numbers around them,
    // fractions of one to many digits and negative counts.
    void categoryIsIcusInEveryLanguage()
    {
        QFETCH(QString, name);
        const LangEnum language = fromLanguageCode(name);
        UErrorCode status = U_ZERO_ERROR;
        const std::unique_ptr<icu::PluralRules> rules(
            icu::PluralRules::forLocale(icu::Locale(name.toLatin1().constData()), status));
        QVERIFY(U_SUCCESS(status));
        QList<double> counts;
        for (int count = 0; count <= 1000; ++count)
            counts << count;
        // The step of 997 lowers the last two digits by 3 each time (1001, 1998, 2995), so these
        // 100 counts end in every pair from 00 to 99 once.
        for (int count = 1001; count <= 100'000; count += 997)
            counts << count;
        counts << 1e6 << 1e6 + 1 << 2e6 << 11e6 << 21e6 - 1 << 1e9 << 1e12 << 123456789012345.0 << 1e15
               << 3e15 << 1e20;
        counts << 0.5 << 1.5 << 2.25 << 4.125 << 11.1 << 21.75 << 0.1 + 0.2 << 1.0 / 3 << 2e6 + 0.5 << 1e-7;
        counts << -1 << -2 << -5 << -11 << -21 << -22 << -1.5 << -1e6;
        // Seventeen significant digits tell any two doubles apart, so a failure at 0.1 + 0.2
        // prints 0.30000000000000004 and not 0.3.
        for (const double count : counts)
            QVERIFY2(PluralCategory::of(language, count) == icuCategory(*rules, count),
                qPrintable(QStringLiteral("%1: %2 against ICU's %3")
                               .arg(count, 0, 'g', 17)
                               .arg(PluralCategory::of(language, count), icuCategory(*rules, count))));
    }
};

QTEST_GUILESS_MAIN(TestPluralCategory)
#include "test_plural_category.moc"
