/*
 * Decides whether a principal may query, read or write a document, from its path, its content
 * before and after, and the caller's family memberships. The three public checks settle staff,
 * signed-out callers and the special collections first, and canRead and canWrite leave the
 * remaining cases to userMayAccess. Memberships come from accountsOf, which joins the token's
 * claim with the stored user document and remembers the stored part for one uid. That memory must
 * be cleared between operations, or a changed membership would go unnoticed. The order of the
 * tests matters, since the first one that matches gives the answer.
 */
#include "cloud/access_rules.h"

#include "model/device.h"

#include <QSet>

namespace zentavo {

namespace {

// userMayAccess refuses writes to these names for callers who are not staff, at root level only.
// An update or merge in image_gallery is decided earlier, in canWrite, and does not get that far.
const QStringList& staffWrittenCollections()
{
    static const QStringList names {
        QStringLiteral("release_notes"),
        QStringLiteral("release_notification"),
        QStringLiteral("quizzes_questions"),
        QStringLiteral("web_automation"),
        QStringLiteral("mobile_automation"),
        QStringLiteral("image_gallery"),
    };
    return names;
}

// Defined by exclusion, so an operation added to the enum counts as a write until it is listed
// here.
bool isWrite(AccessRules::Operation operation)
{
    return operation != AccessRules::Operation::Get && operation != AccessRules::Operation::Query;
}

// Missing data, a missing field and a field of another type all give an empty text, so callers
// need just one test for "not usable".
QString textOf(const DocumentMap* data, const QString& field)
{
    const DocumentValue* value = data != nullptr ? data->find(field) : nullptr;
    return value != nullptr && value->isText() ? value->toText() : QString();
}

// Unlike textOf this keeps "no integer" apart from a real 0, which the vote count rules depend on.
std::optional<qint64> integerOf(const DocumentMap& data, const QString& field)
{
    const DocumentValue* value = data.find(field);
    if (value == nullptr || !value->isInteger())
        return std::nullopt;
    return value->toInteger();
}

} // namespace

// An update lists its field paths, a one-segment path as the bare name and a deeper one in its
// dotted form. The other kinds list the top-level keys of their data. isSetupTakeOver compares
// these names with the set-up form's.
QStringList AccessRules::fieldsGivenBy(const WriteOperation& write)
{
    if (write.kind == WriteOperation::Kind::Update) {
        QStringList paths;
        for (const FieldUpdate& field : write.fields) {
            paths.append(
                field.first.segments().size() == 1 ? field.first.segments().first() : field.first.toString());
        }
        return paths;
    }
    return write.data.keys();
}

// The switch has no default label, so a compiler can warn when a new kind is not handled; the last
// return covers values outside the enum.
AccessRules::Operation AccessRules::operationOf(WriteOperation::Kind kind)
{
    switch (kind) {
    case WriteOperation::Kind::Set:
        return Operation::Set;
    case WriteOperation::Kind::Merge:
        return Operation::Merge;
    case WriteOperation::Kind::Update:
        return Operation::Update;
    case WriteOperation::Kind::Create:
        return Operation::Create;
    case WriteOperation::Kind::Delete:
        return Operation::Delete;
    }
    return Operation::Set;
}

// The lookup must be callable: accountsOf and userMayAccess invoke it without testing it, and an
// empty std::function throws.
AccessRules::AccessRules(Lookup lookup)
    : lookup_(std::move(lookup))
{
}

const QString& AccessRules::authenticationCollection()
{
    static const QString name = QStringLiteral("authentication");
    return name;
}

const QString& AccessRules::usersCollection()
{
    static const QString name = QStringLiteral("users");
    return name;
}

const QString& AccessRules::devicesCollection()
{
    static const QString name = QStringLiteral("devices");
    return name;
}

bool AccessRules::isLocalisationCollection(const QString& root)
{
    return root.startsWith(QLatin1String("localisations_"));
}

// The claim comes first, then the keys of the user's accountsMap without repeats: claim "a1" with
// a map of "a1" and "b2" gives "a1", "b2". A principal that is not a user, or has no uid, gets its
// claim alone.
QStringList AccessRules::accountsOf(const Principal& principal) const
{
    QStringList accounts;
    const QString claimed = principal.accountId();
    if (!claimed.isEmpty()) {
        accounts.append(claimed);
    }
    if (principal.isUser() && !principal.uid().isEmpty()) {
        // The memo holds one uid, so a different user misses it and replaces it.
        if (memo_.has_value() && memo_->first == principal.uid()) {
            for (const QString& key : memo_->second) {
                if (!accounts.contains(key)) {
                    accounts.append(key);
                }
            }
            return accounts;
        }
        QStringList mapped;
        const std::optional<DocumentMap> user = lookup_(QStringLiteral("users"), principal.uid());
        if (user.has_value()) {
            const DocumentValue* map = user->find(QStringLiteral("accountsMap"));
            if (map != nullptr && map->isMap()) {
                mapped = map->toMap().keys();
            }
        }
        // Only the stored keys are remembered, not the claim, so two tokens of one user with
        // different claims each get their own result. A missing user document is remembered too,
        // as an empty list, and is not looked up again until clearMemo.
        memo_ = std::make_pair(principal.uid(), mapped);
        for (const QString& key : mapped) {
            if (!accounts.contains(key)) {
                accounts.append(key);
            }
        }
    }
    return accounts;
}

bool AccessRules::isMember(const Principal& principal, const QString& accountId) const
{
    // A matching claim answers without a lookup. The test for an empty id keeps a principal
    // without a claim from matching a document whose account is missing, which textOf reports as
    // empty text.
    if (principal.accountId() == accountId && !accountId.isEmpty()) {
        return true;
    }
    return accountsOf(principal).contains(accountId);
}

// One common family is enough. A missing user document, or one without a map of accounts, shares
// nothing.
bool AccessRules::sharesAccount(const Principal& principal, const DocumentMap* user) const
{
    if (user == nullptr) {
        return false;
    }
    const DocumentValue* map = user->find(QStringLiteral("accountsMap"));
    if (map == nullptr || !map->isMap()) {
        return false;
    }
    const QStringList mine = accountsOf(principal);
    for (const QString& key : map->toMap().keys()) {
        if (mine.contains(key)) {
            return true;
        }
    }
    return false;
}

// One of the device's families has to be the caller's; entries that are not text are skipped.
bool AccessRules::holdsCallerAccount(const Principal& principal, const DocumentMap* device) const
{
    if (device == nullptr) {
        return false;
    }
    const DocumentValue* ids = device->find(QStringLiteral("accountIds"));
    if (ids == nullptr || !ids->isList()) {
        return false;
    }
    const QStringList mine = accountsOf(principal);
    for (const DocumentValue& id : ids->toList()) {
        if (id.isText() && mine.contains(id.toText())) {
            return true;
        }
    }
    return false;
}

// A PC registered by another family joins the caller's: the set-up form's own write, exactly
// its fields, naming the document itself and only the caller's families.
bool AccessRules::isSetupTakeOver(const Principal& principal, const QString& id, const DocumentMap& next,
    const QStringList& writtenFields) const
{
    // Both tests are needed, because the set ignores repeats. For a form of a and b, the names a,
    // a have the right size but the wrong set, and a, b, b have the right set but the wrong size.
    // The order of the names does not matter.
    const QStringList& form = Device::setupFieldNames();
    if (writtenFields.size() != form.size()
        || QSet<QString>(writtenFields.begin(), writtenFields.end())
            != QSet<QString>(form.begin(), form.end())) {
        return false;
    }
    const DocumentValue* ownId = next.find(QStringLiteral("id"));
    if (ownId == nullptr || !ownId->isText() || ownId->toText() != id) {
        return false;
    }
    // An empty list is refused here, since the loop below would find nothing wrong with it. That
    // loop asks more than holdsCallerAccount does: every entry must be one of the caller's
    // families, not just one.
    const DocumentValue* ids = next.find(QStringLiteral("accountIds"));
    if (ids == nullptr || !ids->isList() || ids->toList().isEmpty()) {
        return false;
    }
    const QStringList mine = accountsOf(principal);
    for (const DocumentValue& account : ids->toList()) {
        if (!account.isText() || !mine.contains(account.toText())) {
            return false;
        }
    }
    // The account the PC is signed in to is one of the caller's families too.
    const DocumentValue* signedIn = next.find(QStringLiteral("lastSignedAccountId"));
    return signedIn == nullptr || signedIn->isNull()
        || (signedIn->isText() && mine.contains(signedIn->toText()));
}

// The rules for a signed-in user who is not staff. data is the document as it is (reads)
// or as it would be (writes); null when missing.
bool AccessRules::userMayAccess(const Principal& principal, bool write, const QStringList& segments,
    const QString& id, const DocumentMap* data) const
{
    const QString& root = segments.first();
    if (root == QLatin1String("account_reports")) {
        return false;
    }
    // Localisation collections are closed to these writes at any depth, the staff-written ones
    // only at root level.
    if (write
        && (isLocalisationCollection(root)
            || (segments.size() == 1 && staffWrittenCollections().contains(root)))) {
        return false;
    }
    if (root == QLatin1String("accounts")) {
        // A path of "accounts" takes the family from the document's id, while "accounts/a1/tasks"
        // takes it from the second segment, and id is then the document inside that collection.
        const QString& account = segments.size() > 1 ? segments.at(1) : id;
        return isMember(principal, account);
    }
    // Reads arrive here; canWrite settles root-level user writes itself. Another user's missing
    // document is refused, because there is no map to compare.
    if (root == QLatin1String("users") && segments.size() == 1) {
        return id == principal.uid() || sharesAccount(principal, data);
    }
    if (root == QLatin1String("devices")) {
        if (segments.size() == 1) {
            // A missing device may be read, which lets a caller find out that it does not exist.
            return data == nullptr || holdsCallerAccount(principal, data);
        }
        // Documents below a device carry no family of their own here, so the device itself is
        // looked up, and a missing device refuses access.
        const std::optional<DocumentMap> device = lookup_(root, segments.at(1));
        return device.has_value() && holdsCallerAccount(principal, &*device);
    }
    // A root not handled above is allowed, so a collection that needs a limit must get its test
    // before this line.
    return true;
}

bool AccessRules::isSharedBoardCollection(const QString& root)
{
    return root == QLatin1String("report_issue") || root == QLatin1String("report_votes")
        || root == QLatin1String("surveys") || root == QLatin1String("survey_votes");
}

// Reports, votes and surveys are shared by every family: a family files a report and moves
// its count by one vote, and writes and removes only its own account's votes, which it never
// marks released. Everything else there is staff's.
bool AccessRules::familyMayWriteShared(const Principal& principal, Operation operation, const QString& root,
    const DocumentMap* old, const DocumentMap* next) const
{
    if (root == QLatin1String("surveys"))
        return false;
    if (root == QLatin1String("report_issue")) {
        // Filing a report requires the status UNDER_REVIEW and a count of exactly 0. The fallback
        // of -1 makes a missing or non-integer count fail.
        if (old == nullptr)
            return next != nullptr && textOf(next, QStringLiteral("status")) == QLatin1String("UNDER_REVIEW")
                && integerOf(*next, QStringLiteral("votes")).value_or(-1) == 0;
        // Once a report exists, a family can neither delete it nor write it by set or merge.
        if (next == nullptr || operation != Operation::Update)
            return false;
        DocumentMap before = *old;
        DocumentMap after = *next;
        const std::optional<qint64> from = integerOf(before, QStringLiteral("votes"));
        const std::optional<qint64> to = integerOf(after, QStringLiteral("votes"));
        // With the count taken out of both copies, everything else must be equal. A count of 4 may
        // become 5 or 3, but not 6, and staying at 4 is refused too. A missing old count is read
        // as 0, so a first vote may write 1.
        before.remove(QStringLiteral("votes"));
        after.remove(QStringLiteral("votes"));
        return before == after && to && (from.value_or(0) - *to == 1 || *to - from.value_or(0) == 1);
    }
    const QString account = QStringLiteral("accountId");
    // What remains are the two vote collections. The account is checked both before and after the
    // write, so a vote can be neither taken from another family nor handed to one.
    if (old != nullptr && !isMember(principal, textOf(old, account)))
        return false;
    // The document is gone after the write, so this is a removal, and its old account has already
    // been checked.
    if (next == nullptr)
        return true;
    if (!isMember(principal, textOf(next, account)))
        return false;
    const DocumentValue* released = next->find(QStringLiteral("released"));
    return released == nullptr || released->isNull() || (released->isBool() && !released->toBool());
}

bool AccessRules::canQuery(const Principal& principal, const QString& collectionPath) const
{
    const QStringList segments = collectionPath.split(QLatin1Char('/'));
    const QString& root = segments.first();
    // This test stands ahead of the staff shortcut, so isAdmin decides even for a super admin.
    if (root == authenticationCollection()) {
        return principal.isAdmin(); // hand-offs are read by id only
    }
    if (principal.isSuperAdmin()) {
        return true;
    }
    if (principal.isSignedOut()) {
        return segments.size() == 1 && isLocalisationCollection(root);
    }
    if (root == QLatin1String("account_reports")) {
        return false;
    }
    // A family's own collections are decided from the path alone. A query on the root "accounts"
    // passes on to the end, and its results are then judged one at a time by canRead.
    if (root == QLatin1String("accounts") && segments.size() > 1) {
        return isMember(principal, segments.at(1));
    }
    return true;
}

bool AccessRules::canRead(const Principal& principal, const QString& collectionPath, const QString& id,
    const DocumentMap* data) const
{
    if (principal.isSuperAdmin()) {
        return true;
    }
    const QStringList segments = collectionPath.split(QLatin1Char('/'));
    const QString& root = segments.first();
    // Placed before the signed-out test, so a hand-off can be read by id without a session.
    if (segments.size() == 1 && root == authenticationCollection()) {
        return true;
    }
    if (principal.isSignedOut()) {
        return segments.size() == 1 && isLocalisationCollection(root);
    }
    return userMayAccess(principal, false, segments, id, data);
}

// For a caller who is not staff, each special collection returns its own answer before
// userMayAccess is reached. That matters because userMayAccess allows roots it does not know, the
// shared boards among them.
bool AccessRules::canWrite(const Principal& principal, Operation operation, const QString& collectionPath,
    const QString& id, const DocumentMap* old, const DocumentMap* next,
    const QStringList& writtenFields) const
{
    if (principal.isSuperAdmin()) {
        return true;
    }
    const QStringList segments = collectionPath.split(QLatin1Char('/'));
    const QString& root = segments.first();
    if (segments.size() == 1 && root == authenticationCollection()) {
        // Hand-offs: create, merge-write and delete by id; a plain set may not replace one.
        return operation != Operation::Set || old == nullptr;
    }
    if (principal.isSignedOut() || !isWrite(operation)) {
        return false;
    }
    if (root == devicesCollection() && segments.size() == 1) {
        // A missing side counts as satisfied, so creating is judged by the new document and
        // deleting by the old one. An ordinary change needs a family of the caller's on both
        // sides. With both sides missing there is nothing to judge, and the write is refused.
        const bool before = old == nullptr || holdsCallerAccount(principal, old);
        const bool after = next == nullptr || holdsCallerAccount(principal, next);
        if (before && after && (old != nullptr || next != nullptr)) {
            return true;
        }
        // The one write a non-member may make: a PC's set-up taking over its own document.
        return (operation == Operation::Merge || operation == Operation::Update) && old != nullptr
            && next != nullptr && isSetupTakeOver(principal, id, *next, writtenFields);
    }
    if (root == QLatin1String("users") && segments.size() == 1) {
        if (id == principal.uid()) {
            return true;
        }
        // Someone else's document must share a family with the caller before and after the write,
        // so a change may not cut the last common family.
        return (old == nullptr || sharesAccount(principal, old))
            && (next == nullptr || sharesAccount(principal, next));
    }
    if (segments.size() == 1 && isSharedBoardCollection(root)) {
        return familyMayWriteShared(principal, operation, root, old, next);
    }
    if (segments.size() == 1 && root == QLatin1String("image_gallery") && old != nullptr && next != nullptr
        && (operation == Operation::Update || operation == Operation::Merge)) {
        // A parent stamps when the family chose a shared picture; the rest of it is staff's.
        DocumentMap before = *old;
        DocumentMap after = *next;
        // The stamp is removed from both copies before comparing, so it may be added, changed or
        // dropped while any other difference refuses the write.
        before.remove(QStringLiteral("lastUsedAt"));
        after.remove(QStringLiteral("lastUsedAt"));
        return before == after;
    }
    // A delete has no next document, so it is judged by the old one.
    return userMayAccess(principal, true, segments, id, next != nullptr ? next : old);
}

} // namespace zentavo
