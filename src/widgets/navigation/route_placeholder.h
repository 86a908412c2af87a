#pragma once

#include <QLabel>

namespace zentavo {

// The stand-in for a screen that is not built yet: named after its route (object name and
// text), with what the route gave it on a second line.
class RoutePlaceholder : public QLabel {
    Q_OBJECT
public:
    explicit RoutePlaceholder(const QString& route, const QString& given = {}, QWidget* parent = nullptr);

    static std::unique_ptr<QWidget> make(const QString& route, const QString& given = {});
};

} // namespace zentavo
