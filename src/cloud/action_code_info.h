#pragma once

#include <QString>

namespace zentavo {

// What an e-mail action code is for.
struct ActionCodeInfo {
    // "signIn", "resetPassword"
    QString mode;
    QString email;
};

} // namespace zentavo
