#include "host/main_window_guard.h"

#include "foundation/clock_source.h"
#include "foundation/log_service.h"
#include "host/blank_cover_window.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>

namespace zentavo {

namespace {

constexpr Qt::WindowFlags lockedFlags = Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint
    | Qt::CustomizeWindowHint | Qt::WindowTitleHint;

bool onX11()
{
    return QGuiApplication::platformName() == QStringLiteral("xcb");
}

xcb_connection_t* x11Connection()
{
    auto* app = qGuiApp;
    auto* x11 = app ? app->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// An xcb reply, freed as xcb asks.
template <typename Reply> struct XcbReply {
    explicit XcbReply(Reply* reply)
        : reply(reply)
    {
    }
    ~XcbReply() { std::free(reply); }
    XcbReply(const XcbReply&) = delete;
    XcbReply& operator=(const XcbReply&) = delete;
    Reply* operator->() const { return reply; }
    explicit operator bool() const { return reply != nullptr; }
    Reply* reply;
};

// The X id of a window that has one already; 0 for one not created on the display yet.
quint32 x11IdOf(const QWindow* window)
{
    return window && window->handle() ? static_cast<quint32>(window->winId()) : 0;
}

} // namespace

MainWindowGuard::MainWindowGuard(QObject* parent)
    : QObject(parent)
{
}

MainWindowGuard::~MainWindowGuard()
{
    // The grab is the program's until it lets go, whatever becomes of the window.
    releaseInput();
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
    if (onX11()) {
        // Full screen is the window manager's to give; without one (or with one ended) the
        // window takes the screen itself.
        if (QScreen* screen = window_->screen(); screen && window_->geometry() != screen->geometry())
            window_->setGeometry(screen->geometry());
        watchDisplay();
        remapAndFocus();
    }
    grabInput();
}

void MainWindowGuard::grabInput()
{
    // Only an X11 display lets a program hold the input; elsewhere the lock is the window.
    if (!locked_ || !window_ || !onX11())
        return;
    xcb_connection_t* connection = x11Connection();
    if (!connection || root_ == 0)
        return;
    // On the root window, which stays viewable whatever happens to the lock's windows, with the
    // program's own windows getting their input as usual (owner events) and nothing else getting
    // any. Taking a grab the program holds already only confirms it.
    const XcbReply keyboardGrab(xcb_grab_keyboard_reply(connection,
        xcb_grab_keyboard(connection, 1, root_, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC),
        nullptr));
    const XcbReply pointerGrab(xcb_grab_pointer_reply(connection,
        xcb_grab_pointer(connection, 1, root_, 0, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC, XCB_NONE,
            XCB_NONE, XCB_CURRENT_TIME),
        nullptr));
    const bool keyboard = keyboardGrab && keyboardGrab->status == XCB_GRAB_STATUS_SUCCESS;
    const bool pointer = pointerGrab && pointerGrab->status == XCB_GRAB_STATUS_SUCCESS;
    const bool held = holdsInput_;
    holdsInput_ = keyboard && pointer;
    if (holdsInput_ && !held) {
        // Taking the keyboard tells the focused window it lost the focus to the grab, and the
        // toolkit then takes the program's window for inactive: Tab would move nothing and no
        // focus ring would show. Giving the focus back within the grab makes it active again.
        refocusWithinGrab();
    }
    if (holdsInput_) {
        grabFailureLogged_ = false;
        holdFailingSinceMs_.reset();
        holdLossTold_ = false;
        return;
    }
    if (!grabFailureLogged_) {
        grabFailureLogged_ = true;
        LogService::instance().warnN(
            QStringLiteral("The lock cannot hold the keyboard and pointer yet (another "
                           "program holds them, or the window is not shown); trying again"),
            DocumentMap { { QStringLiteral("keyboard"), keyboard }, { QStringLiteral("pointer"), pointer } });
    }
    const qint64 now = ClockSource::instance().elapsedMs();
    if (!holdFailingSinceMs_) {
        holdFailingSinceMs_ = now;
    } else if (!holdLossTold_ && now - *holdFailingSinceMs_ >= holdLossLimitMs) {
        holdLossTold_ = true;
        LogService::instance().warnN(QStringLiteral("The lock has not held the keyboard and pointer for %1 s")
                                         .arg(holdLossLimitMs / 1000),
            DocumentMap { { QStringLiteral("keyboard"), keyboard }, { QStringLiteral("pointer"), pointer } });
        Q_EMIT inputHoldLost();
    }
}

void MainWindowGuard::releaseInput()
{
    // A grab of one of the two is let go of as well.
    const bool grabbing = watchingDisplay_;
    unwatchDisplay();
    grabFailureLogged_ = false;
    holdFailingSinceMs_.reset();
    holdLossTold_ = false;
    if (grabbing) {
        if (xcb_connection_t* connection = x11Connection()) {
            xcb_ungrab_keyboard(connection, XCB_CURRENT_TIME);
            xcb_ungrab_pointer(connection, XCB_CURRENT_TIME);
            xcb_flush(connection);
        }
    }
    holdsInput_ = false;
}

void MainWindowGuard::watchDisplay()
{
    xcb_connection_t* connection = x11Connection();
    const quint32 id = x11IdOf(window_);
    if (!connection || id == 0)
        return;
    if (!watchingDisplay_) {
        watchingDisplay_ = true;
        QCoreApplication::instance()->installNativeEventFilter(this);
        holdCheck_ = ClockSource::periodic(grabRetryMs, this, [this] {
            watchDisplay();
            remapAndFocus();
            grabInput();
        });
    }
    if (id == watchedWindow_)
        return;
    // The window's changes of visibility (another window over it) come as well as what the
    // toolkit asked for.
    const XcbReply tree(xcb_query_tree_reply(connection, xcb_query_tree(connection, id), nullptr));
    const XcbReply attributes(
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, id), nullptr));
    if (!tree || !attributes)
        return;
    root_ = tree->root;
    watchedWindow_ = id;
    watchedWindowMask_ = attributes->your_event_mask;
    const quint32 mask = watchedWindowMask_ | XCB_EVENT_MASK_VISIBILITY_CHANGE;
    xcb_change_window_attributes(connection, id, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection);
}

