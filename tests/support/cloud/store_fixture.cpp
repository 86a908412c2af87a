#include "store_fixture.h"

#include "cloud/collection_reference.h"
#include "cloud/document_reference.h"
#include "cloud/query_snapshot.h"
#include "foundation/state_error.h"

namespace zentavo {

StoreFixture::StoreFixture()
{
    reopen();
}

QString StoreFixture::filePath() const
{
    return folder.filePath(QStringLiteral("store.sqlite"));
}

void StoreFixture::reopen()
{
    admin.reset();
    store.reset();
    Outcome<std::shared_ptr<SqliteDocumentStore>> opened = SqliteDocumentStore::open(filePath());
    if (!opened.ok()) {
        throw StateError(QStringLiteral("The test store cannot be opened: ") + opened.error().toString());
    }
    store = opened.takeValue();
    admin = DocumentDatabase::create(store, Principal::admin());
}

std::shared_ptr<DocumentDatabase> StoreFixture::handle(const Principal& principal)
{
    return DocumentDatabase::create(store, principal);
}

std::optional<DocumentMap> StoreFixture::read(const QString& collection, const QString& id) const
{
    const Outcome<DocumentSnapshot> snapshot = await(admin->collection(collection).doc(id).get());
    if (!snapshot || !snapshot.value().exists())
        return std::nullopt;
    return snapshot.value().data();
}

QList<DocumentSnapshot> StoreFixture::readAll(const QString& collection) const
{
    const Outcome<QuerySnapshot> snapshot = await(admin->collection(collection).get());
    return snapshot ? snapshot.value().documents() : QList<DocumentSnapshot>();
}

} // namespace zentavo
