#include "widgets/overlay/overlay_host.h"
#include "widgets/overlay/snack_bar_service.h"

#include <QTest>
#include <QWidget>

using namespace zentavo;

class TestSnackBarService : public QObject {
    Q_OBJECT

private slots:
    void messengerIsNoneOnceTheShellIsGone();
};

void TestSnackBarService::messengerIsNoneOnceTheShellIsGone()
{
    SnackBarService service;
    QVERIFY(!service.messengerHost());
    auto shell = std::make_unique<QWidget>();
    OverlayHost* host = OverlayHost::ensure(shell.get());
    service.setMessengerHost(host);
    QCOMPARE(service.messengerHost(), host);
    // A rebuilt shell leaves no dangling messenger behind.
    shell.reset();
    QVERIFY(!service.messengerHost());
}

QTEST_MAIN(TestSnackBarService)
#include "test_snack_bar_service.moc"
