#pragma once

#include <QAbstractScrollArea>

#include <functional>
#include <map>
#include <vector>

namespace zentavo {

// The scrolling body of the wide table, built lazily: a line's widget exists only while the
// line is in or near the viewport, so a list of any length costs a screenful of widgets. Lines
// are rows of one height, and group headers of another height at given lines. A line widget
// the factory left unnamed is named "item_" + its line.
class TableBodyView : public QAbstractScrollArea {
    Q_OBJECT
public:
    using RowFactory = std::function<QWidget*(int index, QWidget* parent)>;
    // Whether a line's built widget still shows what the new lines show there.
    using KeepLine = std::function<bool(int line)>;

    // Rows kept beyond each edge of the viewport.
    static constexpr int overscanRows = 4;

    explicit TableBodyView(QWidget* parent = nullptr);
    ~TableBodyView() override;

    // Replaces every line: the old widgets go (except those `keep` answers true for, on a line
    // that still exists at the same height), the visible new ones are built. The lines in
    // `headerLines` (ascending) are `headerHeight` high, the others `rowHeight`.
    void setRows(int rowCount, int rowHeight, RowFactory factory, std::vector<int> headerLines = {},
        int headerHeight = 0, const KeepLine& keep = {});
    int rowCount() const { return rowCount_; }
    // Line widgets that exist now.
    int builtRowCount() const { return static_cast<int>(built_.size()); }
    // The widget of a line, when built.
    QWidget* rowWidget(int index) const;
    // Where a line starts in the scrolled content, and how high it is.
    qint64 lineTop(int line) const;
    int lineHeight(int line) const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    QSize viewportSizeHint() const override;

private:
    void updateScrollRange();
    void layoutRows();
    void clearRows();
    // The line covering content position `y`.
    int lineAt(qint64 y) const;

    int rowCount_ = 0;
    int rowHeight_ = 48;
    std::vector<int> headerLines_;
    int headerHeight_ = 48;
    RowFactory factory_;
    std::map<int, QWidget*> built_;
};

} // namespace zentavo
