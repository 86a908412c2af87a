#pragma once

#include <QString>

#include <optional>

namespace zentavo {

// The latest desktop version published on the product's versions page and where to download
// it; both empty stands for "unknown".
class DesktopVersionStatus {
public:
    DesktopVersionStatus() = default;
    DesktopVersionStatus(std::optional<QString> version, std::optional<QString> href)
        : version_(std::move(version))
        , href_(std::move(href))
    {
    }

    const std::optional<QString>& version() const { return version_; }
    const std::optional<QString>& href() const { return href_; }
    bool isUnknown() const { return !version_ && !href_; }

    // Whether the published version is newer than `running` ("1.4.2 + 45": only the part
    // before the first blank counts). Numbers are compared from the first; a number the
    // running version lacks counts as 0, so 1.4.2.1 is newer than 1.4.2. A piece of either
    // that is not a whole number means no update.
    bool canUpdate(const QString& running) const;

    bool operator==(const DesktopVersionStatus&) const = default;

private:
    std::optional<QString> version_;
    std::optional<QString> href_;
};

} // namespace zentavo
