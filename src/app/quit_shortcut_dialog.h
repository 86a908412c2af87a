#pragma once

#include "app/code_entry_dialog.h"

namespace zentavo {

class QuitShortcutService;

// The way out without the PIN: today's quit code, which parents can read in their console.
// Wrong entries count towards the shared lock-out.
class QuitShortcutDialog : public CodeEntryDialog {
    Q_OBJECT

public:
    explicit QuitShortcutDialog(QuitShortcutService& quitCodes, QWidget* parent = nullptr);
};

} // namespace zentavo
