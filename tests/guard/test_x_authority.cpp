/*
 * Checks how an X authority file is written, parsed and cut down to the cookies of one display.
 * The helpers build entries as they stand in a source file and as they must come out of the copy.
 * The table test sends its entries through format, copyForDisplay and parse in turn, so it relies
 * on the round trip that the first test establishes. Damaged input is tried in two ways: truncated
 * files, and text that was no authority file to begin with.
 */
#include "guard/x_authority.h"

#include <QTest>

using namespace zentavo;

namespace {

// The address is fixed to "kidpc", since the tests vary the family and the display number instead.
// The texts go through QByteArray(const char*), which stops at the first NUL, so binary cookie
// data can't be passed here.
XAuthority::Entry entry(quint16 family, const char* number, const char* name, const char* data)
{
    return { family, QByteArrayLiteral("kidpc"), QByteArray(number), QByteArray(name), QByteArray(data) };
}

// The expected form of a copied cookie: any address with an empty host part, whatever family and
// address the source entry had.
const XAuthority::Entry wildCookie(const char* number, const char* data)
{
    return { XAuthority::anyAddress, {}, QByteArray(number), XAuthority::cookieMethod, QByteArray(data) };
}

} // namespace

Q_DECLARE_METATYPE(QList<zentavo::XAuthority::Entry>)

// The X cookie the guard copies for the program it starts in a child's session.
class TestXAuthority : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aFileReadsBackAsItWasWritten()
    {
        const QList<XAuthority::Entry> entries { entry(XAuthority::localFamily, "0", "MIT-MAGIC-COOKIE-1",
                                                     "0123"),
            entry(0, "1", "XDM-AUTHORIZATION-1", "abcdef") };
        // The expected bytes below need their explicit length of 4, because the literal contains
        // NULs. They are family 256 as 01 00, then 00 05, the length of "kidpc".
        const QByteArray file = XAuthority::format(entries);
        // The layout libXau reads: family, then four counted fields, big-endian.
        QCOMPARE(file.left(4), QByteArray("\x01\x00\x00\x05", 4));
        QCOMPARE(XAuthority::parse(file), entries);
        QCOMPARE(XAuthority::parse({}), QList<XAuthority::Entry> {});
        // Cut anywhere inside an entry, the file is broken, not shorter.
        for (qsizetype cut = 1; cut < file.size(); ++cut) {
            // Cut exactly after the first entry, the bytes form a complete file of one entry, so
            // that length is left out.
            if (cut != XAuthority::format({ entries.first() }).size())
                QVERIFY2(!XAuthority::parse(file.left(cut)), qPrintable(QString::number(cut)));
        }
    }

    void onlyTheDisplaysOwnCookiesAreCopied_data()
    {
        QTest::addColumn<QList<XAuthority::Entry>>("file");
        QTest::addColumn<QString>("display");
        QTest::addColumn<QList<XAuthority::Entry>>("copied");
        const auto local = XAuthority::localFamily;
        QTest::newRow("the display's cookie, for any address") << QList {
            entry(local, "0", "MIT-MAGIC-COOKIE-1", "c0"), entry(local, "1", "MIT-MAGIC-COOKIE-1", "c1")
        } << QStringLiteral(":1") << QList { wildCookie("1", "c1") };
        QTest::newRow("a screen of the display") << QList { entry(local, "3", "MIT-MAGIC-COOKIE-1", "c3") }
                                                 << QStringLiteral(":3.0") << QList { wildCookie("3", "c3") };
        // The source entry has an empty number and stands for every display; the copy must carry
        // the number asked for, here "2".
        QTest::newRow("an entry for every display")
            << QList { entry(XAuthority::anyAddress, "", "MIT-MAGIC-COOKIE-1", "cw") } << QStringLiteral(":2")
            << QList { wildCookie("2", "cw") };
        QTest::newRow("the same cookie twice is copied once")
            << QList { entry(local, "0", "MIT-MAGIC-COOKIE-1", "c0"),
                   entry(XAuthority::anyAddress, "0", "MIT-MAGIC-COOKIE-1", "c0") }
            << QStringLiteral(":0") << QList { wildCookie("0", "c0") };
        QTest::newRow("another machine's display of the same number")
            << QList { entry(0, "0", "MIT-MAGIC-COOKIE-1", "remote") } << QStringLiteral(":0")
            << QList<XAuthority::Entry> {};
        QTest::newRow("another method than the cookie")
            << QList { entry(local, "0", "XDM-AUTHORIZATION-1", "x") } << QStringLiteral(":0")
            << QList<XAuthority::Entry> {};
        QTest::newRow("a display of another machine is none of this session's")
            << QList { entry(local, "0", "MIT-MAGIC-COOKIE-1", "c0") } << QStringLiteral("otherpc:0")
            << QList<XAuthority::Entry> {};
    }

    void onlyTheDisplaysOwnCookiesAreCopied()
    {
        QFETCH(QList<XAuthority::Entry>, file);
        QFETCH(QString, display);
        QFETCH(QList<XAuthority::Entry>, copied);
        QCOMPARE(XAuthority::parse(XAuthority::copyForDisplay(XAuthority::format(file), display)), copied);
    }

    void aBrokenFileGivesNothing()
    {
        QByteArray file
            = XAuthority::format({ entry(XAuthority::localFamily, "0", "MIT-MAGIC-COOKIE-1", "c0") });
        // The last field still announces two bytes, but just the "c" of "c0" is left.
        file.chop(1);
        QVERIFY(XAuthority::copyForDisplay(file, QStringLiteral(":0")).isEmpty());
        QVERIFY(XAuthority::copyForDisplay("not a file at all", QStringLiteral(":0")).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestXAuthority)
#include "test_x_authority.moc"
