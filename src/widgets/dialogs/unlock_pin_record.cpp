/*
 * Delivers the stored unlock PIN, suspending the caller while the selected device is not yet the
 * one whose id the program holds. A Wait joins the three events that can end the suspension: the
 * listener on the device stream, the timer and the destructor. The caller is resumed straight from
 * wake(), so the state must be settled before that call.
 */
#include "widgets/dialogs/unlock_pin_record.h"

#include "foundation/clock_source.h"
#include "foundation/timer_handle.h"
#include "hub/global_data_holder.h"
#include "hub/selected_dependencies_service.h"
#include "model/device.h"
#include "widgets/pin/pin_services.h"

#include <coroutine>
#include <utility>

namespace zentavo {

namespace {

// A placeholder, or the record of another device, counts as not arrived.
bool isRecordOf(const std::optional<Device>& device, const QString& deviceId)
{
    return device && !device->isPlaceholder() && device->id() == deviceId;
}

} // namespace

// The wait for the PC's record: woken by its arrival, by the time limit or by the owner's end.
struct UnlockPinRecord::Wait {
    std::coroutine_handle<> waiter;
    bool done = false;
    TimerHandle limit;

    void wake()
    {
        // Set first, so a later device event leaves the wait alone. The handle is taken out before
        // it is resumed, so a second wake() finds none and cannot resume the coroutine twice.
        done = true;
        limit.cancel();
        if (auto handle = std::exchange(waiter, {}))
            handle.resume();
    }

    struct Awaiter {
        Wait* wait;
        // A wait already over does not suspend, since nothing would be left to wake it.
        bool await_ready() const noexcept { return wait->done; }
        void await_suspend(std::coroutine_handle<> handle) noexcept { wait->waiter = handle; }
        void await_resume() const noexcept { }
    };
};

UnlockPinRecord::UnlockPinRecord(const PinServices& services, QObject* parent)
    : QObject(parent)
    , services_(services)
{
}

// The flag goes down before the wake, because the coroutine resumes inside this call and must see
// that the object is going.
UnlockPinRecord::~UnlockPinRecord()
{
    *alive_ = false;
    if (wait_)
        wait_->wake();
}

QCoro::Task<std::optional<std::optional<QString>>> UnlockPinRecord::stored()
{
    const std::optional<QString> heldId = services_.holder.deviceId().currentValue();
    // Returns a filled outer optional around an empty inner one, which differs from the nullopt of
    // a timeout.
    if (!heldId || heldId->isEmpty())
        co_return std::optional<QString>();
    ValueStreamController<Device>& selected = services_.hub.streams().selectedDevice;
    if (!isRecordOf(selected.currentValue(), *heldId)) {
        const std::shared_ptr<bool> alive = alive_;
        auto wait = std::make_shared<Wait>();
        wait_ = wait;
        const QString deviceId = *heldId;
        const auto listener = selected.listen(this, [wait, deviceId](const std::optional<Device>& device) {
            if (!wait->done && isRecordOf(device, deviceId))
                wait->wake();
        });
        wait->limit = ClockSource::singleShot(waitMs, nullptr, [wait] { wait->wake(); });
        co_await Wait::Awaiter { wait.get() };
        // Removed on every way out of the wait, before the check of the owner.
        selected.removeListener(listener);
        if (!*alive)
            co_return std::nullopt;
        wait_.reset();
    }
    // Read again after the wait, since the time limit also ends it: a record that is still missing
    // gives nullopt.
    const std::optional<Device>& device = selected.currentValue();
    if (!isRecordOf(device, *heldId))
        co_return std::nullopt;
    co_return std::optional<QString>(device->unlockPin());
}

} // namespace zentavo
