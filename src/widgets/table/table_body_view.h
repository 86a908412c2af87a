#pragma once

#include <QAbstractScrollArea>

#include <functional>
#include <map>

namespace zentavo {

// The scrolling body of the wide table, built lazily: a row's widget exists only while the
// row is in or near the viewport, so a list of any length costs a screenful of widgets. Each
// row widget is named "item_" + its index.
class TableBodyView : public QAbstractScrollArea {
    Q_OBJECT
public:
    using RowFactory = std::function<QWidget*(int index, QWidget* parent)>;

    // Rows kept beyond each edge of the viewport.
    static constexpr int overscanRows = 4;

    explicit TableBodyView(QWidget* parent = nullptr);
    ~TableBodyView() override;

    // Replaces every row: the old widgets go, the visible new ones are built.
    void setRows(int rowCount, int rowHeight, RowFactory factory);
    int rowCount() const { return rowCount_; }
    // Row widgets that exist now.
    int builtRowCount() const { return static_cast<int>(built_.size()); }
    // The widget of a row, when built.
    QWidget* rowWidget(int index) const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    QSize viewportSizeHint() const override;

private:
    void updateScrollRange();
    void layoutRows();
    void clearRows();

    int rowCount_ = 0;
    int rowHeight_ = 48;
    RowFactory factory_;
    std::map<int, QWidget*> built_;
};

} // namespace zentavo
