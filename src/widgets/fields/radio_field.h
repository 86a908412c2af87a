#pragma once

#include <QColor>
#include <QWidget>

#include <functional>
#include <optional>

namespace zentavo {

// A radio in a box of 32 by 32, on when its value is set. A click on a radio that is off turns
// it on and reports true; a click on one that is on does nothing: only the owner turns it off.
// Radios take the owner's value on every rebuild.
class RadioField : public QWidget {
    Q_OBJECT

public:
    struct Params {
        bool value = false;
        std::function<void(bool)> onChanged {};
        std::optional<QColor> activeColor {};
    };

    static constexpr int size = 32;

    explicit RadioField(Params params, QWidget* parent = nullptr);

    bool value() const { return value_; }
    // The owner's value on a rebuild: always taken.
    void setValue(bool value);

    QSize sizeHint() const override { return QSize(size, size); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    Params params_;
    bool value_;
};

} // namespace zentavo
