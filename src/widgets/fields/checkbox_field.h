#pragma once

#include "widgets/theme/kit_palette.h"

#include <QColor>
#include <QWidget>

#include <functional>
#include <optional>

namespace zentavo {

// A checkbox in a box of 32 by 32: rounded corners of 6, a border of 2, filled with the active
// colour and the check mark when ticked. It keeps its own value; the owner's value replaces it
// only when it differs from the one the owner passed before.
class CheckboxField : public QWidget {
    Q_OBJECT

public:
    struct Params {
        bool value = false;
        std::function<void(bool)> onChanged {};
        bool readOnly = false;
        std::optional<QColor> activeColor {};
        std::optional<QColor> checkColor {};
        QColor borderColor = KitPalette::color(KitPalette::mutedGrey);
    };

    static constexpr int size = 32;

    explicit CheckboxField(Params params, QWidget* parent = nullptr);

    bool value() const { return value_; }
    // The owner's value on a rebuild.
    void setValue(bool value);
    // A click as the user makes it.
    void toggle();

    QSize sizeHint() const override { return QSize(size, size); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    Params params_;
    bool ownerValue_;
    bool value_;
};

} // namespace zentavo
