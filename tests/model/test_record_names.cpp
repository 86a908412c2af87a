/*
 * Checks that RecordNames::of finds a record by an optional id and gives its name, or else the
 * text the caller passes as fallback. One table serves avatars, devices and profiles: its "kind"
 * column picks the list that the id is looked up in. The lists come from small builder functions,
 * so each call works on fresh records.
 */
#include "model/record_names.h"

#include <QTest>

using namespace zentavo;

// Lets the optional id travel through a QtTest data column; the macro specialises a Qt template,
// so it stands outside any namespace.
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

const QString dash = QStringLiteral("—");

QList<Avatar> members()
{
    Avatar::Fields ann;
    ann.name = QStringLiteral("Ann");
    Avatar::Fields ben;
    ben.name = QStringLiteral("Ben");
    // Shares the id "a1" with Ann, so a lookup that took the last match would show "Ann again".
    Avatar::Fields second;
    second.name = QStringLiteral("Ann again");
    return { Avatar(QStringLiteral("a1"), ann), Avatar(QStringLiteral("a2"), ben),
        Avatar(QStringLiteral("a1"), second) };
}

QList<Device> devices()
{
    return { Device(QStringLiteral("d1"), QStringLiteral("Kitchen PC")),
        Device(QStringLiteral("d2"), QStringLiteral("Tablet")) };
}

QList<Profile> modes()
{
    Profile::Fields school;
    // The spaces around the name tell the display name, "School", from the stored text.
    school.name = QStringLiteral("  School ");
    return { Profile(QStringLiteral("m1"), school) };
}

} // namespace

class TestRecordNames : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void namesTheRecordOrFallsBack_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<std::optional<QString>>("id");
        QTest::addColumn<QString>("fallback");
        QTest::addColumn<QString>("shown");

        QTest::newRow("member") << "member" << std::optional<QString>("a2") << dash << "Ben";
        QTest::newRow("member, first of the same id")
            << "member" << std::optional<QString>("a1") << dash << "Ann";
        QTest::newRow("member gone") << "member" << std::optional<QString>("gone") << dash << dash;
        QTest::newRow("member gone, the id stands in") << "member" << std::optional<QString>("gone") << "gone"
                                                       << "gone";
        QTest::newRow("no member id") << "member" << std::optional<QString>() << "unknown"
                                      << "unknown";
        QTest::newRow("empty member id") << "member" << std::optional<QString>("") << dash << dash;
        QTest::newRow("device") << "device" << std::optional<QString>("d1") << dash << "Kitchen PC";
        // An empty fallback comes back as it is, with no dash put in its place.
        QTest::newRow("device gone") << "device" << std::optional<QString>("d9") << QString() << QString();
        QTest::newRow("mode, its display name") << "mode" << std::optional<QString>("m1") << dash << "School";
        QTest::newRow("mode gone") << "mode" << std::optional<QString>("m9") << dash << dash;
        QTest::newRow("a member's id among modes") << "mode" << std::optional<QString>("a1") << dash << dash;
    }

    void namesTheRecordOrFallsBack()
    {
        QFETCH(QString, kind);
        QFETCH(std::optional<QString>, id);
        QFETCH(QString, fallback);
        QFETCH(QString, shown);
        // Any kind other than "member" and "device" falls through to the modes, so a misspelt kind
        // in a row would search the wrong list.
        const QString name = kind == QLatin1String("member") ? RecordNames::of(members(), id, fallback)
            : kind == QLatin1String("device")                ? RecordNames::of(devices(), id, fallback)
                                                             : RecordNames::of(modes(), id, fallback);
        QCOMPARE(name, shown);
    }

    void noRecordsGiveTheFallback()
    {
        QCOMPARE(RecordNames::of(QList<Avatar> {}, QStringLiteral("a1"), dash), dash);
        QCOMPARE(RecordNames::of(QList<Device> {}, QStringLiteral("d1"), dash), dash);
        QCOMPARE(RecordNames::of(QList<Profile> {}, QStringLiteral("m1"), dash), dash);
    }
};

QTEST_GUILESS_MAIN(TestRecordNames)
#include "test_record_names.moc"
