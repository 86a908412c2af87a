#include "support/foundation/finish_task.h"
#include "support/model/captured_log.h"
#include "support/widgets/recording_screen_openers.h"
#include "support/widgets/widget_test_window.h"
#include "widgets/dialogs/dialog_body.h"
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
    const auto labelled = [](const QString& text) {
        auto page = std::make_unique<QLabel>(text);
        page->setObjectName(QStringLiteral("opened_page"));
        return page;
    };
    pages.mobileAvatarSessionsOverlay
        = [labelled](const QString& avatarId) { return labelled(QStringLiteral("sessions ") + avatarId); };
    pages.switchProfileView = [labelled](const MobileSwitchProfileArgs& args) {
        return labelled(QStringLiteral("switch %1 %2 %3")
                            .arg(args.avatarId, args.deviceId.value_or(QString()))
                            .arg(args.viewOnly));
    };
    pages.sessionDetailDialog
        = [labelled](const QString& sessionId) { return labelled(QStringLiteral("session ") + sessionId); };
    pages.avatarHistoryMapView = [labelled](const QString& avatarId, bool flag) {
        return labelled(QStringLiteral("history %1 %2").arg(avatarId).arg(flag));
    };
    pages.blockUserDialog = [labelled](const Avatar& avatar, const std::optional<ModeRule>& rule) {
        return labelled(QStringLiteral("block %1 %2").arg(avatar.id()).arg(rule.has_value()));
    };
    pages.accessPassUserDialog = [labelled](const Avatar& avatar, const std::optional<ModeRule>& rule) {
        return labelled(QStringLiteral("pass %1 %2").arg(avatar.id()).arg(rule.has_value()));
    };
    return pages;
}

// Openers that know only the views every opener must open.
class OlderScreenOpeners final : public ScreenOpeners {
public:
    QCoro::Task<void> openMobileAvatarSettingsView(QWidget*, MobileAvatarSettingsArgs) override { co_return; }
    QCoro::Task<void> openMobileModeView(QWidget*, MobileModeViewArguments) override { co_return; }
    QCoro::Task<void> openMobileDeviceDetailScreen(QWidget*, QString, bool) override { co_return; }
    QCoro::Task<void> openSwitchProfileView(QWidget*, MobileSwitchProfileArgs) override { co_return; }
    QCoro::Task<void> openMobileSwitchUserView(QWidget*) override { co_return; }
};

QCoro::Task<void> openersOpenView(PageScreenOpeners& openers, const QString& view, QWidget* context)
{
    const Avatar child(QStringLiteral("c1"), Avatar::Fields {});
    if (view == QLatin1String("avatar"))
        return openers.openMobileAvatarSettingsView(
            context, { .index = 2, .avatarId = QStringLiteral("a1") });
    if (view == QLatin1String("mode"))
        return openers.openMobileModeView(context, { .modeId = QStringLiteral("m1"), .tabIndex = 0 });
    if (view == QLatin1String("device"))
        return openers.openMobileDeviceDetailScreen(context, QStringLiteral("d1"), false);
    if (view == QLatin1String("sessions"))
        return openers.openMobileAvatarSessionsOverlay(context, QStringLiteral("c1"));
    if (view == QLatin1String("switch"))
        return openers.openSwitchProfileView(context,
            { .avatarId = QStringLiteral("c1"), .deviceId = QStringLiteral("d1"), .viewOnly = true });
    if (view == QLatin1String("session"))
        return openers.openSessionDetailDialog(context, QStringLiteral("s1"));
    if (view == QLatin1String("history"))
        return openers.openAvatarHistoryMapView(context, QStringLiteral("c1"), false);
    if (view == QLatin1String("block"))
        return openers.openBlockUserDialog(context, child, std::nullopt);
    return openers.openAccessPassUserDialog(context, child, ModeRule(ModeRule::Fields {}));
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
        QTest::newRow("a child's sessions") << "sessions"
                                            << "sessions c1" << true;
        QTest::newRow("mode switcher") << "switch"
                                       << "switch c1 d1 1" << true;
        QTest::newRow("session detail") << "session"
                                        << "session s1" << false;
        QTest::newRow("location history") << "history"
                                          << "history c1 0" << false;
        QTest::newRow("block dialog") << "block"
                                      << "block c1 0" << false;
        QTest::newRow("access pass dialog, editing") << "pass"
                                                     << "pass c1 1" << false;
    }

    void eachViewOpensWithItsArgumentsAndPresentation()
    {
        QFETCH(QString, view);
        QFETCH(QString, shown);
        QFETCH(bool, sheet);
        WidgetTestWindow window;
        PageScreenOpeners openers(labelledScreenPages());
        QCoro::Task<void> opening = openersOpenView(openers, view, window.page());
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

    void thePinPadWithoutPinServicesAnswersNo()
    {
        WidgetTestWindow window;
        PageScreenOpeners openers({});
        testing::CapturedLog log;
        QCoro::Task<bool> asking
            = openers.openMobilePinVerifyView(window.page(), { QStringLiteral("p") }, std::nullopt);
        QVERIFY(asking.isReady());
        bool answer = true;
        auto done = asking.then([&answer](bool value) { answer = value; });
        QTRY_VERIFY(!answer);
        QCOMPARE(log.count(QStringLiteral("Cannot open MobilePinVerifyView")), 1);
        QVERIFY(window.host()->popups().isEmpty());
    }

    void viewsNoOpenerKnowsAreLoggedAndAnswerNo()
    {
        OlderScreenOpeners openers;
        testing::CapturedLog log;
        bool answer = true;
        auto done = openers.openMobilePinVerifyView(nullptr, { QStringLiteral("p") }, std::nullopt)
                        .then([&answer](bool value) { answer = value; });
        QTRY_VERIFY(!answer);
        QCoro::Task<void> sessions = openers.openMobileAvatarSessionsOverlay(nullptr, QStringLiteral("c1"));
        QVERIFY(sessions.isReady());
        QCOMPARE(log.count(QStringLiteral("Not opening MobilePinVerifyView")), 1);
        QCOMPARE(log.count(QStringLiteral("Not opening MobileAvatarSessionsOverlay")), 1);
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
