#pragma once

#include <QString>
#include <QStringList>
#include <QtMessageHandler>

namespace zentavo::testing {

// Collects the lines the process log writes, and Qt's own messages, while it lives; then
// gives the sink back to standard error and the message handler back to the one before.
class CapturedLog {
public:
    CapturedLog();
    ~CapturedLog();
    CapturedLog(const CapturedLog&) = delete;
    CapturedLog& operator=(const CapturedLog&) = delete;

    const QStringList& lines() const { return lines_; }
    // The lines that contain the text.
    qsizetype count(const QString& text) const;

private:
    QStringList lines_;
    QtMessageHandler previous_ = nullptr;
};

} // namespace zentavo::testing
