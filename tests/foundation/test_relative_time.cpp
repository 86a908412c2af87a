#include "foundation/relative_time.h"

#include <QtTest>

using namespace zentavo;

class TestRelativeTime : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void phraseNamesDistanceAndDirection_data()
    {
        constexpr qint64 minute = 60'000;
        QTest::addColumn<qint64>("offsetMs");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("expected");
        QTest::newRow("five minutes ago") << -5 * minute << "en"
                                          << "5 minutes ago";
        QTest::newRow("in five minutes") << 5 * minute << "en"
                                         << "in 5 minutes";
        QTest::newRow("part of a minute rounds down") << -(5 * minute + 59'000) << "en"
                                                      << "5 minutes ago";
        QTest::newRow("hours") << -2 * 60 * minute << "en"
                               << "2 hours ago";
        QTest::newRow("now") << qint64(-400) << "en"
                             << "now";
        QTest::newRow("Brazilian future") << 5 * minute << "pt"
                                          << "em 5 minutos";
        QTest::newRow("Brazilian past") << -5 * minute << "pt"
                                        << "há 5 minutos";
        QTest::newRow("Ukrainian") << -5 * minute << "uk"
                                   << "5 хвилин тому";
    }

    void phraseNamesDistanceAndDirection()
    {
        QFETCH(qint64, offsetMs);
        QFETCH(QString, language);
        constexpr qint64 now = 1'700'000'000'000;
        QTEST(RelativeTime::phrase(now + offsetMs, now, language), "expected");
    }
};

QTEST_GUILESS_MAIN(TestRelativeTime)
#include "test_relative_time.moc"
