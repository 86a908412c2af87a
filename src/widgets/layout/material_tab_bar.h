#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class QHBoxLayout;
class QLabel;
class QScrollArea;

namespace zentavo {

class GuideDataHolder;

// One tab of MaterialTabsNew; its title is also its test id.
struct MaterialTab {
    QString title {};
    std::optional<QString> guideStepId {};
    std::optional<QColor> groundColour {};
    // Drawn after the title.
    std::function<QWidget*()> trailing {};
};

// The row of tabs above MaterialTabsNew's view: each tab a widget of its own (its title on
// at most two lines and its trailing view), carrying its test id and, with a guide step, the
// guided tour's frame; a 1 px accent line under the selected tab.
class MaterialTabBar : public QWidget {
    Q_OBJECT

public:
    static constexpr int tabHeight = 35;
    static constexpr int tabMargin = 20;
    static constexpr int innerSpacing = 8;
    static constexpr int indicatorInset = 16;

    // Scrollable bars keep their tabs' own widths and scroll; the others share the width.
    MaterialTabBar(
        const QList<MaterialTab>& tabs, bool scrollable, GuideDataHolder* guide, QWidget* parent = nullptr);

    int count() const { return static_cast<int>(items_.size()); }
    int currentIndex() const { return current_; }
    // Selects `index` (ignored outside the tabs); a change is announced.
    void setCurrentIndex(int index);
    // The tab's rectangle in the bar.
    QRect tabRect(int index) const;
    // The tab's own widget (inside the tour's frame when it has one).
    QWidget* tab(int index) const;

Q_SIGNALS:
    void currentChanged(int index);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void restyle();

    struct Item {
        QWidget* tab = nullptr;
        QWidget* placed = nullptr;
        QLabel* title = nullptr;
    };
    QList<Item> items_;
    QScrollArea* scroll_ = nullptr;
    QWidget* row_ = nullptr;
    int current_ = -1;
};

} // namespace zentavo
