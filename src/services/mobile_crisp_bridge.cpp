/*
 * Keeps one unread count stream and one check schedule in a shared state that is built on first
 * use. Opening the chat publishes 0 and restarts the schedule, whose callback starts a refresh. A
 * refresh publishes only a count it really obtained, so an empty answer leaves the last number
 * standing.
 */
#include "services/mobile_crisp_bridge.h"

#include "services/unread_check_schedule.h"

namespace zentavo {

namespace {
struct MobileState {
    ValueStreamController<int> unread { 0 };
    UnreadCheckSchedule schedule { [] { MobileCrispBridge::updateUnreadCrispMessages(); } };
    // Set only by phone start-up.
    bool configured = false;
};

MobileState& mobile()
{
    // Never destroyed: its timer must not outlive the clock at exit.
    static MobileState* const state = new MobileState();
    return *state;
}
} // namespace

QCoro::Task<void> MobileCrispBridge::openChat()
{
    MobileState& state = mobile();
    state.unread.add(0);
    state.schedule.restart();
    if (!state.configured)
        co_return;
}

namespace {
QCoro::Task<void> mobileCrispBridgeRefreshUnread()
{
    const std::optional<int> count = co_await MobileCrispBridge::getUnreadMessagesCount();
    if (count)
        mobile().unread.add(*count);
}
} // namespace

// Does not wait for the result: a QCoro task starts running at the call, and dropping its handle
// does not cancel it.
void MobileCrispBridge::updateUnreadCrispMessages()
{
    (void)mobileCrispBridgeRefreshUnread();
}

QCoro::Task<std::optional<int>> MobileCrispBridge::getUnreadMessagesCount()
{
    co_return std::nullopt;
}

ValueStreamController<int>& MobileCrispBridge::crispUnreadMessagesStreamController()
{
    return mobile().unread;
}

int MobileCrispBridge::unreadCheckStep()
{
    return mobile().schedule.step();
}

bool MobileCrispBridge::unreadCheckPending()
{
    return mobile().schedule.isPending();
}

void MobileCrispBridge::stopChecks()
{
    mobile().schedule.reset();
}

} // namespace zentavo
