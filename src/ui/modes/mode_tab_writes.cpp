#include "ui/modes/mode_tab_writes.h"

#include "foundation/toast_sink.h"
#include "model/app_category.h"
#include "services/app_category_service.h"
#include "services/profile_service.h"

namespace zentavo::ModeTabWrites {

QCoro::Task<void> updateMode(ProfileService& profiles, QString modeId, DocumentMap fields)
{
    QCoro::Task<Outcome<void>> updating = profiles.update(modeId, fields);
    const Outcome<void> outcome = co_await std::move(updating);
    if (!outcome.ok())
        ToastSink::show(outcome.error().message(), ToastType::ERROR);
}

QCoro::Task<void> updateCategory(AppCategoryService& categories, AppCategory category)
{
    QCoro::Task<Outcome<void>> updating = categories.update(category);
    const Outcome<void> outcome = co_await std::move(updating);
    if (!outcome.ok())
        ToastSink::show(outcome.error().message(), ToastType::ERROR);
}

DocumentList textList(const QStringList& texts)
{
    DocumentList list;
    list.reserve(texts.size());
    for (const QString& text : texts)
        list.append(DocumentValue(text));
    return list;
}

} // namespace zentavo::ModeTabWrites
