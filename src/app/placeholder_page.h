#pragma once

#include <QWidget>

namespace zentavo {

// The screen of a route whose page comes later: it shows the program's name and the route it
// stands for, and is named after the route.
class PlaceholderPage : public QWidget {
    Q_OBJECT

public:
    explicit PlaceholderPage(const QString& route, const QString& detail = {}, QWidget* parent = nullptr);

    const QString& route() const { return route_; }

private:
    QString route_;
};

} // namespace zentavo
