#pragma once

#include <QMap>
#include <QString>

#include <optional>

namespace zentavo {

// A parsed route: its path and its decoded query parameters.
class RoutingData {
public:
    RoutingData(QString path, QMap<QString, QString> queryParameters);

    const QString& path() const { return path_; }
    const QMap<QString, QString>& queryParameters() const { return queryParameters_; }

    // The value of a query parameter, or nothing when the route has none of that name.
    std::optional<QString> operator[](const QString& key) const;

    bool operator==(const RoutingData&) const = default;

private:
    QString path_;
    QMap<QString, QString> queryParameters_;
};

} // namespace zentavo
