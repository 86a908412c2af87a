/*
 * Offers a grid of symbols and, if wanted, a grid of colours, with a preview of the chosen pair
 * above them. A tap on a cell leads to chooseIcon() or chooseColour(), which stores the choice and
 * calls rebuild() to replace the preview and the cells. INLINE then reports through onChanged at
 * once, while POPUP reports when apply() is called. The selection is kept in selectedIcon_ and
 * selectedColor_ and not in the cells, so it outlasts a rebuild caused by a new width.
 */
#include "widgets/editors/icon_selector_overlay.h"

#include "widgets/editors/cell_grid.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/material_icon_font.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace zentavo {

namespace {

constexpr double previewGlyph = 56;
constexpr double cellGlyph = 30;

QColor orWhite(const std::optional<QColor>& colour)
{
    return colour.value_or(QColor(Qt::white));
}

// The chosen symbol: the icon at 56 px on a circle of the colour, outlined 1 px.
class SymbolPreview : public QWidget {
public:
    SymbolPreview(qint64 icon, QColor fill, QColor border, QColor iconColour)
        : icon_(icon)
        , fill_(std::move(fill))
        , border_(std::move(border))
        , iconColour_(std::move(iconColour))
    {
        // 24 px around the 56 px icon.
        setFixedSize(104, 104);
        setAttribute(Qt::WA_TranslucentBackground);
        setObjectName(QStringLiteral("tid_icon_selector_preview"));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(border_, 1));
        p.setBrush(fill_);
        // A pen is centred on its path, so the half pixel inset keeps the whole 1 px outline
        // inside the widget.
        p.drawEllipse(QRectF(0.5, 0.5, width() - 1, height() - 1));
        MaterialIconFont::paint(
            p, QRectF(24, 24, previewGlyph, previewGlyph), char32_t(icon_), iconColour_, previewGlyph);
    }

private:
    qint64 icon_;
    QColor fill_;
    QColor border_;
    QColor iconColour_;
};

// A cell of either palette: a round box with a 3 px outline when selected, 4 px inside which a
// disc holds the icon (for colours, the circle glyph in the colour itself).
class SymbolCell : public QWidget {
public:
    SymbolCell(int side, QColor disc, char32_t glyph, QColor glyphColour, std::optional<QColor> outline,
        std::function<void()> onTap)
        : disc_(std::move(disc))
        , glyph_(glyph)
        , glyphColour_(std::move(glyphColour))
        , outline_(std::move(outline))
        , onTap_(std::move(onTap))
    {
        setFixedSize(side, side);
        setAttribute(Qt::WA_TranslucentBackground);
        setCursor(Qt::PointingHandCursor);
    }

    bool isOutlined() const { return outline_.has_value(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF box(0, 0, width(), height());
        if (outline_) {
            p.setPen(QPen(*outline_, 3));
            p.setBrush(Qt::NoBrush);
            // Half of the 3 px pen falls on each side of the path. Inset by 1.5, the ring covers 0
            // to 3 px from the edge and leaves a 1 px gap before the disc, which starts at 4.
            p.drawEllipse(box.adjusted(1.5, 1.5, -1.5, -1.5));
        }
        const QRectF inner = box.adjusted(4, 4, -4, -4);
        p.setPen(Qt::NoPen);
        p.setBrush(disc_);
        p.drawEllipse(inner);
        // Small cells shrink the glyph to the disc: a side of 60 leaves 52 inside and the glyph
        // stays at 30, a side of 16 leaves 8 and the glyph becomes 8.
        const double glyph = qMin(cellGlyph, inner.width());
        MaterialIconFont::paint(p,
            QRectF(inner.center().x() - glyph / 2, inner.center().y() - glyph / 2, glyph, glyph), glyph_,
            glyphColour_, glyph);
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        QWidget::mouseReleaseEvent(event);
        // The tap ends in rebuild(), which hands the grid new cells while this handler is still
        // running, so the call stays last and nothing of the cell is used after it.
        if (CellGrid::isTapInCircle(this, event) && onTap_)
            onTap_();
    }

private:
    QColor disc_;
    char32_t glyph_;
    QColor glyphColour_;
    std::optional<QColor> outline_;
    std::function<void()> onTap_;
};

// Upper case, with no prefix and no padding: 0xe8f6 becomes "E8F6", giving the cell name
// "tid_icon_E8F6". Colours are written with their alpha in front.
QString hexOf(quint32 value)
{
    return QString::number(value, 16).toUpper();
}

} // namespace

