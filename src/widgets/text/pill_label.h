#pragma once

#include "widgets/layout/painted_ground.h"
#include "widgets/text/plain_label.h"

#include <QColor>
#include <QMargins>

namespace zentavo {

// A label on a pill of its own: a rounded ground of one colour, the text in its ink, with room
// of `padding` around the text. It looks and measures as a label did under the style sheet
// "background: …; color: …; border-radius: …; padding: …", pixel for pixel: such a sheet gave
// the label a frame, and a label with a frame widens its size hint by the width of an "x" and
// sets its text in by half of it on the side it is aligned to; the pill keeps that room. Without
// a sheet, the label and nothing inside it goes through the style-sheet style.
class PillLabel : public PlainLabel {
    Q_OBJECT

public:
    struct Look {
        QColor fill {};
        QColor ink {}; // invalid: the surrounding text colour
        int radius = 0;
        QMargins padding {};
        PaintedGround::Rounded rounded = PaintedGround::Rounded::all;
    };

    explicit PillLabel(const Look& look, QWidget* parent = nullptr);
    PillLabel(const QString& text, const Look& look, QWidget* parent = nullptr);

    const Look& look() const { return look_; }
    void setLook(const Look& look);
    // Hides QLabel's: the room beside the text depends on the side the text is aligned to.
    void setAlignment(Qt::Alignment alignment);

protected:
    void changeEvent(QEvent* event) override;

private:
    void fit();

    Look look_;
    PaintedGround* ground_;
};

} // namespace zentavo
