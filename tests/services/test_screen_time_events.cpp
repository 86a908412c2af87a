#include "services/screen_time_events.h"

#include <QTest>

using namespace zentavo;

Q_DECLARE_METATYPE(std::optional<ScreenTimeEvents>)

class TestScreenTimeEvents : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void messagesReadAsTheFirstNamedStatus_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<std::optional<ScreenTimeEvents>>("expected");
        QTest::newRow("denied among other words")
            << "Authorization Status_Denied by user" << std::optional(ScreenTimeEvents::STATUS_DENIED);
        QTest::newRow("earlier name wins")
            << "permission_error after status_unknown" << std::optional(ScreenTimeEvents::STATUS_UNKNOWN);
        QTest::newRow("no name") << "status denied" << std::optional<ScreenTimeEvents>();
        QTest::newRow("empty") << "" << std::optional<ScreenTimeEvents>();
    }
    void messagesReadAsTheFirstNamedStatus()
    {
        QFETCH(QString, message);
        QFETCH(std::optional<ScreenTimeEvents>, expected);
        QCOMPARE(ScreenTimeEventsParser::toScreenTimeEvent(message), expected);
    }
};

QTEST_GUILESS_MAIN(TestScreenTimeEvents)
#include "test_screen_time_events.moc"
