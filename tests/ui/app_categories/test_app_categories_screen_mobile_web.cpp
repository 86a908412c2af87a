/*
 * Runs the app categories table against a rig filled with three categories and checks rows, mode
 * columns, platform tags and the dialogs it opens. init() stores the categories before any screen
 * exists, and open() then builds the screen and waits until the table has rows. Tests either read
 * the table's state through rows() or look up cells by object names built from the category id.
 * Modes and devices put in after open() reach the cells through the hub with a delay, so those
 * tests wait with the rig's settle() before they compare.
 */
#include "hub/hub_streams.h"
#include "hub/selected_dependencies_service.h"
#include "model/profile.h"
#include "support/ui/app_categories_rig.h"
#include "support/widgets/widget_test_window.h"
#include "ui/app_categories/app_categories_screen_mobile_web.h"
#include "ui/app_categories/app_category_dialog.h"
#include "widgets/badges/app_category_tag.h"
#include "widgets/chips/modes_text_widget.h"
#include "widgets/table/advanced_table_widget.h"

#include <QLabel>
#include <QTest>

using namespace zentavo;
using testing::WidgetTestWindow;

namespace {

AppIdentifier app(const QString& identifier)
{
    return AppIdentifier(identifier, std::nullopt, std::nullopt);
}

QStringList rowIds(const QList<AppCategory>& rows)
{
    QStringList ids;
    for (const AppCategory& row : rows)
        ids.append(row.id());
    return ids;
}

} // namespace

// The app categories section: which rows it lists and what their cells show.
class TestAppCategoriesScreenMobileWeb : public QObject {
    Q_OBJECT

    std::unique_ptr<AppCategoriesRig> rig_;
    AppCategoriesScreenMobileWeb* screen_ = nullptr;

    WidgetTestWindow& window() { return *rig_->screen.pins.window; }
    template <class T = QWidget> T* find(const QString& name) { return window().find<T>(name); }

    // Stores a mode as an account document in its request form, so it reaches the screen by the
    // same way as real data. The two flags and the two lists are independent, which lets a test
    // name a category in a list that the mode's flags do not put to use.
    void putMode(const QString& id, const QString& name, bool restrictApps, bool allowApps,
        QStringList blocked, QStringList allowed)
    {
        Profile::Fields fields;
        fields.name = name;
        fields.restrictApps = restrictApps;
        fields.allowApps = allowApps;
        fields.blockedCategories = std::move(blocked);
        fields.allowedCategories = std::move(allowed);
        rig_->screen.putInAccount(QStringLiteral("profiles/") + id, Profile(id, fields).forRequest());
    }
    void open()
    {
        screen_ = new AppCategoriesScreenMobileWeb(*rig_->services);
        rig_->screen.show(screen_, 1200);
        // The rows are optional until the first data arrives; reading them earlier would give the
        // empty list from rows() and hide the difference between "not loaded" and "nothing to
        // show".
        QVERIFY(rig_->settle([this] { return screen_->table()->state().rows().has_value(); }));
        WidgetTestWindow::settle();
    }
    QList<AppCategory> rows() { return screen_->table()->state().rows().value_or(QList<AppCategory> {}); }
    // Gives one text per tag, made of the last part of the tag's object name and its count, such
    // as "WINDOWS 2". The category has to be listed, because the cell is used without a null
    // check.
    QStringList tags(const QString& categoryId)
    {
        QStringList shown;
        QWidget* cell = find(QStringLiteral("tid_app_category_") + categoryId + QStringLiteral("_apps"));
        for (AppCategoryTag* tag : cell->findChildren<AppCategoryTag*>())
            shown.append(tag->objectName().section('_', -1) + QLatin1Char(' ') + tag->countLabel()->text());
        return shown;
    }

private Q_SLOTS:
    void init()
    {
        rig_ = std::make_unique<AppCategoriesRig>();
        rig_->screen.pinEnglish();
        // One category for each visibility case: the default one, a private one and a plain one.
        AppCategory::Fields always;
        always.defaultAppCategory = AppCategory::alwaysAllowed;
        rig_->putCategory(
            AppCategoriesRig::category(QStringLiteral("always"), QStringLiteral("Always"), always));
        AppCategory::Fields secret;
        secret.isPrivate = true;
        rig_->putCategory(
            AppCategoriesRig::category(QStringLiteral("secret"), QStringLiteral("Secret"), secret));
        AppCategory::Fields games;
        // Three app tokens plus one category token and one web domain token make five entries, the
        // number the iOS tag has to show.
        games.iosApps = { app("t1"), app("t2"), app("t3"), app("ZtCategory__x"), app("ZtWebDomain__y") };
        games.windowsApps = { app("a.exe"), app("b.exe") };
        rig_->putCategory(
            AppCategoriesRig::category(QStringLiteral("games"), QStringLiteral("Games"), games));
    }
    void cleanup()
    {
        screen_ = nullptr;
        rig_.reset();
    }

