#pragma once

#include "foundation/timer_handle.h"

#include <QAbstractNativeEventFilter>
#include <QKeySequence>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QWindow>

#include <memory>
#include <optional>
#include <vector>

namespace zentavo {

class BlankCoverWindow;

// Watches over the program's main window, which the desktop root hands over. Closing it never
// closes it: the request is reported instead. While locked it is full screen, frameless, on
// top and without a minimise button, with blank covers on the other screens; minimising or
// hiding it is undone at once and every bring-to-front re-asserts all of it. Under X11 it also
// holds the keyboard and pointer (a grab), so no key (a window or desktop switch) and no click
// reaches another window. The grab is on the display's root window, which no program can unmap,
// and lets the lock's own windows have their input as usual: another program unmapping the lock
// (any X client may) takes neither the input nor, for long, the screen, for the lock maps its
// window again as soon as it is told, and raises it when another program's window covers it.
// The hold is checked again every grabRetryMs; a grab another program holds is tried again until
// it is taken, and one that cannot be taken for holdLossLimitMs is reported (inputHoldLost).
// Unlocking lets go of the input and gives back the window as it was.
class MainWindowGuard : public QObject, private QAbstractNativeEventFilter {
    Q_OBJECT
public:
    explicit MainWindowGuard(QObject* parent = nullptr);
    ~MainWindowGuard() override;

    // The window to guard; nullptr lets go of it (unlocking it first).
    void setWindow(QWindow* window);
    QWindow* window() const { return window_; }

    // The key sequence reported by quitShortcutPressed(); an empty one turns it off.
    void setQuitShortcut(const QKeySequence& sequence) { quitShortcut_ = sequence; }

    void lock();
    void unlock();
    bool isLocked() const { return locked_; }
    void setMinimizeButtonEnabled(bool enabled);
    // Re-asserts the lock while locked; nothing otherwise.
    void bringToFront();

    qsizetype coverCount() const { return static_cast<qsizetype>(covers_.size()); }
    // Whether the lock holds the keyboard and pointer now.
    bool holdsInput() const { return holdsInput_; }
    static constexpr qint64 grabRetryMs = 250;
    // How long the lock may go without the keyboard and pointer before it says so.
    static constexpr qint64 holdLossLimitMs = 2'000;

Q_SIGNALS:
    void closeRequested();
    void quitShortcutPressed();
    // The lock has not held the keyboard and pointer for holdLossLimitMs (another program holds
    // them); told once until it holds them again or is unlocked.
    void inputHoldLost();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    void assertLock();
    void assertLockSoon();
    void showCovers();
    void grabInput();
    void releaseInput();
    void watchDisplay();
    void unwatchDisplay();
    // Maps the lock's windows another program unmapped; gives the keyboard focus to the lock.
    void remapAndFocus();
    void refocusWithinGrab();
    // Whether a window of the program over the lock's own (a dialog of it, a popup, a notice)
    // is shown, which raising the lock would hide.
    bool otherProgramWindowShown() const;
    bool isLockWindow(quint32 id) const;

    QPointer<QWindow> window_;
    QKeySequence quitShortcut_;
    bool locked_ = false;
    bool asserting_ = false;
    bool assertPosted_ = false;
    Qt::WindowFlags savedFlags_;
    Qt::WindowStates savedStates_;
    QRect savedGeometry_;
    std::vector<std::unique_ptr<BlankCoverWindow>> covers_;
    bool holdsInput_ = false;
    bool grabFailureLogged_ = false;
    // Since when (the timers' clock) the lock has tried to hold the input without it.
    std::optional<qint64> holdFailingSinceMs_;
    bool holdLossTold_ = false;
    bool watchingDisplay_ = false;
    // The display's root window, where the grab is, and the lock's window whose changes of
    // visibility are asked for, with the events it asked for before.
    quint32 root_ = 0;
    quint32 watchedWindow_ = 0;
    quint32 watchedWindowMask_ = 0;
    // The lock's windows another program unmapped, by X window id.
    std::vector<quint32> unmapped_;
    TimerHandle holdCheck_;
};

} // namespace zentavo
