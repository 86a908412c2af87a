#include "foundation/activity_status_enum.h"

namespace zentavo {

namespace {

LocKey _loc(const QString& key, const QString& pageKey = QStringLiteral("activity_status"))
{
    return LocKey(pageKey, key);
}

} // namespace

QString name(ActivityStatusEnum status)
{
    switch (status) {
    case ActivityStatusEnum::rejected:
        return QStringLiteral("Rejected");
    case ActivityStatusEnum::due:
        return QStringLiteral("Due");
    case ActivityStatusEnum::in_progress:
        return QStringLiteral("In progress");
    case ActivityStatusEnum::nearly_done:
        return QStringLiteral("Nearly Done");
    case ActivityStatusEnum::done:
        return QStringLiteral("Done");
    case ActivityStatusEnum::approval_required:
        return QStringLiteral("Approval Required");
    case ActivityStatusEnum::approved:
        return QStringLiteral("Approved");
    }
    return {};
}

LocKey titleKey(ActivityStatusEnum status)
{
    return _loc(name(status));
}

QString title(ActivityStatusEnum status)
{
    return titleKey(status).text();
}

std::optional<ActivityStatusEnum> ActivityStatusParser::toActivityStatusEnum(const QString& text)
{
    return findEnum<ActivityStatusEnum>(
        [lowered = text.toLower()](ActivityStatusEnum status) { return name(status).toLower() == lowered; });
}

} // namespace zentavo
