/*
 * Checks the readers that take typed values out of a document map, and the platform tests of
 * SecurePlatform. The number readers work on a value's text form, so what they accept follows from
 * how that value prints, and they fall back to a default for the rest. The collection readers
 * throw TypeError on a wrong kind, while the timestamp readers answer with an empty optional. Most
 * slots wrap one stored value with withField and read it back under kKey. The platform slots
 * change a process-wide override, which is bound to a scope so that it cannot reach other slots.
 */
#include "foundation/document_map.h"
#include "foundation/document_value.h"
#include "foundation/parsing_utils.h"
#include "foundation/secure_platform.h"
#include "foundation/type_error.h"

#include <QTest>

#include <cmath>
#include <limits>

using namespace zentavo;

namespace {

const QString kKey = QStringLiteral("field");

// Wraps a value as the single entry of a map, which is the shape the readers expect. Passing a
// null value gives a present key holding null, which is a different case from an empty map.
DocumentMap withField(const DocumentValue& value)
{
    return DocumentMap { { kKey, value } };
}

DocumentValue timestampValue()
{
    return DocumentValue(Timestamp(1700000000, 5));
}

} // namespace

class TestParsingUtils : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void parseIntReadsTheTextForm_data()
    {
        QTest::addColumn<DocumentValue>("stored");
        QTest::addColumn<qint64>("expected");
        QTest::newRow("integer 7") << DocumentValue(7) << qint64(7);
        QTest::newRow("text 7") << DocumentValue("7") << qint64(7);
        // Blanks around the digits are dropped, tabs and line ends included; a blank between
        // digits is refused further down.
        QTest::newRow("text 7 in blanks") << DocumentValue(" \t7 \n") << qint64(7);
        QTest::newRow("text +7") << DocumentValue("+7") << qint64(7);
        QTest::newRow("text 0x10") << DocumentValue("0x10") << qint64(16);
        // The sign stands before the prefix, so this is the negative of 0x10 = 16.
        QTest::newRow("text -0x10") << DocumentValue("-0x10") << qint64(-16);
        // Hex digits may mix upper and lower case, but the prefix may not: 0X10 is refused below.
        QTest::newRow("text 0xff") << DocumentValue("0xfF") << qint64(255);
        QTest::newRow("largest") << DocumentValue("9223372036854775807")
                                 << std::numeric_limits<qint64>::max();
        // The magnitude 2^63 is one more than the largest qint64, so a reader that parses the
        // digits first and negates afterwards would overflow on this row.
        QTest::newRow("smallest") << DocumentValue("-9223372036854775808")
                                  << std::numeric_limits<qint64>::min();
        QTest::newRow("stored largest")
            << DocumentValue(std::numeric_limits<qint64>::max()) << std::numeric_limits<qint64>::max();
        // Defaults: 99 is passed as defVal.
        QTest::newRow("double 7.0") << DocumentValue(7.0) << qint64(99);
        QTest::newRow("text 7.5") << DocumentValue("7.5") << qint64(99);
        QTest::newRow("text 7.0") << DocumentValue("7.0") << qint64(99);
        QTest::newRow("text 1e3") << DocumentValue("1e3") << qint64(99);
        QTest::newRow("flag") << DocumentValue(true) << qint64(99);
        QTest::newRow("null") << DocumentValue() << qint64(99);
        QTest::newRow("empty text") << DocumentValue("") << qint64(99);
        QTest::newRow("blank text") << DocumentValue("   ") << qint64(99);
        QTest::newRow("sign only") << DocumentValue("-") << qint64(99);
        QTest::newRow("two signs") << DocumentValue("+-7") << qint64(99);
        QTest::newRow("inner blank") << DocumentValue("7 7") << qint64(99);
        QTest::newRow("0x alone") << DocumentValue("0x") << qint64(99);
        QTest::newRow("0X upper") << DocumentValue("0X10") << qint64(99);
        // One past either end of the range gives the default; the result neither wraps nor stops
        // at the limit.
        QTest::newRow("2^63") << DocumentValue("9223372036854775808") << qint64(99);
        QTest::newRow("-2^63-1") << DocumentValue("-9223372036854775809") << qint64(99);
        // As raw bits this would be the smallest qint64. The reader takes it as the positive
        // number 2^63, which does not fit.
        QTest::newRow("hex 2^63") << DocumentValue("0x8000000000000000") << qint64(99);
        QTest::newRow("letters") << DocumentValue("seven") << qint64(99);
        // A list is not unwrapped, even when it holds a single integer that would be accepted by
        // itself.
        QTest::newRow("list holding 7") << DocumentValue(DocumentList { 7 }) << qint64(99);
        QTest::newRow("map") << DocumentValue(DocumentMap { { "a", 7 } }) << qint64(99);
        QTest::newRow("timestamp") << timestampValue() << qint64(99);
    }
    void parseIntReadsTheTextForm()
    {
        QFETCH(DocumentValue, stored);
        QFETCH(qint64, expected);
        // 99 is the expected value of no accepted row, so a result of 99 can only mean that the
        // text was refused.
        QCOMPARE(ParsingUtils::parseInt(withField(stored), kKey, 99), expected);
    }

    void parseIntDefaults()
    {
        QCOMPARE(ParsingUtils::parseInt(DocumentMap {}, kKey), qint64(0));
        QCOMPARE(ParsingUtils::parseInt(DocumentMap {}, kKey, 5), qint64(5));
        // A value that cannot be read is treated like an absent one, and the default is 0 when the
        // caller names none.
        QCOMPARE(ParsingUtils::parseInt(withField(7.0), kKey), qint64(0));
        QCOMPARE(ParsingUtils::parseIntS(u"", 3), qint64(3));
    }

    void parseDoubleReadsTheTextForm_data()
    {
        QTest::addColumn<DocumentValue>("stored");
        QTest::addColumn<double>("expected");
        QTest::newRow("integer 2") << DocumentValue(2) << 2.0;
        QTest::newRow("double 2.5") << DocumentValue(2.5) << 2.5;
        QTest::newRow("double 0.1") << DocumentValue(0.1) << 0.1;
        QTest::newRow("text 2.5") << DocumentValue("2.5") << 2.5;
        QTest::newRow("text 1e3") << DocumentValue("1e3") << 1000.0;
        // Shows blanks, sign and an upper case exponent together: -1.5 * 10^-2 = -0.015.
        QTest::newRow("text -1.5E-2") << DocumentValue(" -1.5E-2 ") << -0.015;
        // Digits may be lacking on one side of the point, as here and in "5.", but not on both, as
        // in the lone point below.
        QTest::newRow("text +.5") << DocumentValue("+.5") << 0.5;
        QTest::newRow("text 5.") << DocumentValue("5.") << 5.0;
        QTest::newRow("text 7") << DocumentValue("7") << 7.0;
        QTest::newRow("text Infinity")
            << DocumentValue("Infinity") << std::numeric_limits<double>::infinity();
        QTest::newRow("text -Infinity")
            << DocumentValue("-Infinity") << -std::numeric_limits<double>::infinity();
        // Too large for a double is still a number, so it becomes infinity and not the default.
        // The integer reader differs here, since it refuses what does not fit.
        QTest::newRow("text 1e400") << DocumentValue("1e400") << std::numeric_limits<double>::infinity();
        QTest::newRow("text -1e400") << DocumentValue("-1e400") << -std::numeric_limits<double>::infinity();
        // Too small for a double becomes zero, again without the default.
        QTest::newRow("text 1e-400") << DocumentValue("1e-400") << 0.0;
        // Magnitudes like this one and 1e-7 must survive the way through their text form and back.
        QTest::newRow("double 1e21") << DocumentValue(1e21) << 1e21;
        QTest::newRow("double 1e-7") << DocumentValue(1e-7) << 1e-7;
        // Defaults: 42.0 is passed as defVal.
        QTest::newRow("letters") << DocumentValue("abc") << 42.0;
        // Hex is accepted by parseInt only.
        QTest::newRow("hex") << DocumentValue("0x10") << 42.0;
        QTest::newRow("lone point") << DocumentValue(".") << 42.0;
        QTest::newRow("exponent without digits") << DocumentValue("1e") << 42.0;
        // The special names are matched by exact case; "NaN" is accepted in parseDoubleReadsNaN.
        QTest::newRow("lowercase nan") << DocumentValue("nan") << 42.0;
        // Infinity takes a minus sign but no plus sign, although a plus is fine before digits.
        QTest::newRow("+Infinity") << DocumentValue("+Infinity") << 42.0;
        QTest::newRow("empty") << DocumentValue("") << 42.0;
        QTest::newRow("flag") << DocumentValue(false) << 42.0;
        QTest::newRow("null") << DocumentValue() << 42.0;
        QTest::newRow("list") << DocumentValue(DocumentList { 1.5 }) << 42.0;
    }
    void parseDoubleReadsTheTextForm()
    {
        QFETCH(DocumentValue, stored);
        QFETCH(double, expected);
        // QCOMPARE compares doubles with a small relative tolerance, so this does not prove
        // equality to the last bit.
        QCOMPARE(ParsingUtils::parseDouble(withField(stored), kKey, 42.0), expected);
    }

    void parseDoubleReadsNaN()
    {
        QVERIFY(std::isnan(ParsingUtils::parseDouble(withField("NaN"), kKey)));
        // A stored NaN is a value that was read, so the default of 1.0 must not replace it.
        QVERIFY(std::isnan(ParsingUtils::parseDouble(withField(std::nan("")), kKey, 1.0)));
        QCOMPARE(ParsingUtils::parseDouble(DocumentMap {}, kKey), 0.0);
    }

    void parseDoubleNullable()
    {
        QCOMPARE(ParsingUtils::parseDoubleNullable(withField(DocumentValue()), kKey), std::nullopt);
        QCOMPARE(ParsingUtils::parseDoubleNullable(DocumentMap {}, kKey), std::nullopt);
        // Only null and absent entries give an empty optional. Text that is present but unreadable
        // gives 0.0, so a caller cannot tell it from a stored zero.
        QCOMPARE(ParsingUtils::parseDoubleNullable(withField("letters"), kKey), std::optional<double>(0.0));
        QCOMPARE(ParsingUtils::parseDoubleNullable(withField(3), kKey), std::optional<double>(3.0));
    }

    void parseStringGivesTheTextForm_data()
    {
        QTest::addColumn<DocumentValue>("stored");
        QTest::addColumn<QString>("text");
        QTest::newRow("integer 12") << DocumentValue(12) << QStringLiteral("12");
        QTest::newRow("double 3.0") << DocumentValue(3.0) << QStringLiteral("3.0");
        QTest::newRow("flag") << DocumentValue(true) << QStringLiteral("true");
        QTest::newRow("text") << DocumentValue("a b") << QStringLiteral("a b");
        // The elements appear in their own text form, without quotes around "x".
        QTest::newRow("list") << DocumentValue(DocumentList { 1, "x" }) << QStringLiteral("[1, x]");
    }
    void parseStringGivesTheTextForm()
    {
        QFETCH(DocumentValue, stored);
        QFETCH(QString, text);
        // For values other than null both readers must give the same text, so one table serves the
        // two.
        QCOMPARE(ParsingUtils::parseString(withField(stored), kKey, QStringLiteral("dflt")), text);
        QCOMPARE(ParsingUtils::parseStringNullable(withField(stored), kKey), std::optional<QString>(text));
    }

    void parseStringOfNullAndAbsent()
    {
        // The default covers an absent key only; a stored null comes out as the four letter text
        // "null". The nullable reader below treats the two cases alike.
        QCOMPARE(ParsingUtils::parseString(withField(DocumentValue()), kKey, QStringLiteral("d")),
            QStringLiteral("null"));
        QCOMPARE(ParsingUtils::parseString(DocumentMap {}, kKey, QStringLiteral("d")), QStringLiteral("d"));
        QCOMPARE(ParsingUtils::parseStringNullable(withField(DocumentValue()), kKey), std::nullopt);
        QCOMPARE(ParsingUtils::parseStringNullable(DocumentMap {}, kKey), std::nullopt);
    }

    void parseStringSetKeepsFirstAppearance()
    {
        const DocumentMap map = withField(DocumentList { "b", "a", "b", "c", "a" });
        // Repeats are dropped and the first places kept: b, a, b, c, a becomes b, a, c. The result
        // is a list, so this order is visible to callers.
        QCOMPARE(ParsingUtils::parseStringSet(map, kKey),
            (QStringList { QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("c") }));
        QCOMPARE(ParsingUtils::parseStringSet(DocumentMap {}, kKey), QStringList());
    }

    void collectionReadersRefuseOtherKinds_data()
    {
        QTest::addColumn<QString>("reader");
        QTest::addColumn<DocumentValue>("stored");
        // A present null is refused, whereas an absent key gives an empty result in
        // parseStringSetKeepsFirstAppearance.
        QTest::newRow("set of null") << QStringLiteral("set") << DocumentValue();
        QTest::newRow("set of a text") << QStringLiteral("set") << DocumentValue("a");
        // One element of the wrong kind makes the whole read throw; the good "a" is not returned
        // alone.
        QTest::newRow("set holding a number")
            << QStringLiteral("set") << DocumentValue(DocumentList { "a", 7 });
        QTest::newRow("string map of null") << QStringLiteral("stringMap") << DocumentValue();
        QTest::newRow("string map holding a number")
            << QStringLiteral("stringMap") << DocumentValue(DocumentMap { { "a", 1 } });
        // An empty list is not taken for an empty map: the kind counts, not the contents.
        QTest::newRow("dynamic map of a list")
            << QStringLiteral("dynamicMap") << DocumentValue(DocumentList {});
        QTest::newRow("dynamic map of null") << QStringLiteral("dynamicMap") << DocumentValue();
    }
    void collectionReadersRefuseOtherKinds()
    {
        QFETCH(QString, reader);
        QFETCH(DocumentValue, stored);
        // The reader's name picks the call, because the three differ in the entry they read. The
        // two map readers are given no key here and look under "initialAvatarMap" and "settings",
        // so the value has to be stored there and not under kKey.
        if (reader == QLatin1String("set"))
            QVERIFY_THROWS_EXCEPTION(TypeError, ParsingUtils::parseStringSet(withField(stored), kKey));
        else if (reader == QLatin1String("stringMap"))
            QVERIFY_THROWS_EXCEPTION(
                TypeError, ParsingUtils::parseStringMap(DocumentMap { { "initialAvatarMap", stored } }));
        else
            QVERIFY_THROWS_EXCEPTION(
                TypeError, ParsingUtils::parseDynamicMap(DocumentMap { { "settings", stored } }));
    }

    void mapReadersCopyTheirEntry()
    {
        const DocumentMap avatars { { "initialAvatarMap", DocumentMap { { "x", "1" }, { "y", "2" } } } };
        QCOMPARE(ParsingUtils::parseStringMap(avatars),
            (QMap<QString, QString> { { QStringLiteral("x"), QStringLiteral("1") },
                { QStringLiteral("y"), QStringLiteral("2") } }));
        // An absent entry gives an empty map and no exception.
        QVERIFY(ParsingUtils::parseStringMap(DocumentMap {}).isEmpty());

        const DocumentMap settings { { "settings", DocumentMap { { "b", 1 }, { "a", DocumentValue() } } } };
        // The null under "a" has to be kept as an entry and not dropped.
        QVERIFY(ParsingUtils::parseDynamicMap(settings).identical(
            DocumentMap { { "b", 1 }, { "a", DocumentValue() } }));
        QVERIFY(ParsingUtils::parseDynamicMap(DocumentMap {}).isEmpty());
    }

    void timestampReadersTakeOnlyTimestamps()
    {
        QCOMPARE(ParsingUtils::parseTimestampNullable(withField(timestampValue()), kKey),
            std::optional<Timestamp>(Timestamp(1700000000, 5)));
        // Nothing is converted: a number, a date text and a map of seconds and nanoseconds all
        // give an empty optional, however much they look like a time.
        QCOMPARE(ParsingUtils::parseTimestampNullable(withField(1700000000000LL), kKey), std::nullopt);
        QCOMPARE(ParsingUtils::parseTimestampNullable(withField("2024-01-01T00:00:00Z"), kKey), std::nullopt);
        QCOMPARE(ParsingUtils::parseTimestampNullable(
                     withField(DocumentMap { { "_seconds", 1 }, { "_nanoseconds", 0 } }), kKey),
            std::nullopt);
        QCOMPARE(ParsingUtils::parseTimestampNullable(DocumentMap {}, kKey), std::nullopt);

        // parseDate takes a whole value and looks for "endTime" in it. A value that is not a map
        // gives an empty optional, where the collection readers would throw.
        QCOMPARE(ParsingUtils::parseDate(DocumentValue(DocumentMap { { "endTime", timestampValue() } })),
            std::optional<Timestamp>(Timestamp(1700000000, 5)));
        QCOMPARE(ParsingUtils::parseDate(DocumentValue(DocumentMap { { "endTime", 5 } })), std::nullopt);
        QCOMPARE(ParsingUtils::parseDate(DocumentValue("not a map")), std::nullopt);
        QCOMPARE(ParsingUtils::parseDate(DocumentValue()), std::nullopt);
    }

    void platformTestsFollowTheOverride_data()
    {
        QTest::addColumn<SecurePlatform::Kind>("kind");
        QTest::addColumn<QList<bool>>(
            "answers"); // windows, mac, linux, ios, android, fuchsia, mobile, desktop host
        using K = SecurePlatform::Kind;
        QTest::newRow("windows") << K::Windows
                                 << QList<bool> { true, false, false, false, false, false, false, true };
        QTest::newRow("linux") << K::Linux
                               << QList<bool> { false, false, true, false, false, false, false, true };
        // macOS is not counted as a desktop host, unlike Windows and Linux.
        QTest::newRow("macos") << K::MacOS
                               << QList<bool> { false, true, false, false, false, false, false, false };
        QTest::newRow("android") << K::Android
                                 << QList<bool> { false, false, false, false, true, false, true, false };
        // Fuchsia counts as mobile along with Android.
        QTest::newRow("fuchsia") << K::Fuchsia
                                 << QList<bool> { false, false, false, false, false, true, true, false };
        // On the web every test answers no, so code that branches on them needs a path for none
        // matching.
        QTest::newRow("web") << K::Web
                             << QList<bool> { false, false, false, false, false, false, false, false };
    }
    void platformTestsFollowTheOverride()
    {
        QFETCH(SecurePlatform::Kind, kind);
        QFETCH(QList<bool>, answers);
        // Has to stay alive until all answers are collected, since the override ends with this
        // object.
        const SecurePlatform::ScopedOverride scope(kind);
        // The calls follow the order of the "answers" column; a change to one needs the same
        // change to the other and to each row.
        const QList<bool> got { SecurePlatform::isWindows(), SecurePlatform::isMacOS(),
            SecurePlatform::isLinux(), SecurePlatform::isIOS(), SecurePlatform::isAndroid(),
            SecurePlatform::isFuchsia(), SecurePlatform::isAnyMobile(), SecurePlatform::isDesktopHost() };
        QCOMPARE(got, answers);
    }

    void platformTestsWithoutOverrideAnswerForThisBuild()
    {
        {
            const SecurePlatform::ScopedOverride outer(SecurePlatform::Kind::Windows);
            {
                // The inner override hides the outer one. Its end must bring Windows back and not
                // clear the override altogether.
                const SecurePlatform::ScopedOverride inner(SecurePlatform::Kind::Web);
                QVERIFY(!SecurePlatform::isWindows());
            }
            QVERIFY(SecurePlatform::isWindows());
        }
#if defined(Q_OS_LINUX)
        // Both overrides have ended by now, so the answers come from the platform the test was
        // built for.
        QVERIFY(SecurePlatform::isLinux());
        QVERIFY(SecurePlatform::isDesktopHost());
        QVERIFY(!SecurePlatform::isWindows());
        QVERIFY(!SecurePlatform::isAnyMobile());
#endif
    }
};

QTEST_GUILESS_MAIN(TestParsingUtils)
#include "test_parsing_utils.moc"
