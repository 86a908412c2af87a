#include "support/app/program_rig.h"

#include "app/app_startup.h"
#include "app/automation_web_app.h"
#include "app/desktop_app.h"
#include "app/service_registry.h"
#include "app/web_app.h"
#include "backend/embedded_default.h"
#include "backend/identity_registry.h"
#include "backend/local_backend.h"
#include "backend/outbox.h"
#include "cloud/document_database.h"
#include "cloud/document_reference.h"
#include "cloud/document_snapshot.h"
#include "foundation/app_shared_preferences.h"
#include "foundation/build_environment.h"
#include "foundation/slow_digest.h"
#include "host/native_names.h"
#include "hub/desktop_native_bridge.h"
#include "hub/desktop_service.h"
#include "support/foundation/build_settings_choice.h"
#include "support/foundation/finish_task.h"
#include "widgets/navigation/navigator.h"
#include "widgets/overlay/blurred_popup.h"
#include "widgets/waiting/spinner_widget.h"

#include <algorithm>

#include <QApplication>
#include <QImage>
#include <QLayout>
#include <QPointer>
#include <QScrollArea>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace zentavo {

namespace {

// Passwords and PINs are digested with few rounds while a rig lives: a sign-up costs seconds of
// CPU at the stored rounds under the sanitizers. The stored form names its rounds, so what one
// start wrote the next one checks.
constexpr int rigDigestIterations = 1000;
constexpr int tickMs = 5;
constexpr int startTimeoutMs = 60'000;
// The longest the rig hands out what the program posted before it looks again.
constexpr int drainMs = 1'000;

bool visible(const QWidget* widget)
{
    return widget->isVisible() && widget->width() > 0 && widget->height() > 0;
}

} // namespace

ProgramRig::ProgramRig(Build build, qint64 nowMs, Settings settings)
    : build_(build)
    , settings_(settings)
    , platform_(build == Build::desktop ? SecurePlatform::Kind::Linux : SecurePlatform::Kind::Web)
    , clock_(nowMs)
{
    if (settings_ == Settings::production)
        BuildSettingsChoice::useProduction();
    SlowDigest::setIterations(rigDigestIterations);
    host_.setAnswer(NativeNames::getOrCreateDeviceId, NativeReply::value(deviceId));
    host_.setAnswer(NativeNames::storeDeviceId, NativeReply::value(true));
    ticker_.setTimerType(Qt::PreciseTimer);
    ticker_.setInterval(tickMs);
    QObject::connect(&ticker_, &QTimer::timeout, [this] { tick(); });
    sinceTick_.start();
    ticker_.start();
}

ProgramRig::~ProgramRig()
{
    stop();
    ticker_.stop();
    if (settingsBefore_)
        BuildEnvironment::setEnvForTesting(settingsBefore_);
    SlowDigest::setIterations(0);
    if (settings_ == Settings::production)
        BuildSettingsChoice::useDevelopment();
}

void ProgramRig::tick()
{
    // A timer of the program may run the event loop; the ticker does not step in again then.
    static bool ticking = false;
    if (ticking)
        return;
    ticking = true;
    clock_.advance(sinceTick_.restart());
    ticking = false;
}

bool ProgramRig::start()
{
    if (startup_)
        return true;
    AppStartup::Options options {
        .dataFolder = folder_.path(), .familyFolder = familyFolder_, .host = &host_, .serveLoopback = false
    };
    if (!server_.isEmpty()) {
        // The start moves the settings' backend addresses to the server for the whole process.
        if (!settingsBefore_)
            settingsBefore_ = BuildEnvironment::env();
        options.server = server_;
    }
    if (build_ == Build::web) {
        options.desktop = false;
        options.child = [](ServiceRegistry& services) -> std::unique_ptr<QWidget> {
            return WebApp::fromServices(services);
        };
    } else if (build_ == Build::automationWeb) {
        options.desktop = false;
        options.child = [this](ServiceRegistry& services) -> std::unique_ptr<QWidget> {
            return std::make_unique<AutomationWebApp>(services,
                AutomationWebApp::Options {
                    .console = [this](const QString& line) { console_.append(line); } });
        };
    }
    startup_ = std::make_unique<AppStartup>(std::move(options));
    const Outcome<void> started = finish(startup_->run(), startTimeoutMs);
    if (!started.ok()) {
        qWarning("The program did not start: %s", qPrintable(started.error().toString()));
        startup_.reset();
        return false;
    }
    return true;
}

void ProgramRig::stop()
{
    if (!startup_)
        return;
    startup_.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    // The next start reads its preferences from the folder, as a new process would.
    AppSharedPreferences::instance().closeForTesting();
}

