#pragma once

#include <QElapsedTimer>
#include <QObject>

namespace zentavo {

// Tells on the standard error, once, when the program has painted its first frame: the line
// "zentavo: first frame after <ms> ms", counted from the reporter's making. The memory and
// start-up benchmark reads it from the real program; it is made only when the environment
// holds ZENTAVO_REPORT_FIRST_FRAME.
class FirstFrameReporter : public QObject {
    Q_OBJECT

public:
    static inline const char* const environmentName = "ZENTAVO_REPORT_FIRST_FRAME";

    // A reporter watching the application, or nullptr when the environment does not ask for one.
    static FirstFrameReporter* installIfAsked(QObject* parent);

    explicit FirstFrameReporter(QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QElapsedTimer clock_;
    bool painted_ = false;
};

} // namespace zentavo