// The base class is initialised first and reads params before it is moved from; the starting
// choices then have to be read from params_.
IconSelectorOverlay::IconSelectorOverlay(Params params, QWidget* parent)
    : EditorBody(params.viewType == IconSelectorViewType::POPUP, sideInset, parent)
    , params_(std::move(params))
    , selectedIcon_(params_.icon)
    , selectedColor_(params_.bgColor)
{
    setObjectName(QStringLiteral("icon_selector_overlay"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addSpacing(32);
    previewRow_ = new QHBoxLayout;
    previewRow_->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(previewRow_);
    layout->addSpacing(32);
    // Without this grid rebuild() makes no colour cells, though the preview is still filled with
    // the colour passed in.
    if (params_.showColors) {
        colours_ = new CellGrid(columns, 0);
        layout->addWidget(colours_);
    }
    layout->addSpacing(16);
    layout->addLayout(dividerRow());
    layout->addSpacing(16);
    icons_ = new CellGrid(columns, 0);
    layout->addWidget(icons_);
    // Called from a constructor, this runs this class's own rebuild(), and it needs previewRow_
    // and the grids to exist already.
    rebuild();
}

// Each value is both the code point painted from the icon font and the value kept in
// selectedIcon_, so replacing one also changes which stored choice gets an outline.
const QList<qint64>& IconSelectorOverlay::iconPalette()
{
    // card_giftcard, cake, school, menu_book, phone_android, airplay, home, work_outline,
    // gamepad, sports_esports, luggage, mark_as_unread, family_restroom, child_care,
    // cleaning_services, forest, egg, filter_drama, sports_basketball, sports_mma,
    // attractions, emoji_nature, volunteer_activism, theater_comedy.
    static const QList<qint64> icons { 0xe8f6, 0xe7e9, 0xe80c, 0xea19, 0xe324, 0xe055, 0xe88a, 0xe943, 0xe30f,
        0xea28, 0xf235, 0xe9bc, 0xf1a2, 0xeb41, 0xf0ff, 0xea99, 0xeacc, 0xe3dd, 0xea26, 0xea2c, 0xea52,
        0xea1c, 0xea70, 0xea66 };
    return icons;
}

QList<QColor> IconSelectorOverlay::colourPalette()
{
    QList<QColor> colours;
    for (const QRgb colour : KitPalette::symbolColours)
        colours << QColor::fromRgba(colour);
    return colours;
}

int IconSelectorOverlay::cellSide(int editorWidth)
{
    // In a sheet editorWidth() has added the insets, and here they come off again. The division
    // drops the remainder, so a row never exceeds the width unless the minimum of 16 applies,
    // which also covers widths smaller than the insets.
    return qMax(16, (editorWidth - 2 * sideInset) / columns);
}

void IconSelectorOverlay::rebuild()
{
    // Recorded before the cells are made, so a resize event at this same width does not start
    // another build.
    markBuilt();
    const int side = cellSide(editorWidth());
    if (preview_) {
        // The old preview is destroyed only when control returns to the event loop, so it is
        // hidden now to leave the row to its successor.
        preview_->hide();
        preview_->deleteLater();
    }
    preview_ = new SymbolPreview(
        selectedIcon_, selectedColor_, orWhite(params_.borderColor), orWhite(params_.iconColor));
    previewRow_->addWidget(preview_, 0, Qt::AlignHCenter);

    if (colours_) {
        QList<QWidget*> cells;
        for (const QColor& colour : colourPalette()) {
            // Compared by the whole value: a colour from elsewhere outlines no cell.
            const bool selected = colour.rgba() == selectedColor_.rgba();
            auto* cell = new SymbolCell(side, colour, MaterialGlyph::circle, colour,
                selected ? std::optional<QColor>(colour) : std::nullopt,
                [this, colour] { chooseColour(colour); });
            cell->setObjectName(QStringLiteral("tid_icon_color_") + hexOf(colour.rgba()));
            // Makes the selection readable from outside, as the cell's class is local to this
            // file.
            cell->setProperty("selected", selected);
            cells << cell;
        }
        colours_->setCells(cells, side);
    }

    QList<QWidget*> cells;
    const QColor disc = QColor::fromRgba(KitPalette::border);
    const QColor glyph = KitPalette::withAlpha(KitPalette::navy, 0.5);
    for (const qint64 icon : iconPalette()) {
        // An icon that is not in the palette outlines no cell, but the preview still shows it.
        const bool selected = icon == selectedIcon_;
        auto* cell = new SymbolCell(side, disc, char32_t(icon), glyph,
            selected ? std::optional<QColor>(KitPalette::withAlpha(0xFF000000, 0.1)) : std::nullopt,
            [this, icon] { chooseIcon(icon); });
        cell->setObjectName(QStringLiteral("tid_icon_") + hexOf(quint32(icon)));
        cell->setProperty("selected", selected);
        cells << cell;
    }
    icons_->setCells(cells, side);
}

void IconSelectorOverlay::chooseIcon(qint64 icon)
{
    selectedIcon_ = icon;
    // The editor shows the new choice before onChanged runs, so a handler that looks at it finds
    // it up to date.
    rebuild();
    if (params_.viewType == IconSelectorViewType::INLINE && params_.onChanged) {
        QCoro::Task<Outcome<void>> reported = params_.onChanged(choice());
        // The outcome is not awaited: an inline choice stays selected here whatever the caller's
        // handler returns.
        Q_UNUSED(reported);
    }
}

void IconSelectorOverlay::chooseColour(const QColor& colour)
{
    // The icon is left as it was, and the report below carries the state after this change.
    selectedColor_ = colour;
    rebuild();
    if (params_.viewType == IconSelectorViewType::INLINE && params_.onChanged) {
        QCoro::Task<Outcome<void>> reported = params_.onChanged(choice());
        Q_UNUSED(reported);
    }
}

QCoro::Task<Outcome<void>> IconSelectorOverlay::apply()
{
    // With no callback there is nothing to report and this counts as success, so a sheet that
    // closes on success can close.
    if (!params_.onChanged)
        co_return Outcome<void>::success();
    QCoro::Task<Outcome<void>> applying = params_.onChanged(choice());
    // The caller's outcome is passed on unchanged, so a failure reaches whoever awaits apply().
    co_return co_await std::move(applying);
}

} // namespace zentavo

#include "moc_icon_selector_overlay.cpp"
