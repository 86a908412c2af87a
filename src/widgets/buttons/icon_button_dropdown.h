#pragma once

#include <QColor>
#include <QList>
#include <QPoint>
#include <QWidget>
#include <functional>
#include <optional>

namespace zentavo {

class PopupMenuButton;

// One action of an IconButtonDropdown: its test id, title, Material glyph and action.
struct IconButtonDropdownItem {
    std::optional<QString> id {};
    QString title {};
    std::optional<qint64> icon {};
    std::function<void()> onTap {};
};

// An icon (or another element, such as a balance) that opens a menu of actions: entry i has
// value i and carries item i's id, dividers stand between entries, and choosing entry i calls
// item i's action; dismissing the menu calls nothing. The dashboards' power menus are made of
// it (shut down, restart, sleep).
class IconButtonDropdown : public QWidget {
    Q_OBJECT

public:
    struct Params {
        std::optional<QString> tooltip {};
        // A Material glyph, drawn at `iconSize` in `iconColor`.
        std::optional<qint64> icon {};
        // Shown instead of the icon; taken over.
        QWidget* child = nullptr;
        QColor iconColor = QColor::fromRgba(0xFF1F2A37);
        int iconSize = 24;
        QList<IconButtonDropdownItem> items {};
        QPoint offset { 0, 8 };
    };

    explicit IconButtonDropdown(Params params, QWidget* parent = nullptr);

    PopupMenuButton* menu() const { return menu_; }

private:
    Params params_;
    PopupMenuButton* menu_;
};

} // namespace zentavo