bool ProgramRig::restart()
{
    stop();
    return start();
}

bool ProgramRig::waitFor(const std::function<bool()>& condition, int timeoutMs)
{
    return QTest::qWaitFor(condition, timeoutMs);
}

void ProgramRig::wait(int ms)
{
    QTest::qWait(ms);
}

void ProgramRig::fastForward(qint64 ms)
{
    constexpr qint64 stepMs = 50;
    for (qint64 done = 0; done < ms; done += stepMs) {
        clock_.advance(std::min(stepMs, ms - done));
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

QString ProgramRig::route() const
{
    if (!startup_ || !startup_->root())
        return {};
    QWidget* child = startup_->root()->child();
    Navigator* navigator = nullptr;
    if (auto* desktop = qobject_cast<DesktopApp*>(child))
        navigator = desktop->navigator();
    else if (auto* web = qobject_cast<WebApp*>(child))
        navigator = web->navigator();
    else if (auto* runner = qobject_cast<AutomationWebApp*>(child))
        navigator = runner->webApp() ? runner->webApp()->navigator() : nullptr;
    const std::optional<RouteSettings> settings
        = navigator ? navigator->currentRouteSettings() : std::nullopt;
    return settings ? settings->name : QString();
}

QWidget* ProgramRig::find(const QString& testId) const
{
    if (testId.isEmpty())
        return nullptr;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!visible(window))
            continue;
        if (window->objectName() == testId)
            return window;
        for (QWidget* widget : window->findChildren<QWidget*>(testId)) {
            if (visible(widget))
                return widget;
        }
    }
    return nullptr;
}

QWidget* ProgramRig::waitForControl(const QString& testId, int timeoutMs)
{
    QWidget* found = nullptr;
    waitFor([&] { return (found = find(testId)) != nullptr; }, timeoutMs);
    return found;
}

QString ProgramRig::testIdStartingWith(const QString& prefix, int timeoutMs)
{
    QString found;
    waitFor(
        [&] {
            for (const QString& id : visibleTestIds()) {
                if (id.startsWith(prefix)) {
                    found = id;
                    return true;
                }
            }
            return false;
        },
        timeoutMs);
    return found;
}

QStringList ProgramRig::visibleTestIds() const
{
    QStringList ids;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!visible(window))
            continue;
        for (QWidget* widget : window->findChildren<QWidget*>()) {
            if (!widget->objectName().isEmpty() && visible(widget) && !ids.contains(widget->objectName()))
                ids.append(widget->objectName());
        }
    }
    return ids;
}

namespace {

// Where a person's click at the centre of the control lands: the window to send it to, the
// point in it and the widget there.
struct ClickTarget {
    QWidget* window = nullptr;
    QPoint inWindow;
    QWidget* hit = nullptr;
    bool reaches = false;
};

ClickTarget targetOf(QWidget* control)
{
    // A person scrolls a control into view before clicking it.
    for (QWidget* above = control->parentWidget(); above; above = above->parentWidget()) {
        if (auto* scroll = qobject_cast<QScrollArea*>(above))
            scroll->ensureWidgetVisible(control);
    }
    ClickTarget target;
    const QPoint global = control->mapToGlobal(control->rect().center());
    QWidget* under = QApplication::widgetAt(global);
    target.window = under ? under->window() : control->window();
    target.inWindow = target.window->mapFromGlobal(global);
    target.hit = target.window->childAt(target.inWindow);
    if (!target.hit)
        target.hit = target.window;
    target.reaches = target.hit == control || control->isAncestorOf(target.hit);
    return target;
}

} // namespace

bool ProgramRig::click(const QString& testId, int timeoutMs)
{
    // A person's click comes after the screen has drawn, not within the turn of the event loop
    // that showed the control (while a list may still be building its rows anew), and a person
    // waits for a layer that is still taking its shape over a screen just shown. Whatever lies
    // over the control when the time is up gets the click.
    QPointer<QWidget> control;
    ClickTarget target;
    waitFor(
        [&] {
            if (!find(testId))
                return false;
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
            control = find(testId);
            if (!control)
                return false;
            target = targetOf(control);
            return target.reaches;
        },
        timeoutMs);
    if (!control) {
        qWarning("No visible control %s; shown: %s", qPrintable(testId),
            qPrintable(visibleTestIds().join(QLatin1Char(' '))));
        return false;
    }
    target = targetOf(control);
    if (!target.reaches) {
        const QRect over(target.hit->mapTo(target.window, QPoint(0, 0)), target.hit->size());
        const QRect under(control->mapTo(control->window(), QPoint(0, 0)), control->size());
        qWarning("The click on %s at (%d, %d) landed on %s \"%s\" at (%d, %d %dx%d) over it (%d, %d %dx%d)",
            qPrintable(testId), target.inWindow.x(), target.inWindow.y(),
            target.hit->metaObject()->className(), qPrintable(target.hit->objectName()), over.x(), over.y(),
            over.width(), over.height(), under.x(), under.y(), under.width(), under.height());
    }
    if (QWindow* handle = target.window->windowHandle()) {
        QTest::mouseMove(handle, target.inWindow);
        QTest::mouseClick(handle, Qt::LeftButton, {}, target.inWindow);
    } else {
        const QPoint global = target.window->mapToGlobal(target.inWindow);
        QTest::mouseClick(target.hit, Qt::LeftButton, {}, target.hit->mapFromGlobal(global));
    }
    QCoreApplication::processEvents();
    return target.reaches;
}

