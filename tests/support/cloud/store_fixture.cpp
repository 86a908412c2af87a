#include "store_fixture.h"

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

} // namespace zentavo
