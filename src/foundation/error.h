#pragma once

#include <QString>

namespace zentavo {

// The failure of a write or call: a code from the set its maker states once, a message
// and an optional detail.
class Error {
public:
    Error(QString code, QString message, QString detail = {});

    const QString& code() const { return code_; }
    const QString& message() const { return message_; }
    const QString& detail() const { return detail_; }

    // "code: message", followed by " (detail)" when there is one.
    QString toString() const;

    bool operator==(const Error&) const = default;

private:
    QString code_;
    QString message_;
    QString detail_;
};

} // namespace zentavo
