#pragma once

#include <QHash>
#include <QMargins>
#include <QScrollArea>

#include <functional>

class QAbstractItemModel;

namespace zentavo {

// A scrolling grid of cards over a list model that makes a card only for the cells in and near
// the viewport (one screen above and below) and drops the others: a catalogue of hundreds of
// entries costs the cards of one screen. The cells are `leading` fixed cells (a new-item tile)
// followed by the model's rows, laid out `columns` to a row at one height per row.
class LazyCardGrid : public QScrollArea {
    Q_OBJECT

public:
    struct Layout {
        int columns = 1;
        int spacing = 24;
        QMargins margins {};
        // The height of a row for the cell width.
        std::function<int(int cellWidth)> rowHeight {};
        // The cell width for the viewport width; by default the width left by the margins and
        // the spacing, shared evenly.
        std::function<int(int viewportWidth)> cellWidth {};
    };
    // Makes the card of a cell (leading cells first, then the model's rows); nothing leaves the
    // cell blank.
    using CellMaker = std::function<QWidget*(int cell, int cellWidth)>;

    LazyCardGrid(QAbstractItemModel& model, Layout layout, CellMaker maker, QWidget* parent = nullptr);

    void setLeadingCells(int count);
    // A new number of columns: the cards are made again for it at once.
    void setColumns(int columns);
    int columns() const { return layout_.columns; }
    int cellCount() const;
    int cellWidth() const;
    // The cards made now, by cell.
    QWidget* cardAt(int cell) const { return built_.value(cell, nullptr); }
    int builtCount() const { return int(built_.size()); }
    // Drops every card and makes those in view again: now, or once in the next turn of the
    // event loop (however often it is asked for meanwhile).
    void reload();
    void scheduleReload();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();

    QAbstractItemModel& model_;
    Layout layout_;
    CellMaker maker_;
    int leading_ = 0;
    QWidget* canvas_ = nullptr;
    QHash<int, QWidget*> built_;
    int builtWidth_ = -1;
    bool reloadPending_ = false;
};

} // namespace zentavo
