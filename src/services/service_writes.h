#pragma once

#include "cloud/collection_reference.h"
#include "foundation/document_map.h"
#include "foundation/outcome.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>
#include <utility>

namespace zentavo {

class LogService;

// How the family stores hand a write back: the pending outcome of the store, passed on
// unchanged, with a failure also logged under the store's {methodName, className}.
class ServiceWrites {
public:
    ServiceWrites() = delete;

    // The write's own outcome; a failure is logged first.
    [[nodiscard]] static QCoro::Task<Outcome<void>> logged(
        QCoro::Task<Outcome<void>> write, LogService& log, QString className, QString methodName);
    // The write made on the collection, logged as above; refused without a collection (no
    // account selected), writing nothing.
    template <class Write>
    [[nodiscard]] static QCoro::Task<Outcome<void>> onCollection(
        const std::optional<CollectionReference>& collection, LogService& log, const QString& className,
        const QString& methodName, Write&& write)
    {
        if (!collection) {
            return ready(noAccount());
        }
        return logged(std::forward<Write>(write)(*collection), log, className, methodName);
    }
    // A write staged into a caller's batch or store transaction on the collection; refused
    // without a collection (no account selected), staging nothing. The caller's commit
    // reports the write itself.
    template <class Stage>
    [[nodiscard]] static Outcome<void> stagedOn(
        const std::optional<CollectionReference>& collection, Stage&& stage)
    {
        if (!collection) {
            return noAccount();
        }
        std::forward<Stage>(stage)(*collection);
        return {};
    }
    // An outcome that is already there (a refusal made before anything was written).
    [[nodiscard]] static QCoro::Task<Outcome<void>> ready(Outcome<void> outcome);
    // The refusal of a store write made while no account is selected: nothing is written.
    static Error noAccount();
    // {methodName, className}, the extra information of every store log line.
    static DocumentMap logInfo(const QString& className, const QString& methodName);
};

} // namespace zentavo
