#pragma once

#include <QString>

namespace zentavo {

// Tooltips of form fields.
// Every member reads its text anew, so a language switch shows at the next read.
class Tooltips {
public:
    Tooltips() = delete;

    static QString AVATAR_NAME();
    static QString MAXIMUM_MONEY_DEBT_ALLOWED();
    static QString MAXIMUM_TOKEN_DEBT_ALLOWED();
    static QString MINUTES_PER_TOKEN();
    static QString TRUST_LEVEL();
    static QString USER_TYPE();
};

} // namespace zentavo
