#pragma once

#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"

#include <QColor>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;

namespace zentavo {

class RadioField;

// A radio and its text in one tap area. A tap on the row turns it on and reports true, even
// when it was on already; a click on the radio itself turns an off radio on and leaves an on
// radio alone (only the owner turns it off, through setValue on its rebuild).
class RadioWidgetField : public QWidget {
    Q_OBJECT
public:
    struct Params {
        bool value = false;
        std::function<void(bool)> onChanged {};
        std::optional<QString> text {};
        KitTextStyle textStyle = KitTextStyle::regular(14, KitPalette::color(KitPalette::darkText));
        std::optional<QColor> activeColor {};
    };

    explicit RadioWidgetField(Params params, QWidget* parent = nullptr);

    bool value() const;
    // The owner's value on a rebuild; radios always take it.
    void setValue(bool value);
    RadioField* radio() const { return radio_; }
    QLabel* label() const { return label_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void change(bool value);

    Params params_;
    RadioField* radio_;
    QLabel* label_;
};

} // namespace zentavo
