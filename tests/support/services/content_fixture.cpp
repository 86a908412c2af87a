#include "support/services/content_fixture.h"

#include "cloud/collection_reference.h"
#include "cloud/document_database.h"

namespace zentavo {

namespace {

AppSharedPreferences& initialised(AppSharedPreferences& prefs, const QTemporaryDir& dir)
{
    prefs.initialize(dir.path());
    return prefs;
}

} // namespace

ContentFixture::ContentFixture(qint64 nowMs)
    : clock(nowMs)
    , time(initialised(prefs, dir))
    , database_(store.admin)
{
}

std::optional<DocumentMap> ContentFixture::read(const QString& collection, const QString& id)
{
    const Outcome<DocumentSnapshot> snapshot
        = StoreFixture::await(CollectionReference(store.admin, collection).doc(id).get());
    if (!snapshot || !snapshot.value().exists())
        return std::nullopt;
    return snapshot.value().data();
}

QList<DocumentSnapshot> ContentFixture::readAll(const QString& collection)
{
    const Outcome<QuerySnapshot> snapshot
        = StoreFixture::await(CollectionReference(store.admin, collection).get());
    return snapshot ? snapshot.value().documents() : QList<DocumentSnapshot>();
}

} // namespace zentavo
