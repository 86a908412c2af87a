#pragma once

#include "foundation/text_form.h"

#include <QString>

#include <optional>
#include <utility>

namespace zentavo {

// The outcome of a computation that reports instead of throwing (free time, paid time,
// multipliers, whether time is left): whether it succeeded, a short human-readable
// message ("" when there is nothing to say), the value produced on success and a short
// machine-readable reason on failure (for example "out_mode_time").
template <class T> class Result {
public:
    explicit Result(bool isSucceed, QString message = {}, std::optional<T> body = std::nullopt,
        std::optional<QString> errorBody = std::nullopt)
        : m_isSucceed(isSucceed)
        , m_message(std::move(message))
        , m_body(std::move(body))
        , m_errorBody(std::move(errorBody))
    {
    }

    bool isSucceed() const { return m_isSucceed; }
    const QString& message() const { return m_message; }
    const std::optional<T>& body() const { return m_body; }
    const std::optional<QString>& errorBody() const { return m_errorBody; }

    // Equal when isSucceed, message, body and errorBody are, compared in that order.
    bool operator==(const Result&) const = default;

    // "Result{isSucceed: true, message: , body: 5, errorBody: null}"
    QString toString() const
    {
        return QStringLiteral("Result{isSucceed: ") + textFormOf(m_isSucceed) + QStringLiteral(", message: ")
            + m_message + QStringLiteral(", body: ") + textFormOf(m_body) + QStringLiteral(", errorBody: ")
            + textFormOf(m_errorBody) + QLatin1Char('}');
    }

private:
    // The declaration order is the comparison order.
    bool m_isSucceed;
    QString m_message;
    std::optional<T> m_body;
    std::optional<QString> m_errorBody;
};

} // namespace zentavo
