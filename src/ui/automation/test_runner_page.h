#pragma once

#include "ui/automation/test_definition.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace zentavo {

class FileChooser;
class FirebaseTestStore;
class TestControllerCustom;
class TestReportPageFrame;

// The runner's own page, opened over the program while the automation flag is on: the stored
// tests the runner can load, each with Run and Export, and Run all. A run starts once the page
// has closed, so the program is what is shown while it runs.
class TestRunnerPage : public QWidget {
    Q_OBJECT

public:
    static inline const QString route = QStringLiteral("/automation_tests");

    TestRunnerPage(FirebaseTestStore& store, TestControllerCustom& controller, FileChooser& files,
        QWidget* parent = nullptr);

    const std::optional<QList<TestDefinition>>& tests() const { return tests_; }

    QCoro::Task<void> load();
    void run(int index);
    void runAll();
    QCoro::Task<void> exportTest(int index);

Q_SIGNALS:
    // The list was read (or its read failed).
    void loaded();
    // An export ended (written, cancelled or failed).
    void exported(bool written);

private:
    void showEntry(QWidget* entry);
    // The list, under a note when there is one.
    void showTests(const QString& note = {});
    void closeThenRun(std::function<void(TestControllerCustom&)> start);

    FirebaseTestStore& store_;
    QPointer<TestControllerCustom> controller_;
    FileChooser& files_;
    TestReportPageFrame* frame_ = nullptr;
    QWidget* runAll_ = nullptr;
    QList<QWidget*> shown_;
    std::optional<QList<TestDefinition>> tests_;
};

} // namespace zentavo
