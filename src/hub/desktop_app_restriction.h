#pragma once

#include "model/apps_manage_mode.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace zentavo {

class AppCategory;
class Avatar;
class Profile;

// Which programs a mode lets a child (or parent) run on this PC: a block list, or an allow
// list of the only programs that may run. Built from the mode's app settings, the family's
// app categories and three configured texts. Pure; the session engine hands the result to
// the apps blocker on every tick.
class DesktopAppRestriction {
public:
    // The configured texts the lists are built from.
    struct Texts {
        // Programs no child may run.
        QStringList childRestricted;
        // Programs every allow list holds so that the PC keeps working.
        QStringList exceptions;
        // Programs every allow list holds whatever the texts say: this program itself.
        QStringList builtInMinimum;
    };

    // At most one of the two is non-empty.
    struct Lists {
        QStringList allowed;
        QStringList blocked;
        bool operator==(const Lists&) const = default;
    };

    // The first app flag of the mode that is set decides.
    static AppsManageMode appsManageMode(const Profile& mode);
    static Lists compute(
        const Avatar& avatar, const Profile& mode, const QList<AppCategory>& categories, const Texts& texts);
    // The three texts as configured now. A text that is not configured reads as an empty
    // list, never as its key.
    static Texts configuredTexts(const QStringList& builtInMinimum);
    // A comma-separated configured text of the shared page, trimmed, empty pieces dropped.
    static QStringList configuredList(const QString& key);
};

} // namespace zentavo
