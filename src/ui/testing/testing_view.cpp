/*
 * Puts a switch for the stored automation flag above two tabs of test records. The view owns the
 * tables and lends them out: lendTable() makes a table on first request and places it in a new
 * holder for the tabs, and the tab change handler takes it back. Flipping the switch runs
 * setFlag(), which awaits the preferences write and then calls updState(). build() copies the
 * stored flag to the switch, so the preferences and not the last click decide what it shows.
 */
#include "ui/testing/testing_view.h"

#include "foundation/app_shared_preferences.h"
#include "foundation/loc_key.h"
#include "foundation/toast_sink.h"
#include "services/automation_service.h"
#include "ui/testing/automation_edit_table.h"
#include "ui/testing/testing_services.h"
#include "widgets/fields/switch_field.h"
#include "widgets/layout/material_tabs_new.h"
#include "widgets/state/testable_wrapper.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace zentavo {

namespace {

QString _loc(const QString& key, const QString& page = QStringLiteral("page_super_admin"))
{
    return LocKey(page, key).text();
}

} // namespace

// The services are kept by reference, here and in the tables made later, so they must outlive the
// view.
TestingView::TestingView(const TestingServices& services, QWidget* parent)
    : BaseState(&services.holder, parent)
    , s_(services)
{
    setObjectName(QStringLiteral("TestingView"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* card = new QFrame(this);
    card->setObjectName(QStringLiteral("testing_card"));
    card->setStyleSheet(
        QStringLiteral("#testing_card{background:white;border:1px solid %1;border-radius:24px;}")
            .arg(KitPalette::color(KitPalette::border).name()));
    outer->addWidget(card);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(16, 8, 16, 16);
    column->setSpacing(8);

    auto* flagRow = new QHBoxLayout;
    flagRow->setSpacing(12);
    flag_ = new SwitchField(
        SwitchField::Params {
            .value = s_.preferences.isAutomationEnabled(),
            .onChanged = [this](bool on) { setFlag(on); },
        },
        card);
    TestableWrapper::wrapTestable(flag_, flagTestId);
    flagRow->addWidget(flag_);
    auto* label
        = new PlainLabel(_loc(QStringLiteral("enable_automation"), QStringLiteral("page_settings")), card);
    KitTextStyle::boldFace(16, KitPalette::color(KitPalette::darkText)).applyTo(label);
    flagRow->addWidget(label);
    auto* description = new PlainLabel(
        _loc(QStringLiteral("enable_automation_desc"), QStringLiteral("page_settings")), card);
    description->setObjectName(QStringLiteral("testing_flag_description"));
    description->setWordWrap(true);
    description->setTextInteractionFlags(Qt::TextSelectableByMouse);
    KitTextStyle::regular(14, KitPalette::color(KitPalette::descriptionGrey)).applyTo(description);
    flagRow->addWidget(description, 1);
    column->addLayout(flagRow);

    // The views are functions, so a table is not made before its tab asks for it. The address
    // function may be unset; calling an empty std::function would throw, hence the check.
    tabs_ = new MaterialTabsNew(
        MaterialTabsNew::Params {
            .tabs = { MaterialTab { .title = _loc(QStringLiteral("web")) },
                MaterialTab { .title = _loc(QStringLiteral("mobile")) } },
            .views = { [this] { return lendTable(0); }, [this] { return lendTable(1); } },
            .queryKey = tabQueryKey,
            .onTabChanged =
                [this](int index) {
                    // The table leaving the view is taken back before its holder goes.
                    for (int i = 0; i < 2; ++i) {
                        // On a change to tab 1, table 0 goes back to the view if it exists and is
                        // not already there, and table 1 is left alone. Left in its holder, table
                        // 0 would be deleted along with it and lose its filters and rows.
                        if (i != index && tables_[i] && tables_[i]->parentWidget() != this) {
                            tables_[i]->hide();
                            tables_[i]->setParent(this);
                        }
                    }
                },
            .address = s_.address ? s_.address() : QString(),
        },
        card);
    column->addWidget(tabs_, 1);
}

TestingView::~TestingView()
{
    dispose();
}

// Null for an index other than 0 or 1, for a tab not shown yet and for a table that has been
// deleted.
AutomationEditTable* TestingView::table(int index) const
{
    return index >= 0 && index < 2 ? tables_[index].data() : nullptr;
}

QWidget* TestingView::lendTable(int index)
{
    // The tracked pointer turns null if the table is ever deleted, so this also makes a new one in
    // that case.
    if (!tables_[index]) {
        tables_[index] = new AutomationEditTable(
            s_, index == 0 ? AutomationService::webCollection : AutomationService::mobileCollection, this);
    }
    auto* holder = new QWidget;
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 12, 0, 0);
    // Adding the table to the holder's layout makes the holder its parent, which moves it out of
    // the view or an earlier holder.
    layout->addWidget(tables_[index]);
    // Needed for a table that was taken back: a widget hidden by hide() stays hidden when its new
    // parent is shown.
    tables_[index]->show();
    return holder;
}

void TestingView::build()
{
    flag_->setValue(s_.preferences.isAutomationEnabled());
}

QCoro::Task<void> TestingView::setFlag(bool on)
{
    // The view can be deleted during the write. In that case the task ends without a toast, a
    // redraw or the signal.
    QPointer<TestingView> self(this);
    QCoro::Task<bool> writing = s_.preferences.setAutomation(on);
    const bool written = co_await std::move(writing);
    if (!self)
        co_return;
    if (!written)
        ToastSink::show(_loc(QStringLiteral("automation_flag_not_saved")), ToastType::ERROR);
    // Called after success and failure alike; after a failed write the switch has to return to the
    // stored value.
    updState();
    Q_EMIT flagWritten(written);
}

} // namespace zentavo

#include "moc_testing_view.cpp"
