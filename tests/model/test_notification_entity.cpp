#include "model/notification_entity.h"

#include <QTest>

using namespace zentavo;

class TestNotificationEntity : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void documentForm()
    {
        const DocumentMap map = NotificationEntity({ .deviceId = "d1",
                                                       .notifyAs = NotificationNotifyAs::ANDROID,
                                                       .destination = "push-token",
                                                       .message = "Time is up",
                                                       .sentAt = Timestamp(5, 0),
                                                       .status = NotificationStatus::ASAP })
                                    .toMap();
        QCOMPARE(map.keys(),
            (QStringList { "deviceId", "notifyAs", "destination", "message", "silentNotify", "sentAt",
                "status", "ttlSeconds" }));
        QCOMPARE(map.value("notifyAs"), DocumentValue("android"));
        QCOMPARE(map.value("status"), DocumentValue("asap"));
        QCOMPARE(map.value("silentNotify"), DocumentValue(false));
        QCOMPARE(map.value("ttlSeconds"), DocumentValue(60));
        QCOMPARE(NotificationEntity({}).toMap().value("notifyAs"), DocumentValue("account"));
        QCOMPARE(textForm(NotificationStatus::PENDING), QString("NotificationStatus.PENDING"));
        QCOMPARE(textForm(NotificationNotifyAs::IOS), QString("NotificationNotifyAs.IOS"));
    }
};

QTEST_GUILESS_MAIN(TestNotificationEntity)
#include "test_notification_entity.moc"
