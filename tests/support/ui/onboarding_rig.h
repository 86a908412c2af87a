#pragma once

#include "model/onboarding_entity.h"
#include "support/ui/auth_rig.h"
#include "ui/onboarding/onboarding_services.h"

#include <memory>

namespace zentavo {

class OnboardingView;

// The sign-up wizard on the screen rig: the family's account made at sign-up and selected,
// its services, analytics recorded, and the wizard at "/onboarding" on the desktop routes
// (every other route a page named after it).
struct OnboardingRig {
    OnboardingRig();
    ~OnboardingRig();
    OnboardingRig(const OnboardingRig&) = delete;
    OnboardingRig& operator=(const OnboardingRig&) = delete;

    // Stores the record as a sign-in would.
    void store(const OnboardingEntity& record);
    // The stored record's document form, or none.
    std::optional<DocumentMap> stored();
    // A new navigator at "/onboarding"; nothing has run yet.
    OnboardingView* open();
    OnboardingView* view() const;
    // Moves the clock until the wizard shows a step.
    bool ready();
    bool advanceUntil(const std::function<bool()>& condition, qint64 stepMs = 50, int steps = 2000)
    {
        return screen.advanceUntil(condition, stepMs, steps);
    }

    ScreenRig screen;
    std::shared_ptr<RecordingAnalyticsSink> sink = std::make_shared<RecordingAnalyticsSink>();
    std::unique_ptr<FirebaseAnalyticsService> analytics;
    std::unique_ptr<OnboardingServices> services;
};

} // namespace zentavo
