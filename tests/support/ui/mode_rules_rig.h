#pragma once

#include "model/mode_rule.h"
#include "model/session.h"
#include "support/ui/feature_screen_rig.h"
#include "ui/mode_rules/mode_rules_services.h"

#include <memory>
#include <optional>

namespace zentavo {

// The family of the mode rule screens' tests on the shared screen rig: the parent (selected on
// this PC) and two children, four modes (two linked to the first child, one to the second, one
// only to the whole account), the PC and a laptop, and the services of the mode rule screens.
struct ModeRulesRig {
    static inline const QString school = QStringLiteral("m1");
    static inline const QString games = QStringLiteral("m-games");
    static inline const QString video = QStringLiteral("m-video");
    static inline const QString reading = QStringLiteral("m-reading");
    static inline const QString laptop = QStringLiteral("laptop");

    explicit ModeRulesRig(qint64 nowMs = PinServicesRig::defaultNowMs);
    ~ModeRulesRig();
    ModeRulesRig(const ModeRulesRig&) = delete;
    ModeRulesRig& operator=(const ModeRulesRig&) = delete;

    // A rule over the given lists with one calendar per entry of `calendars`.
    static ModeRule rule(const QString& name, ModeRuleType type, QStringList modes, QStringList avatars,
        QStringList devices, QList<Calendar> calendars = {});
    // Stores the rule under its id and waits until the hub lists it as stored.
    void putRule(const QString& id, const ModeRule& rule);
    // The stored rule of that id, read from the store.
    std::optional<ModeRule> stored(const QString& id) const;
    // Every stored rule, read from the store.
    QList<ModeRule> storedRules() const;
    // The log sentences recorded for the family, by time (each with its target user first when
    // asked: "u-kid: …").
    QStringList logged(bool withTarget = false) const;
    // Today's sessions of the account as the hub holds them.
    void setTodaysSessions(const QList<Session>& sessions);
    static Session session(const QString& id, const QString& avatarId, const QString& modeId);
    bool settle(const std::function<bool()>& condition) { return screen.settle(condition); }

    FeatureScreenRig screen;
    std::unique_ptr<ModeRulesServices> services;
};

} // namespace zentavo
