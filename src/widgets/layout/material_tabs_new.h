#pragma once

#include "widgets/layout/material_tab_bar.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class QVBoxLayout;

namespace zentavo {

class GuideDataHolder;

// A tab bar with one view per tab. Views are made by factories and only the selected one
// exists. The first tab can come from the program's address: the query parameter named by the
// query key in the address's fragment, else the given index, clamped to the tabs.
class MaterialTabsNew : public QWidget {
    Q_OBJECT

public:
    using ViewFactory = std::function<QWidget*()>;

    struct Params {
        QList<MaterialTab> tabs {};
        QList<ViewFactory> views {};
        int initialIndex = 0;
        bool scrollable = false;
        std::optional<QString> queryKey {};
        // Hears the new index when a change starts and again when it ends.
        std::function<void(int)> onTabChanged {};
        QColor groundColour = Qt::white;
        // The program's own address; the desktop has none.
        QString address {};
        // The guided tour the tabs with a step id take part in; none leaves them unframed.
        GuideDataHolder* guide = nullptr;
    };

    static constexpr int tabHeight = MaterialTabBar::tabHeight;

    explicit MaterialTabsNew(Params params, QWidget* parent = nullptr);

    // The first tab's index for `params`.
    static int getTabIndex(const Params& params);
    // Moves to the second tab when there are at least two.
    void changeTab();
    // A rebuild with new inputs: an unchanged number of tabs moves to a changed initial index;
    // a changed number keeps the previous index, clamped, without telling the callback.
    void update(Params params);

    int selectedIndex() const { return selected_; }
    QWidget* currentView() const { return view_; }
    MaterialTabBar* tabBar() const { return bar_; }

private:
    void rebuildBar(int index);
    void handleTabSelection(bool indexIsChanging);
    void showView();
    void animateTo(int index);

    Params params_;
    MaterialTabBar* bar_ = nullptr;
    QVBoxLayout* layout_;
    QPointer<QWidget> view_;
    int selected_ = 0;
    bool rebuilding_ = false;
};

} // namespace zentavo
