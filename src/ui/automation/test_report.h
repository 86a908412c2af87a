#pragma once

#include "foundation/document_map.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace zentavo {

// One started step of a run: its kind, when it started and ended (milliseconds since the epoch),
// its error (none when it passed; the error's text, which may be empty, otherwise) and its values.
struct TestReportStep {
    QString id {};
    qint64 startMs = 0;
    std::optional<qint64> endMs {};
    std::optional<QString> error {};
    DocumentMap values {};

    bool operator==(const TestReportStep&) const = default;
};

// A picture captured during a run, with its caption.
struct TestReportImage {
    QString id {};
    QByteArray png {};

    bool operator==(const TestReportImage&) const = default;
};

// What one run of a test came to: its steps in the order they started, the pictures captured,
// and the exception that ended it, when one did.
struct TestReport {
    std::optional<QString> name {};
    std::optional<QString> suiteName {};
    qint64 version = 0;
    QList<TestReportStep> steps {};
    QList<TestReportImage> images {};
    // "Exception in test: " and the error, when the test ended with one.
    std::optional<QString> runtimeException {};

    bool operator==(const TestReport&) const = default;

    void startStep(const QString& id, const DocumentMap& values, qint64 nowMs);
    // Ends the step started last.
    void endStep(const std::optional<QString>& error, qint64 nowMs);
    // The steps that ended without an error.
    int passedSteps() const;
    // No exception and no step with an error.
    bool success() const;
};

} // namespace zentavo
