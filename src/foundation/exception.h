#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

namespace zentavo {

// Base of the exceptions the program raises towards a caller. The message is the text
// the caller sees; what() gives it in UTF-8.
class Exception : public std::exception {
public:
    explicit Exception(QString message);

    const QString& message() const noexcept { return message_; }
    const char* what() const noexcept override;

private:
    QString message_;
    QByteArray utf8_;
};

} // namespace zentavo
