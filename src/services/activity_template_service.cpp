/*
 * Keeps the activity templates of the selected account in Firestore, with a live list, replacement
 * and removal. Each operation first resolves the collection from the current selection and ends
 * early when there is none. A replacement is either sent at once or staged into a batch or
 * transaction that the caller commits. Both forms refuse placeholders, but only the direct one
 * logs the refusal; the staged one leaves reporting to its caller.
 */
#include "services/activity_template_service.h"

#include "cloud/collection_reference.h"
#include "cloud/document_database.h"
#include "cloud/firestore_provider.h"
#include "foundation/log_service.h"
#include "services/account_collection.h"
#include "services/placeholder_refusal.h"
#include "services/record_stream.h"
#include "services/service_writes.h"

namespace zentavo {

namespace {

const QString activityTemplateServiceClassName = QStringLiteral("ActivityTemplateService");
const QString activityTemplateServiceCollectionName = QStringLiteral("activity_templates");
const QString activityTemplateServiceSetMethod = QStringLiteral("Set activity template");

} // namespace

// The provider is used only here to obtain the shared database. The id source and the log are kept
// as references and must outlive the service.
ActivityTemplateService::ActivityTemplateService(
    FirestoreProvider& provider, SelectedIdsSource& ids, LogService& log)
    : database_(provider.firestore())
    , ids_(ids)
    , log_(log)
{
}

std::optional<CollectionReference> ActivityTemplateService::collection() const
{
    return AccountCollection::of(database_, ids_, activityTemplateServiceCollectionName);
}

std::optional<Stream<QList<ActivityTemplate>>> ActivityTemplateService::activityTemplatesStream() const
{
    const QString methodName = QStringLiteral("activityTemplatesStream");
    const std::optional<CollectionReference> templates = collection();
    // A missing account is passed on as a missing query, so the decision to return no stream is
    // left to RecordStream::live.
    return RecordStream::live<ActivityTemplate>(
        activityTemplateServiceClassName + QLatin1Char('.') + methodName,
        templates ? std::optional<Query>(*templates) : std::nullopt,
        [](const DocumentSnapshot& document) {
            return ActivityTemplate::fromDocumentSnapshot(document.id(), document.data());
        },
        { &log_, activityTemplateServiceClassName, methodName, false });
}

template <class Writes>
Outcome<void> ActivityTemplateService::set(
    const QString& id, const ActivityTemplate& activityTemplate, StagedWrites<Writes>& writes) const
{
    const std::optional<CollectionReference> templates = collection();
    if (!templates) {
        return ServiceWrites::noAccount();
    }
    if (activityTemplate.isPlaceholder()) {
        return PlaceholderRefusal::of(id);
    }
    // Success here means that the write was staged; it takes effect only with the caller's commit.
    writes.set(templates->doc(id), activityTemplate.forRequest());
    return {};
}

// The template body is in this source file, so each kind of writes needs an instantiation here.
// Calling it with another kind would compile but fail to link.
template Outcome<void> ActivityTemplateService::set(
    const QString&, const ActivityTemplate&, StagedWrites<WriteBatch>&) const;
template Outcome<void> ActivityTemplateService::set(
    const QString&, const ActivityTemplate&, StagedWrites<Transaction>&) const;

QCoro::Task<Outcome<void>> ActivityTemplateService::set(
    const QString& id, const ActivityTemplate& activityTemplate)
{
    const std::optional<CollectionReference> templates = collection();
    if (!templates) {
        return ServiceWrites::ready(ServiceWrites::noAccount());
    }
    // Tested after the account, so without an account even a placeholder yields noAccount.
    if (activityTemplate.isPlaceholder()) {
        const Error refused = PlaceholderRefusal::of(id);
        // This path never reaches ServiceWrites::logged, so the refusal is logged by hand under
        // the same method name.
        log_.error(refused.message(),
            ServiceWrites::logInfo(activityTemplateServiceClassName, activityTemplateServiceSetMethod));
        return ServiceWrites::ready(refused);
    }
    return ServiceWrites::logged(templates->doc(id).set(activityTemplate.forRequest()), log_,
        activityTemplateServiceClassName, activityTemplateServiceSetMethod);
}

// Needs only the id and writes no content back, hence no placeholder check.
QCoro::Task<Outcome<void>> ActivityTemplateService::remove(const QString& id)
{
    const std::optional<CollectionReference> templates = collection();
    if (!templates) {
        return ServiceWrites::ready(ServiceWrites::noAccount());
    }
    return ServiceWrites::logged(
        templates->doc(id).remove(), log_, activityTemplateServiceClassName, QStringLiteral("Delete"));
}

} // namespace zentavo
