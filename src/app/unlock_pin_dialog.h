#pragma once

#include "app/code_entry_dialog.h"

#include <optional>

namespace zentavo {

class UnlockPinCodeService;

// The PIN asked before a child's PC lets the program close: checked against the device's
// salted verifier; wrong entries count towards the shared lock-out.
class UnlockPinDialog : public CodeEntryDialog {
    Q_OBJECT

public:
    UnlockPinDialog(UnlockPinCodeService& pins, std::optional<QString> verifier, QWidget* parent = nullptr);
};

} // namespace zentavo
