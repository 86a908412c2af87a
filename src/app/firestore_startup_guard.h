#pragma once

#include "foundation/outcome.h"
#include "foundation/timer_handle.h"
#include "foundation/value_stream_controller.h"
#include "services/app_lifecycle_state.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <optional>

namespace zentavo {

class AppSharedPreferences;
class LogService;

// Counts starts that end before the program has run for a while, so that a damaged local
// cache cannot keep the program from starting. Every start that finds two failed starts
// behind it clears the caches first. Clearing never touches the family's documents: the
// store here is their only copy, so it clears only what can be rebuilt (downloaded texts,
// pictures, the store's derived caches) and runs the store's integrity check; a failure of
// either is logged and reported, and start-up goes on.
//
// The start counts as healthy after 30 s, or as soon as the window is hidden.
class FirestoreStartupGuard {
public:
    static constexpr qint64 healthyAfterMs = 30'000;
    static constexpr qint64 clearFromCount = 2;
    static inline const QString clearFailedText
        = QStringLiteral("Firestore startup guard: clearPersistence failed ");

    using ClearCaches = std::function<QCoro::Task<Outcome<void>>()>;
    using Report = std::function<void(const QString& text)>;

    FirestoreStartupGuard(AppSharedPreferences& preferences, ClearCaches clearCaches, LogService& log,
        Report report, ValueStreamController<AppLifecycleState>& lifecycle);
    ~FirestoreStartupGuard();
    FirestoreStartupGuard(const FirestoreStartupGuard&) = delete;
    FirestoreStartupGuard& operator=(const FirestoreStartupGuard&) = delete;

    // Clears when due, stores the new count, then arms the timer and the hide listener.
    QCoro::Task<void> run();
    // Disarms and stores 0 (without waiting for the write).
    void markHealthy();
    // Cancels the timer and the listener.
    void dispose();
    bool isArmed() const;

private:
    AppSharedPreferences& preferences_;
    ClearCaches clearCaches_;
    LogService& log_;
    Report report_;
    ValueStreamController<AppLifecycleState>& lifecycle_;
    TimerHandle healthTimer_;
    std::optional<ValueStreamController<AppLifecycleState>::Handle> lifecycleListener_;
};

} // namespace zentavo
