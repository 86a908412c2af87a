/*
 * Keeps a plan of faults that take() consumes, oldest match first and each one once. After
 * follow(), planning, taking and clearing all go to the owner, and the local plan is no longer
 * consulted.
 */
#include "cloud/fault_injector.h"

#include "cloud/store_error.h"

#include <QStringList>

namespace zentavo {

void FaultInjector::failNext(
    Operation operation, const QString& pathPrefix, const QString& code, qint64 delayMs)
{
    if (owner_ != nullptr) {
        owner_->failNext(operation, pathPrefix, code, delayMs);
        return;
    }
    planned_.append(Planned { operation, pathPrefix,
        Fault { StoreError::make(code, QStringLiteral("Injected failure")), delayMs } });
}

void FaultInjector::delayNextWrite(const QString& pathPrefix, qint64 delayMs)
{
    if (owner_ != nullptr) {
        owner_->delayNextWrite(pathPrefix, delayMs);
        return;
    }
    // The error is left empty because fails is false: this entry only carries a delay.
    planned_.append(
        Planned { Operation::Write, pathPrefix, Fault { Error(QString(), QString()), delayMs, false } });
}

void FaultInjector::setDeliveryDelay(qint64 delayMs)
{
    if (owner_ != nullptr) {
        owner_->setDeliveryDelay(delayMs);
        return;
    }
    deliveryDelayMs_ = delayMs;
}

std::optional<FaultInjector::Fault> FaultInjector::take(Operation operation, const QString& path)
{
    if (owner_ != nullptr) {
        return owner_->take(operation, path);
    }
    for (qsizetype i = 0; i < planned_.size(); ++i) {
        // A plain text prefix, not a whole segment: "users/a" also matches "users/ab".
        if (planned_.at(i).operation == operation && path.startsWith(planned_.at(i).pathPrefix)) {
            // Copied before removeAt, which destroys the planned entry.
            Fault fault = planned_.at(i).fault;
            planned_.removeAt(i);
            return fault;
        }
    }
    return std::nullopt;
}

std::optional<FaultInjector::Fault> FaultInjector::takeForWrites(const QStringList& paths)
{
    // Path order wins over plan order: with faults planned for b and then a, the paths a, b yield
    // a's fault, and b's stays planned.
    for (const QString& path : paths) {
        if (std::optional<Fault> fault = take(Operation::Write, path)) {
            return fault;
        }
    }
    return std::nullopt;
}

void FaultInjector::clear()
{
    if (owner_ != nullptr) {
        owner_->clear();
        return;
    }
    planned_.clear();
    deliveryDelayMs_ = 0;
}

} // namespace zentavo
