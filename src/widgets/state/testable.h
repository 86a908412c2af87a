#pragma once

#include <QString>
#include <QVariant>
#include <optional>

namespace zentavo {

// What a kit widget tells the automation runner about itself: the value it shows, how a test
// step sets a value, and its current error. Each reader and setter swallows its own failures.
class Testable {
public:
    virtual ~Testable() = default;
    virtual std::optional<QString> testValue() const { return std::nullopt; }
    // False when the widget takes no values or the value did not apply.
    virtual bool setTestValue(const QVariant& value)
    {
        Q_UNUSED(value);
        return false;
    }
    virtual std::optional<QString> testError() const { return std::nullopt; }
};

} // namespace zentavo
