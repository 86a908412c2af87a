#pragma once

#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"

#include <QColor>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;

namespace zentavo {

class CheckboxField;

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
        KitTextStyle textStyle = KitTextStyle::regular(14, KitPalette::color(KitPalette::darkText));
        std::optional<QColor> activeColor {};
        std::optional<QColor> checkColor {};
        QColor borderColor = KitPalette::color(KitPalette::mutedGrey);
    };

    explicit CheckboxTextField(Params params, QWidget* parent = nullptr);

    bool value() const;
    // The owner's value on a rebuild.
    void setValue(bool value);
    CheckboxField* checkBox() const { return box_; }
    QLabel* label() const { return label_; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    Params params_;
    CheckboxField* box_;
    QLabel* label_;
};

} // namespace zentavo
