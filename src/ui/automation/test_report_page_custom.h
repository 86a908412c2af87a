#pragma once

#include "ui/automation/test_report.h"

#include <QPointer>
#include <QWidget>

namespace zentavo {

class TestControllerCustom;
class ZtIconButton;

// The result of one test run: the exception that ended it, or a ring of its passed steps with
// its name, suite and version; then each step and each picture captured. "RUN TEST AGAIN" runs
// the controller's current test again after a reset, when that test has steps.
class TestReportPageCustom : public QWidget {
    Q_OBJECT

public:
    TestReportPageCustom(TestReport report, TestControllerCustom* controller, QWidget* parent = nullptr);

    const TestReport& report() const { return report_; }
    // The "RUN TEST AGAIN" button; none when the current test has no steps.
    ZtIconButton* runAgainButton() const { return runAgain_; }

private:
    QWidget* header();

    TestReport report_;
    QPointer<TestControllerCustom> controller_;
    ZtIconButton* runAgain_ = nullptr;
};

} // namespace zentavo
