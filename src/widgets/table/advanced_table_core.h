#pragma once

#include "foundation/timer_handle.h"

#include <QDateTime>
#include <QObject>

#include <functional>
#include <optional>

namespace zentavo {

class TimeService;

// What every table state shares whatever its row type: the corrected clock, the timers, the
// loading flag, the pass generation and the change signal the views follow. Everything it
// schedules dies with it, so nothing runs after the table is gone.
class AdvancedTableCore : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 defaultThrottleMs = 1000;
    static constexpr qint64 searchDebounceMs = 300;
    static constexpr qint64 loadingDelayMs = 500;
    static constexpr qint64 dateWatchMs = 60'000;
    static constexpr int chunkSize = 1000;

    explicit AdvancedTableCore(TimeService& timeService, QObject* parent = nullptr);
    ~AdvancedTableCore() override;

    bool isLoading() const { return isLoading_; }
    bool isDisposed() const { return isDisposed_; }
    // Started and not disposed.
    bool isMounted() const { return started_ && !isDisposed_; }
    const QString& searchText() const { return searchText_; }
    qint64 throttleMs() const { return throttleMs_; }
    quint64 filterGeneration() const { return filterGeneration_; }

Q_SIGNALS:
    // The shown state changed: rows, loading, filters, sorts or selection.
    void changed();

protected:
    // Runs `change` and tells the views, only while mounted.
    void render(const std::function<void()>& change = {});
    // Runs `step` in a later turn of the event loop, never after the table is disposed.
    void post(std::function<void()> step);
    qint64 nowMs() const;
    QDateTime dateTimeNow() const;
    void cancelTimers();

    TimeService& timeService_;
    bool started_ = false;
    bool isDisposed_ = false;
    bool isLoading_ = false;
    QString searchText_;
    qint64 throttleMs_ = 0;
    qint64 lastDataEventMs_ = 0;
    quint64 filterGeneration_ = 0;
    std::optional<QDateTime> lastRefreshDate_;
    TimerHandle throttleTimer_;
    TimerHandle searchDebounce_;
    TimerHandle loadingTimer_;
    TimerHandle dateRefreshTimer_;
};

} // namespace zentavo