bool ProgramRig::type(const QString& testId, const QString& text, int timeoutMs)
{
    if (!click(testId, timeoutMs))
        return false;
    QWidget* control = find(testId);
    QWidget* focus = control ? control->window()->focusWidget() : nullptr;
    if (!focus || !(focus == control || control->isAncestorOf(focus))) {
        qWarning("Typing into %s: the click gave it no focus", qPrintable(testId));
        return false;
    }
    QTest::keyClicks(focus, text);
    QCoreApplication::processEvents();
    return true;
}

namespace {

// What a key goes to: the focus widget of the active window, else (no window active, as under
// the offscreen platform) that of the shown window that has one.
QWidget* keyboardFocus()
{
    if (QWidget* focus = QApplication::focusWidget())
        return focus;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && window->focusWidget())
            return window->focusWidget();
    }
    return nullptr;
}

} // namespace

bool ProgramRig::keyIn(const QString& text)
{
    for (const QChar c : text) {
        // The event loop hands out what was posted before it reads the next key from the window
        // system: so does the rig, before each key.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QWidget* focus = keyboardFocus();
        if (!focus) {
            qWarning("Typing %s: nothing holds the focus", qPrintable(QString(c)));
            return false;
        }
        // A person types into the window in front, whose widgets hear the focus come and go.
        if (!focus->window()->isActiveWindow()) {
            focus->window()->activateWindow();
            if (!QTest::qWaitForWindowActive(focus->window(), 2'000))
                qWarning("Typing: the window did not become active");
        }
        QTest::keyClick(focus, c.toLatin1());
        wait(20);
    }
    return true;
}

bool ProgramRig::press(Qt::Key key)
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QWidget* focus = keyboardFocus();
    if (!focus)
        return false;
    QTest::keyClick(focus, key);
    wait(20);
    return true;
}

QWidget* ProgramRig::focused() const
{
    return keyboardFocus();
}

ServiceRegistry& ProgramRig::services() const
{
    return startup_->root()->services();
}

std::shared_ptr<DocumentDatabase> ProgramRig::store() const
{
    EmbeddedDefault* cloud = startup_->cloud();
    return cloud->familyServer() ? cloud->database() : cloud->backend().store();
}

std::optional<DocumentMap> ProgramRig::document(const QString& path) const
{
    const Outcome<DocumentSnapshot> read = finish(store()->doc(path).get());
    if (!read.ok() || !read.value().exists())
        return std::nullopt;
    return read.value().data();
}

Outbox& ProgramRig::outbox() const
{
    return startup_->cloud()->backend().outbox();
}

bool ProgramRig::makeStaff(const QString& email)
{
    IdentityRegistry& identities = startup_->cloud()->backend().identities();
    std::optional<Identity> identity = identities.byEmail(email);
    if (!identity)
        return false;
    identity->staff = true;
    return identities.update(*identity).ok();
}

qsizetype ProgramRig::lockRequests() const
{
    return host_.count(NativeNames::forceLock);
}

bool ProgramRig::screenLocked() const
{
    // The bridge's own record: a local-development build decides locks but never sends them to
    // the host.
    return running() && services().get<DesktopService>().desktopNativeBridge().lastLockRequest() == true;
}

qsizetype ProgramRig::dialogsShown() const
{
    qsizetype shown = 0;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        for (BlurredPopup* popup : top->findChildren<BlurredPopup*>())
            shown += popup->isVisible() && !popup->isFinished() ? 1 : 0;
    }
    return shown;
}

bool ProgramRig::dialogsLoading() const
{
    for (QWidget* top : QApplication::topLevelWidgets()) {
        for (BlurredPopup* popup : top->findChildren<BlurredPopup*>()) {
            if (!popup->isVisible() || popup->isFinished())
                continue;
            for (const SpinnerWidget* spinner : popup->findChildren<SpinnerWidget*>()) {
                if (spinner->isVisible())
                    return true;
            }
        }
    }
    return false;
}

