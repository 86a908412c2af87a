/*
 * Reads and writes the avatar documents of the selected account. The writes come in two forms: one
 * sends a single write at once and returns its pending, logged outcome, the other adds the write
 * to a batch that the caller commits. Each call looks up the account's collection anew, so it
 * follows the account selected at that moment. Without an account the first form gives a ready
 * error outcome, and the second returns false.
 */
#include "services/avatar_service.h"

#include "cloud/document_reference.h"
#include "cloud/write_batch.h"
#include "foundation/log_service.h"
#include "services/account_collection.h"
#include "services/record_stream.h"
#include "services/service_writes.h"

namespace zentavo {

namespace {
const QString avatarServiceClassName = QStringLiteral("AvatarService");
const QString kAvatars = QStringLiteral("avatars");

Avatar readAvatar(const DocumentSnapshot& snapshot)
{
    return Avatar::fromDocumentSnapshot(snapshot.id(), snapshot.data());
}
} // namespace

AvatarService::AvatarService(
    std::shared_ptr<DocumentDatabase> database, SelectedIdsSource& ids, LogService& log)
    : database_(std::move(database))
    , ids_(ids)
    , log_(log)
{
}

std::optional<Stream<QList<Avatar>>> AvatarService::avatarsStream()
{
    // The stream stays on the collection found here; it does not follow a later change of account.
    const std::optional<CollectionReference> avatars = AccountCollection::of(database_, ids_, kAvatars);
    if (!avatars)
        return std::nullopt;
    return RecordStream::live<Avatar>(QStringLiteral("AvatarService.avatarsStream"), *avatars, readAvatar,
        { &log_, avatarServiceClassName, QStringLiteral("avatarsStream"), true });
}

// A plain function that returns a task, not a coroutine itself: the account is looked up during
// the call, not when the task is awaited.
QCoro::Task<Outcome<void>> AvatarService::set(QString id, Avatar avatar)
{
    const std::optional<CollectionReference> avatars = AccountCollection::of(database_, ids_, kAvatars);
    // This outcome does not pass through logged, so no log entry is made here for a missing
    // account.
    if (!avatars)
        return ServiceWrites::ready(ServiceWrites::noAccount());
    // Sends the whole avatar in its request form, whereas update sends just the fields it is
    // given.
    return ServiceWrites::logged(avatars->doc(id).set(avatar.forRequest()), log_, avatarServiceClassName,
        QStringLiteral("Set avatar data"));
}

QCoro::Task<Outcome<void>> AvatarService::update(QString id, DocumentMap fields)
{
    const std::optional<CollectionReference> avatars = AccountCollection::of(database_, ids_, kAvatars);
    if (!avatars)
        return ServiceWrites::ready(ServiceWrites::noAccount());
    return ServiceWrites::logged(
        avatars->doc(id).update(fields), log_, avatarServiceClassName, QStringLiteral("Update avatar data"));
}

// Deletes the avatar's own document; Firestore does not delete subcollections along with it.
QCoro::Task<Outcome<void>> AvatarService::remove(QString id)
{
    const std::optional<CollectionReference> avatars = AccountCollection::of(database_, ids_, kAvatars);
    if (!avatars)
        return ServiceWrites::ready(ServiceWrites::noAccount());
    return ServiceWrites::logged(
        avatars->doc(id).remove(), log_, avatarServiceClassName, QStringLiteral("delete"));
}

// False means that nothing was added to the batch. The caller should check it before committing,
// or the batch's other writes go out without this one. Nothing is logged here, since success or
// failure is known only from the commit.
bool AvatarService::set(WriteBatch& batch, const QString& id, const Avatar& avatar)
{
    const std::optional<CollectionReference> avatars = AccountCollection::of(database_, ids_, kAvatars);
    if (avatars)
        batch.set(avatars->doc(id), avatar.forRequest());
    return avatars.has_value();
}

// The fields are only queued here, so an update refused by the store shows up in the commit's
// outcome, not in this result.
bool AvatarService::update(WriteBatch& batch, const QString& id, const DocumentMap& fields)
{
    const std::optional<CollectionReference> avatars = AccountCollection::of(database_, ids_, kAvatars);
    if (avatars)
        batch.update(avatars->doc(id), fields);
    return avatars.has_value();
}

bool AvatarService::remove(WriteBatch& batch, const QString& id)
{
    const std::optional<CollectionReference> avatars = AccountCollection::of(database_, ids_, kAvatars);
    if (avatars)
        batch.remove(avatars->doc(id));
    // True says that the removal was queued, not that the document existed or is gone.
    return avatars.has_value();
}

} // namespace zentavo
