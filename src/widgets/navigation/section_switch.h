#pragma once

#include "foundation/document_map.h"

#include <QString>

#include <optional>

namespace zentavo {

// Which screen the parent's frame shows beside its side menu for a section path: one table
// for the desktop shell and the web frame. Paths are compared whole; any other path ("/main"
// included) shows the parent home.
class SectionSwitch {
public:
    // The screen's class name and what it is given.
    struct Choice {
        QString screen;
        DocumentMap arguments;
        bool operator==(const Choice&) const = default;
    };

    static inline const QString parentHome = QStringLiteral("MobileParentHome");
    // The argument of the parent home: the avatar id the desktop shell hands it.
    static inline const QString avatarIdArgument = QStringLiteral("avatarId");
    // The account settings' view argument.
    static inline const QString settingsViewArgument = QStringLiteral("settingsView");

    SectionSwitch() = delete;

    // The screen for the section; its arguments are those of the section for the screens that
    // take any ("/activities", "/goals", "/devices", "/events": empty when none came, so they
    // open on their defaults), the general view for the account settings, and for the parent
    // home the given avatar id (none on the web).
    static Choice screenFor(
        const QString& path, const DocumentMap& arguments, const std::optional<QString>& parentHomeAvatarId);
};

} // namespace zentavo
