#include "host/main_window_guard.h"

#include "foundation/clock_source.h"
#include "foundation/log_service.h"
#include "host/blank_cover_window.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>

namespace zentavo {

namespace {

constexpr Qt::WindowFlags lockedFlags = Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint
    | Qt::CustomizeWindowHint | Qt::WindowTitleHint;

} // namespace

MainWindowGuard::MainWindowGuard(QObject* parent)
    : QObject(parent)
{
}

MainWindowGuard::~MainWindowGuard()
{
    if (window_) {
        window_->removeEventFilter(this);
    }
}

void MainWindowGuard::setWindow(QWindow* window)
{
    if (window_ == window) {
        return;
    }
    if (window_) {
        unlock();
        window_->removeEventFilter(this);
    }
    window_ = window;
    if (window_) {
        window_->installEventFilter(this);
    }
}

void MainWindowGuard::lock()
{
    if (!window_) {
        return;
    }
    if (!locked_) {
        savedFlags_ = window_->flags();
        savedStates_ = window_->windowStates();
        savedGeometry_ = window_->geometry();
        locked_ = true;
    }
    assertLock();
}

void MainWindowGuard::unlock()
{
    if (!locked_) {
        return;
    }
    locked_ = false;
    releaseInput();
    covers_.clear();
    if (!window_) {
        return;
    }
    asserting_ = true;
    window_->setFlags(savedFlags_);
    window_->setWindowStates(savedStates_ & ~Qt::WindowMinimized);
    if (!(savedStates_ & (Qt::WindowFullScreen | Qt::WindowMaximized))) {
        window_->setGeometry(savedGeometry_);
    }
    window_->show();
    asserting_ = false;
}

void MainWindowGuard::setMinimizeButtonEnabled(bool enabled)
{
    if (!window_ || locked_) {
        // A locked window never has one; unlocking brings back the saved flags.
        if (locked_) {
            savedFlags_.setFlag(Qt::WindowMinimizeButtonHint, enabled);
        }
        return;
    }
    window_->setFlag(Qt::WindowMinimizeButtonHint, enabled);
    if (!enabled) {
        window_->setFlag(Qt::CustomizeWindowHint, true);
    }
}

void MainWindowGuard::bringToFront()
{
    if (locked_) {
        assertLock();
    }
}

void MainWindowGuard::assertLock()
{
    if (!locked_ || !window_ || asserting_) {
        return;
    }
    asserting_ = true;
    if (window_->flags() != lockedFlags) {
        window_->setFlags(lockedFlags);
    }
    window_->showFullScreen();
    window_->raise();
    window_->requestActivate();
    showCovers();
    asserting_ = false;
    grabInput();
}

void MainWindowGuard::grabInput()
{
    // Only an X11 display lets a program hold the input; elsewhere the lock is the window.
    if (!locked_ || !window_ || QGuiApplication::platformName() != QStringLiteral("xcb"))
        return;
    const bool keyboard = window_->setKeyboardGrabEnabled(true);
    const bool pointer = window_->setMouseGrabEnabled(true);
    holdsInput_ = keyboard && pointer;
    if (holdsInput_) {
        grabRetry_.cancel();
        grabFailureLogged_ = false;
        return;
    }
    if (!grabFailureLogged_) {
        grabFailureLogged_ = true;
        LogService::instance().warnN(
            QStringLiteral("The lock cannot hold the keyboard and pointer yet (another "
                           "program holds them, or the window is not shown); trying again"),
            DocumentMap { { QStringLiteral("keyboard"), keyboard }, { QStringLiteral("pointer"), pointer } });
    }
    if (!grabRetry_.isActive())
        grabRetry_ = ClockSource::singleShot(grabRetryMs, this, [this] { grabInput(); });
}

void MainWindowGuard::releaseInput()
{
    grabRetry_.cancel();
    grabFailureLogged_ = false;
    if (window_ && holdsInput_) {
        window_->setKeyboardGrabEnabled(false);
        window_->setMouseGrabEnabled(false);
    }
    holdsInput_ = false;
}

void MainWindowGuard::assertLockSoon()
{
    if (assertPosted_) {
        return;
    }
    assertPosted_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            assertPosted_ = false;
            assertLock();
        },
        Qt::QueuedConnection);
}

void MainWindowGuard::showCovers()
{
    QScreen* own = window_->screen();
    if (covers_.empty()) {
        for (QScreen* screen : QGuiApplication::screens()) {
            if (screen != own) {
                covers_.push_back(std::make_unique<BlankCoverWindow>(screen));
            }
        }
    }
    for (const auto& cover : covers_) {
        cover->showFullScreen();
        cover->raise();
    }
}

bool MainWindowGuard::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != window_) {
        return QObject::eventFilter(watched, event);
    }
    switch (event->type()) {
    case QEvent::Close:
        event->ignore();
        Q_EMIT closeRequested();
        return true;
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (!quitShortcut_.isEmpty() && QKeySequence(key->keyCombination()) == quitShortcut_) {
            Q_EMIT quitShortcutPressed();
            return true;
        }
        break;
    }
    case QEvent::WindowStateChange:
        if (locked_ && !asserting_ && (window_->windowStates() & Qt::WindowMinimized)) {
            assertLockSoon();
        }
        break;
    case QEvent::Hide:
        if (locked_ && !asserting_) {
            assertLockSoon();
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace zentavo

#include "moc_main_window_guard.cpp"
