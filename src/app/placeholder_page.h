#pragma once

#include <QWidget>

namespace zentavo {

// The screen of a route whose page comes later: a quiet frame with the route it stands for,
// named after the route.
class PlaceholderPage : public QWidget {
    Q_OBJECT

public:
    explicit PlaceholderPage(const QString& route, const QString& detail = {}, QWidget* parent = nullptr);

    const QString& route() const { return route_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString route_;
};

} // namespace zentavo
