#pragma once

#include <QPointer>
#include <QRect>
#include <QWidget>

namespace zentavo {

// The pop-down card under the parent shell's avatar-card toggle: a floating entry of the
// window's overlay that holds the parent's child card in a panel 441 wide, with a transparent
// area over the rest of the window whose tap closes it; Escape closes it too.
class DesktopAvatarCard : public QWidget {
    Q_OBJECT

public:
    static constexpr int cardWidth = 441;
    static constexpr int gapBelowButton = 8;

    // Takes `content` over. Adds itself to the overlay of the window `button` lies in.
    DesktopAvatarCard(QWidget* button, QWidget* content);
    ~DesktopAvatarCard() override;

    // Where the card stands in window coordinates: its top 8 below the button, its right edge on
    // the button's (a button not laid out counts as an empty box at the origin).
    static QRect cardGeometry(const QRect& buttonInWindow, int windowWidth, int cardHeight);

    QWidget* panel() const { return panel_; }

Q_SIGNALS:
    // A tap outside the card, or Escape.
    void outsideTapped();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();

    QPointer<QWidget> button_;
    QWidget* panel_ = nullptr;
};

} // namespace zentavo
