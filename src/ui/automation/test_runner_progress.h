#pragma once

#include <QPointer>
#include <QWidget>

class QProgressBar;

namespace zentavo {

class TestControllerCustom;

// The runner's strip at the bottom of the program while a run goes on: how far the current
// test's steps have come, and a button that cancels the run. Hidden between runs; it shows
// neither the runner's status nor the step's text.
class TestRunnerProgress : public QWidget {
    Q_OBJECT

public:
    explicit TestRunnerProgress(TestControllerCustom& controller, QWidget* parent = nullptr);

    QProgressBar* bar() const { return bar_; }

private:
    QPointer<TestControllerCustom> controller_;
    QProgressBar* bar_ = nullptr;
};

} // namespace zentavo
