/*
 * Turns the desktop part of a device document into a value and back, and makes altered copies of
 * it. Reader and writer share the same key constants, so a written map can be read again under the
 * same names, with gaps filled by defaults on the way in.
 */
#include "model/desktop_data.h"

#include "foundation/parsing_utils.h"
#include "model/record_reading.h"

namespace zentavo {

namespace {
const QString kLastRunningAt = QStringLiteral("lastRunningAt");
const QString kShared = QStringLiteral("shared");
const QString kLogoutTimeout = QStringLiteral("logoutTimeoutSeconds");
const QString kOrvane = QStringLiteral("orvaneInstalled");
} // namespace

DesktopData::DesktopData(std::optional<Timestamp> lastRunningAt, bool shared, qint64 logoutTimeoutSeconds,
    std::optional<bool> orvaneInstalled)
    : lastRunningAt_(lastRunningAt)
    , shared_(shared)
    , logoutTimeoutSeconds_(logoutTimeoutSeconds)
    , orvaneInstalled_(orvaneInstalled)
{
}

DesktopData DesktopData::fromJson(const DocumentMap& map)
{
    using RecordReading::optionalOf;
    // A missing "shared" becomes false, but the other two optionals stay empty, so "not reported"
    // remains distinct from false for orvaneInstalled.
    return DesktopData(optionalOf<Timestamp>(map, kLastRunningAt),
        optionalOf<bool>(map, kShared).value_or(false), ParsingUtils::parseInt(map, kLogoutTimeout, 300),
        optionalOf<bool>(map, kOrvane));
}

DocumentMap DesktopData::forRequest() const
{
    return DocumentMap { { kLastRunningAt, toDocumentValue(lastRunningAt_) }, { kShared, shared_ },
        { kLogoutTimeout, logoutTimeoutSeconds_ }, { kOrvane, toDocumentValue(orvaneInstalled_) } };
}

DesktopData DesktopData::copyWith(Changes changes) const
{
    // Each test asks whether a replacement is present, not whether it is true, so false and 0 do
    // replace. An empty replacement keeps the old value, which means this cannot empty a field.
    return DesktopData(changes.lastRunningAt ? changes.lastRunningAt : lastRunningAt_,
        changes.shared.value_or(shared_), changes.logoutTimeoutSeconds.value_or(logoutTimeoutSeconds_),
        changes.orvaneInstalled ? changes.orvaneInstalled : orvaneInstalled_);
}

} // namespace zentavo
