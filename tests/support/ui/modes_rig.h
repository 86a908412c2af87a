#pragma once

#include "cloud/listener_registration.h"
#include "model/profile.h"
#include "support/ui/feature_screen_rig.h"
#include "ui/modes/modes_services.h"

#include <memory>
#include <optional>

namespace zentavo {

// The family of the mode screens' tests on the shared screen rig: the parent (selected on this
// PC) and two children, and three modes: School for the first child only (his one mode), Games
// and Evening for the second child. School has slots on weekdays and no limits, Games a
// half multiplier and two hours a day, Evening a multiplier of 2.
struct ModesRig {
    static inline const QString school = QStringLiteral("m1");
    static inline const QString games = QStringLiteral("m-games");
    static inline const QString evening = QStringLiteral("m-evening");
    // A Wednesday, noon UTC.
    static constexpr qint64 wednesdayMs = 1'767'182'400'000;

    explicit ModesRig(qint64 nowMs = PinServicesRig::defaultNowMs);
    ~ModesRig();
    ModesRig(const ModesRig&) = delete;
    ModesRig& operator=(const ModesRig&) = delete;

    static Profile mode(const QString& id, const QString& name, const QStringList& linked);
    // Stores the mode and waits until the hub lists it as stored.
    void putMode(const Profile& mode);
    // The stored document of the mode, or nothing.
    std::optional<DocumentMap> stored(const QString& id) const;
    std::optional<Profile> storedMode(const QString& id) const;
    // The mode as the hub lists it.
    std::optional<Profile> listed(const QString& id) const;
    // Follows the stored document of the mode from now on.
    void watch(const QString& id);
    // Per snapshot of the watched document after the first: the keys whose value changed,
    // sorted (one entry per write that reached the store).
    QList<QStringList> changedKeys() const;
    bool settle(const std::function<bool()>& condition) { return screen.settle(condition); }

    FeatureScreenRig screen;
    std::unique_ptr<ModesServices> services;

private:
    QList<DocumentMap> snapshots_;
    ListenerRegistration watching_;
};

} // namespace zentavo
