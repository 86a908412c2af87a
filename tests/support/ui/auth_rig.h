#pragma once

#include "foundation/analytics_sink.h"
#include "foundation/secure_platform.h"
#include "foundation/stream_subscription.h"
#include "support/ui/screen_rig.h"
#include "ui/auth/auth_services.h"

#include <memory>

namespace zentavo {

class AuthView;
class FirebaseAnalyticsService;

// Analytics events as sent, by name and parameters.
struct RecordingAnalyticsSink : AnalyticsSink {
    struct Event {
        QString name;
        DocumentMap parameters;
    };
    void sendEvent(const QString& name, const DocumentMap& parameters) override
    {
        events.append({ name, parameters });
    }
    // The names of the screens' own events (taps on controls left out).
    QStringList names() const;
    QList<Event> events;
};

// The sign-in screen on the screen rig: its services, analytics recorded (a production build
// type while it lives), the desktop application store's part played by following sign-ins
// through the sign-in service, and the sign-in screen shown at "/auth" by the desktop or the
// web router (every other route a page named after it).
struct AuthRig {
    explicit AuthRig(bool web = false);
    ~AuthRig();
    AuthRig(const AuthRig&) = delete;
    AuthRig& operator=(const AuthRig&) = delete;

    // Opens `route` ("/auth" with its query on the web) on a new navigator; nothing has run.
    AuthView* open(const QString& route = QStringLiteral("/auth"));
    // The sign-in screen on top, or nullptr.
    AuthView* view() const;
    // Moves the clock until the texts are loaded.
    bool loaded();
    // Every sign-in is handled as the program's store handles it (claims read, ids published).
    void followSignIns();
    QStringList toastTexts() const;
    template <class T = QWidget> T* find(const QString& name) const
    {
        return screen.pins.window->find<T>(name);
    }
    bool advanceUntil(const std::function<bool()>& condition, qint64 stepMs = 50, int steps = 2000)
    {
        return screen.advanceUntil(condition, stepMs, steps);
    }

    ScreenRig screen;
    std::unique_ptr<SecurePlatform::ScopedOverride> platform;
    std::shared_ptr<RecordingAnalyticsSink> sink = std::make_shared<RecordingAnalyticsSink>();
    std::unique_ptr<FirebaseAnalyticsService> analytics;
    std::unique_ptr<AuthServices> services;
    int authStateFollows = 0;
    StreamSubscription signIns;
};

} // namespace zentavo
