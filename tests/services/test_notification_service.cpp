#include "services/notification_service.h"

#include "cloud/principal.h"
#include "foundation/log_service.h"
#include "support/foundation/finish_task.h"
#include "support/model/captured_log.h"
#include "support/services/content_fixture.h"
#include "support/services/fake_selected_ids.h"

#include <QTest>

using namespace zentavo;

class TestNotificationService : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ContentFixture> fixture_;
    std::unique_ptr<FakeSelectedIds> ids_;
    std::unique_ptr<NotificationService> service_;

private Q_SLOTS:
    void init()
    {
        fixture_ = std::make_unique<ContentFixture>();
        ids_ = std::make_unique<FakeSelectedIds>();
        service_
            = std::make_unique<NotificationService>(*ids_, *fixture_, fixture_->time, LogService::instance());
    }

    void cleanup()
    {
        service_.reset();
        ids_.reset();
        fixture_.reset();
    }

    void missingValuesAreRefusedWithNothingWritten_data()
    {
        QTest::addColumn<bool>("withDevice");
        QTest::addColumn<bool>("withAccount");
        QTest::addColumn<QString>("message");
        QTest::newRow("no device id") << false << true << NotificationService::noDeviceIdMessage;
        QTest::newRow("no destination, no account")
            << true << false << NotificationService::noDestinationMessage;
    }

    void missingValuesAreRefusedWithNothingWritten()
    {
        QFETCH(bool, withDevice);
        QFETCH(bool, withAccount);
        QFETCH(QString, message);
        if (withAccount)
            ids_->accountId().add(QStringLiteral("acc-1"));

        const Outcome<void> outcome = finish(service_->sendNotification(
            withDevice ? std::optional<QString>(QStringLiteral("pc-1")) : std::nullopt,
            QStringLiteral("Hi")));

        QVERIFY(!outcome.ok());
        QCOMPARE(outcome.error().message(), message);
        QVERIFY(fixture_->store.readAll(NotificationService::collectionName).isEmpty());
    }

    void defaultsGoToTheSelectedAccount()
    {
        ids_->accountId().add(QStringLiteral("acc-1"));

        const Outcome<void> outcome
            = finish(service_->sendNotification(QStringLiteral("pc-1"), QStringLiteral("Hi")));

        QVERIFY(outcome.ok());
        const QList<DocumentSnapshot> written = fixture_->store.readAll(NotificationService::collectionName);
        QCOMPARE(written.size(), 1);
        QCOMPARE(written.first().data(),
            (DocumentMap { { QStringLiteral("deviceId"), QStringLiteral("pc-1") },
                { QStringLiteral("notifyAs"), QStringLiteral("account") },
                { QStringLiteral("destination"), QStringLiteral("acc-1") },
                { QStringLiteral("message"), QStringLiteral("Hi") },
                { QStringLiteral("silentNotify"), false }, { QStringLiteral("sentAt"), fixture_->time.now() },
                { QStringLiteral("status"), QStringLiteral("pending") },
                { QStringLiteral("ttlSeconds"), 60 } }));
    }

    void directPushUsesTheGivenDestination()
    {
        const NotificationService::Request request { .destination = QStringLiteral("push-token"),
            .notifyAs = NotificationNotifyAs::IOS,
            .status = NotificationStatus::ASAP,
            .ttlSeconds = 300 };

        QVERIFY(finish(service_->sendNotification(QStringLiteral("phone-1"), QStringLiteral("Test"), request))
                    .ok());

        const DocumentMap written
            = fixture_->store.readAll(NotificationService::collectionName).first().data();
        QCOMPARE(written.value(QStringLiteral("destination")), DocumentValue(QStringLiteral("push-token")));
        QCOMPARE(written.value(QStringLiteral("notifyAs")), DocumentValue(QStringLiteral("ios")));
        QCOMPARE(written.value(QStringLiteral("status")), DocumentValue(QStringLiteral("asap")));
        QCOMPARE(written.value(QStringLiteral("ttlSeconds")), DocumentValue(300));
    }

    void failedWriteIsReportedAndLogged()
    {
        fixture_->actAs(Principal::signedOut());
        service_
            = std::make_unique<NotificationService>(*ids_, *fixture_, fixture_->time, LogService::instance());
        ids_->accountId().add(QStringLiteral("acc-1"));
        testing::CapturedLog log;

        const Outcome<void> outcome
            = finish(service_->sendNotification(QStringLiteral("pc-1"), QStringLiteral("Hi")));

        QVERIFY(!outcome.ok());
        QCOMPARE(log.count(QStringLiteral("NotificationService")), 1);
        QVERIFY(fixture_->store.readAll(NotificationService::collectionName).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestNotificationService)
#include "test_notification_service.moc"
