/*
 * Checks how TimeZoneChoices writes a UTC offset and which zones it lists, in what order and with
 * what labels. The offset test feeds in plain seconds, while the list test builds the choices for
 * one fixed winter instant, since daylight saving shifts a zone's offset and so its place in the
 * list. Single zones are then looked up by id as pointers into that list, so their positions can
 * be compared too.
 */
#include "widgets/device/time_zone_choices.h"

#include <QTimeZone>
#include <QtTest>

using namespace zentavo;

namespace {

// 15 January 2025, noon UTC: winter in the north, no daylight saving in Europe or America.
const QDateTime zoneChoicesWinter(QDate(2025, 1, 15), QTime(12, 0), Qt::UTC);

// The result points into choices, so the list has to outlive it and stay unchanged; an id that
// isn't listed gives null.
const TimeZoneChoices::Choice* findZoneChoice(
    const QList<TimeZoneChoices::Choice>& choices, const QByteArray& id)
{
    for (const TimeZoneChoices::Choice& choice : choices) {
        if (choice.id == id)
            return &choice;
    }
    return nullptr;
}

} // namespace

class TestTimeZoneChoices : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void offsetsReadSignHoursAndMinutes_data()
    {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("Kolkata") << 19800 << "+5:30";
        // -12600 s is -3.5 h: rounding down would give -4 hours, cutting toward zero gives 3 hours
        // and 30 minutes behind the sign.
        QTest::newRow("St John's, toward zero") << -12600 << "-3:30";
        QTest::newRow("UTC") << 0 << "+0:00";
        QTest::newRow("Kathmandu") << 20700 << "+5:45";
        QTest::newRow("New York in zoneChoicesWinter") << -18000 << "-5:00";
        QTest::newRow("Kiritimati") << 50400 << "+14:00";
    }
    void offsetsReadSignHoursAndMinutes()
    {
        QFETCH(int, seconds);
        QFETCH(QString, text);
        QCOMPARE(TimeZoneChoices::offsetText(seconds), text);
    }

    void theZonesAreIanaNamesByOffsetThenName()
    {
        const QList<TimeZoneChoices::Choice> choices = TimeZoneChoices::at(zoneChoicesWinter);
        // Besides the size, this keeps the loops below from passing on an empty list.
        QVERIFY(choices.size() > 300);
        for (const TimeZoneChoices::Choice& choice : choices)
            QVERIFY2(!TimeZoneChoices::isOffsetId(choice.id), choice.id.constData());
        for (qsizetype i = 1; i < choices.size(); ++i) {
            const TimeZoneChoices::Choice& a = choices.at(i - 1);
            const TimeZoneChoices::Choice& b = choices.at(i);
            QVERIFY(a.offsetSeconds < b.offsetSeconds
                || (a.offsetSeconds == b.offsetSeconds
                    && TimeZoneChoices::lastPart(a.id) <= TimeZoneChoices::lastPart(b.id)));
        }
        const TimeZoneChoices::Choice* kolkata = findZoneChoice(choices, "Asia/Kolkata");
        QVERIFY(kolkata);
        QCOMPARE(kolkata->label, QStringLiteral("Kolkata (+5:30)"));
        const TimeZoneChoices::Choice* stJohns = findZoneChoice(choices, "America/St_Johns");
        QVERIFY(stJohns);
        QCOMPARE(stJohns->label, QStringLiteral("St_Johns (-3:30)"));
        const TimeZoneChoices::Choice* berlin = findZoneChoice(choices, "Europe/Berlin");
        const TimeZoneChoices::Choice* paris = findZoneChoice(choices, "Europe/Paris");
        QVERIFY(berlin && paris);
        // Same offset: by the last part of the name.
        QVERIFY(berlin < paris);
        // Both pointers lie in the same list, so the smaller one comes earlier: -12600 sorts
        // before 19800.
        QVERIFY(stJohns < kolkata);
    }
};

QTEST_MAIN(TestTimeZoneChoices)
#include "test_time_zone_choices.moc"
