#pragma once

#include <QWidget>
#include <functional>
#include <optional>

namespace zentavo {

// A tappable area around a child, under an optional test id. Without an action it is inert.
// A press and a release inside it make a tap.
class InkWellT : public QWidget {
    Q_OBJECT

public:
    InkWellT(QWidget* child, std::function<void()> onTap, const std::optional<QString>& id = std::nullopt,
        QWidget* parent = nullptr);

    QWidget* child() const { return child_; }
    void setOnTap(std::function<void()> onTap);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QWidget* child_;
    std::function<void()> onTap_ {};
    bool pressed_ = false;
};

} // namespace zentavo
