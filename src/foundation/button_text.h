#pragma once

#include <QString>

namespace zentavo {

// Button captions; the confirmation dialog takes its submit captions from here.
// Every member reads its text anew, so a language switch shows at the next read.
class ButtonText {
public:
    ButtonText() = delete;

    static QString DELETE();
    static QString NO();
    static QString OK();
    static QString REQUEST_INDIVIDUAL();
    static QString SEND();
    static QString YES();
    static QString LOGOUT();
};

} // namespace zentavo
