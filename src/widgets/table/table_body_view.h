#pragma once

#include <QAbstractScrollArea>

#include <functional>
#include <map>
#include <optional>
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
    // For a new line coming into view, the old line whose built widget already shows what the
    // new line shows, if any.
    using KeepLine = std::function<std::optional<int>(int line)>;
    // Tells that a kept widget now stands on `line` (again, or having moved from `from`).
    using PlaceLine = std::function<void(int line, int from, QWidget* widget)>;

    // Rows kept beyond each edge of the viewport.
    static constexpr int overscanRows = 4;

    explicit TableBodyView(QWidget* parent = nullptr);
    ~TableBodyView() override;

    // Replaces every line: the visible new ones take over the old widget `keep` names for them
    // (one built at the same height; `place` is told where it now stands) or are built, and
    // the other old widgets go. Only the lines in view are asked about, so a pass
    // costs what changed in view, whatever the length of the list. The lines in `headerLines`
    // (ascending) are `headerHeight` high, the others `rowHeight`.
    void setRows(int rowCount, int rowHeight, RowFactory factory, std::vector<int> headerLines = {},
        int headerHeight = 0, const KeepLine& keep = {}, const PlaceLine& place = {});
    int rowCount() const { return rowCount_; }
    // Line widgets that exist now.
    int builtRowCount() const { return static_cast<int>(built_.size()); }
    // The widget of a line, when built.
    QWidget* rowWidget(int index) const;
    // The lines whose widgets exist now, ascending.
    std::vector<int> builtLines() const;
    // Where a line starts in the scrolled content, and how high it is.
    qint64 lineTop(int line) const;
    int lineHeight(int line) const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    QSize viewportSizeHint() const override;

private:
    // The widgets of the lines before a new set of lines, that new lines in view may keep.
    struct OldLines {
        std::map<int, QWidget*> widgets;
        std::map<int, int> heights;
        const KeepLine* keep = nullptr;
        const PlaceLine* place = nullptr;
    };

    void updateScrollRange();
    void layoutRows();
    // The old widget that `line` keeps, taken out of `old`; nullptr when it builds its own.
    QWidget* takeOldLine(OldLines& old, int line);
    void clearRows();
    // The line covering content position `y`.
    int lineAt(qint64 y) const;

    int rowCount_ = 0;
    int rowHeight_ = 48;
    std::vector<int> headerLines_;
    int headerHeight_ = 48;
    RowFactory factory_;
    std::map<int, QWidget*> built_;
    // While new lines are set: the old ones they may keep.
    OldLines* old_ = nullptr;
};

} // namespace zentavo
