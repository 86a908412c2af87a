/*
 * Pins down the exact answers of text helpers for placeholders, version numbers, web addresses,
 * hashing, number reading, capital letters and shortening. The tests are independent calls without
 * shared state; data functions supply the rows, and the test of the same name without the suffix
 * runs once per row. Much of the value lies in the odd rows, which fix what happens on empty,
 * malformed or out-of-range text. Version and number helpers answer such text with a fallback,
 * while the two helpers that take a whole address apart throw a FormatError.
 */
#include "foundation/format_error.h"
#include "foundation/string_extensions.h"

#include <QtTest>

using namespace zentavo;
using namespace zentavo::StringExtensions;

class TestStringExtensions : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void injectFillsTheFirstPlaceholder()
    {
        QCOMPARE(inject(QStringLiteral("Delete {}?"), "goal"), QStringLiteral("Delete goal?"));
        // One call fills one placeholder and leaves the rest, so nested calls fill them from left
        // to right: 3 first, then 7.
        QCOMPARE(inject(QStringLiteral("{} of {}"), 3), QStringLiteral("3 of {}"));
        QCOMPARE(inject(inject(QStringLiteral("{} of {}"), 3), qint64(7)), QStringLiteral("3 of 7"));
        // An absent optional shows as five question marks, whereas an empty string, two checks
        // below, is inserted as nothing.
        QCOMPARE(inject(QStringLiteral("Hi {}"), std::optional<QString>()), QStringLiteral("Hi ?????"));
        QCOMPARE(inject(QStringLiteral("No placeholder"), "x"), QStringLiteral("No placeholder"));
        QCOMPARE(inject(QStringLiteral("{}"), QString()), QString());
    }

    void isVersionGreaterOrEqComparesPartsThenBuild_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("other");
        QTest::addColumn<bool>("expected");
        QTest::newRow("newer minor") << "1.40.0+390"
                                     << "1.39.1+386" << true;
        // The parts decide before the build does: 2 beats 1, so a build of 100 against 386 no
        // longer matters.
        QTest::newRow("newer major, smaller build") << "2.0.0+100"
                                                    << "1.39.1+386" << true;
        QTest::newRow("newer patch, smaller build") << "1.39.2+380"
                                                    << "1.39.1+386" << true;
        // The builds break the tie when all parts are equal: 380 is below 386.
        QTest::newRow("same version, smaller build") << "1.39.1+380"
                                                     << "1.39.1+386" << false;
        QTest::newRow("same version and build") << "1.39.1+386"
                                                << "1.39.1+386" << true;
        QTest::newRow("equal whole numbers") << "13"
                                             << "13" << true;
        QTest::newRow("older whole number") << "12"
                                            << "13" << false;
        QTest::newRow("12.1 is older than 13") << "12.1"
                                               << "13" << false;
        // Parts are compared as whole numbers, 2 against 10. Read as decimal fractions, 14.2 would
        // be the larger one.
        QTest::newRow("14.2 is older than 14.10") << "14.2"
                                                  << "14.10" << false;
        // Padding with zeros makes 1.2 equal to 1.2.0, and equal counts as true.
        QTest::newRow("missing parts count as 0") << "1.2"
                                                  << "1.2.0" << true;
        QTest::newRow("missing part against 1") << "1.2"
                                                << "1.2.1" << false;
        QTest::newRow("blanks ignored") << " 1. 40 + 2 "
                                        << "1.40+2" << true;
        // An empty version half reads as 0, which ties with "0". The build of 5 then beats the
        // missing one, which counts as 0.
        QTest::newRow("build without version") << "+5"
                                               << "0" << true;
        QTest::newRow("empty build half") << "1.2+"
                                          << "1.2+0" << true;
        QTest::newRow("not a version reads as 0") << "beta"
                                                  << "0.0.1" << false;
        QTest::newRow("anything is at least a non-version") << "0.0.1"
                                                            << "beta" << true;
        // Text that is not a version reads as 0 as a whole, its build included. If the 3 still
        // counted, 0 against 3 would give false.
        QTest::newRow("two non-versions") << "beta"
                                          << "alpha+3" << true;
    }

    void isVersionGreaterOrEqComparesPartsThenBuild()
    {
        QFETCH(QString, version);
        QFETCH(QString, other);
        QTEST(isVersionGreaterOrEq(version, other), "expected");
    }

    void getUrlParamGivesTheRawValue_data()
    {
        const QString link = QStringLiteral(
            "https://zentavo.example/__/auth/action?mode=resetPassword&oobCode=Ab%3D_x-9&lang=en");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("name");
        QTest::addColumn<std::optional<QString>>("expected");
        // The lookup ignores case, but the value comes back as written: %3D is not turned into
        // "=".
        QTest::newRow("name ignores case, value raw")
            << link << "OOBCODE" << std::optional<QString>("Ab%3D_x-9");
        QTest::newRow("first parameter") << link << "mode" << std::optional<QString>("resetPassword");
        QTest::newRow("absent") << link << "apiKey" << std::optional<QString>();
        // A second "=" makes the pair count as absent; the value is not cut down to "a".
        QTest::newRow("value holding =") << "https://a.example/?e=a=b"
                                         << "e" << std::optional<QString>();
        // A URL parser puts everything after "#" into the fragment, so this query would be missed
        // by a lookup limited to the address's regular query.
        QTest::newRow("after a route") << "/#/join?code=42"
                                       << "code" << std::optional<QString>("42");
    }

    void getUrlParamGivesTheRawValue()
    {
        QFETCH(QString, address);
        QFETCH(QString, name);
        QTEST(getUrlParam(address, name), "expected");
    }

    void removeUrlParameterDropsTheExactKey_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("expected");
        // The separators have to go along with the pair: removing the first of two leaves no stray
        // "&", and removing the only one takes the "?" away too.
        QTest::newRow("address, one of two") << "/page?dt=1&x=2"
                                             << "/page?x=2";
        QTest::newRow("address, the only one") << "/page?dt=1"
                                               << "/page";
        // Here the query belongs to the route behind "#", which must be edited in the same way as
        // a regular query.
        QTest::newRow("route, one of two") << "/#/route?dt=1&x=2"
                                           << "/#/route?x=2";
        QTest::newRow("route, the only one") << "/#/route?dt=1"
                                             << "/#/route";
        QTest::newRow("route without query") << "/#/route"
                                             << "/#/route";
        // Unlike the lookup above, removal respects case, so DT is left alone when dt is asked
        // for.
        QTest::newRow("route, key differs in case") << "/#/route?DT=1"
                                                    << "/#/route?DT=1";
        // A key without "=" is still a match for the key and is dropped.
        QTest::newRow("route, pair without =") << "/#/route?dt&x=2"
                                               << "/#/route?x=2";
        QTest::newRow("full address") << "https://a.example/p?x=1&dt=2"
                                      << "https://a.example/p?x=1";
        // What remains must not be decoded on the way: %20 stays %20 and does not become a blank.
        QTest::newRow("encoded value kept encoded") << "/page?dt=1&q=a%20b"
                                                    << "/page?q=a%20b";
        QTest::newRow("address without the key") << "/page?x=2"
                                                 << "/page?x=2";
    }

    void removeUrlParameterDropsTheExactKey()
    {
        QFETCH(QString, address);
        QTEST(removeUrlParameter(address, QStringLiteral("dt")), "expected");
    }

    void removeUrlParameterRefusesAnUnreadableAddress()
    {
        // "port" is not a number, so the address cannot be parsed at all. That gives an exception,
        // not the address unchanged.
        QVERIFY_THROWS_EXCEPTION(FormatError,
            removeUrlParameter(QStringLiteral("http://a.example:port/?dt=1"), QStringLiteral("dt")));
    }

    void getRoutingDataDecodesTheQuery()
    {
        // Here values are decoded, in contrast to the raw lookup above: %20 and "+" both become a
        // blank, and %27 an apostrophe.
        const RoutingData data
            = getRoutingData(QStringLiteral("/devices?deviceId=d%201&name=Kid%27s+PC&empty=&flag"));
        QCOMPARE(data.path(), QStringLiteral("/devices"));
        QCOMPARE(data[QStringLiteral("deviceId")], std::optional<QString>("d 1"));
        QCOMPARE(data[QStringLiteral("name")], std::optional<QString>("Kid's PC"));
        // A key with nothing after "=" and a key without "=" both count as present with an empty
        // value. Just a key that does not occur gives no value, and the four keys of the address
        // make up the size below.
        QCOMPARE(data[QStringLiteral("empty")], std::optional<QString>(""));
        QCOMPARE(data[QStringLiteral("flag")], std::optional<QString>(""));
        QCOMPARE(data[QStringLiteral("missing")], std::nullopt);
        QCOMPARE(data.queryParameters().size(), 4);

        const RoutingData plain = getRoutingData(QStringLiteral("/activities"));
        // Equality covers path and parameters, so an address without a query equals one built with
        // an empty map.
        QCOMPARE(plain, RoutingData(QStringLiteral("/activities"), {}));
    }

    void getRoutingDataRefusesAnUnreadableAddress_data()
    {
        QTest::addColumn<QString>("address");
        QTest::newRow("bad port") << "http://a.example:port/x";
        // "zz" is not a pair of hex digits. The escape is refused, not passed through as plain
        // text.
        QTest::newRow("bad escape") << "/devices?x=%zz";
    }

    void getRoutingDataRefusesAnUnreadableAddress()
    {
        QFETCH(QString, address);
        QVERIFY_THROWS_EXCEPTION(FormatError, getRoutingData(address));
    }

    void toSha256IsLowerCaseHex()
    {
        // The widely published SHA-256 test value for the three letters "abc".
        QCOMPARE(toSha256(QStringLiteral("abc")),
            QStringLiteral("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));
        QCOMPARE(toSha256(QStringLiteral("é")), toSha256(QString::fromUtf8("\xc3\xa9")));
    }

    void toIntReadsWholeNumbersOnly_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("expected");
        QTest::newRow("digits") << "42" << qint64(42);
        QTest::newRow("letters") << "x" << qint64(0);
        QTest::newRow("empty") << "" << qint64(0);
        QTest::newRow("blanks around") << " -7 " << qint64(-7);
        QTest::newRow("plus") << "+7" << qint64(7);
        // The prefix 0x switches to base 16: 0x10 is 16, and a sign may stand in front of it.
        QTest::newRow("hex") << "0x10" << qint64(16);
        QTest::newRow("negative hex") << "-0x10" << qint64(-16);
        // Trailing text spoils the whole number; the result is 0, not 1.
        QTest::newRow("fraction") << "1.5" << qint64(0);
        QTest::newRow("largest") << "9223372036854775807" << std::numeric_limits<qint64>::max();
        // Its magnitude is one more than the largest qint64, so reading the digits as a positive
        // number and negating it afterwards would fail here.
        QTest::newRow("smallest") << "-9223372036854775808" << std::numeric_limits<qint64>::min();
        // One above the largest value gives 0; it neither wraps round nor stops at the limit.
        QTest::newRow("beyond range") << "9223372036854775808" << qint64(0);
        QTest::newRow("sign only") << "-" << qint64(0);
    }

    void toIntReadsWholeNumbersOnly()
    {
        QFETCH(QString, text);
        QTEST(toInt(text), "expected");
    }

    void toCapitalizeUpperCasesTheFirstCharacter_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("month") << "month"
                               << "Month";
        QTest::newRow("accented") << "éte"
                                  << "Éte";
        // Upper-casing can lengthen the text, here from three characters to four, so replacing a
        // single QChar in place is not enough.
        QTest::newRow("sharp s maps to two letters") << "ßig"
                                                     << "SSig";
        QTest::newRow("empty") << ""
                               << "";
        // Just the first character changes; the rest is not lowered.
        QTest::newRow("rest untouched") << "mONTH"
                                        << "MONTH";
        // The first character is a surrogate pair. Both units have to be converted together,
        // because half a pair has no upper case.
        QTest::newRow("outside the basic plane")
            << QString::fromUtf8("\xf0\x90\x90\xa8x") // DESERET SMALL LONG I
            << QString::fromUtf8("\xf0\x90\x90\x80x");
    }

    void toCapitalizeUpperCasesTheFirstCharacter()
    {
        QFETCH(QString, text);
        QTEST(toCapitalize(text), "expected");
    }

    void truncateWithEllipsisCutsAtThirtyUnits_data()
    {
        // The limit counts UTF-16 units, and the ellipsis comes on top of it: 31 units are cut to
        // 30 plus "…", which is 31 units again.
        const QString thirty = QString(30, QLatin1Char('a'));
        const QString emoji = QString::fromUtf8("\xf0\x9f\x98\x80"); // two UTF-16 units
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("30 units unchanged") << thirty << thirty;
        QTest::newRow("31 units cut") << thirty + "b" << thirty + QStringLiteral("…");
        // The emoji would fill units 30 and 31. A cut after 30 would leave half of it, so it is
        // dropped whole and 29 letters remain.
        QTest::newRow("emoji across the cut left out") << QString(29, QLatin1Char('a')) + emoji + "b"
                                                       << QString(29, QLatin1Char('a')) + QStringLiteral("…");
        // With 28 letters in front, the emoji fills units 29 and 30, so it fits exactly and stays.
        QTest::newRow("emoji ending at the cut kept") << QString(28, QLatin1Char('a')) + emoji
                + "b" << QString(28, QLatin1Char('a')) + emoji + QStringLiteral("…");
        QTest::newRow("short") << "abc"
                               << "abc";
    }

    void truncateWithEllipsisCutsAtThirtyUnits()
    {
        QFETCH(QString, text);
        QTEST(truncateWithEllipsis(text), "expected");
    }
};

QTEST_GUILESS_MAIN(TestStringExtensions)
#include "test_string_extensions.moc"
