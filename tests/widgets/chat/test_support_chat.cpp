#include "foundation/log_service.h"
#include "foundation/secure_platform.h"
#include "services/desktop_crisp_bridge.h"
#include "support/foundation/fake_clock.h"
#include "support/widgets/fake_chat_web_view.h"
#include "support/widgets/recording_screen_openers.h"
#include "support/widgets/widget_test_window.h"
#include "widgets/chat/ai_help_floating_button.h"
#include "widgets/chat/chat_web_view_factory.h"
#include "widgets/chat/desktop_crisp_chat_overlay.h"
#include "widgets/chat/unread_ai_help_messages_badge.h"
#include "widgets/overlay/overlay_host.h"

#include <QLabel>
#include <QPointer>
#include <QToolButton>
#include <QtTest>

using namespace zentavo;
using zentavo::testing::FakeChatWebView;
using zentavo::testing::WidgetTestWindow;

Q_DECLARE_METATYPE(std::optional<QString>)

namespace {
using Overlay = DesktopCrispChatOverlay;

const QString nicknameLine = QStringLiteral("window.$crisp.push(['set','user:nickname',['Mia']]);");
const QString emailLine = QStringLiteral("window.$crisp.push(['set','user:email',['parent@example.com']]);");
const QString accountLine
    = QStringLiteral("window.$crisp.push(['set','session:data',[['account','acc_1']]]);");

DocumentMap sessionData()
{
    return DocumentMap { { QStringLiteral("account"), QStringLiteral("acc_1") } };
}

// The panel over a test window, on a fake browser that answers the readiness check "false"
// until the page's chat script is said to run.
struct PanelRig {
    explicit PanelRig(bool resetSession = false, DocumentMap data = sessionData())
    {
        ChatWebViewFactory::install([this](QWidget* parent) {
            view = new FakeChatWebView(parent);
            view->responder = [this](const QString& script) -> Outcome<QString> {
                if (script == Overlay::readinessScript)
                    return ready ? QStringLiteral("true") : QStringLiteral("false");
                if (script == Overlay::sessionIdScript)
                    return sessionId;
                if (script == Overlay::resetScript && resetFails)
                    return Error(QStringLiteral("script-error"), QStringLiteral("ReferenceError: $crisp"));
                return QString();
            };
            return view;
        });
        previousSink = [](const QString& line) { LogService::standardErrorSink()(line); };
        LogService::instance().setSink([this](const QString& line) { logLines.append(line); });
        CrispChatOverlaySettings settings {
            .websiteId = QStringLiteral("site-1"),
            .nickname = QStringLiteral("  Mia "),
            .email = QStringLiteral("parent@example.com"),
            .sessionData = std::move(data),
            .resetSession = resetSession,
            .position = QPoint(360, 100),
            .onClose = [this] { ++closed; },
            .onSessionReset = [this] { ++resets; },
            .onSessionId = [this](const QString& id) { ids.append(id); },
        };
        panel = new Overlay(std::move(settings));
        window.host()->add(panel, OverlayHost::Layer::Floating);
        WidgetTestWindow::settle();
    }
    ~PanelRig()
    {
        delete panel.data();
        ChatWebViewFactory::install({});
        LogService::instance().setSink(LogService::standardErrorSink());
    }
    bool covered() const { return window.find(QStringLiteral("support_chat_cover")) != nullptr; }

    FakeClock clock;
    WidgetTestWindow window { QSize(1000, 800) };
    QPointer<Overlay> panel;
    FakeChatWebView* view = nullptr;
    bool ready = false;
    bool resetFails = false;
    QString sessionId;
    int closed = 0;
    int resets = 0;
    QStringList ids;
    QStringList logLines;
    std::function<void(const QString&)> previousSink;
};
} // namespace

