/*
 * Turns an address text or a map of named values into one arguments object, and answers whether
 * its avatar id belongs to the queries or to the grid. A status filter that arrives in the map as
 * text takes the same path as the address text. Unknown statuses are dropped, so a filter that
 * matched nothing is a set but empty list, unlike no filter at all.
 */
#include "ui/activities/activities_screen_arguments.h"

#include "foundation/enum_traits.h"

namespace zentavo {

ActivitiesScreenArguments ActivitiesScreenArguments::fromRoutingData(
    const std::optional<QString>& defaultStatusFilter)
{
    ActivitiesScreenArguments arguments;
    if (!defaultStatusFilter)
        return arguments;
    QList<ActivityStatusEnum> statuses;
    // Pieces are not trimmed: in "A, B" the second piece is " B", with its space.
    for (const QString& piece : defaultStatusFilter->split(QLatin1Char(','))) {
        const std::optional<ActivityStatusEnum> status
            = findEnum<ActivityStatusEnum>([&piece](ActivityStatusEnum s) { return name(s) == piece; });
        if (status)
            statuses.append(*status);
    }
    arguments.defaultStatusFilter = statuses;
    return arguments;
}

ActivitiesScreenArguments ActivitiesScreenArguments::fromNamed(const QVariantMap& arguments)
{
    ActivitiesScreenArguments result;
    const QVariant statuses = arguments.value(QStringLiteral("defaultStatusFilter"));
    if (statuses.isValid() && !statuses.isNull()) {
        if (statuses.typeId() == QMetaType::QString) {
            // Replaces the whole result, so it must come before the avatar filter is set.
            result = fromRoutingData(statuses.toString());
        } else {
            QList<ActivityStatusEnum> list;
            for (const QVariant& item : statuses.toList()) {
                const QString value = item.toString();
                // List items may be value names or display texts, while the text form knows
                // display texts only.
                const std::optional<ActivityStatusEnum> status = findEnum<ActivityStatusEnum>(
                    [&value](ActivityStatusEnum s) { return valueName(s) == value || name(s) == value; });
                if (status)
                    list.append(*status);
            }
            result.defaultStatusFilter = list;
        }
    }
    const QVariant avatar = arguments.value(QStringLiteral("avatarId"));
    const QVariant type = arguments.value(QStringLiteral("filterType"));
    const bool hasAvatar = avatar.isValid() && !avatar.isNull();
    // Either key is enough to make a filter. An avatar without a type counts as DATA_GRID, as does
    // a type other than exactly "DB"; a type alone gives a filter without an id.
    if (hasAvatar || (type.isValid() && !type.isNull()))
        result.avatarFilter
            = AvatarFilter { hasAvatar ? std::optional<QString>(avatar.toString()) : std::nullopt,
                  type.toString() == QStringLiteral("DB") ? DataFilterTypeEnum::DB
                                                          : DataFilterTypeEnum::DATA_GRID };
    return result;
}

std::optional<QString> ActivitiesScreenArguments::queryAvatarId() const
{
    return avatarFilter && avatarFilter->second == DataFilterTypeEnum::DB ? avatarFilter->first
                                                                          : std::nullopt;
}

std::optional<QString> ActivitiesScreenArguments::gridAvatarId() const
{
    return avatarFilter && avatarFilter->second == DataFilterTypeEnum::DATA_GRID ? avatarFilter->first
                                                                                 : std::nullopt;
}

} // namespace zentavo
