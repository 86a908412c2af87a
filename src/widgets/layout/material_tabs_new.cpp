/*
 * Joins a tab bar to a single live view below it. A change in the bar comes back through
 * currentChanged to handleTabSelection(), which tells the callback and has showView() replace the
 * view. update() either moves the existing bar or, when the number of tabs differs, builds a new
 * bar and view.
 */
#include "widgets/layout/material_tabs_new.h"

#include <QUrl>
#include <QUrlQuery>
#include <QVBoxLayout>
#include <algorithm>

namespace zentavo {

namespace {
int clampIndex(int index, qsizetype count)
{
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
    // not allow: a count of 0 gives 0, and index 7 of 3 gives 2.
    return std::clamp(index, 0, std::max(0, static_cast<int>(count) - 1));
}
} // namespace

int MaterialTabsNew::getTabIndex(const Params& params)
{
    std::optional<QString> text;
    if (params.queryKey) {
        // The fragment is parsed as a URL of its own: /list?tab=2 has the query tab=2. A query
        // ahead of the # is not looked at.
        const QUrl fragment(QUrl(params.address).fragment());
        const QUrlQuery query(fragment.query());
        if (query.hasQueryItem(*params.queryKey))
            text = query.queryItemValue(*params.queryKey);
    }
    bool ok = true;
    const int index = text ? text->toInt(&ok) : params.initialIndex;
    // A value that is not a whole number falls back to the given index.
    return clampIndex(ok ? index : params.initialIndex, params.tabs.size());
}

MaterialTabsNew::MaterialTabsNew(Params params, QWidget* parent)
    : QWidget(parent)
    , params_(std::move(params))
    , layout_(new QVBoxLayout(this))
{
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("MaterialTabsNew { background: %1; }").arg(params_.groundColour.name()));
    selected_ = getTabIndex(params_);
    rebuildBar(selected_);
    showView();
}

void MaterialTabsNew::rebuildBar(int index)
{
    rebuilding_ = true;
    delete bar_;
    bar_ = new MaterialTabBar(params_.tabs, params_.scrollable, params_.guide);
    // Done before connecting, so the starting tab does not reach the callback.
    bar_->setCurrentIndex(index);
    layout_->insertWidget(0, bar_);
    connect(bar_, &MaterialTabBar::currentChanged, this, [this](int) {
        if (rebuilding_)
            return;
        // The change is heard when it starts and again when it has settled.
        handleTabSelection(true);
        handleTabSelection(false);
    });
    rebuilding_ = false;
}

void MaterialTabsNew::handleTabSelection(bool indexIsChanging)
{
    // At the first of the two calls currentView() is still the old view; by the second the new one
    // is in place.
    if (params_.onTabChanged)
        params_.onTabChanged(bar_->currentIndex());
    if (indexIsChanging) {
        selected_ = bar_->currentIndex();
        showView();
    }
}

void MaterialTabsNew::showView()
{
    // The QPointer becomes null with the deletion, so currentView() does not dangle if no new view
    // follows.
    if (view_)
        delete view_.data();
    if (params_.views.isEmpty())
        return;
    // Clamped again by the views: with fewer views than tabs, the later tabs show the last view.
    const int index = clampIndex(selected_, params_.views.size());
    view_ = params_.views.at(index) ? params_.views.at(index)() : nullptr;
    if (view_)
        layout_->addWidget(view_, 1);
}

void MaterialTabsNew::animateTo(int index)
{
    bar_->setCurrentIndex(index);
}

void MaterialTabsNew::changeTab()
{
    if (params_.tabs.size() >= 2)
        animateTo(1);
}

void MaterialTabsNew::update(Params params)
{
    // Both comparisons need the old params_, which the move below replaces.
    const bool sameCount = params.tabs.size() == params_.tabs.size();
    const bool initialChanged = params.initialIndex != params_.initialIndex;
    params_ = std::move(params);
    if (sameCount) {
        // The bar and the current view stay as built; new view factories are used from the next
        // change of tab, and this move does tell the callback.
        if (initialChanged)
            animateTo(clampIndex(params_.initialIndex, params_.tabs.size()));
        return;
    }
    selected_ = clampIndex(selected_, params_.tabs.size());
    rebuildBar(selected_);
    showView();
}

} // namespace zentavo

#include "moc_material_tabs_new.cpp"
