#pragma once

#include "widgets/fields/switch_field.h"
#include "widgets/theme/kit_text_style.h"

#include <QWidget>
#include <optional>

class QLabel;

namespace zentavo {

// A title row (title, optional help icon, optional description) with a switch at its end. The
// whole row is one tap area that works the switch, unless the field is read-only (then only
// the switch itself reacts, as a read-only switch does).
class SwitchTextField : public QWidget {
    Q_OBJECT

public:
    struct Params {
        bool value = false;
        std::function<void(bool)> onChanged {};
        QString title {};
        KitTextStyle titleStyle = KitTextStyle::regular(16, KitPalette::color(KitPalette::darkText));
        QString description {};
        std::optional<QString> tooltip {};
        bool readOnly = false;
        SwitchField::ConfirmChange confirmChange {};
        QMargins padding { 0, 10, 0, 10 };
    };

    explicit SwitchTextField(Params params, QWidget* parent = nullptr);

    bool value() const;
    // The owner's value on a rebuild: taken when it differs from the one passed before.
    void setValue(bool value);
    SwitchField* switchField() const { return switch_; }
    QLabel* titleLabel() const { return title_; }
    // The second line, or nullptr when the description is empty.
    QLabel* descriptionLabel() const { return description_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    Params params_;
    QLabel* title_ = nullptr;
    QLabel* description_ = nullptr;
    SwitchField* switch_ = nullptr;
};

} // namespace zentavo
