#pragma once

#include <QColor>
#include <QWidget>

#include <functional>
#include <optional>

class QCheckBox;
class QLabel;

namespace zentavo {

// A checkbox and its text in one tap area: a tap anywhere on the row flips the value and
// reports it. The owner's value replaces the shown one only when it differs from the value
// the owner passed before.
class CheckboxTextField : public QWidget {
    Q_OBJECT
public:
    struct Params {
        bool value = false;
        std::function<void(bool)> onChanged {};
        std::optional<QString> text {};
        std::optional<QColor> activeColor {};
        std::optional<QColor> checkColor {};
        QColor borderColor = QColor::fromRgba(0xFF9CA3AF);
    };

    explicit CheckboxTextField(Params params, QWidget* parent = nullptr);

    bool value() const { return value_; }
    // The owner's value on a rebuild.
    void setValue(bool value);
    QCheckBox* checkBox() const { return box_; }
    QLabel* label() const { return label_; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void change(bool value);

    Params params_;
    bool ownerValue_;
    bool value_;
    QCheckBox* box_;
    QLabel* label_;
};

} // namespace zentavo
