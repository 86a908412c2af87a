#pragma once

#include <QColor>
#include <QWidget>
#include <functional>
#include <optional>

namespace zentavo {

// A tappable area around a child, under an optional test id. Without an action it is inert.
// A press and a release inside it make a tap. With a hover colour the area is tinted, with
// its corner radius, while the pointer is over it. Click sounds and haptics do not exist on a
// Linux desktop, so `enableFeedback` changes nothing; it is kept for its callers. Each tap is
// also signalled, for whoever watches the area without owning its action.
//
// A tappable area is reached with Tab, shows the kit's focus ring while the keyboard is on it,
// and Enter, Return or Space tap it, so every card, tile and chip built on it works without a
// mouse. Assistive tools see it as a button named by its accessible name or else by the texts
// it shows (an icon-only area needs `setAccessibleName` from its caller).
class InkWellT : public QWidget {
    Q_OBJECT

public:
    InkWellT(QWidget* child, std::function<void()> onTap, const std::optional<QString>& id = std::nullopt,
        QWidget* parent = nullptr);

    QWidget* child() const { return child_; }
    void setOnTap(std::function<void()> onTap);
    bool isTappable() const { return static_cast<bool>(onTap_); }
    // A tap from the keyboard or an assistive tool: the action and `tapped`, as a click makes.
    void activate();

    double borderRadius() const { return borderRadius_; }
    void setBorderRadius(double radius);
    const std::optional<QColor>& hoverColor() const { return hoverColor_; }
    void setHoverColor(std::optional<QColor> colour);
    bool enableFeedback() const { return enableFeedback_; }
    void setEnableFeedback(bool enable) { enableFeedback_ = enable; }
    // Whether the hover tint is drawn now.
    bool isHighlighted() const { return hovered_ && onTap_ && hoverColor_; }

Q_SIGNALS:
    // A tap landed: after the action ran, once per tap; never while the area is inert.
    void tapped();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* child_;
    std::function<void()> onTap_ {};
    bool pressed_ = false;
    bool hovered_ = false;
    double borderRadius_ = 0;
    std::optional<QColor> hoverColor_ {};
    bool enableFeedback_ = true;
};

} // namespace zentavo
