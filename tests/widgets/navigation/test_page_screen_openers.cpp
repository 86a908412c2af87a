#include "support/foundation/finish_task.h"
#include "support/model/captured_log.h"
#include "support/widgets/recording_screen_openers.h"
#include "support/widgets/widget_test_window.h"
#include "widgets/dialog_body.h"
#include "widgets/navigation/page_screen_openers.h"
#include "widgets/overlay/blurred_popup.h"
#include "widgets/overlay/overlay_host.h"

#include <QLabel>
#include <QtTest>

using namespace zentavo;
using zentavo::testing::WidgetTestWindow;

namespace {
// Pages that are labels saying what they were given.
ScreenPages labelledScreenPages()
{
    ScreenPages pages;
    pages.mobileAvatarSettingsView = [](const MobileAvatarSettingsArgs& args) {
        auto page
            = std::make_unique<QLabel>(QStringLiteral("settings %1 %2").arg(args.index).arg(args.avatarId));
        page->setObjectName(QStringLiteral("opened_page"));
        return page;
    };
    pages.mobileModeView = [](const MobileModeViewArguments& args) {
        auto page
            = std::make_unique<QLabel>(QStringLiteral("mode %1 %2").arg(args.modeId).arg(args.tabIndex));
        page->setObjectName(QStringLiteral("opened_page"));
        return page;
    };
    pages.mobileDeviceDetailScreen = [](const QString& deviceId, bool flag) {
        auto page = std::make_unique<QLabel>(QStringLiteral("device %1 %2").arg(deviceId).arg(flag));
        page->setObjectName(QStringLiteral("opened_page"));
        return page;
    };
    return pages;
}
} // namespace

class TestPageScreenOpeners : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void eachViewOpensWithItsArgumentsAndPresentation_data()
    {
        QTest::addColumn<QString>("view");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("sheet");
        QTest::newRow("avatar settings") << "avatar"
                                         << "settings 2 a1" << true;
        QTest::newRow("mode view") << "mode"
                                   << "mode m1 0" << true;
        QTest::newRow("device detail") << "device"
                                       << "device d1 0" << false;
    }

    void eachViewOpensWithItsArgumentsAndPresentation()
    {
        QFETCH(QString, view);
        QFETCH(QString, shown);
        QFETCH(bool, sheet);
        WidgetTestWindow window;
        PageScreenOpeners openers(labelledScreenPages());
        QCoro::Task<void> opening = view == QLatin1String("avatar") ? openers.openMobileAvatarSettingsView(
                                        window.page(), { .index = 2, .avatarId = QStringLiteral("a1") })
            : view == QLatin1String("mode")
            ? openers.openMobileModeView(window.page(), { .modeId = QStringLiteral("m1"), .tabIndex = 0 })
            : openers.openMobileDeviceDetailScreen(window.page(), QStringLiteral("d1"), false);
        WidgetTestWindow::settle();
        auto* page = window.find<QLabel>(QStringLiteral("opened_page"));
        QVERIFY(page);
        QCOMPARE(page->text(), shown);
        QVERIFY(BlurredPopup::enclosing(page));
        // The sheet is the white dialog body; the popup shows the view as it is.
        QCOMPARE(qobject_cast<DialogBody*>(page->parentWidget()) != nullptr, sheet);
        // Completes only once the view has closed.
        QVERIFY(!opening.isReady());
        QVERIFY(BlurredPopup::close(page));
        bool closed = false;
        auto done = opening.then([&closed] { closed = true; });
        QTRY_VERIFY(closed);
    }

    void aViewWithoutAPageIsLoggedAndNotShown()
    {
        WidgetTestWindow window;
        PageScreenOpeners openers({});
        testing::CapturedLog log;
        QCoro::Task<void> opening
            = openers.openMobileModeView(window.page(), { .modeId = QStringLiteral("m1") });
        QVERIFY(opening.isReady());
        QCOMPARE(log.count(QStringLiteral("Cannot open MobileModeView")), 1);
        QVERIFY(window.host()->popups().isEmpty());
    }

    void theSharedOpenersAreTheInstalledOnes()
    {
        testing::CapturedLog log;
        QVERIFY(ScreenOpeners::installed() == nullptr);
        QCoro::Task<void> uninstalled = ScreenOpeners::shared().openMobileModeView(nullptr, {});
        QVERIFY(uninstalled.isReady());
        QCOMPARE(log.count(QStringLiteral("No screen openers installed")), 1);
        {
            RecordingScreenOpeners recording;
            QCOMPARE(ScreenOpeners::installed(), &recording);
            QCoro::Task<void> recorded
                = ScreenOpeners::shared().openMobileDeviceDetailScreen(nullptr, QStringLiteral("d1"), false);
            QCOMPARE(recording.calls, QStringList { QStringLiteral("MobileDeviceDetailScreen d1 false") });
        }
        QVERIFY(ScreenOpeners::installed() == nullptr);
    }
};

QTEST_MAIN(TestPageScreenOpeners)
#include "test_page_screen_openers.moc"