    // The always-allowed category is never listed; a private one only for staff, on amber.
    void visibleRows_data()
    {
        QTest::addColumn<bool>("staff");
        QTest::addColumn<QStringList>("listed");
        // The expected ids are in alphabetical order, because the test sorts what it reads; the
        // order in the table is not checked here.
        QTest::newRow("parent") << false << QStringList { "games" };
        QTest::newRow("staff") << true << QStringList { "games", "secret" };
    }
    void visibleRows()
    {
        QFETCH(bool, staff);
        QFETCH(QStringList, listed);
        rig_->setSuperAdmin(staff);
        open();
        QStringList ids = rowIds(rows());
        ids.sort();
        QCOMPARE(ids, listed);
        if (staff) {
            QWidget* name = find(QStringLiteral("tid_app_category_secret_name"));
            QVERIFY(name);
            bool amber = false;
            // One highlighted label in the name cell is enough, hence the "or" over all labels.
            for (QLabel* label : name->findChildren<QLabel*>())
                amber = amber || label->property("privateHighlight").toBool();
            QVERIFY(amber);
        }
    }

    // Blocked-in and allowed-in name only the modes that manage apps by categories that way;
    // before the modes arrive both read "—".
    void modeColumnsFollowTheAppsMode()
    {
        open();
        auto* blocked = find<ModesTextWidget>(QStringLiteral("tid_app_category_games_blocked_in"));
        QVERIFY(blocked && blocked->modes().isEmpty());
        putMode(QStringLiteral("m-block"), QStringLiteral("Blocker"), true, false, { "games" }, {});
        // This mode names "games" in both lists but has only allowApps set, so its blocked list
        // must not count. If it did, the blocked-in cell would show two modes instead of one.
        putMode(QStringLiteral("m-allow"), QStringLiteral("Allower"), false, true, { "games" }, { "games" });
        // The allowing mode was written last, so the test waits for that one to show up before it
        // looks at both columns.
        QVERIFY(rig_->settle([this] {
            auto* widget = find<ModesTextWidget>(QStringLiteral("tid_app_category_games_allowed_in"));
            return widget && widget->modes().size() == 1;
        }));
        // Looked up again, so that the check does not rely on the earlier cell widget having
        // survived the table's update.
        blocked = find<ModesTextWidget>(QStringLiteral("tid_app_category_games_blocked_in"));
        QCOMPARE(blocked->modes().size(), 1);
        QCOMPARE(blocked->modes().first().id(), QStringLiteral("m-block"));
        QCOMPARE(
            find<ModesTextWidget>(QStringLiteral("tid_app_category_games_allowed_in"))->modes().first().id(),
            QStringLiteral("m-allow"));
    }

    // Tags only for platforms with a device; iOS counts every entry, tokens included.
    void tagsForPresentPlatforms()
    {
        open();
        // No device has been added by the test yet, and the Windows tag is already there; the iOS
        // entries stay without a tag until an iPhone exists.
        QCOMPARE(tags(QStringLiteral("games")), QStringList { "WINDOWS 2" });
        rig_->putDevice(AppCategoriesRig::iphone, QStringLiteral("iPhone"), QStringLiteral("ios"));
        QVERIFY(rig_->settle([this] { return tags(QStringLiteral("games")).size() == 2; }));
        QCOMPARE(tags(QStringLiteral("games")), (QStringList { "IOS 5", "WINDOWS 2" }));
    }

    // The add button opens an empty category dialog; a row opens its category.
    void addAndRowOpenTheDialog()
    {
        open();
        WidgetTestWindow::click(find(QStringLiteral("page_app_categories::add_new_app_category")));
        QVERIFY(rig_->settle([this] { return find(QStringLiteral("AppCategoryDialog")) != nullptr; }));
        // An empty id marks a category that has not been stored yet.
        QVERIFY(find<AppCategoryDialog>(QStringLiteral("AppCategoryDialog"))->appCategory().id().isEmpty());
        WidgetTestWindow::click(find(QStringLiteral("tid_close")));
        // The first dialog has to be gone before the row is clicked: both dialogs have the same
        // object name, so the next wait would otherwise be met by the old one.
        QVERIFY(rig_->settle([this] { return find(QStringLiteral("AppCategoryDialog")) == nullptr; }));
        // Row 0 is "games", since the private category is not listed without the staff flag.
        QWidget* line = screen_->table()->rowWidget(0);
        WidgetTestWindow::click(line, QPoint(20, line->height() / 2));
        QVERIFY(rig_->settle([this] { return find(QStringLiteral("AppCategoryDialog")) != nullptr; }));
        QCOMPARE(find<AppCategoryDialog>(QStringLiteral("AppCategoryDialog"))->appCategory().id(),
            QStringLiteral("games"));
    }
};

QTEST_MAIN(TestAppCategoriesScreenMobileWeb)
#include "test_app_categories_screen_mobile_web.moc"
