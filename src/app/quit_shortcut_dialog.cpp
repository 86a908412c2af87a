#include "app/quit_shortcut_dialog.h"

#include "foundation/loc_key.h"
#include "services/quit_shortcut_service.h"
#include "widgets/dialogs/dialog_texts.h"

namespace zentavo {

namespace {

QString quitShortcutDialogText(const char* key)
{
    return LocKey(QStringLiteral("desktop_app"), QString::fromLatin1(key)).text();
}

} // namespace

QuitShortcutDialog::QuitShortcutDialog(QuitShortcutService& quitCodes, QWidget* parent)
    : CodeEntryDialog(
        quitShortcutDialogText("quit_code_title"), quitShortcutDialogText("quit_code_hint"),
        DialogTexts::global("ok"),
        [&quitCodes](QString entered) -> QCoro::Task<std::optional<QString>> {
            if (quitCodes.checkSecretCode(entered))
                co_return std::nullopt;
            co_return quitShortcutDialogText("quit_code_wrong");
        },
        parent)
{
    setObjectName(QStringLiteral("quitShortcutDialog"));
}

} // namespace zentavo
