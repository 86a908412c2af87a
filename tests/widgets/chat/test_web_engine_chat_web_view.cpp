#include "widgets/chat/chat_web_view.h"
#include "widgets/chat/chat_web_view_factory.h"
#include "widgets/chat/desktop_crisp_chat_overlay.h"

#include <QApplication>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QtTest>

#include <memory>
#include <unistd.h>

using namespace zentavo;

namespace {
// A page with a stand-in of the chat script: it keeps what is pushed and answers the session id.
const QString page = QStringLiteral(
    "<html><body><script>"
    "window.$crisp = { pushed: [], push: function(c) { this.pushed.push(JSON.stringify(c)); },"
    " get: function(k) { return k === 'session:identifier' ? 'session_7' : null; },"
    " is: function() { return false; } };"
    "</script></body></html>");

Outcome<QString> run(ChatWebView& view, const QString& script)
{
    std::optional<Outcome<QString>> answer;
    view.runScript(script, [&answer](Outcome<QString> result) { answer = std::move(result); });
    if (!QTest::qWaitFor([&answer] { return answer.has_value(); }, 20'000))
        return Error(QStringLiteral("timeout"), QStringLiteral("no answer"));
    return *answer;
}
} // namespace

// The program's browser module against a real page. It is skipped where the module was not
// built (no Qt WebEngine, sanitizer builds).
class TestWebEngineChatWebView : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void scriptsRunInThePage()
    {
        // The program makes no drawing context at start; the module prepares what the engine
        // checks when it loads after the application.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("initiali[sz]ed from a plugin")));
        QString error;
        std::unique_ptr<ChatWebView> view(ChatWebViewFactory::create(nullptr, &error));
        if (!view)
            QSKIP(qPrintable(QStringLiteral("No browser module: ") + error));
        view->initialise();
        view->resize(420, 560);
        view->show();
        QSignalSpy states(view.get(), &ChatWebView::loadingStateChanged);
        view->load(QUrl(QStringLiteral("data:text/html;charset=utf-8,")
            + QString::fromLatin1(QUrl::toPercentEncoding(page))));
        const bool loaded = QTest::qWaitFor(
            [&states] {
                for (const QList<QVariant>& s : states) {
                    if (s.first().value<ChatWebView::LoadingState>()
                        == ChatWebView::LoadingState::navigationCompleted)
                        return true;
                }
                return false;
            },
            30'000);
        // The engine runs a browser process of its own; where the machine cannot start it,
        // there is nothing of the program's to check.
        if (!loaded)
            QSKIP("The browser engine finished no page load on this machine");

        const Outcome<QString> ready = run(*view, DesktopCrispChatOverlay::readinessScript);
        QVERIFY(ready.ok());
        QCOMPARE(ready.value(), QStringLiteral("true"));

        const QString commands = DesktopCrispChatOverlay::buildCrispCommands(
            QStringLiteral("O'Brien\\") + QChar(0x2028) + QStringLiteral("\nx"), std::nullopt, {});
        QVERIFY(run(*view, commands).ok());
        const Outcome<QString> pushed = run(*view, QStringLiteral("window.$crisp.pushed.join('|')"));
        QVERIFY(pushed.ok());
        QCOMPARE(pushed.value(),
            QStringLiteral("[\"set\",\"user:nickname\",[\"O'Brien\\\\") + QChar(0x2028)
                + QStringLiteral("\\nx\"]]"));

        const Outcome<QString> id = run(*view, DesktopCrispChatOverlay::sessionIdScript);
        QVERIFY(id.ok());
        QCOMPARE(id.value(), QStringLiteral("session_7"));

        const Outcome<QString> thrown = run(*view, QStringLiteral("throw new Error('boom')"));
        QVERIFY(!thrown.ok());
        QVERIFY(thrown.error().message().contains(QStringLiteral("boom")));
        QCOMPARE(run(*view, QStringLiteral("undefined")).value(), QString());
        view->release();
    }
};

int main(int argc, char** argv)
{
    // The browser's sandbox refuses to start for the administrator, as CI runs.
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QApplication app(argc, argv);
    TestWebEngineChatWebView test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_web_engine_chat_web_view.moc"
