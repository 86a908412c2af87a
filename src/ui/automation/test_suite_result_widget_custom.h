#pragma once

#include "ui/automation/test_suite_report.h"

#include <QWidget>

class QVBoxLayout;

namespace zentavo {

// One test's line on the suite page, a card: passed or failed, the name and version, the suite
// (when it has one), and the passed and failed steps ("+3 | -1"). A tap shows or hides the
// test's steps, only when it has any.
class TestSuiteResultWidgetCustom : public QWidget {
    Q_OBJECT

public:
    // `expanded`: the steps shown from the start (a line a lazy list builds again).
    explicit TestSuiteResultWidgetCustom(
        TestSuiteResult result, bool expanded = false, QWidget* parent = nullptr);

    bool isExpandable() const { return !result_.steps.isEmpty(); }
    bool isExpanded() const { return expanded_; }
    // What a tap does.
    void toggle();

Q_SIGNALS:
    void expandedChanged(bool expanded);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    TestSuiteResult result_;
    bool expanded_ = false;
    QWidget* steps_ = nullptr;
};

} // namespace zentavo
