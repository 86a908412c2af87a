#pragma once

#include <QList>
#include <QWidget>

class QMouseEvent;

namespace zentavo {

// Square cells in rows of a fixed count, the cells of a row spread with equal gaps over the
// width (the first at the start, the last at the end), rows a fixed gap apart; the last row
// keeps the places of the cells it lacks. The cell side follows the width through `cellSide`.
class CellGrid : public QWidget {
    Q_OBJECT

public:
    CellGrid(int columns, int rowGap, QWidget* parent = nullptr);

    // Replaces the cells (taken over).
    void setCells(const QList<QWidget*>& cells, int cellSide);
    const QList<QWidget*>& cells() const { return cells_; }
    // Whether a release of the left button falls inside the round cell `cell` (a tap on it).
    static bool isTapInCircle(const QWidget* cell, const QMouseEvent* event);
    int cellSide() const { return side_; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int rows() const;
    void place();

    int columns_;
    int rowGap_;
    int side_ = 0;
    QList<QWidget*> cells_;
};

} // namespace zentavo
