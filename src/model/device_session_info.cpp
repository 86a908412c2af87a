#include "model/device_session_info.h"

#include "model/record_reading.h"

namespace zentavo {

namespace {
const QString kFinished = QStringLiteral("finished");
const QString kIllegally = QStringLiteral("illegally");
const QString deviceSessionInfoUpdatedAt = QStringLiteral("updatedAt");
} // namespace

DeviceSessionInfo::DeviceSessionInfo(bool finished, bool illegally, Timestamp updatedAt)
    : finished_(finished)
    , illegally_(illegally)
    , updatedAt_(updatedAt)
{
}

DeviceSessionInfo DeviceSessionInfo::fromJson(const DocumentMap& map)
{
    using RecordReading::required;
    return DeviceSessionInfo(required<bool>(map, kFinished), required<bool>(map, kIllegally),
        required<Timestamp>(map, deviceSessionInfoUpdatedAt));
}

DocumentMap DeviceSessionInfo::forRequest() const
{
    return DocumentMap { { kFinished, finished_ }, { kIllegally, illegally_ },
        { deviceSessionInfoUpdatedAt, updatedAt_ } };
}

DeviceSessionInfo DeviceSessionInfo::copyWith(Changes changes) const
{
    return DeviceSessionInfo(changes.finished.value_or(finished_), changes.illegally.value_or(illegally_),
        changes.updatedAt.value_or(updatedAt_));
}

} // namespace zentavo
