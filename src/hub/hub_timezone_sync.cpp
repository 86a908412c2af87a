/*
 * Writes a changed clock offset to the avatar and the user, and a changed system zone to the
 * device. A timer started by start() calls updateTimezone(), which compares the offset with the
 * last applied records in HubStreams and then begins the device check. Nothing here updates those
 * records, so a write repeats on the next run until the streams carry the new value.
 */
#include "hub/hub_timezone_sync.h"

#include "foundation/clock_source.h"
#include "foundation/log_service.h"
#include "foundation/system_timezone_utils.h"
#include "foundation/time_service.h"
#include "hub/hub_streams.h"
#include "services/avatar_service.h"
#include "services/device_service.h"
#include "services/selected_ids_source.h"
#include "services/user_service.h"

namespace zentavo {

namespace {

const QString timezoneOffsetHoursKey = QStringLiteral("timezoneOffsetHours");
const QString systemTimezoneKey = QStringLiteral("systemTimezone");
const QString systemTimezoneUpdatedAtKey = QStringLiteral("systemTimezoneUpdatedAt");

} // namespace

// The streams, ids, clock, log and services are held by reference and must outlive this object.
HubTimezoneSync::HubTimezoneSync(HubStreams& streams, SelectedIdsSource& ids, TimeService& time,
    LogService& log, Services services, ZoneReader readSystemZone)
    : streams_(streams)
    , ids_(ids)
    , time_(time)
    , log_(log)
    , services_(services)
    , readSystemZone_(readSystemZone ? std::move(readSystemZone) : ZoneReader(&SystemTimezoneUtils::read))
{
}

void HubTimezoneSync::start()
{
    // Dropping the previous timer first lets start() be called twice and still leave one timer
    // running.
    timer_.cancel();
    updateTimezone();
    timer_ = ClockSource::aligned(periodMs, nullptr, [this] { updateTimezone(); });
}

void HubTimezoneSync::stop()
{
    timer_.cancel();
}

double HubTimezoneSync::getTimezoneOffset() const
{
    // Integer division truncates toward zero, as the stored whole-hour offset wants.
    return static_cast<double>(time_.dateTimeNow().offsetFromUtc() / 3600);
}

void HubTimezoneSync::updateTimezone()
{
    const double offset = getTimezoneOffset();
    const auto& avatarId = ids_.avatarId().currentValue();
    if (avatarId) {
        const std::optional<double> held = streams_.lastAvatar
            ? std::optional<double>(streams_.lastAvatar->timezoneOffsetHours())
            : std::nullopt;
        // An empty optional is unequal to a number, so the offset is also written when no avatar
        // record has been applied yet.
        if (held != offset) {
            // Not awaited: a failed write is logged by the avatar store.
            [[maybe_unused]] auto written
                = services_.avatars.update(*avatarId, DocumentMap { { timezoneOffsetHoursKey, offset } });
        }
    }
    [[maybe_unused]] const Result<bool> user = updateUserTimeZone(streams_.lastUser, offset);
    [[maybe_unused]] auto synced = syncSystemTimezone();
}

// The result is false only when there is no user to write to. True covers both a matching offset
// and a write that has just begun, so it does not confirm that the write succeeded.
Result<bool> HubTimezoneSync::updateUserTimeZone(const std::optional<User>& user, double offset)
{
    if (!user || user->id().isEmpty())
        return Result<bool>(false, QStringLiteral("User/id is/are null"));
    if (user->fields().timezoneOffsetHours == offset)
        return Result<bool>(true, QStringLiteral("User time zone is up to date"));
    [[maybe_unused]] auto written
        = services_.users.update(user->id(), DocumentMap { { timezoneOffsetHoursKey, offset } });
    return Result<bool>(true, QStringLiteral("User time zone is updating"));
}

QCoro::Task<void> HubTimezoneSync::syncSystemTimezone()
{
    // The device is copied before the wait, so a selection change during the zone read cannot
    // redirect the write to another device.
    const std::optional<Device> device = streams_.selectedDevice.currentValue();
    if (!device)
        co_return;
    const std::optional<QString> zone = co_await readSystemZone_();
    // An unreadable zone ends the run and leaves the stored one as it is.
    if (!zone || zone == device->fields().systemTimezone)
        co_return;
    log_.info(QStringLiteral("System timezone changed: ")
        + device->fields().systemTimezone.value_or(QStringLiteral("null")) + QStringLiteral(" -> ") + *zone);
    DocumentMap fields;
    fields.insert(systemTimezoneKey, *zone);
    fields.insert(systemTimezoneUpdatedAtKey, time_.now());
    // A failed write is logged by the device store.
    [[maybe_unused]] const Outcome<void> written = co_await services_.devices.update(device->id(), fields);
}

} // namespace zentavo
