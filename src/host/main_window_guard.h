#pragma once

#include "foundation/timer_handle.h"

#include <QKeySequence>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QWindow>

#include <memory>
#include <vector>

namespace zentavo {

class BlankCoverWindow;

// Watches over the program's main window, which the desktop root hands over. Closing it never
// closes it: the request is reported instead. While locked it is full screen, frameless, on
// top and without a minimise button, with blank covers on the other screens; minimising or
// hiding it is undone at once and every bring-to-front re-asserts all of it. Under X11 it also
// holds the keyboard and pointer (a grab), so no key (a window or desktop switch) and no click
// reaches another window; a grab another program holds is tried again until it is taken.
// Unlocking lets go of the input and gives back the window as it was.
class MainWindowGuard : public QObject {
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

Q_SIGNALS:
    void closeRequested();
    void quitShortcutPressed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void assertLock();
    void assertLockSoon();
    void showCovers();
    void grabInput();
    void releaseInput();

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
    TimerHandle grabRetry_;
};

} // namespace zentavo
