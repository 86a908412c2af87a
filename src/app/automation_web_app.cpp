/*
 * Hosts the web application in a widget whose layout can also hold a test progress strip, and
 * rebuilds that application from nothing on demand. The constructor always makes the test store,
 * the reset and the first application; the controller, strip and shortcut follow only when the
 * automation preference is on. The controller calls back into onReset(), which runs the reset's
 * steps, lets the event loop turn, then changes the view key and calls buildApp(). Since a rebuild
 * replaces the application, code here reaches it through webApp_ instead of holding on to an
 * earlier pointer.
 */
#include "app/automation_web_app.h"

#include "app/service_registry.h"
#include "app/web_app.h"
#include "foundation/app_shared_preferences.h"
#include "foundation/build_config.h"
#include "services/uuid_service.h"
#include "ui/automation/automation_reset.h"
#include "ui/automation/automation_services.h"
#include "ui/automation/ensure_not_exists_step.h"
#include "ui/automation/firebase_test_store.h"
#include "ui/automation/test_controller_custom.h"
#include "ui/automation/test_runner_page.h"
#include "ui/automation/test_runner_progress.h"
#include "ui/automation/test_step_registry.h"
#include "widgets/navigation/navigation_service.h"
#include "widgets/navigation/navigator.h"
#include "widgets/navigation/page_route.h"

#include <QCoreApplication>
#include <QShortcut>
#include <QVBoxLayout>

#include <coroutine>
#include <cstdio>

namespace zentavo {

namespace {

// Resumes the awaiting coroutine from the event loop, after the code that started it has
// returned (a button's handler among it, whose page the rebuild takes down).
struct NextTurnOfEventLoop {
    // Suspending even when nothing is pending means the code after the co_await runs in a later
    // event, never inside the caller's stack.
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> waiter) const
    {
        // The application object is the receiver, not the widget, so the coroutine is resumed even
        // if the widget has died meanwhile. The awaiting code must therefore check its own object
        // afterwards.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [waiter] { waiter.resume(); }, Qt::QueuedConnection);
    }
    void await_resume() const noexcept { }
};

} // namespace

AutomationWebApp::AutomationWebApp(ServiceRegistry& services, Options options, QWidget* parent)
    : QWidget(parent)
    , services_(services)
    , console_(options.console ? std::move(options.console) : printToStandardOutput)
    , viewKey_(UUIDService::instance().v4())
{
    setObjectName(QStringLiteral("AutomationWebApp"));
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    const AutomationServices& s = services.get<AutomationServices>();
    // Store and reset are made before the early return below because store() and onReset()
    // dereference them whether or not there is a controller.
    store_ = std::make_unique<FirebaseTestStore>(s.provider, s.log, s.time, collectionName);
    reset_ = std::make_unique<AutomationReset>(AutomationReset::Dependencies {
        .preferences = s.preferences,
        .holder = s.holder,
        .functions = s.functions,
        .console = console_,
    });
    // Read once: switching the flag on the testing page takes effect at the next start.
    automationEnabled_ = s.preferences.isAutomationEnabled();
    buildApp();
    if (!automationEnabled_)
        return;
    // The screenshot target and the navigator are looked up at each call, because every reset
    // deletes the application that an earlier lookup would have found.
    controller_
        = new TestControllerCustom(TestControllerCustom::Dependencies {
                                       .registry = stepRegistry(),
                                       .onReset = [this]() { return onReset(); },
                                       .screenshotTarget = [this]() -> QWidget* { return webApp_.data(); },
                                       .uploads = s.uploads,
                                       .time = s.time,
                                       .log = s.log,
                                       .navigator = [] { return NavigationService::instance().context(); },
                                       .console = console_,
                                       .buildNumber = build_config::buildNumber(),
                                   },
            this);
    layout_->addWidget(new TestRunnerProgress(*controller_, this));
    auto* shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_T), this);
    shortcut->setObjectName(QStringLiteral("automation_runner_shortcut"));
    // The shortcut works from any window of the application, so focus in a separate top-level
    // window doesn't disable it.
    shortcut->setContext(Qt::ApplicationShortcut);
    connect(shortcut, &QShortcut::activated, this, &AutomationWebApp::openRunnerPage);
}

AutomationWebApp::~AutomationWebApp()
{
    // The application goes before the runner that may still be waiting on it.
    delete webApp_.data();
}

TestControllerCustom* AutomationWebApp::controller() const
{
    return controller_.data();
}

WebApp* AutomationWebApp::webApp() const
{
    return webApp_.data();
}

std::unique_ptr<QWidget> AutomationWebApp::rootFor(ServiceRegistry& services)
{
    if (AppSharedPreferences::isProdOrStage())
        return WebApp::fromServices(services);
    return std::make_unique<AutomationWebApp>(services);
}

TestStepRegistry AutomationWebApp::stepRegistry()
{
    TestStepRegistry registry = TestStepRegistry::withBuiltIns();
    registry.addCustom(EnsureNotExistsStep::kind());
    return registry;
}

void AutomationWebApp::printToStandardOutput(const QString& line)
{
    // The length comes from the encoded bytes, not the characters: "aé" is two characters but
    // three UTF-8 bytes, so four bytes are written with the newline.
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
    std::fflush(stdout);
}

void AutomationWebApp::buildApp()
{
    // The old application unbinds the sign-out's hooks as it goes: it goes before the new one
    // binds them.
    delete webApp_.data();
    std::unique_ptr<WebApp> app = WebApp::fromServices(services_, viewKey_);
    webApp_ = app.get();
    // Index 0 keeps a rebuilt application above the progress strip, which is already in the layout
    // by then. Stretch 1 gives it the spare height, and the layout's parent widget takes over the
    // ownership released here.
    layout_->insertWidget(0, app.release(), 1);
}

QCoro::Task<void> AutomationWebApp::onReset()
{
    // The widget can be destroyed while the coroutine is suspended, so this guard is tested before
    // any member is touched again.
    QPointer<AutomationWebApp> self(this);
    // Without a controller the reset still runs, with no suite name.
    const std::optional<QString> suite = controller_ ? controller_->currentSuiteName() : std::nullopt;
    QCoro::Task<void> resetting = reset_->run(suite);
    co_await std::move(resetting);
    co_await NextTurnOfEventLoop {};
    if (!self)
        co_return;
    // The key changes first because buildApp() passes it to the new application.
    viewKey_ = UUIDService::instance().v4();
    buildApp();
}

void AutomationWebApp::openRunnerPage()
{
    Navigator* navigator = NavigationService::instance().context();
    if (!navigator || !controller_ || controller_->isRunning())
        return;
    // Pressing the shortcut again while the runner's page is on top must not stack a second one.
    // If there are no current route settings, the page is pushed.
    const std::optional<RouteSettings> top = navigator->currentRouteSettings();
    if (top && top->name == TestRunnerPage::route)
        return;
    FirebaseTestStore* store = store_.get();
    QPointer<TestControllerCustom> controller = controller_;
    FileChooser* files = &services_.get<AutomationServices>().files;
    navigator->push(std::make_unique<PageRoute>(RouteSettings { TestRunnerPage::route, {} },
        [store, controller, files](const RouteSettings&) -> std::unique_ptr<QWidget> {
            // The builder tracks the controller weakly and gives an empty widget if it has gone,
            // since the page needs a live reference.
            if (!controller)
                return std::make_unique<QWidget>();
            return std::make_unique<TestRunnerPage>(*store, *controller, *files);
        }));
}

} // namespace zentavo

#include "moc_automation_web_app.cpp"