void MainWindowGuard::unwatchDisplay()
{
    holdCheck_.cancel();
    unmapped_.clear();
    if (!watchingDisplay_)
        return;
    watchingDisplay_ = false;
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeNativeEventFilter(this);
    xcb_connection_t* connection = x11Connection();
    if (connection && watchedWindow_ != 0 && watchedWindow_ == x11IdOf(window_)) {
        xcb_change_window_attributes(connection, watchedWindow_, XCB_CW_EVENT_MASK, &watchedWindowMask_);
        xcb_flush(connection);
    }
    watchedWindow_ = 0;
}

void MainWindowGuard::refocusWithinGrab()
{
    xcb_connection_t* connection = x11Connection();
    if (!connection)
        return;
    const XcbReply focus(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    quint32 target = x11IdOf(window_);
    for (const QWindow* window : QGuiApplication::allWindows()) {
        if (focus && x11IdOf(window) != 0 && x11IdOf(window) == focus->focus)
            target = focus->focus;
    }
    if (target == 0)
        return;
    // The focus has to move for the window to hear of it again: away to the pointer's root
    // and back, both within the program's grab, so no other program gets a key meanwhile.
    xcb_set_input_focus(
        connection, XCB_INPUT_FOCUS_POINTER_ROOT, XCB_INPUT_FOCUS_POINTER_ROOT, XCB_CURRENT_TIME);
    xcb_set_input_focus(connection, XCB_INPUT_FOCUS_PARENT, target, XCB_CURRENT_TIME);
    xcb_flush(connection);
}

void MainWindowGuard::remapAndFocus()
{
    xcb_connection_t* connection = x11Connection();
    const quint32 id = x11IdOf(window_);
    if (!locked_ || !connection || id == 0)
        return;
    // Only what the program shows: a window it hid itself stays for the toolkit to show.
    const auto remap = [&](const QWindow* window) {
        const quint32 windowId = x11IdOf(window);
        if (window->isVisible() && std::ranges::find(unmapped_, windowId) != unmapped_.end())
            xcb_map_window(connection, windowId);
    };
    remap(window_);
    for (const auto& cover : covers_)
        remap(cover.get());
    unmapped_.clear();
    // The keys go where the focus is: to the lock, unless another of the program's windows (a
    // dialog over it) has it; a key for another program's window reaches nobody.
    const XcbReply focus(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    const XcbReply attributes(
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, id), nullptr));
    bool focusInProgram = false;
    if (focus) {
        for (const QWindow* window : QGuiApplication::allWindows())
            focusInProgram = focusInProgram || (x11IdOf(window) != 0 && x11IdOf(window) == focus->focus);
    }
    if (focus && !focusInProgram && attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE)
        xcb_set_input_focus(connection, XCB_INPUT_FOCUS_PARENT, id, XCB_CURRENT_TIME);
    xcb_flush(connection);
}

bool MainWindowGuard::otherProgramWindowShown() const
{
    for (const QWindow* window : QGuiApplication::topLevelWindows()) {
        const Qt::WindowType type = window->type();
        const bool over = window->transientParent() == window_ || type == Qt::Popup || type == Qt::ToolTip;
        if (window != window_ && over && window->isVisible() && !isLockWindow(x11IdOf(window)))
            return true;
    }
    return false;
}

bool MainWindowGuard::isLockWindow(quint32 id) const
{
    if (id == 0)
        return false;
    if (id == x11IdOf(window_))
        return true;
    return std::ranges::any_of(covers_, [id](const auto& cover) { return x11IdOf(cover.get()) == id; });
}

bool MainWindowGuard::nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result)
{
    Q_UNUSED(result);
    if (!locked_ || eventType != QByteArrayLiteral("xcb_generic_event_t"))
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    switch (event->response_type & 0x7f) {
    case XCB_UNMAP_NOTIFY: {
        // Another program may unmap any window of the display; the toolkit still counts it shown.
        const auto* unmap = static_cast<const xcb_unmap_notify_event_t*>(message);
        if (unmap->event == unmap->window && isLockWindow(unmap->window)) {
            unmapped_.push_back(unmap->window);
            assertLockSoon();
        }
        break;
    }
    case XCB_VISIBILITY_NOTIFY: {
        const auto* visibility = static_cast<const xcb_visibility_notify_event_t*>(message);
        if (visibility->window == x11IdOf(window_) && visibility->state != XCB_VISIBILITY_UNOBSCURED
            && !otherProgramWindowShown())
            assertLockSoon();
        break;
    }
    default:
        break;
    }
    // The toolkit sees every event as well.
    return false;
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
