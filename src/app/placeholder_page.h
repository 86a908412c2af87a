#pragma once

#include <QWidget>

namespace zentavo {

// What the parent's shells show for a view name that no feature registered: a quiet frame
// with the name and what it was given, named after the view, so a wrong name shows as such
// rather than as an empty place.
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
