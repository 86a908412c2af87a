#pragma once

#include <QLayout>
#include <QList>

#include <memory>
#include <utility>

namespace zentavo {

class TableHeaderTitle;

// The layout of one column's cell in the wide table's header: the controls before the title
// (the sort button), the title and those after it (the filter) on one line while the title's
// longest word fits between them; in a column too narrow for that, the title takes the whole
// width on top and the controls go on a line under it. Its height follows its width; the
// content stands at the top of a taller header.
class TableHeaderLayout : public QLayout {
public:
    static constexpr int lineGap = 2;

    // The columns of one header, which stack together: when one column's title must stand
    // above its controls, every title does, so that the titles start on one line. Each column
    // is as wide as its share of the row (its cell and its padding before it).
    struct Group {
        int padding = 0;
        QList<std::pair<const TableHeaderLayout*, int>> columns;
    };

    explicit TableHeaderLayout(QWidget* parent, int spacing);
    ~TableHeaderLayout() override;
    TableHeaderLayout(const TableHeaderLayout&) = delete;
    TableHeaderLayout& operator=(const TableHeaderLayout&) = delete;

    void addLeading(QWidget* widget);
    void setTitle(TableHeaderTitle* title);
    // Widgets added otherwise come after the title.
    void addItem(QLayoutItem* item) override;

    // Joins the header's columns with this column's share of the row.
    void joinGroup(std::shared_ptr<Group> group, int share);
    // Whether the title stands above the controls at `width`: this column's title would not
    // fit beside them, or (in a group) another column's would not at the width it then has.
    bool stacksAt(int width) const;

    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect& rect) override;

private:
    // The controls' width side by side, with the spacing after (or before) each one.
    int controlsWidth(const QList<QLayoutItem*>& items) const;
    int ownControlsHeight() const;
    int controlsHeight() const;
    bool ownTitleStacksAt(int width) const;
    // Places the items in `rect` (only measures unless `apply`); gives the height used.
    int arrange(const QRect& rect, bool apply) const;

    QList<QLayoutItem*> leading_;
    QLayoutItem* title_ = nullptr;
    TableHeaderTitle* titleWidget_ = nullptr;
    QList<QLayoutItem*> trailing_;
    std::shared_ptr<Group> group_;
    int share_ = 0;
};

} // namespace zentavo
