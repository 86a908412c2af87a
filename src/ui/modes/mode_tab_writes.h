#pragma once

#include "foundation/document_map.h"

#include <QCoro/QCoroTask>
#include <QStringList>

namespace zentavo {

class AppCategory;
class AppCategoryService;
class ProfileService;

// The apps and web tabs write each change at once; these await the store and show its message
// in an error toast when the write fails (the tab then shows the stored value again at the
// hub's next delivery). They need nothing of the tab, which may be gone meanwhile.
namespace ModeTabWrites {
QCoro::Task<void> updateMode(ProfileService& profiles, QString modeId, DocumentMap fields);
QCoro::Task<void> updateCategory(AppCategoryService& categories, AppCategory category);
DocumentList textList(const QStringList& texts);
} // namespace ModeTabWrites

} // namespace zentavo
