/*
 * Looks up shared dialog words and builds button ids.
 */
#include "widgets/dialogs/dialog_texts.h"

#include "foundation/loc_key.h"

namespace zentavo::DialogTexts {

QString global(const char* key)
{
    return LocKey(QStringLiteral("global"), QString::fromLatin1(key)).text();
}

QString buttonId(const std::optional<QString>& id, const char* suffix)
{
    // An id "login" with the suffix "cancel" gives "login_dialog_cancel".
    return id ? *id + QStringLiteral("_dialog_") + QString::fromLatin1(suffix)
              : QStringLiteral("tid_dialog_") + QString::fromLatin1(suffix);
}

} // namespace zentavo::DialogTexts