bool ProgramRig::waitForDialogsFilledIn(int timeoutMs)
{
    return waitFor(
        [this] {
            // A view rebuilt once its data came asks its holders for room again, one level of
            // widgets after the other: what it posted, and what that posted in turn, is handled
            // before it is looked at, as a frame is drawn only after it.
            QCoreApplication::processEvents(QEventLoop::AllEvents, drainMs);
            return !dialogsLoading();
        },
        timeoutMs);
}

QStringList ProgramRig::cutOffInDialogs() const
{
    QStringList cut;
    const auto nameOf = [](const QWidget* widget) {
        return widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className())
                                              : widget->objectName();
    };
    for (QWidget* top : QApplication::topLevelWidgets()) {
        for (BlurredPopup* popup : top->findChildren<BlurredPopup*>()) {
            if (!popup->isVisible() || popup->isFinished() || !popup->content())
                continue;
            QWidget* content = popup->content();
            if (!popup->rect().contains(content->geometry()))
                cut << nameOf(content) + QStringLiteral(": reaches past the window");
            // The dialog's own card: the parts inside it scroll, wrap or fit themselves.
            if (QLayout* layout = content->layout()) {
                const QSize least = layout->totalMinimumSize();
                if (content->width() + 1 < least.width() || content->height() + 1 < least.height())
                    cut << nameOf(content)
                            + QStringLiteral(": %1x%2 shown of at least %3x%4")
                                  .arg(content->width())
                                  .arg(content->height())
                                  .arg(least.width())
                                  .arg(least.height());
            }
        }
    }
    return cut;
}

QStringList ProgramRig::dialogFaults() const
{
    constexpr int opaque = 250;
    constexpr int cornerInset = 16;
    constexpr int centreTolerance = 2;
    QStringList faults;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        for (BlurredPopup* popup : top->findChildren<BlurredPopup*>()) {
            if (!popup->isVisible() || popup->isFinished() || !popup->content())
                continue;
            QWidget* content = popup->content();
            const QString name = content->objectName().isEmpty()
                ? QString::fromLatin1(content->metaObject()->className())
                : content->objectName();
            // The content as the popup shows it: drawn over the blurred page, so over nothing of
            // its own. (A grab fills the window's background colour behind it first, and a card
            // that draws no background would pass as opaque.)
            const qreal scale = content->devicePixelRatioF();
            QImage drawn((QSizeF(content->size()) * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
            drawn.setDevicePixelRatio(scale);
            drawn.fill(Qt::transparent);
            content->render(&drawn, QPoint(), QRegion(), QWidget::DrawChildren);
            const QImage image = drawn.convertToFormat(QImage::Format_ARGB32);
            // The drawn card: the bounding box of the opaque pixels.
            QRect card;
            for (int y = 0; y < image.height(); ++y) {
                const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
                for (int x = 0; x < image.width(); ++x) {
                    if (qAlpha(line[x]) >= opaque)
                        card |= QRect(x, y, 1, 1);
                }
            }
            if (card.isEmpty()) {
                faults << name + QStringLiteral(": draws nothing opaque");
                continue;
            }
            const QRect inPopup(
                content->mapTo(popup, QPoint(qRound(card.x() / scale), qRound(card.y() / scale))),
                QSize(qRound(card.width() / scale), qRound(card.height() / scale)));
            const QPoint offset = inPopup.center() - popup->rect().center();
            if (std::abs(offset.x()) > centreTolerance || std::abs(offset.y()) > centreTolerance)
                faults << name + QStringLiteral(": off-centre by %1, %2").arg(offset.x()).arg(offset.y());
            // Inside its rounded corners the card lets nothing through.
            const QRect inside = card.adjusted(cornerInset, cornerInset, -cornerInset, -cornerInset);
            int seeThrough = 0;
            for (int y = inside.top(); y <= inside.bottom(); y += 4) {
                const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
                for (int x = inside.left(); x <= inside.right(); x += 4)
                    seeThrough += qAlpha(line[x]) < opaque ? 1 : 0;
            }
            if (seeThrough > 0)
                faults << name + QStringLiteral(": %1 see-through points").arg(seeThrough);
        }
    }
    return faults;
}

bool ProgramRig::replacePassword(const QString& email, const QString& password)
{
    IdentityRegistry& identities = startup_->cloud()->backend().identities();
    const std::optional<Identity> identity = identities.byEmail(email);
    return identity && finish(identities.setPassword(identity->uid, password)).ok();
}

} // namespace zentavo