class TestSupportChat : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void commandText_data()
    {
        QTest::addColumn<std::optional<QString>>("nickname");
        QTest::addColumn<std::optional<QString>>("email");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("commands");

        QTest::newRow("ordinary texts")
            << std::optional<QString>(QStringLiteral(" Mia "))
            << std::optional<QString>(QStringLiteral("parent@example.com")) << QStringLiteral("account")
            << QStringLiteral("acc_1")
            << nicknameLine + QLatin1Char('\n') + emailLine + QLatin1Char('\n') + accountLine;
        QTest::newRow("quote and backslash")
            << std::optional<QString>(QStringLiteral("O'Brien\\x")) << std::optional<QString>() << QString()
            << QString() << QStringLiteral("window.$crisp.push(['set','user:nickname',['O\\'Brien\\\\x']]);");
        QTest::newRow("line feed and carriage return in a value")
            << std::optional<QString>() << std::optional<QString>() << QStringLiteral("note")
            << QStringLiteral("a\nb\rc')")
            << QStringLiteral("window.$crisp.push(['set','session:data',[['note','a\\nb\\rc\\')']]]);");
        QTest::newRow("line separators and other controls")
            << std::optional<QString>(
                   QStringLiteral("A") + QChar(0x2028) + QStringLiteral("B") + QChar(0x2029) + QChar(0x01))
            << std::optional<QString>() << QString() << QString()
            << QStringLiteral("window.$crisp.push(['set','user:nickname',['A\\u2028B\\u2029\\u0001']]);");
        QTest::newRow("blank nickname and e-mail, empty key")
            << std::optional<QString>(QStringLiteral("   ")) << std::optional<QString>(QStringLiteral(" "))
            << QString() << QStringLiteral("x") << QString();
        QTest::newRow("empty value") << std::optional<QString>() << std::optional<QString>()
                                     << QStringLiteral("child") << QString() << QString();
    }
    void commandText()
    {
        QFETCH(std::optional<QString>, nickname);
        QFETCH(std::optional<QString>, email);
        QFETCH(QString, key);
        QFETCH(QString, value);
        DocumentMap data;
        if (!key.isNull() || !value.isNull())
            data.insert(key, value);
        QTEST(Overlay::buildCrispCommands(nickname, email, data), "commands");
    }

    void sessionDataKeepsItsOrder()
    {
        const DocumentMap data { { QStringLiteral("targetScreen"), QStringLiteral("SignIn") },
            { QStringLiteral("account"), QStringLiteral("acc_1") } };
        QCOMPARE(Overlay::buildCrispCommands(std::nullopt, std::nullopt, data),
            QStringLiteral("window.$crisp.push(['set','session:data',[['targetScreen','SignIn']]]);\n")
                + accountLine);
    }

    void embedAddress()
    {
        QCOMPARE(Overlay::crispEmbedUrl(QStringLiteral("site 1")).toString(QUrl::FullyEncoded),
            QStringLiteral("https://go.crisp.chat/chat/embed/?website_id=site%201"));
    }

    void pageLoadsThenUserDataOnceAndSessionId()
    {
        PanelRig rig;
        QVERIFY(rig.view);
        QCOMPARE(rig.view->initialised, 1);
        QCOMPARE(rig.view->loaded, QList<QUrl> { Overlay::crispEmbedUrl(QStringLiteral("site-1")) });
        QVERIFY(rig.covered());

        rig.view->completeNavigation();
        QVERIFY(!rig.covered());
        rig.clock.advance(900);
        QCOMPARE(rig.view->count(Overlay::readinessScript), 3);
        const QString commands
            = nicknameLine + QLatin1Char('\n') + emailLine + QLatin1Char('\n') + accountLine;
        QCOMPARE(rig.view->count(commands), 0);

        rig.ready = true;
        rig.clock.advance(300);
        QCOMPARE(rig.view->count(commands), 1);
        rig.clock.advance(3000);
        // Ready stops the checks.
        QCOMPARE(rig.view->count(Overlay::readinessScript), 4);

        // The session id: quotes stripped, reported once, the commands sent again.
        rig.sessionId = QStringLiteral(" \"sess_'42\" ");
        rig.clock.advance(2000);
        QCOMPARE(rig.ids, QStringList { QStringLiteral("sess_42") });
        QCOMPARE(rig.view->count(commands), 2);
        rig.clock.advance(10'000);
        QCOMPARE(rig.ids.size(), 1);
    }

    void lateReadyAnswerDoesNotSendTwice()
    {
        PanelRig rig;
        rig.ready = true;
        rig.view->hold = true;
        rig.view->completeNavigation();
        rig.clock.advance(600);
        QCOMPARE(rig.view->count(Overlay::readinessScript), 2);
        rig.view->hold = false;
        rig.view->answerHeld();
        QCOMPARE(
            rig.view->count(nicknameLine + QLatin1Char('\n') + emailLine + QLatin1Char('\n') + accountLine),
            1);
    }

    void readinessChecksEndAfterFifty()
    {
        PanelRig rig;
        rig.view->responder = [](const QString&) -> Outcome<QString> {
            return Error(QStringLiteral("script-error"), QStringLiteral("not yet"));
        };
        rig.view->completeNavigation();
        rig.clock.advance(60'000);
        QCOMPARE(rig.view->count(Overlay::readinessScript), 50);
        QCOMPARE(rig.view->scripts.size(), 50);
        QVERIFY(rig.ids.isEmpty());
    }

    void nothingToSendSendsNothing()
    {
        PanelRig rig(false, DocumentMap { { QStringLiteral(""), QStringLiteral("x") } });
        rig.panel->deleteLater();
        WidgetTestWindow::settle();
        CrispChatOverlaySettings settings;
        settings.websiteId = QStringLiteral("site-1");
        auto* bare = new Overlay(settings);
        rig.window.host()->add(bare, OverlayHost::Layer::Floating);
        WidgetTestWindow::settle();
        rig.ready = true;
        rig.view->completeNavigation();
        rig.clock.advance(10'000);
        QCOMPARE(rig.view->scripts.size(), 1);
        QCOMPARE(rig.view->scripts.first(), Overlay::readinessScript);
        delete bare;
    }

    void pendingResetRunsFirst()
    {
        PanelRig rig(true);
        rig.view->completeNavigation();
        // The page stays covered until the reset has run.
        QVERIFY(rig.covered());
        rig.ready = true;
        rig.clock.advance(300);
        QCOMPARE(rig.view->count(Overlay::resetScript), 1);
        QCOMPARE(rig.resets, 0);
        QVERIFY(rig.covered());
        rig.clock.advance(499);
        QCOMPARE(rig.resets, 0);
        rig.clock.advance(1);
        QCOMPARE(rig.resets, 1);
        QVERIFY(!rig.covered());
        const qsizetype reset = rig.view->scripts.indexOf(Overlay::resetScript);
        const qsizetype pushed = rig.view->scripts.indexOf(
            nicknameLine + QLatin1Char('\n') + emailLine + QLatin1Char('\n') + accountLine);
        QVERIFY(reset >= 0 && pushed > reset);

        // A later load of the page pushes without another reset.
        rig.view->completeNavigation();
        QVERIFY(!rig.covered());
        rig.clock.advance(300);
        QCOMPARE(rig.view->count(Overlay::resetScript), 1);
    }

    void failedResetLeavesThePageCovered()
    {
        PanelRig rig(true);
        rig.resetFails = true;
        rig.ready = true;
        rig.view->completeNavigation();
        rig.clock.advance(5000);
        QCOMPARE(rig.resets, 0);
        QVERIFY(rig.covered());
        QCOMPARE(
            rig.view->count(nicknameLine + QLatin1Char('\n') + emailLine + QLatin1Char('\n') + accountLine),
            0);
        QVERIFY(std::any_of(rig.logLines.begin(), rig.logLines.end(), [](const QString& line) {
            return line.contains(
                QStringLiteral("Crisp session reset failed: script-error: ReferenceError: $crisp"));
        }));
    }

    void injectionErrorsAreLogged()
    {
        PanelRig rig;
        rig.ready = true;
        rig.view->responder = [](const QString& script) -> Outcome<QString> {
            if (script == Overlay::readinessScript)
                return QStringLiteral("true");
            return Error(QStringLiteral("script-error"), QStringLiteral("TypeError"));
        };
        rig.view->completeNavigation();
        rig.clock.advance(300);
        QVERIFY(std::any_of(rig.logLines.begin(), rig.logLines.end(), [](const QString& line) {
            return line.contains(QStringLiteral("Crisp user-data injection failed: script-error: TypeError"));
        }));
        // Session id errors are ignored until the tries run out.
        rig.clock.advance(70'000);
        QCOMPARE(rig.view->count(Overlay::sessionIdScript), 30);
        QVERIFY(rig.ids.isEmpty());
    }

    void dragMovesThePanelAnywhereAndCloseCallsBack()
    {
        PanelRig rig;
        QWidget* header = rig.window.find(QStringLiteral("support_chat_header"));
        QVERIFY(header);
        const QPoint start = rig.panel->panel()->pos();
        QTest::mousePress(header, Qt::LeftButton, {}, QPoint(50, 10));
        QMouseEvent move(QEvent::MouseMove, QPointF(650, 10), header->mapToGlobal(QPointF(650, 10)),
            Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(header, &move);
        QTest::mouseRelease(header, Qt::LeftButton, {}, QPoint(650, 10));
        QCOMPARE(rig.panel->panel()->pos(), start + QPoint(600, 0));
        QVERIFY(rig.panel->panel()->geometry().right() > rig.window.window()->width());

        WidgetTestWindow::click(rig.window.find<QToolButton>(QStringLiteral("support_chat_close")));
        QCOMPARE(rig.closed, 1);
    }

    void inputOutsideThePanelReachesThePage()
    {
        PanelRig rig;
        QWidget* window = rig.window.window();
        QCOMPARE(window->childAt(QPoint(10, 10)), rig.window.page());
        QVERIFY(rig.panel->isAncestorOf(window->childAt(rig.panel->panel()->geometry().center())));
    }

    void unavailableBrowserSaysSo()
    {
        ChatWebViewFactory::install([](QWidget*) -> ChatWebView* { return nullptr; });
        WidgetTestWindow window;
        CrispChatOverlaySettings settings;
        settings.websiteId = QStringLiteral("site-1");
        auto* panel = new Overlay(settings);
        window.host()->add(panel, OverlayHost::Layer::Floating);
        WidgetTestWindow::settle();
        QVERIFY(window.find<QLabel>(QStringLiteral("support_chat_unavailable")));
        delete panel;
        ChatWebViewFactory::install({});
    }

    void helpButtonOpensTheChatWithItsScreen()
    {
        FakeClock clock;
        SecurePlatform::ScopedOverride windows(SecurePlatform::Kind::Windows);
        LogService log([] { return nullptr; });
        log.setSink([](const QString&) {});
        DesktopCrispBridge::init(DocumentMap { { QStringLiteral("crisp"),
                                     DocumentMap { { QStringLiteral("websiteId"), QStringLiteral("site-1") },
                                         { QStringLiteral("identifier"), QStringLiteral("id") },
                                         { QStringLiteral("key"), QStringLiteral("key") } } } },
            { .log = &log, .apiBase = QUrl(), .webBaseUrl = QString() });
        QList<FakeChatWebView*> views;
        ChatWebViewFactory::install([&views](QWidget* parent) {
            views.append(new FakeChatWebView(parent));
            return views.last();
        });
        {
            WidgetTestWindow window(QSize(1000, 800));
            auto* button = new AIHelpFloatingButton(HelpTargetScreen::ChildModes, window.page());
            button->move(700, 700);
            button->show();
            WidgetTestWindow::click(window.find(QStringLiteral("fab_ai_help")));
            QCOMPARE(DesktopCrispBridge::sessionStrings().value(QStringLiteral("targetScreen")).toText(),
                QStringLiteral("ChildModes"));
            auto* panel = window.find<Overlay>(QStringLiteral("support_chat_overlay"));
            QVERIFY(panel);
            QCOMPARE(panel->position(), QPoint(1000 - 440, 800 - 680));

            // A second press while it is open changes only the screen the bridge reports.
            auto* other = new AIHelpFloatingButton(HelpTargetScreen::SignIn, window.page());
            other->show();
            WidgetTestWindow::click(other->findChild<QWidget*>(QStringLiteral("fab_ai_help")));
            QCOMPARE(DesktopCrispBridge::sessionStrings().value(QStringLiteral("targetScreen")).toText(),
                QStringLiteral("SignIn"));
            QCOMPARE(window.window()->findChildren<Overlay*>().size(), 1);
            QCOMPARE(views.size(), 1);
            views.first()->responder = [](const QString& script) -> Outcome<QString> {
                return script == Overlay::readinessScript ? QStringLiteral("true") : QString();
            };
            views.first()->completeNavigation();
            clock.advance(300);
            QCOMPARE(views.first()->count(QStringLiteral(
                         "window.$crisp.push(['set','session:data',[['targetScreen','ChildModes']]]);")),
                1);

            WidgetTestWindow::click(window.find(QStringLiteral("support_chat_close")));
            QVERIFY(!DesktopCrispBridge::isChatShown());
            QVERIFY(!window.find(QStringLiteral("support_chat_overlay")));
        }
        ChatWebViewFactory::install({});
        DesktopCrispBridge::resetChat();
        DesktopCrispBridge::init({}, {});
    }

    // Without the chat, Help on the parent's console says so and offers a report, which opens
    // the report dialog; screens without a family say so in a toast.
    void helpWithoutTheChatOffersAReportOnTheConsole_data()
    {
        QTest::addColumn<int>("target");
        QTest::addColumn<bool>("offersReport");
        QTest::newRow("parent's console") << int(HelpTargetScreen::ParentDashboard) << true;
        QTest::newRow("sign-in") << int(HelpTargetScreen::SignIn) << false;
        QTest::newRow("child's dashboard") << int(HelpTargetScreen::ChildDashboard) << false;
    }
    void helpWithoutTheChatOffersAReportOnTheConsole()
    {
        QFETCH(int, target);
        QFETCH(bool, offersReport);
        QVERIFY(!DesktopCrispBridge::isEnabled());
        FakeClock clock;
        RecordingScreenOpeners openers;
        WidgetTestWindow window(QSize(1000, 800));
        auto* button = new AIHelpFloatingButton(HelpTargetScreen(target), window.page());
        button->show();
        WidgetTestWindow::click(window.find(QStringLiteral("fab_ai_help")));
        WidgetTestWindow::settle();
        QWidget* asked = window.find(QStringLiteral("help_chat_unavailable"));
        QCOMPARE(asked != nullptr, offersReport);
        if (!offersReport)
            return;
        WidgetTestWindow::click(window.find(QStringLiteral("ideas_issues_view::report_an_issue")));
        QTRY_VERIFY(!openers.calls.isEmpty());
        QCOMPARE(openers.calls.first(), QStringLiteral("ReportIssueDialog type=BUG"));
        QVERIFY(!DesktopCrispBridge::isChatShown());
    }

    void keyboardHidesTheButton()
    {
        WidgetTestWindow window;
        auto* button = new AIHelpFloatingButton(HelpTargetScreen::SignIn, window.page());
        button->show();
        QVERIFY(window.find(QStringLiteral("fab_ai_help")));
        button->didChangeMetrics(300);
        QVERIFY(button->keyboardVisible());
        QVERIFY(!window.find(QStringLiteral("fab_ai_help")));
        button->didChangeMetrics(0);
        QVERIFY(window.find(QStringLiteral("fab_ai_help")));
    }

    void unreadBadge_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("shown");
        QTest::newRow("none") << 0 << QString();
        QTest::newRow("one") << 1 << QStringLiteral("1");
        QTest::newRow("three") << 3 << QStringLiteral("3");
        QTest::newRow("below zero") << -2 << QString();
    }
    void unreadBadge()
    {
        QFETCH(int, count);
        QFETCH(QString, shown);
        SecurePlatform::ScopedOverride windows(SecurePlatform::Kind::Windows);
        WidgetTestWindow window;
        auto* badge = new UnreadAIHelpMessagesBadge(window.page());
        badge->show();
        DesktopCrispBridge::crispUnreadMessagesStreamController().add(count);
        auto* pill = window.find<QLabel>(QStringLiteral("unread_ai_help_messages_count"));
        if (shown.isEmpty()) {
            QVERIFY(!pill);
            QVERIFY(badge->findChildren<QLabel*>().isEmpty());
        } else {
            QVERIFY(pill);
            QCOMPARE(pill->text(), shown);
        }
        delete badge;
        // Gone badges hear nothing more.
        DesktopCrispBridge::crispUnreadMessagesStreamController().add(count + 10);
    }
};

QTEST_MAIN(TestSupportChat)
#include "test_support_chat.moc"
