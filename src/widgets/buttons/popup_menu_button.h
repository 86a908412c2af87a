#pragma once

#include "widgets/buttons/popup_menu_entry.h"

#include <QList>
#include <QPoint>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

namespace zentavo {

class CustomMenu;

// A trigger that opens a menu of entries on the window's floating layer (through CustomMenu):
// the entries, 48 high, in a white card whose top-left corner lies at the trigger's moved by
// `offset`, with 1 px dividers between them when asked. A tap on an entry, or Enter on the
// entry highlighted with the arrow keys, closes the menu and reports that entry; Escape or a
// tap outside the card closes it without a choice.
class PopupMenuButton : public QWidget {
    Q_OBJECT

public:
    struct Params {
        // Shown in place of the button; taken over. Its taps open the menu.
        QWidget* trigger = nullptr;
        std::optional<QString> tooltip {};
        QPoint offset {};
        // The entries, made at each opening.
        std::function<QList<PopupMenuEntry*>()> entries {};
        bool dividers = false;
        std::function<void(PopupMenuEntry& chosen)> onSelected {};
    };

    explicit PopupMenuButton(Params params, QWidget* parent = nullptr);

    bool isOpen() const;
    void open();
    // Closes without a choice.
    void close();
    QWidget* trigger() const { return params_.trigger; }
    // The area a tap opens the menu from (the trigger's own taps are the menu's).
    CustomMenu* anchor() const { return menu_; }
    // The shown entries and dividers, while open.
    QList<PopupMenuEntry*> entries() const;
    QList<QWidget*> dividers() const;
    // The highlighted entry's position, or -1.
    int highlighted() const { return highlighted_; }

private:
    QWidget* buildMenu(QWidget* parent);
    void highlight(int index);
    void choose(int index);
    void handleKey(int key);

    Params params_;
    CustomMenu* menu_;
    QPointer<QWidget> panel_;
    QList<QPointer<PopupMenuEntry>> shown_;
    QList<QPointer<QWidget>> dividers_;
    int highlighted_ = -1;
};

} // namespace zentavo
