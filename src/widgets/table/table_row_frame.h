#pragma once

#include <QColor>
#include <QFrame>
#include <QString>

#include <functional>

namespace zentavo {

// One row of the wide table: cells side by side in their width shares on a background of
// stacked tints (highlight, selection, stripe); a tap runs the row's action when it has one.
class TableRowFrame : public QFrame {
    Q_OBJECT
public:
    explicit TableRowFrame(QWidget* parent = nullptr);

    // Adds a cell with its share of the row's width.
    void addCell(QWidget* cell, int share, const QMargins& padding);
    // Adds a cell of fixed width (the selection box).
    void addFixedCell(QWidget* cell, int width);
    // The tints, back to front; an invalid colour is no tint.
    void setTints(const QList<QColor>& tints);
    void setTapAction(std::function<void()> action);
    // What the row's cells were built to show, as its table compares it.
    void setLook(QString look) { look_ = std::move(look); }
    const QString& look() const { return look_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QList<QColor> tints_;
    std::function<void()> tapAction_;
    QString look_;
    bool hovered_ = false;
};

} // namespace zentavo
