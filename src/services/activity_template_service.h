#pragma once

#include "cloud/staged_writes.h"
#include "foundation/outcome.h"
#include "foundation/stream.h"
#include "model/activity_template.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace zentavo {

class CollectionReference;
class DocumentDatabase;
class FirestoreProvider;
class LogService;
class SelectedIdsSource;

// The selected account's activity catalogue ("accounts"/a/"activity_templates"). The path is
// made from the selection at each call, so a switch of account needs nothing here; without
// an account nothing is written and there is no live list.
class ActivityTemplateService {
public:
    ActivityTemplateService(FirestoreProvider& provider, SelectedIdsSource& ids, LogService& log);

    // Every template of the account, in delivery order.
    std::optional<Stream<QList<ActivityTemplate>>> activityTemplatesStream() const;

    // Replaces the document. A template that could not be read is refused: writing it back
    // would overwrite the stored one.
    [[nodiscard]] QCoro::Task<Outcome<void>> set(const QString& id, const ActivityTemplate& activityTemplate);
    template <class Writes>
    [[nodiscard]] Outcome<void> set(
        const QString& id, const ActivityTemplate& activityTemplate, StagedWrites<Writes>& writes) const;
    [[nodiscard]] QCoro::Task<Outcome<void>> remove(const QString& id);

private:
    std::optional<CollectionReference> collection() const;

    std::shared_ptr<DocumentDatabase> database_;
    SelectedIdsSource& ids_;
    LogService& log_;
};

} // namespace zentavo
