/*
 * Drives the category picker through its widgets and checks what it lists and what it returns.
 * init seeds four categories and a second device, then waits until the hub's streams carry them,
 * because the picker is built on that hub. open shows the picker in a modal bottom sheet, tests
 * click widgets found by id, and the sheet's completion callback puts the outcome into result_.
 * Whatever travels through the store or the sheet can arrive later, so tests wait with settle
 * before they compare.
 */
#include "cloud/document_database.h"
#include "cloud/document_reference.h"
#include "hub/hub_streams.h"
#include "hub/selected_dependencies_service.h"
#include "support/ui/modes_rig.h"
#include "support/widgets/widget_test_window.h"
#include "ui/modes/select_app_category_view.h"
#include "widgets/fields/input_field.h"
#include "widgets/overlay/widget_extension.h"
#include "widgets/table/table_body_view.h"

#include <QPointer>
#include <QTest>

using namespace zentavo;
using testing::WidgetTestWindow;

namespace {

AppCategory category(const QString& id, const QString& name, AppCategory::Fields fields = {})
{
    fields.name = name;
    return AppCategory(id, std::move(fields));
}

} // namespace

// The category picker as a parent uses it: which categories it offers, the search, the ticks and
// what apply hands back, and the category dialog it opens.
class TestSelectAppCategoryView : public QObject {
    Q_OBJECT

    std::unique_ptr<ModesRig> rig_;
    // Becomes null when the sheet destroys the picker first, so the delete in cleanup is then a
    // no-op.
    QPointer<SelectAppCategoryView> picker_;
    // Outer level empty: the sheet has not closed yet. Inner level empty: it closed without a
    // choice. Otherwise the variant holds the list of ids.
    std::optional<std::optional<QVariant>> result_;

    WidgetTestWindow& window() { return *rig_->screen.pins.window; }
    template <class T = QWidget> T* find(const QString& name) { return window().find<T>(name); }

    // Writes the category, then waits until the hub lists its id. Only the id is compared, so
    // overwriting an existing category would end the wait at once. A failed QVERIFY leaves just
    // this helper; the calling test runs on, marked as failed.
    void putCategory(const AppCategory& category)
    {
        rig_->screen.putInAccount(QStringLiteral("app_categories/") + category.id(), category.forRequest());
        QVERIFY(rig_->settle([this, id = category.id()] {
            const auto& listed = rig_->screen.hub().streams().listOfAppCategories.currentValue();
            return listed && std::any_of(listed->begin(), listed->end(), [&id](const AppCategory& c) {
                return c.id() == id;
            });
        }));
    }
    void open(const QStringList& chosen)
    {
        window().window()->show();
        picker_ = new SelectAppCategoryView(
            rig_->screen.hub(), SelectAppCategoryViewType::ALLOW_APP_CATEGORIES, chosen);
        // Even an empty r fills the outer level of result_, which is how a cancelled sheet differs
        // from one still open.
        WidgetExtension::showInModalBottomSheet(window().page(), picker_)
            .then([this](const std::optional<QVariant>& r) { result_ = r; });
        WidgetTestWindow::settle();
    }
    void click(const QString& id)
    {
        QWidget* widget = find(id);
        QVERIFY2(widget, qPrintable(id));
        WidgetTestWindow::click(widget);
    }
    void search(const QString& typed)
    {
        find<InputField>(QStringLiteral("tid_search_app_categories"))->setText(typed);
        WidgetTestWindow::settle();
    }

private Q_SLOTS:
    void init()
    {
        rig_ = std::make_unique<ModesRig>();
        result_.reset();
        AppCategory::Fields always;
        always.defaultAppCategory = AppCategory::alwaysAllowed;
        putCategory(category("always", "Always", always));
        AppCategory::Fields hidden;
        hidden.isPrivate = true;
        putCategory(category("m1_blocked_apps", "School", hidden));
        AppCategory::Fields sport;
        // One Android and two iOS apps are set but no Windows app, while the family has a Windows
        // PC and an iPhone. That lets candidates show that the tags follow the family's devices,
        // not the apps set here.
        sport.androidApps = { AppIdentifier("a", std::nullopt, std::nullopt) };
        sport.iosApps = { AppIdentifier("i", std::nullopt, std::nullopt),
            AppIdentifier("j", std::nullopt, std::nullopt) };
        putCategory(category("sport", "Sport", sport));
        // The stored name is empty, so the text shown for this category has to come from the
        // localisation key.
        AppCategory::Fields named;
        named.localizedName = QStringLiteral("app_constants::social");
        putCategory(category("social", "", named));
        Device::Fields phone = PinFamily::pcRecord().fields();
        phone.platform = QStringLiteral("ios");
        rig_->screen.pins.hub.put(
            QStringLiteral("devices/iphone"), Device("iphone", "iPhone", phone).forRequest());
        // The PC and the new iPhone make two. The platform tags depend on this list, so no picker
        // may open before both are in it.
        QVERIFY(rig_->settle(
            [this] { return rig_->screen.hub().streams().listOfDevices.currentValue()->size() == 2; }));
    }
    // The picker was built on the rig's hub, so it has to go before the rig.
    void cleanup()
    {
        delete picker_;
        rig_.reset();
    }

