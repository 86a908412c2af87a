#pragma once

#include <QString>
#include <QVariantMap>

#include <optional>

namespace zentavo {

// What the event log is opened with: the one device whose actions it lists, or every action.
struct EventsScreenArguments {
    std::optional<QString> filterByDeviceId {};

    // From the route's or the section's parameters ("filterByDeviceId"; absent gives none).
    static EventsScreenArguments fromRoutingData(const QVariantMap& data)
    {
        const QVariant id = data.value(QStringLiteral("filterByDeviceId"));
        return EventsScreenArguments { id.isValid() && !id.isNull() && !id.toString().isEmpty()
                ? std::optional<QString>(id.toString())
                : std::nullopt };
    }
    QString toString() const
    {
        return QStringLiteral("EventsScreenArguments{filterByDeviceId: ")
            + filterByDeviceId.value_or(QString()) + QLatin1Char('}');
    }
    bool operator==(const EventsScreenArguments&) const = default;
};

} // namespace zentavo
