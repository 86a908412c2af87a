#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QStringList>
#include <QTimer>

class QWidget;

namespace zentavo {

// Drives the running program along a road of steps, as a person would: it clicks visible
// controls found by their test id (object name) at their centre, through the window system's
// input path, once nothing lies over them and they have held still for a moment. The memory
// and idle benchmark walks the real program through a parent's use this way; the road is made
// only when the environment names a file of steps (ZENTAVO_BENCH_ROAD).
//
// One step a line; empty lines and lines starting with '#' are skipped:
//     click <test id>     the control of that id (an id ending in '*': the first visible one
//                         starting with what stands before it)
//     wait <test id>      until a control of that id shows
//     gone <test id>      until none shows
//     pause <ms>          a person's pause
//     mark <text>         nothing but its line: a place on the road the reader looks for
// After each step it tells "zentavo: road step <n>: <step>" on the standard error; at the end
// "zentavo: road done", or "zentavo: road blocked at <step>; shown: <test ids>" when a step
// did not come through within its time, and it walks no further.
class ScriptedRoad : public QObject {
    Q_OBJECT

public:
    static inline const char* const environmentName = "ZENTAVO_BENCH_ROAD";
    static constexpr int defaultStepTimeoutMs = 60'000;
    static constexpr int pollMs = 100;

    // The road of the file the environment names, started, or nullptr when it names none (or
    // the file cannot be read, which it tells).
    static ScriptedRoad* installIfAsked(QObject* parent);

    // A step that has not come through within `stepTimeoutMs` blocks the road.
    explicit ScriptedRoad(
        const QStringList& steps, QObject* parent = nullptr, int stepTimeoutMs = defaultStepTimeoutMs);

    void start();
    // The visible control of that test id (or prefix ending in '*') in any window, or nullptr.
    static QWidget* find(const QString& testId);

Q_SIGNALS:
    // The road has ended: walked to its end, or blocked at a step.
    void finished(bool walked);

private:
    void poll();
    // Whether the current step came through on this poll.
    bool tryStep(const QString& kind, const QString& argument);
    bool tryClick(const QString& testId);
    void end(bool walked);

    QStringList steps_;
    int stepTimeoutMs_;
    qsizetype next_ = 0;
    qint64 stepStartedMs_ = 0;
    qint64 pauseUntilMs_ = 0;
    // The click's control and where it was on the last poll: it is clicked once it is still.
    QPointer<QWidget> aimed_;
    QPoint aimedAt_;
    // What kept the last click from its control ("" for nothing known), told when it blocks.
    QString hindrance_;
    ulong timestamp_ = 0;
    // The road paces itself by the real time a person takes, not by the program's clock.
    QElapsedTimer clock_;
    QTimer poller_;
};

} // namespace zentavo
