/*
 * Writes ledger entries to the selected account's collection and reads them back as live lists.
 * The template overloads only stage writes into a batch or store transaction that the caller
 * commits; the overloads returning a task open a batch of their own, stage through those templates
 * and commit with logging. The list methods build a query and hand it to records(), which turns
 * documents into entries. The collection is looked up on each call, so an account must be selected
 * by then.
 */
#include "services/transaction_service.h"

#include "cloud/document_database.h"
#include "cloud/field_path.h"
#include "cloud/firestore_provider.h"
#include "foundation/custom_date_range.h"
#include "foundation/enum_traits.h"
#include "foundation/log_service.h"
#include "services/record_stream.h"
#include "services/service_writes.h"

namespace zentavo {

namespace {

const QString transactionServiceClassName = QStringLiteral("TransactionService");

DocumentList typeNames(const QList<ConcreteType>& types)
{
    DocumentList names;
    for (const ConcreteType type : types) {
        names.append(valueName(type));
    }
    return names;
}

// No condition for an empty filter.
std::optional<DocumentValue> typeCondition(const QList<ConcreteType>& types)
{
    if (types.isEmpty()) {
        return std::nullopt;
    }
    return DocumentValue(typeNames(types));
}

// An absent filter becomes no value at all, which is not the same as DocumentValue(nullptr): that
// one asks for a stored null, as unprocessedTransactions does.
std::optional<DocumentValue> optionalValue(const std::optional<QString>& text)
{
    return text ? std::optional<DocumentValue>(*text) : std::nullopt;
}

std::optional<DocumentValue> optionalValue(const std::optional<Timestamp>& time)
{
    return time ? std::optional<DocumentValue>(*time) : std::nullopt;
}

} // namespace

// The log service is held by reference and its address goes into the streams, so it must outlive
// both this object and them.
TransactionService::TransactionService(FirestoreProvider& provider, SelectedIdsSource& ids, LogService& log)
    : log_(log)
    , collection_(provider.firestore(), ids, QStringLiteral("transactions"))
{
}

template <class Writes>
Outcome<void> TransactionService::add(
    const LedgerTransaction& transaction, StagedWrites<Writes>& writes) const
{
    if (!transaction.id().isEmpty()) {
        return update(transaction, writes);
    }
    // Checked before anything is staged, so a refusal leaves the caller's batch or transaction as
    // it was.
    if (!collection_.current()) {
        return ServiceWrites::noAccount();
    }
    writes.set(collection_.current()->doc(), transaction.forRequest());
    return {};
}

template <class Writes>
Outcome<void> TransactionService::update(
    const LedgerTransaction& transaction, StagedWrites<Writes>& writes) const
{
    if (!collection_.current()) {
        return ServiceWrites::noAccount();
    }
    const DocumentReference document = collection_.current()->doc(transaction.id());
    // The empty merge creates a missing document; the update then replaces each key of the
    // request form whole, leaving the keys the backend wrote.
    QList<FieldUpdate> fields;
    // A path built from a one-element list takes the key literally; a dot inside it does not lead
    // into a nested map.
    for (const auto& [key, value] : transaction.forRequest()) {
        fields.append({ FieldPath(QStringList { key }), value });
    }
    // The order matters: in Firestore an update of an absent document fails the whole commit.
    // Putting the fields into the merge instead would blend nested maps: a stored {a: 1, b: 2}
    // merged with {a: 3} keeps b, while the update leaves {a: 3}.
    writes.set(document, DocumentMap(), SetOptions::Merge);
    writes.update(document, fields);
    return {};
}

// The templates are defined in this source file, so callers elsewhere can link only to the
// instances named here; another kind of writes needs its own pair of lines.
template Outcome<void> TransactionService::add(const LedgerTransaction&, StagedWrites<WriteBatch>&) const;
template Outcome<void> TransactionService::add(const LedgerTransaction&, StagedWrites<Transaction>&) const;
template Outcome<void> TransactionService::update(const LedgerTransaction&, StagedWrites<WriteBatch>&) const;
template Outcome<void> TransactionService::update(const LedgerTransaction&, StagedWrites<Transaction>&) const;

// Not a coroutine itself: the entry is read and staged before the task is handed back, so the
// reference is not used across a suspension.
QCoro::Task<Outcome<void>> TransactionService::add(const LedgerTransaction& transaction)
{
    if (!transaction.id().isEmpty()) {
        return update(transaction);
    }
    if (!collection_.current()) {
        return ServiceWrites::ready(ServiceWrites::noAccount());
    }
    WriteBatch batch = collection_.current()->database()->batch();
    // The batch argument selects the template overload, so both ways of adding share one set of
    // rules.
    if (Outcome<void> staged = add(transaction, batch); !staged.ok()) {
        return ServiceWrites::ready(staged);
    }
    return ServiceWrites::logged(batch.commit(), log_, transactionServiceClassName, QStringLiteral("add"));
}

QCoro::Task<Outcome<void>> TransactionService::update(const LedgerTransaction& transaction)
{
    if (!collection_.current()) {
        return ServiceWrites::ready(ServiceWrites::noAccount());
    }
    // The merge and the update that follow go into one batch, so Firestore applies both or
    // neither.
    WriteBatch batch = collection_.current()->database()->batch();
    if (Outcome<void> staged = update(transaction, batch); !staged.ok()) {
        return ServiceWrites::ready(staged);
    }
    return ServiceWrites::logged(batch.commit(), log_, transactionServiceClassName, QStringLiteral("update"));
}

QCoro::Task<Outcome<void>> TransactionService::remove(const QString& id)
{
    // The collection is passed on unchecked here; unlike in add and update, the case of no account
    // is left to onCollection.
    return ServiceWrites::onCollection(collection_.current(), log_, transactionServiceClassName,
        QStringLiteral("remove"),
        [&](const CollectionReference& transactions) { return transactions.doc(id).remove(); });
}

std::optional<Stream<QList<LedgerTransaction>>> TransactionService::records(
    const QString& methodName, const std::optional<Query>& query) const
{
    // The id is handed over beside the data, as a Firestore document does not hold its own id
    // among its fields.
    return RecordStream::live<LedgerTransaction>(transactionServiceClassName + QLatin1Char('.') + methodName,
        query,
        [](const DocumentSnapshot& document) {
            return LedgerTransaction::fromDocumentSnapshot(document.id(), document.data());
        },
        { &log_, transactionServiceClassName, methodName, false });
}

std::optional<Stream<QList<LedgerTransaction>>> TransactionService::unprocessedTransactions() const
{
    if (!collection_.current()) {
        return std::nullopt;
    }
    const QString methodName = QStringLiteral("unprocessedTransactions");
    // In Firestore an equality with null matches a stored null only; an entry lacking "doneAt"
    // altogether is not listed.
    const auto live = records(methodName,
        collection_.current()
            ->where(QStringLiteral("doneAt"), QueryOperator::Equal, DocumentValue(nullptr))
            .where(QStringLiteral("recurringCalendars"), QueryOperator::Equal, DocumentValue(DocumentList()))
            .limit(unprocessedLimit));
    if (!live) {
        return std::nullopt;
    }
    // Entries past the limit wait for the backend to settle the earlier ones.
    LogService* log = &log_;
    // The function captures the log pointer and not this object, since it runs whenever the stream
    // delivers a list.
    return RecordStream::map<QList<LedgerTransaction>, QList<LedgerTransaction>>(*live,
        [log, methodName](const QList<LedgerTransaction>& list) {
            // The query never returns more than the limit, so a full list is the only sign that
            // more may wait: 99 entries pass quietly, 100 are logged. The list goes on unchanged
            // either way.
            if (list.size() >= unprocessedLimit) {
                log->warnN(
                    QStringLiteral("Pending ledger entries reached the limit of %1").arg(unprocessedLimit),
                    ServiceWrites::logInfo(transactionServiceClassName, methodName));
            }
            return list;
        },
        { &log_, transactionServiceClassName, methodName, false });
}

std::optional<Stream<QList<LedgerTransaction>>> TransactionService::transactionTableStream(
    const std::optional<QString>& avatarId, const CustomDateRange& dateRange,
    const QList<ConcreteType>& concreteTypes, int limit) const
{
    if (!collection_.current()) {
        return std::nullopt;
    }
    // Both date bounds are inclusive, and an entry passes when it has at least one of the wanted
    // types. With no avatar, dates or types given, only the empty "recurringCalendars" and the
    // limit still narrow the list.
    return records(QStringLiteral("transactionTableStream"),
        collection_.current()
            ->where(QStringLiteral("avatarId"), QueryOperator::Equal, optionalValue(avatarId))
            .where(QStringLiteral("createdAt"), QueryOperator::GreaterOrEqual,
                optionalValue(dateRange.startDate()))
            .where(
                QStringLiteral("createdAt"), QueryOperator::LessOrEqual, optionalValue(dateRange.endDate()))
            .where(QStringLiteral("recurringCalendars"), QueryOperator::Equal, DocumentValue(DocumentList()))
            .where(QStringLiteral("concreteTypes"), QueryOperator::ArrayContainsAny,
                typeCondition(concreteTypes))
            .limit(limit));
}

std::optional<Stream<QList<LedgerTransaction>>> TransactionService::transactionRecurrentTableStream(
    const std::optional<QString>& avatarId, const QList<ConcreteType>& concreteTypes, int limit) const
{
    if (!collection_.current()) {
        return std::nullopt;
    }
    // Scheduled entries are those whose stored list is not empty; Firestore's inequality also
    // leaves out documents without the field.
    return records(QStringLiteral("transactionRecurrentTableStream"),
        collection_.current()
            ->where(QStringLiteral("avatarId"), QueryOperator::Equal, optionalValue(avatarId))
            .where(
                QStringLiteral("recurringCalendars"), QueryOperator::NotEqual, DocumentValue(DocumentList()))
            .where(QStringLiteral("concreteTypes"), QueryOperator::ArrayContainsAny,
                typeCondition(concreteTypes))
            .limit(limit));
}

} // namespace zentavo
