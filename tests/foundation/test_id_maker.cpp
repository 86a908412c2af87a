#include "foundation/id_maker.h"
#include "support/foundation/fake_clock.h"

#include <QRegularExpression>
#include <QSet>
#include <QTest>

using namespace zentavo;

namespace {

const QRegularExpression uuidShape(
    QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$"));

int hexAt(const QString& uuid, int position)
{
    return QStringView(uuid).mid(position, 1).toInt(nullptr, 16);
}

// The 60-bit time of a v1 UUID, in 100-nanosecond steps since 1582-10-15.
quint64 v1Time(const QString& uuid)
{
    const quint64 low = uuid.mid(0, 8).toULongLong(nullptr, 16);
    const quint64 mid = uuid.mid(9, 4).toULongLong(nullptr, 16);
    const quint64 high = uuid.mid(15, 3).toULongLong(nullptr, 16);
    return (high << 48) | (mid << 32) | low;
}

} // namespace

class TestIdMaker : public QObject {
    Q_OBJECT

private slots:
    void uuidVersionAndVariant_data();
    void uuidVersionAndVariant();
    void v1CarriesClockTimeAndRandomMulticastNode();
    void v1IdsWithinOneMillisecondDiffer();
    void documentIdsAreTwentyLettersOrDigits();
    void documentIdsUseTheWholeAlphabetEvenly();
};

void TestIdMaker::uuidVersionAndVariant_data()
{
    QTest::addColumn<int>("version");
    QTest::newRow("v4") << 4;
    QTest::newRow("v1") << 1;
}

void TestIdMaker::uuidVersionAndVariant()
{
    QFETCH(int, version);
    FakeClock clock;
    QSet<QString> seen;
    for (int i = 0; i < 200; ++i) {
        const QString uuid = version == 4 ? IdMaker::uuidV4() : IdMaker::uuidV1();
        QVERIFY2(uuidShape.match(uuid).hasMatch(), qPrintable(uuid));
        QCOMPARE(hexAt(uuid, 14), version);
        // RFC 4122 variant: the two top bits of the clock-sequence octet are 10.
        QCOMPARE(hexAt(uuid, 19) & 0xc, 0x8);
        seen.insert(uuid);
        clock.advance(1);
    }
    QCOMPARE(seen.size(), 200);
}

void TestIdMaker::v1CarriesClockTimeAndRandomMulticastNode()
{
    FakeClock clock(1'700'000'000'000);
    const QString first = IdMaker::uuidV1();
    // 1582-10-15 to 1970-01-01 in 100 ns steps.
    const quint64 expected = 1'700'000'000'000ULL * 10'000 + 0x01B21DD213814000ULL;
    QVERIFY(v1Time(first) >= expected && v1Time(first) < expected + 10'000);

    // The node's first octet has the multicast bit: never a real network card's address.
    const int firstNodeOctet = first.mid(24, 2).toInt(nullptr, 16);
    QCOMPARE(firstNodeOctet & 0x01, 0x01);

    clock.advance(60'000);
    const QString later = IdMaker::uuidV1();
    QVERIFY(v1Time(later) >= v1Time(first) + 60'000ULL * 10'000);
    QCOMPARE(later.mid(24), first.mid(24));
}

void TestIdMaker::v1IdsWithinOneMillisecondDiffer()
{
    FakeClock clock;
    QSet<QString> seen;
    quint64 previous = 0;
    for (int i = 0; i < 1000; ++i) {
        const QString uuid = IdMaker::uuidV1();
        seen.insert(uuid);
        QVERIFY(v1Time(uuid) > previous || i == 0);
        previous = v1Time(uuid);
    }
    QCOMPARE(seen.size(), 1000);

    // A clock set back must not repeat an earlier id.
    clock.setNow(clock.nowMs() - 1);
    QVERIFY(!seen.contains(IdMaker::uuidV1()));
}

void TestIdMaker::documentIdsAreTwentyLettersOrDigits()
{
    const QRegularExpression shape(QStringLiteral("^[A-Za-z0-9]{20}$"));
    QSet<QString> seen;
    for (int i = 0; i < 500; ++i) {
        const QString id = IdMaker::documentId();
        QVERIFY2(shape.match(id).hasMatch(), qPrintable(id));
        seen.insert(id);
    }
    QCOMPARE(seen.size(), 500);
}

void TestIdMaker::documentIdsUseTheWholeAlphabetEvenly()
{
    // 10,000 ids give 200,000 characters, about 3,226 of each of the 62 (standard deviation
    // about 57). A modulo over a byte would give the first eight characters 5 chances in 256
    // against 4, about 3,906 each; the band is 7 deviations each way yet excludes that.
    QHash<QChar, int> counts;
    for (int i = 0; i < 10'000; ++i) {
        for (const QChar c : IdMaker::documentId()) {
            ++counts[c];
        }
    }
    QCOMPARE(counts.size(), 62);
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        QVERIFY2(it.value() > 2826 && it.value() < 3626,
            qPrintable(QStringLiteral("%1: %2").arg(it.key()).arg(it.value())));
    }
}

QTEST_GUILESS_MAIN(TestIdMaker)
#include "test_id_maker.moc"
