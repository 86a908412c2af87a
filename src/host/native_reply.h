#pragma once

#include "foundation/document_value.h"
#include "foundation/error.h"

#include <QString>

namespace zentavo {

// The answer of one call to the native host: a value (null, flag, number, text, list or
// text-keyed map), or one of three failures: the host has no such method, the host reported
// an error of its own (code and message), or the call failed some other way.
class NativeReply {
public:
    enum class Kind { Value, NotImplemented, HostError, OtherFailure };

    // A null value: the host answered nothing.
    NativeReply() = default;

    static NativeReply value(DocumentValue value);
    static NativeReply notImplemented(const QString& channel, const QString& method);
    static NativeReply hostError(QString code, QString message);
    static NativeReply otherFailure(QString message);

    Kind kind() const { return kind_; }
    bool isValue() const { return kind_ == Kind::Value; }
    bool isFailure() const { return kind_ != Kind::Value; }
    bool isHostError() const { return kind_ == Kind::HostError; }

    // Null for a failure.
    const DocumentValue& result() const { return value_; }
    // The host's own code for a host error; a fixed code for the other failures.
    const QString& code() const { return code_; }
    const QString& message() const { return message_; }

    // The failure as the program's error (code and message); a value gives an error with an
    // empty code, which callers never ask for.
    Error toError() const;

    bool operator==(const NativeReply&) const = default;

    static inline const QString notImplementedCode = QStringLiteral("not_implemented");
    static inline const QString otherFailureCode = QStringLiteral("host_call_failed");

private:
    Kind kind_ = Kind::Value;
    DocumentValue value_;
    QString code_;
    QString message_;
};

} // namespace zentavo
