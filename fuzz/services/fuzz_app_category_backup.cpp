// An app-category backup file the person picks: the category with its five lists replaced,
// or a format error, never both; every other field of the category stays; and the backup of
// the result, read again, gives the same category.

#include "fuzz/fuzz_target.h"

#include "services/app_category_service.h"

using namespace zentavo;

ZENTAVO_FUZZ_TARGET(app_category_backup)
{
    AppCategory category = AppCategory::fromDocumentSnapshot(
        QStringLiteral("c1"), DocumentMap { { QStringLiteral("name"), QStringLiteral("Games") } });
    const Outcome<AppCategory> applied = AppCategoryService::applyBackup(category, fuzz::bytes(data, size));
    if (!applied.ok()) {
        ZENTAVO_FUZZ_CHECK(applied.error().code() == AppCategoryService::formatErrorCode);
        ZENTAVO_FUZZ_CHECK(!applied.error().message().isEmpty());
        return 0;
    }
    ZENTAVO_FUZZ_CHECK(applied.value().id() == category.id() && applied.value().name() == category.name());
    const Outcome<AppCategory> again
        = AppCategoryService::applyBackup(category, AppCategoryService::encodeBackup(applied.value()));
    ZENTAVO_FUZZ_CHECK(again.ok() && again.value() == applied.value());
    return 0;
}
