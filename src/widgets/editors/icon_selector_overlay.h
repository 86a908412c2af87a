#pragma once

#include "foundation/outcome.h"
#include "foundation/tuple.h"
#include "widgets/editors/editor_body.h"
#include "widgets/editors/icon_selector_view_type.h"

#include <QColor>
#include <QCoro/QCoroTask>
#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

class QHBoxLayout;

namespace zentavo {

class CellGrid;

// The symbol selector's body: a preview of the chosen symbol, the 12 colours (when offered)
// and the 24 icons, each a code point of the Material icon font (its outlined glyph where the
// font has one). An icon or colour from outside the palettes outlines no cell and is handed
// back unchanged until another is tapped.
class IconSelectorOverlay : public EditorBody {
    Q_OBJECT

public:
    // first: the colour, second: the icon's code point.
    using Choice = Tuple<QColor, qint64>;
    using OnChanged = std::function<QCoro::Task<Outcome<void>>(Choice)>;

    struct Params {
        qint64 icon = 0;
        std::optional<QColor> iconColor {};
        QColor bgColor {};
        std::optional<QColor> borderColor {};
        bool showColors = true;
        IconSelectorViewType viewType = IconSelectorViewType::INLINE;
        OnChanged onChanged {};
    };

    static constexpr int columns = 6;
    static constexpr int sideInset = 16;

    explicit IconSelectorOverlay(Params params, QWidget* parent = nullptr);

    static const QList<qint64>& iconPalette();
    static QList<QColor> colourPalette();
    static int cellSide(int editorWidth);

    qint64 selectedIcon() const { return selectedIcon_; }
    const QColor& selectedColor() const { return selectedColor_; }
    Choice choice() const { return Choice(selectedColor_, selectedIcon_); }

    void chooseIcon(qint64 icon);
    void chooseColour(const QColor& colour);
    // Reports the choice (POPUP Apply).
    [[nodiscard]] QCoro::Task<Outcome<void>> apply();

protected:
    void rebuild() override;

private:
    Params params_;
    qint64 selectedIcon_;
    QColor selectedColor_;
    QHBoxLayout* previewRow_ = nullptr;
    QWidget* preview_ = nullptr;
    CellGrid* colours_ = nullptr;
    CellGrid* icons_ = nullptr;
};

} // namespace zentavo
