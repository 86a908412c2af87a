#pragma once

#include "foundation/timer_handle.h"

#include <QObject>

#include <functional>

class QWidget;

namespace zentavo {

// Runs work once a window's first frame is on screen: on the turn after the first paint of one
// of its widgets; on the next turn when the window is not shown or is on screen already; and
// at the latest `latestMs` after the call, should no paint come. For work a start must do that
// no one waits for, so the first frame does not wait for it either. Nothing runs when the
// window goes first.
class AfterFirstFrame : public QObject {
    Q_OBJECT

public:
    static constexpr qint64 latestMs = 1'000;

    // Owned by the window.
    static void run(QWidget& window, std::function<void()> work);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    AfterFirstFrame(QWidget& window, std::function<void()> work);
    void finishSoon();
    void finish();

    QWidget& window_;
    std::function<void()> work_;
    TimerHandle latest_;
    bool finishing_ = false;
};

} // namespace zentavo
