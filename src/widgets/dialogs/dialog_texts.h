#pragma once

#include <QString>
#include <optional>

namespace zentavo::DialogTexts {

// The shared word `key` on the page "global" (cancel, save, close ...), read anew at every call.
QString global(const char* key);

// The test id of a dialog bar button: "<id>_dialog_<suffix>", or "tid_dialog_<suffix>" when the
// dialog has no id of its own.
QString buttonId(const std::optional<QString>& id, const char* suffix);

} // namespace zentavo::DialogTexts
