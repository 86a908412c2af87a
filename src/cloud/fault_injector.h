#pragma once

#include "foundation/error.h"

#include <QList>
#include <QString>

#include <optional>

namespace zentavo {

// Test interface of the store: operations that fail on demand. A planned failure matches
// the next operation of its kind whose document or collection path starts with the prefix;
// it fails at once or after a delay on the clock source, and nothing is applied.
class FaultInjector {
public:
    enum class Operation { Get, Query, Write, Listen, NetworkToggle };

    struct Fault {
        Error error;
        qint64 delayMs = 0;
        // False for a write only held back: it goes through after the delay.
        bool fails = true;
    };

    // code is one of StoreErrorCode.
    void failNext(Operation operation, const QString& pathPrefix, const QString& code, qint64 delayMs = 0);
    // Holds the next write to a document under the prefix back by this many milliseconds of
    // the clock source, then commits it as usual (a race between two programs, in a test).
    void delayNextWrite(const QString& pathPrefix, qint64 delayMs);
    // The planned failure for this operation and path, taken out of the plan.
    std::optional<Fault> take(Operation operation, const QString& path);
    // The first planned write failure matching any of the paths, taken out of the plan.
    std::optional<Fault> takeForWrites(const QStringList& paths);

    // Holds every listener delivery back by this many milliseconds of the clock source.
    void setDeliveryDelay(qint64 delayMs);
    qint64 deliveryDelay() const { return owner_ != nullptr ? owner_->deliveryDelay() : deliveryDelayMs_; }

    void clear();
    // Whether any failure or hold-back is planned (the callers skip their work otherwise).
    bool hasPlanned() const { return owner_ != nullptr ? owner_->hasPlanned() : !planned_.isEmpty(); }

    // From now on every call is answered from the owner's plan: the engines inside a store
    // made of other stores fail as the outer store's plan says. The owner outlives this one.
    void follow(FaultInjector& owner) { owner_ = &owner; }

private:
    struct Planned {
        Operation operation;
        QString pathPrefix;
        Fault fault;
    };

    QList<Planned> planned_;
    qint64 deliveryDelayMs_ = 0;
    FaultInjector* owner_ = nullptr;
};

} // namespace zentavo
