#pragma once

#include <QString>

#include <optional>

namespace zentavo {

// What the mode switch sheet is opened with: whose mode is chosen, for which device, by whom
// and from where, and whether the modes are only shown.
struct MobileSwitchProfileArgs {
    bool showClose = false;
    QString avatarId {};
    // The device on which the mode is to apply; none when it is not known.
    std::optional<QString> deviceId {};
    // The avatar who opened the sheet; equal to avatarId when one chooses for oneself.
    QString currentAvatarId {};
    // The device from which the request is made.
    QString currentDeviceId {};
    bool viewOnly = false;

    bool operator==(const MobileSwitchProfileArgs&) const = default;
};

} // namespace zentavo
