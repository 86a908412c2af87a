#pragma once

#include "ui/automation/test_report.h"

#include <QWidget>

namespace zentavo {

// One step's line on the report pages: its status icon, its error (in red, when it has one,
// even an empty one), its kind with its duration ("1,234ms") and its values without the null
// ones, the empty lists and the objects left empty, one "key: value" line each.
class TestReportStepWidgetCustom : public QWidget {
    Q_OBJECT

public:
    explicit TestReportStepWidgetCustom(TestReportStep step, QWidget* parent = nullptr);

    // The values without null entries, empty lists and the objects left empty, at every depth.
    static DocumentMap prunedValues(const DocumentMap& values);
    // End minus start in whole milliseconds, "#,##0ms"; a step without an end counts 0.
    static QString durationText(const TestReportStep& step);

    const TestReportStep& step() const { return step_; }

private:
    TestReportStep step_;
};

} // namespace zentavo
