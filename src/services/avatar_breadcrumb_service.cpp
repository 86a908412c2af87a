/*
 * Decides once, at construction, whether the persisted anchor still designates a stay document,
 * and keeps that document's path if so. The constructor gathers the anchor, the selected ids and
 * the time, and isAnchorValid judges them without touching any state. Later changes to the
 * preferences do not alter the path.
 */
#include "services/avatar_breadcrumb_service.h"

#include "foundation/app_shared_preferences.h"
#include "foundation/exception.h"
#include "foundation/time_service.h"

namespace zentavo {

namespace {
bool matches(const DocumentMap& anchor, const QString& key, const std::optional<QString>& selected)
{
    // A blank selection never matches, even if the anchor holds the same blank text. Trimming
    // serves this test only; the comparison below uses the id as it is.
    if (!selected || selected->trimmed().isEmpty())
        return false;
    const DocumentValue value = anchor.value(key);
    return value.isText() && value.toText() == *selected;
}
} // namespace

AvatarBreadcrumbService::AvatarBreadcrumbService(
    std::shared_ptr<DocumentDatabase> database, AppSharedPreferences& preferences, TimeService& time)
    : database_(std::move(database))
{
    std::optional<DocumentMap> anchor;
    try {
        anchor = preferences.getBreadcrumbAnchor();
    } catch (const Exception&) {
        // An anchor that does not read designates nothing.
    }
    const std::optional<QString> accountId = preferences.getAccountId();
    // A valid anchor implies that accountId is set, which is why it can be dereferenced below.
    if (anchor
        && isAnchorValid(*anchor, preferences.getAvatarId(), preferences.getDeviceId(), accountId,
            time.now().toMillisecondsSinceEpoch())) {
        anchorPath_ = QStringLiteral("accounts/%1/avatar_location_breadcrumbs/%2")
                          .arg(*accountId, anchor->value(QStringLiteral("docId")).toString());
    }
}

bool AvatarBreadcrumbService::isAnchorValid(const DocumentMap& anchor, const std::optional<QString>& avatarId,
    const std::optional<QString>& deviceId, const std::optional<QString>& accountId, qint64 nowMs)
{
    if (!matches(anchor, QStringLiteral("avatarId"), avatarId)
        || !matches(anchor, QStringLiteral("deviceId"), deviceId)
        || !matches(anchor, QStringLiteral("accountId"), accountId))
        return false;
    for (const char* key : { "lat", "lon", "docId", "confirmedAtMs" }) {
        if (anchor.value(QLatin1String(key)).isNull())
            return false;
    }
    // The moment may be stored as an integer or a double; any other kind makes the anchor invalid.
    const DocumentValue confirmed = anchor.value(QStringLiteral("confirmedAtMs"));
    if (!confirmed.isInteger() && !confirmed.isDouble())
        return false;
    const qint64 confirmedAtMs = confirmed.isInteger() ? confirmed.toInteger() : qint64(confirmed.toDouble());
    // The limit is inclusive: an age of 86,400,000 ms still counts, one millisecond more does not.
    return nowMs - confirmedAtMs <= anchorLifetimeMs;
}

} // namespace zentavo
