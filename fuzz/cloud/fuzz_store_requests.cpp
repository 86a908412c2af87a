// The requests of the store protocol as the store server runs them: any frame read as a
// message, and a get, query, commit or listener of it run on a store as a signed-in member of
// one family (what a family server does for a client it does not trust). What must hold: the
// store answers with a value or an error of its own codes, never an exception; a commit it
// refuses leaves the family's documents as they were; another family's document is never read
// or changed.

#include "fuzz/fuzz_target.h"

#include "cloud/claim_names.h"
#include "cloud/sqlite_document_store.h"
#include "cloud/store_error.h"
#include "cloud/store_message_codec.h"

#include <QCoreApplication>
#include <QTemporaryDir>

using namespace zentavo;

namespace {

// Both collections are seeded with an "s1" of identical contents, so the checks on reads tell the
// families apart by collection path, not by id or data.
const QString kSessions = QStringLiteral("accounts/A/sessions");
const QString kOtherSessions = QStringLiteral("accounts/B/sessions");

// Applied to each refusal the member's request meets, whether returned by the call or delivered to
// a listener.
void checkError(const Error& error)
{
    ZENTAVO_FUZZ_CHECK(StoreError::isStoreCode(error.code()));
    ZENTAVO_FUZZ_CHECK(!error.message().isEmpty());
}

} // namespace

ZENTAVO_FUZZ_TARGET(store_requests)
{
    fuzz::ensureApplication();
    const Outcome<StoreMessage> read
        = StoreMessageCodec::decode(QByteArrayView(data, static_cast<qsizetype>(size)));
    if (!read.ok()) {
        return 0;
    }
    const StoreMessage& message = read.value();
    using Type = StoreMessage::Type;
    // Only these five types go on to a store, which is also why the default case of the switch
    // below can assume one of the two listen types.
    if (message.type != Type::Get && message.type != Type::Query && message.type != Type::Commit
        && message.type != Type::ListenDocument && message.type != Type::ListenQuery) {
        return 0;
    }

    // A new folder per run keeps one input's writes out of the next. It is declared before the
    // store, so it is destroyed after it, once the local hold on the store is released.
    QTemporaryDir folder;
    ZENTAVO_FUZZ_CHECK(folder.isValid());
    const auto opened = SqliteDocumentStore::open(folder.filePath(QStringLiteral("store.sqlite")));
    ZENTAVO_FUZZ_CHECK(opened.ok());
    const std::shared_ptr<SqliteDocumentStore>& store = opened.value();
    // Serves as both the seeded data and the expected value of the later comparisons, so it must
    // stay unchanged.
    const DocumentMap family { { QStringLiteral("open"), true }, { QStringLiteral("n"), 1 } };
    // Seeded as admin in one commit. The user document lists account A alone, in agreement with
    // the claims of the member below; nothing seeded links u1 to B.
    ZENTAVO_FUZZ_CHECK(
        store
            ->commit(Principal::admin(),
                { { WriteOperation::Kind::Set, QStringLiteral("accounts"), QStringLiteral("A"), {}, {} },
                    { WriteOperation::Kind::Set, QStringLiteral("accounts"), QStringLiteral("B"), {}, {} },
                    { WriteOperation::Kind::Set, QStringLiteral("users"), QStringLiteral("u1"),
                        DocumentMap { { QStringLiteral("accountsMap"),
                            DocumentMap { { QStringLiteral("A"), QStringLiteral("Family A") } } } },
                        {} },
                    { WriteOperation::Kind::Set, kSessions, QStringLiteral("s1"), family, {} },
                    { WriteOperation::Kind::Set, kOtherSessions, QStringLiteral("s1"), family, {} } })
            .ok());
    const Principal member = Principal::user(QStringLiteral("u1"),
        DocumentMap { { QLatin1String(ClaimNames::uid), QStringLiteral("u1") },
            { QLatin1String(ClaimNames::accountId), QStringLiteral("A") } });

    switch (message.type) {
    case Type::Get: {
        // Starts at -1 so that a successful get which never fills in the version fails the check
        // below.
        qint64 version = -1;
        const Outcome<DocumentSnapshot> got
            = store->getDocument(member, message.collectionPath, message.id, &version);
        if (!got.ok()) {
            checkError(got.error());
        } else {
            ZENTAVO_FUZZ_CHECK(got.value().collectionPath() != kOtherSessions);
            // Version 0 stands for a missing document: exists() false with version 0 passes, while
            // false with 3, or true with 0, fails.
            ZENTAVO_FUZZ_CHECK(version >= 0 && got.value().exists() == (version > 0));
        }
        break;
    }
    case Type::Query: {
        const Outcome<QuerySnapshot> rows = store->runQuery(member, message.query);
        if (!rows.ok()) {
            checkError(rows.error());
        } else {
            for (const DocumentSnapshot& row : rows.value().documents()) {
                // Judges the rows, not the query itself, so a result without rows passes.
                ZENTAVO_FUZZ_CHECK(row.collectionPath() != kOtherSessions);
            }
        }
        break;
    }
    case Type::Commit: {
        const Outcome<void> committed
            = store->commit(member, message.writes, message.expected, message.queryReads);
        if (!committed.ok()) {
            checkError(committed.error());
            // Only a refusal pins this document, since an accepted commit may change it. If the
            // first of two writes replaces s1 and the second is refused, s1 must still hold open =
            // true and n = 1. Reading as admin keeps the member's rights out of the result.
            const Outcome<DocumentSnapshot> own
                = store->getDocument(Principal::admin(), kSessions, QStringLiteral("s1"));
            ZENTAVO_FUZZ_CHECK(own.ok() && own.value().data().identical(family));
        }
        break;
    }
    default: {
        bool ended = false;
        ListenerCallbacks callbacks;
        callbacks.onError = [&ended](const Error& error) {
            checkError(error);
            ended = true;
        };
        callbacks.onDocument = [](const DocumentSnapshot& document) {
            ZENTAVO_FUZZ_CHECK(document.collectionPath() != kOtherSessions);
        };
        callbacks.onQuery = [](const QuerySnapshot& rows) {
            for (const DocumentSnapshot& row : rows.documents()) {
                ZENTAVO_FUZZ_CHECK(row.collectionPath() != kOtherSessions);
            }
        };
        const quint64 handle = store->newHandleId();
        const quint64 listener = message.type == Type::ListenQuery
            ? store->listenQuery(handle, member, message.query, callbacks)
            : store->listenDocument(handle, member, message.collectionPath, message.id, callbacks);
        // Gives callbacks waiting in the event loop a chance to run before the listener is
        // removed.
        QCoreApplication::processEvents();
        // Takes the id the listen call returned, not the handle. It must happen inside this block,
        // because onError writes to a local of it by reference.
        store->removeListener(listener);
        break;
    }
    }
    // Another family's document is as it was.
    const Outcome<DocumentSnapshot> other
        = store->getDocument(Principal::admin(), kOtherSessions, QStringLiteral("s1"));
    // Reached after every request type, accepted or refused, since no case returns early.
    ZENTAVO_FUZZ_CHECK(other.ok() && other.value().data().identical(family));
    return 0;
}
