/*
 * Covers a handful of small helpers: list comparison, initials, random numbers, toast messages,
 * verification codes and the platform setting. Most tests are plain calls with expected answers,
 * often fed from data tables. The toast sink and the declared platform are static state that
 * outlives a test function, so the tests that change them also put them back. Codes are checked in
 * both directions, since the function that turns numbers into letters also serves to judge the
 * generated codes.
 */
#include "foundation/arrays_are_equal.h"
#include "foundation/pin_verification_code.h"
#include "foundation/random_int.h"
#include "foundation/secure_platform.h"
#include "foundation/short_name.h"
#include "foundation/toast_sink.h"
#include "foundation/toast_type.h"

#include <QSet>
#include <QtTest>

using namespace zentavo;

namespace {
// Keeps messages in order of arrival so that a test can inspect them after the sink is
// uninstalled. The duration stays optional, which keeps "none given" apart from a number.
class RecordingSink : public ToastSink {
public:
    void showToast(const QString& text, ToastType type, std::optional<qint64> durationMs) override
    {
        shown.append({ text, type, durationMs });
    }
    struct Shown {
        QString text;
        ToastType type;
        std::optional<qint64> durationMs;
    };
    QList<Shown> shown;
};
} // namespace

class TestSmallUtilities : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void arraysCompareAsMultisets_data()
    {
        QTest::addColumn<QStringList>("first");
        QTest::addColumn<QStringList>("second");
        QTest::addColumn<bool>("equal");
        QTest::newRow("reordered") << QStringList { "b", "a" } << QStringList { "a", "b" } << true;
        // Comparing as plain sets would call these equal; the number of copies matters.
        QTest::newRow("one and two copies") << QStringList { "a" } << QStringList { "a", "a" } << false;
        // Joined texts coincide ("abc") although the answers differ.
        QTest::newRow("equal joined texts")
            << QStringList { "ab", "c" } << QStringList { "a", "bc" } << false;
        QTest::newRow("duplicates differ")
            << QStringList { "a", "a", "b" } << QStringList { "a", "b", "b" } << false;
        QTest::newRow("same duplicates")
            << QStringList { "x", "y", "x" } << QStringList { "x", "x", "y" } << true;
        QTest::newRow("both empty") << QStringList {} << QStringList {} << true;
    }

    void arraysCompareAsMultisets()
    {
        QFETCH(QStringList, first);
        QFETCH(QStringList, second);
        // Copies taken before the call reveal a comparison that sorts its arguments in place.
        const QStringList firstBefore = first;
        const QStringList secondBefore = second;
        QTEST(arraysAreEqual(first, second), "equal");
        // The callers' lists keep their order.
        QCOMPARE(first, firstBefore);
        QCOMPARE(second, secondBefore);
    }

    void shortNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("initials");
        // A single word gives its first letter twice, in upper case, and the surrounding blanks do
        // not count as words.
        QTest::newRow("blanks around one word") << "  bob  "
                                                << "BB";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("two words") << "jean paul"
                                   << "JP";
        // Words after the second are ignored.
        QTest::newRow("three words") << "anna maria lee"
                                     << "AM";
        // A mixed run of spaces and a tab separates words once; splitting at each blank would
        // produce empty words in between.
        QTest::newRow("run of blanks") << "anna \t maria"
                                       << "AM";
        QTest::newRow("one letter") << "x"
                                    << "XX";
        // Each symbol takes two UTF-16 units, so taking one QChar per word would cut it in half.
        // The byte literal is split before "bc" because b and c are hex digits and would otherwise
        // be read as part of the \x80 escape.
        QTest::newRow("characters outside the basic plane") << QString::fromUtf8(
            "\xF0\x9F\x98\x80"
            "bc \xF0\x9F\x90\xB1") << QString::fromUtf8("\xF0\x9F\x98\x80\xF0\x9F\x90\xB1");
    }

    void shortNames()
    {
        QFETCH(QString, name);
        QTEST(getShortName(name), "initials");
    }

    void randomIntGivesZeroOrOne()
    {
        QSet<int> seen;
        for (int i = 0; i < 200; ++i)
            seen.insert(randomInt());
        // Set equality asks for both values and forbids a third. With even odds, 200 draws miss
        // one of the two with a chance of about 2 in 2^200.
        QCOMPARE(seen, (QSet<int> { 0, 1 }));
    }

    void toastKindsHaveTheirDefaultDurations()
    {
        QCOMPARE(defaultToastDurationMs(ToastType::INFO), 2000);
        QCOMPARE(defaultToastDurationMs(ToastType::SUCCESS), 2000);
        QCOMPARE(defaultToastDurationMs(ToastType::WARNING), 3000);
        QCOMPARE(defaultToastDurationMs(ToastType::ERROR), 4000);
        QCOMPARE(valueName(ToastType::WARNING), QStringLiteral("WARNING"));
    }

    void sinkCarriesMessagesOnlyWhenInstalled()
    {
        // No sink is installed yet, so this message has to vanish without an error; the count of
        // two below proves that it was not kept for later.
        ToastSink::show(QStringLiteral("dropped"), ToastType::ERROR);
        RecordingSink sink;
        ToastSink::install(&sink);
        // With the type left out the message counts as SUCCESS, as checked below.
        ToastSink::show(QStringLiteral("saved"));
        ToastSink::show(QStringLiteral("failed"), ToastType::ERROR, 5000);
        // Done before the checks because a failing QCOMPARE returns at once, and the local sink
        // would then be destroyed while still installed.
        ToastSink::install(nullptr);
        ToastSink::show(QStringLiteral("dropped again"));
        QCOMPARE(sink.shown.size(), 2);
        QCOMPARE(sink.shown.at(0).text, QStringLiteral("saved"));
        QCOMPARE(sink.shown.at(0).type, ToastType::SUCCESS);
        QCOMPARE(sink.shown.at(1).type, ToastType::ERROR);
        QCOMPARE(sink.shown.at(1).durationMs, std::optional<qint64>(5000));
    }

    void pinCodesReadAsLetters_data()
    {
        QTest::addColumn<QString>("numbers");
        QTest::addColumn<QString>("letters");
        // Numbers count from zero: 3 is D, 0 is A, 25 is Z and 7 is H.
        QTest::newRow("four numbers") << "3,0,25,7"
                                      << "DAZH";
        QTest::newRow("blanks around") << " 1, 2 ,3 ,4"
                                       << "BCDE";
        // 25 is the last letter, so 26 is the first number outside. One bad number empties the
        // whole answer; no partial text comes back.
        QTest::newRow("out of range") << "3,0,26,7"
                                      << "";
        QTest::newRow("negative") << "3,-1,2,7"
                                  << "";
        QTest::newRow("three numbers") << "3,0,25"
                                       << "";
        QTest::newRow("five numbers") << "1,2,3,4,5"
                                      << "";
        QTest::newRow("not a number") << "a,b,c,d"
                                      << "";
    }

    void pinCodesReadAsLetters()
    {
        QFETCH(QString, numbers);
        QFETCH(QString, letters);
        QCOMPARE(PinVerificationCode::letters(numbers), letters);
    }

    void pinCodesAreFourNumbersOfTheAlphabet()
    {
        QSet<QString> seen;
        for (int i = 0; i < 50; ++i) {
            const QString code = PinVerificationCode::generate();
            QCOMPARE(code.split(QLatin1Char(',')).size(), 4);
            // An out-of-range number would give an empty text, so a length of 4 also shows that
            // the four numbers lie between 0 and 25.
            QCOMPARE(PinVerificationCode::letters(code).size(), 4);
            seen.insert(code);
        }
        // Random codes may repeat now and then, so the bound leaves room for up to nine repeats
        // among 50 while still catching a generator that is stuck on a few values.
        QVERIFY(seen.size() > 40);
    }

    void aDeclaredPlatformAnswersUnlessATestOverridesIt()
    {
        // The answer before any declaration depends on the build, so it is remembered here instead
        // of being spelled out, then compared once the declaration is withdrawn.
        const std::optional<SecurePlatform::Kind> built = SecurePlatform::current();
        SecurePlatform::declare(SecurePlatform::Kind::Web);
        QCOMPARE(SecurePlatform::current(), std::optional(SecurePlatform::Kind::Web));
        QVERIFY(!SecurePlatform::isDesktopHost());
        {
            // The override wins over the declared platform while this object lives. The end of the
            // block ends it, and the declared Web answers again.
            SecurePlatform::ScopedOverride desktop(SecurePlatform::Kind::Linux);
            QVERIFY(SecurePlatform::isDesktopHost());
        }
        QVERIFY(!SecurePlatform::isDesktopHost());
        SecurePlatform::declare(std::nullopt);
        QCOMPARE(SecurePlatform::current(), built);
    }
};

QTEST_GUILESS_MAIN(TestSmallUtilities)
#include "test_small_utilities.moc"
