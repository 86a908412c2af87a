#pragma once

#include "ui/modes/select_app_category_view_type.h"

#include <QStringList>
#include <QWidget>

#include <optional>

class QSortFilterProxyModel;

namespace zentavo {

class AppCategory;
class AppCategoryCandidatesModel;
class InputField;
class ScreenFrame;
class SelectedDependenciesService;
class TableBodyView;

// The picker of the app categories a mode blocks or allows: the account's categories (not the
// always-allowed one, not the modes' private lists) as ticked cards with their per-platform
// counts, a search over their names, and the app category dialog to make or edit one. Apply
// hands back the chosen ids through the popup that shows it (the given ones in their order,
// chosen ids the list hides included, then the newly ticked); Cancel and close hand back nothing.
// The picker writes nothing. Cards exist only in and near the viewport.
class SelectAppCategoryView : public QWidget {
    Q_OBJECT

public:
    static constexpr int cardHeight = 100;
    static constexpr int cardGap = 16;

    SelectAppCategoryView(SelectedDependenciesService& hub, SelectAppCategoryViewType type,
        QStringList selected, QWidget* parent = nullptr);

    const QStringList& selectedCategories() const { return selected_; }
    // The ids shown, in order; nothing before the first filtering.
    std::optional<QStringList> filteredIds() const;
    AppCategoryCandidatesModel* candidates() const { return model_; }
    TableBodyView* list() const { return list_; }

    void toggle(const QString& id);
    // Filters by the search text; an unforced filtering skips an unchanged query.
    void filter(bool force);

private:
    void setCategories(const std::optional<QList<AppCategory>>& categories);
    void render();
    QWidget* card(int index, QWidget* parent);

    SelectedDependenciesService& hub_;
    SelectAppCategoryViewType type_;
    QStringList selected_;
    QString lastQuery_;
    bool filtered_ = false;
    AppCategoryCandidatesModel* model_ = nullptr;
    QSortFilterProxyModel* proxy_ = nullptr;
    InputField* search_ = nullptr;
    ScreenFrame* listFrame_ = nullptr;
    QWidget* empty_ = nullptr;
    TableBodyView* list_ = nullptr;
};

} // namespace zentavo
