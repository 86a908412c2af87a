#pragma once

#include <QColor>
#include <QWidget>
#include <optional>

namespace zentavo {

// Lays a coloured box (default #3DADF2 at 30 %) under its element while the pointer is over it.
class TranslateOnHover : public QWidget {
    Q_OBJECT

public:
    TranslateOnHover(QWidget* element, std::optional<QColor> colour = std::nullopt, double radius = 0,
        QWidget* parent = nullptr);

    bool isHovered() const { return hovered_; }

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QColor colour_;
    double radius_;
    bool hovered_ = false;
};

} // namespace zentavo
