#pragma once

#include <QList>
#include <QSet>
#include <QWidget>

#include <functional>

class QStackedLayout;

namespace zentavo {

// Shows one of several pages and builds each page only when it is first shown; a page once
// built stays, its state surviving while other pages are shown.
class LazyIndexedStack : public QWidget {
    Q_OBJECT
public:
    using PageFactory = std::function<QWidget*(QWidget* parent)>;

    LazyIndexedStack(QList<PageFactory> pages, int index, QWidget* parent = nullptr);

    int index() const { return index_; }
    void setIndex(int index);
    // New pages: indexes no longer below their number are forgotten (their pages dropped).
    void setPages(QList<PageFactory> pages, int index);

    // The built page at an index, or nullptr.
    QWidget* page(int index) const;
    const QSet<int>& shownIndexes() const { return shown_; }

private:
    void show(int index);

    QList<PageFactory> factories_;
    QList<QWidget*> built_;
    QSet<int> shown_;
    int index_ = 0;
    QStackedLayout* stack_ = nullptr;
};

} // namespace zentavo
