#pragma once

#include <QToolButton>

namespace zentavo {

// A tool button that is only its icon and text: no panel at rest, under the pointer or while
// pressed, its text in the palette's button-text colour (KitInk), a link's look. It measures
// and draws as a tool button under the style sheet "QToolButton { border: none; color: …; }"
// did, pixel for pixel, without sending it through the style-sheet style.
class FlatToolButton : public QToolButton {
    Q_OBJECT

public:
    explicit FlatToolButton(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace zentavo
