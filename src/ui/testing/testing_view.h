#pragma once

#include "widgets/state/base_state.h"

#include <QPointer>

namespace zentavo {

class AutomationEditTable;
class MaterialTabsNew;
class SwitchField;
struct TestingServices;

// The staff console's testing page: the local automation flag, and the UI test records of the
// web build and of the mobile apps, one tab each. Each tab's table is made when first shown and
// kept for the page's lifetime, so its filters, search and loaded rows survive a switch of tabs
// and a redraw of the page. The first tab can come from the address ("testing_tab").
class TestingView : public BaseState {
    Q_OBJECT

public:
    static inline const QString flagTestId = QStringLiteral("tid_page_settings::enable_automation");
    static inline const QString tabQueryKey = QStringLiteral("testing_tab");

    explicit TestingView(const TestingServices& services, QWidget* parent = nullptr);
    ~TestingView() override;

    SwitchField* flagSwitch() const { return flag_; }
    MaterialTabsNew* tabs() const { return tabs_; }
    // The table of the tab (0 web, 1 mobile), once it has been shown.
    AutomationEditTable* table(int index) const;

Q_SIGNALS:
    // The flag's new value reached the preferences file, or not.
    void flagWritten(bool ok);

protected:
    void build() override;

private:
    QWidget* lendTable(int index);
    QCoro::Task<void> setFlag(bool on);

    const TestingServices& s_;
    SwitchField* flag_ = nullptr;
    MaterialTabsNew* tabs_ = nullptr;
    QPointer<AutomationEditTable> tables_[2];
};

} // namespace zentavo
