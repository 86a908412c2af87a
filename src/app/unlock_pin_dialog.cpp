/*
 * Supplies the code-entry dialog with its texts and a coroutine that checks the entered PIN. The
 * check returns nothing for a right PIN and an error text for a wrong one. The service is held by
 * reference, so it must outlive a check still running.
 */
#include "app/unlock_pin_dialog.h"

#include "foundation/loc_key.h"
#include "services/unlock_pin_code_service.h"

namespace zentavo {

namespace {

QString unlockPinDialogText(const char* key)
{
    return LocKey(QStringLiteral("desktop_app"), QString::fromLatin1(key)).text();
}

} // namespace

UnlockPinDialog::UnlockPinDialog(UnlockPinCodeService& pins, std::optional<QString> verifier, QWidget* parent)
    : CodeEntryDialog(
        unlockPinDialogText("unlock_pin_title"), unlockPinDialogText("unlock_pin_hint"),
        unlockPinDialogText("unlock_pin"),
        [&pins, verifier](QString entered) -> QCoro::Task<std::optional<QString>> {
            // The frame keeps its own copies: the dialog may be gone when the check ends.
            UnlockPinCodeService& service = pins;
            std::optional<QString> stored = verifier;
            // The captures are not touched after this suspension; only the frame's own copies are.
            const bool right = co_await service.compareUnlockPin(std::move(entered), std::move(stored));
            if (right)
                co_return std::nullopt;
            // Asked only after the comparison has ended, so the text fits the service's state
            // after this entry; a time that is set selects the locked text.
            co_return service.lastTimePinEntered() ? unlockPinDialogText("unlock_pin_locked")
                                                   : unlockPinDialogText("unlock_pin_wrong");
        },
        parent)
{
    setObjectName(QStringLiteral("unlockPinDialog"));
}

} // namespace zentavo
