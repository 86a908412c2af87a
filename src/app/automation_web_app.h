#pragma once

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class QVBoxLayout;

namespace zentavo {

class AutomationReset;
class FirebaseTestStore;
class ServiceRegistry;
class TestControllerCustom;
class TestStepRegistry;
class WebApp;

// The web build's root outside production and staging: the web application wrapped in the UI
// test runner. With the automation flag on when it starts, the runner's controller runs the
// stored web tests, its page opens with Ctrl+Shift+T, its progress strip sits at the bottom and
// each test is preceded by a reset that rebuilds the application from new; with the flag off
// the application runs wrapped, without a controller.
class AutomationWebApp : public QWidget {
    Q_OBJECT

public:
    static inline const QString collectionName = QStringLiteral("web_automation");

    struct Options {
        // One line of the runner's console; standard output, flushed, by default.
        std::function<void(const QString& line)> console;
    };

    explicit AutomationWebApp(ServiceRegistry& services, Options options = {}, QWidget* parent = nullptr);
    ~AutomationWebApp() override;

    // The web build's root: the plain application in a "prod" or "stage" build, this one otherwise.
    static std::unique_ptr<QWidget> rootFor(ServiceRegistry& services);
    // The runner's step kinds: the built-in ones with "ensure_not_exists" looked up first.
    static TestStepRegistry stepRegistry();
    // A line on standard output, flushed at once.
    static void printToStandardOutput(const QString& line);

    bool automationEnabled() const { return automationEnabled_; }
    // The runner's controller; none with the flag off.
    TestControllerCustom* controller() const;
    FirebaseTestStore& store() const { return *store_; }
    WebApp* webApp() const;
    // The key of the wrapped application, new at every reset.
    const QString& viewKey() const { return viewKey_; }

    // The reset before a test: the reset's steps, then a new key and the application built anew.
    QCoro::Task<void> onReset();
    // Opens the runner's page on the application's navigator.
    void openRunnerPage();

private:
    void buildApp();

    ServiceRegistry& services_;
    std::function<void(const QString&)> console_;
    bool automationEnabled_ = false;
    QString viewKey_;
    std::unique_ptr<FirebaseTestStore> store_;
    std::unique_ptr<AutomationReset> reset_;
    QPointer<TestControllerCustom> controller_;
    QPointer<WebApp> webApp_;
    QVBoxLayout* layout_ = nullptr;
};

} // namespace zentavo
