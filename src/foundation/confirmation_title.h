#pragma once

#include <QString>

namespace zentavo {

// Titles of delete confirmations: the title template filled with the item name, in lower case
// since it stands inside the sentence.
// Every member reads its texts anew, so a language switch shows at the next read.
class ConfirmationTitle {
public:
    ConfirmationTitle() = delete;

    // The template with `name` filled into its first "{}".
    static QString item(const QString& name);

    static QString ACTIVITY();
    static QString ACTIVITY_TEMPLATE();
    static QString ACTIVITY_TEMPLATE_MULTI();
    static QString BONUS();
    static QString CALENDAR();
    static QString GOAL();
    static QString IMAGE();
    static QString MODE_RULE();
    static QString RELEASE_NOTE();
    static QString RELEASE_NOTIFICATION();
    static QString REWARD();
    static QString SURVEY();
    static QString TIME_SLOT();
};

} // namespace zentavo
