#include "ui/devices/devices_screen_arguments.h"

#include <QStringList>

namespace zentavo {

namespace {

std::optional<DeviceHealth> healthNamed(const QString& name)
{
    for (DeviceHealth health : { DeviceHealth::HEALTHY, DeviceHealth::NEED_FIXING, DeviceHealth::OFFLINE,
             DeviceHealth::NOT_LOGGED_IN, DeviceHealth::UNTRACKED }) {
        if (valueName(health) == name)
            return health;
    }
    return std::nullopt;
}

bool flag(const QVariant& value)
{
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    return value.typeId() == QMetaType::QString && value.toString() == QStringLiteral("true");
}

QString healthName(DeviceHealth health)
{
    return valueName(health);
}

} // namespace

DevicesScreenArguments DevicesScreenArguments::fromRoutingData(const QVariantMap& data)
{
    DevicesScreenArguments arguments;
    const QVariant redirect = data.value(QStringLiteral("redirectDeviceId"));
    if (redirect.typeId() == QMetaType::QString)
        arguments.redirectDeviceId = redirect.toString();
    const auto health = data.constFind(QStringLiteral("healthFilter"));
    if (health != data.constEnd() && !health->isNull()) {
        QStringList names;
        if (health->typeId() == QMetaType::QString)
            names = health->toString().split(QLatin1Char(','));
        else
            names = health->toStringList();
        QList<DeviceHealth> values;
        for (const QString& name : names) {
            if (const std::optional<DeviceHealth> match = healthNamed(name))
                values.append(*match);
        }
        arguments.healthFilter = values;
    }
    arguments.scrollToBottom = flag(data.value(QStringLiteral("scrollToBottom")));
    arguments.timezoneMismatch = flag(data.value(QStringLiteral("timezoneMismatch")));
    return arguments;
}

QString DevicesScreenArguments::toString() const
{
    const auto text = [](bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); };
    QString health = QStringLiteral("null");
    if (healthFilter) {
        QStringList names;
        for (DeviceHealth value : *healthFilter)
            names.append(QStringLiteral("DeviceHealth.") + healthName(value));
        health = QLatin1Char('[') + names.join(QStringLiteral(", ")) + QLatin1Char(']');
    }
    return QStringLiteral("DevicesScreenArguments{redirectDeviceId: ")
        + redirectDeviceId.value_or(QStringLiteral("null")) + QStringLiteral(", healthFilter: ") + health
        + QStringLiteral(", scrollToBottom: ") + text(scrollToBottom) + QStringLiteral(", timezoneMismatch: ")
        + text(timezoneMismatch) + QLatin1Char('}');
}

} // namespace zentavo
