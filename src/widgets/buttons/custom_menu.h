#pragma once

#include <QFrame>
#include <QPoint>
#include <QPointer>
#include <QSize>
#include <QWidget>

#include <any>
#include <functional>
#include <optional>

namespace zentavo {

class MeasureSize;

// An anchored menu on the window's floating layer, the kit's one menu (the table's filter
// popups, PopupMenuButton). The trigger opens and closes it; the card opens with its top-left
// corner on the trigger's (moved by the offset) and is pinned to the window's bottom or
// right edge when its measured content would cross it. A new measured size rebuilds the
// entry, and the popup inside takes its unapplied choice back from selectedValue(). A tap
// outside the card closes the menu and keeps that choice; hideOverlay (cancel, apply, loss of
// focus, disposal) discards it. A trigger builder may hand back the trigger it built before,
// which then stays. Tab reaches the trigger (with the kit's focus ring) and Enter, Return or
// Space open the menu; assistive tools see a menu button named by what the trigger shows.
class CustomMenu : public QWidget {
    Q_OBJECT
public:
    using TriggerBuilder = std::function<QWidget*(QWidget* parent, std::function<void()> rerender)>;
    using MenuBuilder = std::function<QWidget*(CustomMenu& menu, QWidget* parent)>;

    static constexpr int cardPadding = 8;

    CustomMenu(TriggerBuilder triggerBuilder, MenuBuilder menuBuilder, QWidget* parent = nullptr);
    ~CustomMenu() override;

    bool isOpen() const { return open_; }
    void toggleOverlay();
    void showOverlay();
    void hideOverlay();
    void setSelectedValue(std::any value);
    const std::any& selectedValue() const { return selectedValue_; }
    const std::optional<QSize>& menuSize() const { return menuSize_; }
    // Where the card opens, from the trigger's top-left corner.
    void setOffset(QPoint offset);
    // The shown overlay entry and its card, or nullptr.
    QWidget* entry() const { return entry_; }
    QFrame* card() const { return card_; }
    // Rebuilds the trigger and places the card again; nothing once disposed.
    void rerender();

Q_SIGNALS:
    // The menu is about to open (and its card to be built).
    void aboutToShow();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createOverlayEntry();
    void removeEntry();
    void sizeChanged();
    void placeCard();
    void onFocusChanged(QWidget* old, QWidget* now);
    bool ownsWidget(const QWidget* widget) const;

    TriggerBuilder triggerBuilder_;
    MenuBuilder menuBuilder_;
    QWidget* trigger_ = nullptr;
    QPointer<QWidget> entry_;
    QPointer<QFrame> card_;
    bool open_ = false;
    bool disposed_ = false;
    bool rebuilding_ = false;
    std::optional<QSize> menuSize_;
    QPoint offset_;
    std::any selectedValue_;
};

} // namespace zentavo
