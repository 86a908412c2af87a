#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <source_location>

namespace zentavo {

// Tells on the standard error what woke the main thread each time its event loop had slept:
// a line "zentavo: woke <n> for <cause>", where <n> counts the thread's sleeps (voluntary
// context switches) from that wait until the loop next slept while waiting, so the sleeps
// inside the handlers (a disk sync, the painting threads, a reply from the display) and in
// waits that came back at once count with what woke it; and the cause is what the loop handled
// first: the timers of the clock source that fired, by the file and line that started them, or
// else the event's type, its receiver's class and that of the receiver's parent (a socket
// notifier of the file watcher, a queued call to the store). A wake-up is told when the next
// one begins. The memory and idle benchmark counts these lines over its idle time; the reporter
// is made only when the environment holds ZENTAVO_REPORT_WAKEUPS, and then costs a system call
// per event.
class WakeUpReporter : public QObject {
    Q_OBJECT

public:
    static inline const char* const environmentName = "ZENTAVO_REPORT_WAKEUPS";

    // A reporter watching the application, or nullptr when the environment does not ask for one.
    static WakeUpReporter* installIfAsked(QObject* parent);

    explicit WakeUpReporter(QObject* parent = nullptr);
    ~WakeUpReporter() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static void timerFired(const std::source_location& where);
    void tell(long sleepsUntil);

    // The thread's sleeps when its loop last began to wait, and whether it has handled nothing
    // since.
    long sleepsAtWait_ = 0;
    bool waiting_ = false;
    // The wake-up being followed: the sleeps before it, what was handled first, and the clock's
    // timers that fired.
    long sleepsBefore_ = 0;
    QString firstEvent_;
    QStringList timers_;
};

} // namespace zentavo
