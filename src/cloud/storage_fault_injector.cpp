/*
 * Keeps planned failures in call order and hands each out once to the first operation of the same
 * kind.
 */
#include "cloud/storage_fault_injector.h"

namespace zentavo {

void StorageFaultInjector::failNext(Operation operation, const QString& code)
{
    planned_.append({ operation, code });
}

std::optional<Error> StorageFaultInjector::take(Operation operation)
{
    // With Upload, List, List planned, take(List) removes the second entry and leaves the others
    // in order.
    for (qsizetype i = 0; i < planned_.size(); ++i) {
        if (planned_.at(i).first == operation) {
            const QString code = planned_.takeAt(i).second;
            return Error(code, QStringLiteral("Planned storage failure"));
        }
    }
    return std::nullopt;
}

void StorageFaultInjector::clear()
{
    planned_.clear();
    uploadStepDelayMs_ = 0;
}

} // namespace zentavo
