/*
 * Carries either a result or an Error back to the caller, and throws StateError when the side that
 * is not held is read. Callers test ok() first, then take the value or the error. The void form
 * keeps just an optional Error, whose absence means success.
 */
#pragma once

#include "foundation/error.h"
#include "foundation/state_error.h"

#include <optional>
#include <utility>
#include <variant>

namespace zentavo {

// The result of a write or call: a value or an Error. Writes and calls return
// QCoro::Task<Outcome<T>>.
template <class T> class [[nodiscard]] Outcome {
public:
    Outcome(const T& value)
        : state_(std::in_place_index<0>, value)
    {
    }
    Outcome(T&& value)
        : state_(std::in_place_index<0>, std::move(value))
    {
    }
    // Implicit, like the value constructors, so a function can return a plain value or an Error
    // directly.
    Outcome(Error error)
        : state_(std::in_place_index<1>, std::move(error))
    {
    }

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }

    // Throw StateError when the outcome is a failure.
    const T& value() const
    {
        requireOk();
        return std::get<0>(state_);
    }
    T& value()
    {
        requireOk();
        return std::get<0>(state_);
    }
    // Moves the value out, so call it once: ok() stays true afterwards, but the value left behind
    // is moved-from.
    T takeValue()
    {
        requireOk();
        return std::move(std::get<0>(state_));
    }

    // Throws StateError when the outcome is a success.
    const Error& error() const
    {
        if (ok()) {
            throw StateError(QStringLiteral("Outcome holds a value, not an error"));
        }
        return std::get<1>(state_);
    }

    bool operator==(const Outcome&) const = default;

private:
    // Guards the value accessors; the exception carries the error's own text, so the cause isn't
    // lost.
    void requireOk() const
    {
        if (!ok()) {
            throw StateError(QStringLiteral("Outcome failed: ") + std::get<1>(state_).toString());
        }
    }

    // Index 0 is the value and index 1 the error; ok() and the accessors rely on this order.
    std::variant<T, Error> state_;
};

template <> class [[nodiscard]] Outcome<void> {
public:
    // A success.
    Outcome() = default;
    Outcome(Error error)
        : error_(std::move(error))
    {
    }

    static Outcome success() { return Outcome(); }

    bool ok() const { return !error_.has_value(); }
    explicit operator bool() const { return ok(); }

    const Error& error() const
    {
        if (ok()) {
            throw StateError(QStringLiteral("Outcome is a success, not an error"));
        }
        return *error_;
    }

    bool operator==(const Outcome&) const = default;

private:
    std::optional<Error> error_;
};

} // namespace zentavo
