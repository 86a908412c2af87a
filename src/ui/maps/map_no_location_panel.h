#pragma once

#include <QWidget>

namespace zentavo {

// What a child's map shows when there is no position to draw: a location-off icon, "location
// unavailable" and a line saying why, on a light grey ground.
class MapNoLocationPanel : public QWidget {
    Q_OBJECT

public:
    explicit MapNoLocationPanel(const QString& description, QWidget* parent = nullptr);
};

} // namespace zentavo