    // Neither the always-allowed category nor a mode's private list is offered.
    void candidates()
    {
        open({});
        QCOMPARE(*picker_->filteredIds(), (QStringList { "sport", "social" }));
        // Tags only for the platforms the family has: Windows (this PC) and iOS, no Android.
        QVERIFY(find(QStringLiteral("tid_app_category_tag_sport_IOS")));
        QVERIFY(find(QStringLiteral("tid_app_category_tag_sport_WINDOWS")));
        QVERIFY(!find(QStringLiteral("tid_app_category_tag_sport_ANDROID")));
    }

    void searchFindsByShownName_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("blanks and capitals") << "  SPORT " << QStringList { "sport" };
        QTest::newRow("localised default name") << "social" << QStringList { "social" };
        QTest::newRow("nothing") << "zzz" << QStringList {};
        QTest::newRow("empty") << "" << QStringList { "sport", "social" };
    }
    void searchFindsByShownName()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, expected);
        open({});
        search(typed);
        QCOMPARE(*picker_->filteredIds(), expected);
        QCOMPARE(find(QStringLiteral("no_records_message")) != nullptr, expected.isEmpty());
    }

    // Apply hands back the given ids in their order, hidden ones kept, then the newly ticked.
    void applyKeepsTheOrderAndHiddenIds()
    {
        // gone has no document and always is not offered, yet both must come back.
        open({ "gone", "always", "sport" });
        search(QStringLiteral("soc"));
        // Ticked by its card, not its checkbox, while the search hides sport; the tick on sport
        // must survive being out of sight.
        click(QStringLiteral("tid_app_category_social"));
        search(QString());
        // Unticking and ticking sport moves it to the end: gone, always, sport, social becomes
        // gone, always, social and then gone, always, social, sport.
        click(QStringLiteral("tid_app_category_checkbox_sport"));
        click(QStringLiteral("tid_app_category_checkbox_sport"));
        click(QStringLiteral("global::apply"));
        QVERIFY(rig_->settle([this] { return result_.has_value(); }));
        QCOMPARE(result_->value().toStringList(), (QStringList { "gone", "always", "social", "sport" }));
    }

    void cancelAndCloseHandBackNothing_data()
    {
        QTest::addColumn<QString>("id");
        QTest::newRow("cancel") << "global::cancel";
        QTest::newRow("close") << "select_app_categories_overlay_close";
    }
    void cancelAndCloseHandBackNothing()
    {
        QFETCH(QString, id);
        open({ "sport" });
        // An unsaved tick is made first, so the test shows that it is dropped on either way out.
        click(QStringLiteral("tid_app_category_checkbox_social"));
        click(id);
        QVERIFY(rig_->settle([this] { return result_.has_value(); }));
        QVERIFY(!result_->has_value());
    }

    // A category made meanwhile shows unticked, under the current search.
    void aNewCategoryAppearsFiltered()
    {
        open({});
        search(QStringLiteral("sp"));
        putCategory(category("spa", "Spa"));
        putCategory(category("books", "Books"));
        QCOMPARE(*picker_->filteredIds(), (QStringList { "spa", "sport" }));
        QVERIFY(!picker_->selectedCategories().contains(QStringLiteral("spa")));
    }

    void noCandidatesShowsTheMessage()
    {
        for (const char* id : { "sport", "social" }) {
            const Outcome<void> removed
                = StoreFixture::await(rig_->screen.pins.hub.store.admin
                                          ->doc(FeatureScreenRig::accountPath(
                                              QStringLiteral("app_categories/") + QString::fromLatin1(id)))
                                          .remove());
            QVERIFY(removed.ok());
        }
        open({});
        // Nothing waited for the removals to reach the hub, so the wait is on the picker's own
        // list. The always-allowed and the private category still exist but do not count as
        // candidates.
        QVERIFY(rig_->settle([this] { return picker_->filteredIds()->isEmpty(); }));
        QVERIFY(find(QStringLiteral("no_records_message")));
    }

    // The category dialog opens for a new category and for one to edit.
    void opensTheCategoryDialog()
    {
        open({});
        click(QStringLiteral("tid_add_new_app_category"));
        click(QStringLiteral("tid_edit_app_category_sport"));
        QCOMPARE(rig_->screen.openers.calls,
            (QStringList { "AppCategoryDialog", "AppCategoryDialog categoryId=sport" }));
    }

    // Only the cards near the viewport are built.
    void cardsAreBuiltNearTheViewport()
    {
        for (int i = 0; i < 60; ++i)
            rig_->screen.putInAccount(QStringLiteral("app_categories/c%1").arg(i, 2, 10, QLatin1Char('0')),
                category(
                    QStringLiteral("c%1").arg(i), QStringLiteral("Cat %1").arg(i, 2, 10, QLatin1Char('0')))
                    .forRequest());
        QVERIFY(rig_->settle([this] {
            return rig_->screen.hub().streams().listOfAppCategories.currentValue()->size() == 64;
        }));
        open({});
        // The 64 stored categories are the four from init plus sixty; the always-allowed and the
        // private one are not offered, which leaves 62 rows.
        QCOMPARE(picker_->list()->rowCount(), 62);
        QVERIFY(picker_->list()->builtRowCount() < 30);
    }
};

// The Q_OBJECT class is defined in a .cpp, so the moc output has to be included after it; without
// that include the test would not link.
QTEST_MAIN(TestSelectAppCategoryView)
#include "test_select_app_category_view.moc"
