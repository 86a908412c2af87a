#pragma once

#include "foundation/clock_source.h"

#include <QElapsedTimer>
#include <QObject>

#include <memory>
#include <unordered_map>

class QTimer;

namespace zentavo {

// The real clock: the system time and QTimer. The only place the program uses QTimer
// directly; everything else schedules through the ClockSource.
class SystemClockSource final : public ClockSource {
public:
    SystemClockSource();
    ~SystemClockSource() override;

    qint64 nowMs() const override;
    qint64 elapsedMs() const override;
    quint64 schedule(qint64 delayMs, qint64 periodMs, std::function<void()> action) override;
    void cancel(quint64 id) override;

private:
    struct Entry {
        QTimer* timer = nullptr;
        qint64 remainingMs = 0;
        qint64 periodMs = 0;
        std::shared_ptr<std::function<void()>> action;
    };

    void armNextStep(Entry& entry);
    void onTimeout(quint64 id);

    QObject owner_;
    QElapsedTimer elapsed_;
    std::unordered_map<quint64, Entry> entries_;
    quint64 nextId_ = 1;
};

} // namespace zentavo
