#pragma once

#include "model/activity.h"
#include "model/mode_rule.h"
#include "support/ui/feature_screen_rig.h"
#include "ui/schedules/schedules_services.h"

#include <memory>
#include <optional>

namespace zentavo {

// The schedule dialogs' family on the shared screen rig: the parent selected on this PC, two
// children and three modes (School, Games, Video), with the dialogs' services. Activities and
// rules are written under the account and read back from the store.
struct SchedulesRig : FeatureScreenRig {
    static inline const QString school = QStringLiteral("m1");
    static inline const QString games = QStringLiteral("m-games");
    static inline const QString video = QStringLiteral("m-video");

    explicit SchedulesRig(qint64 nowMs = PinServicesRig::defaultNowMs);
    ~SchedulesRig();

    void putActivity(const Activity& activity);
    void putRule(const QString& id, const ModeRule& rule);
    std::optional<Activity> storedActivity(const QString& id) const;
    std::optional<ModeRule> storedRule(const QString& id) const;

    // An activity for the children given (the first child by default) with a reward of 10
    // tokens and 2 gems, created an hour ago; no id for an unsaved one.
    static Activity activity(const std::optional<QString>& id, QList<Calendar> calendars = {},
        QStringList avatars = { PinFamily::kid });
    // A restricting rule over these modes with one daily calendar.
    static ModeRule rule(const QString& id, const QString& name, QStringList modes);

    std::unique_ptr<SchedulesServices> services;
};

} // namespace zentavo
