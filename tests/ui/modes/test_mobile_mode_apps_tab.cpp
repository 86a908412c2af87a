/*
 * Clicks through the apps tab of one mode in a test window and compares what the widgets show,
 * what the store holds and which keys were written. A test first puts its categories and flags,
 * then opens the tab, starts watching the mode's document and clicks. Watching begins after the
 * setup, because changedKeys() and written() would otherwise report the test's own writes too. An
 * edit shows in the tab at once but reaches the store later, so shown state is checked directly
 * while stored state is waited for.
 */
#include "cloud/fault_injector.h"
#include "hub/hub_streams.h"
#include "hub/selected_dependencies_service.h"
#include "model/app_identifier.h"
#include "support/ui/modes_rig.h"
#include "support/widgets/widget_test_window.h"
#include "ui/modes/mobile_mode_apps_tab.h"
#include "ui/modes/select_app_category_view.h"
#include "widgets/app_lists/platform_app_lists.h"
#include "widgets/fields/checkbox_field.h"
#include "widgets/fields/radio_field.h"
#include "widgets/layout/styled_expandable_panel.h"

#include <QLabel>
#include <QPointer>
#include <QTest>

using namespace zentavo;
using testing::WidgetTestWindow;

namespace {

// Every test here works on this one mode, which starts out with all apps allowed.
const QString mode = ModesRig::school;

// Makes count different ids by numbering them from 0: apps(3, "win") gives win0, win1 and win2,
// and a count of 0 gives an empty list. Different prefixes keep two lists from sharing an id.
QList<AppIdentifier> apps(int count, const QString& prefix)
{
    QList<AppIdentifier> list;
    for (int i = 0; i < count; ++i)
        list.append(AppIdentifier(prefix + QString::number(i), std::nullopt, std::nullopt));
    return list;
}

// The fields are taken by value, so a caller can reuse its own copy for a second category; a name
// already set in them is replaced.
AppCategory category(const QString& id, const QString& name, AppCategory::Fields fields = {})
{
    fields.name = name;
    return AppCategory(id, std::move(fields));
}

} // namespace

// The apps tab of a mode as a parent uses it: the five ways and their flags, the mode's own app
// lists, the chosen categories through the picker, the always-allowed apps and the iOS limit.
class TestMobileModeAppsTab : public QObject {
    Q_OBJECT

    std::unique_ptr<ModesRig> rig_;
    // Turns null by itself when the tab is destroyed elsewhere, which keeps the delete in
    // cleanup() from hitting a dead widget.
    QPointer<MobileModeAppsTab> tab_;

    // The window belongs to the rig, so neither it nor a widget found in it may be used after rig_
    // is reset.
    WidgetTestWindow& window() { return *rig_->screen.pins.window; }
    template <class T = QWidget> T* find(const QString& name) { return window().find<T>(name); }

    // Copies the fields of the family's computer and changes just the platform. It returns once
    // the hub lists the device, so a tab opened afterwards already knows that platform.
    void putDevice(const QString& id, const QString& platform)
    {
        Device::Fields fields = PinFamily::pcRecord().fields();
        fields.platform = platform;
        rig_->screen.pins.hub.put(QStringLiteral("devices/") + id, Device(id, id, fields).forRequest());
        QVERIFY(rig_->settle([this, id] {
            // The stream may have no value before its first delivery, hence the test for one
            // before the search.
            const auto& listed = rig_->screen.hub().streams().listOfDevices.currentValue();
            return listed && std::any_of(listed->begin(), listed->end(), [&id](const Device& d) {
                return d.id() == id;
            });
        }));
    }
    // Waits for the id alone, not for the content. Putting a category under an id that is already
    // listed would therefore not wait for the new fields.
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
    // Reads the store instead of the hub's stream, so the answer is what was really written and
    // not what a widget or a cache shows. An absent document gives nullopt, which the tests use to
    // prove that a list was not created.
    std::optional<AppCategory> storedCategory(const QString& id) const
    {
        const std::optional<DocumentMap> data = rig_->screen.pins.hub.store.read(
            FeatureScreenRig::accountPath(QStringLiteral("app_categories")), id);
        return data ? std::optional<AppCategory>(AppCategory::fromDocumentSnapshot(id, *data)) : std::nullopt;
    }
    // The order is restrictApps, allowApps, simpleRestrictApps, simpleAllowApps, the same as in
    // the flags column below. All four are set each time, so a false clears what an earlier call
    // had turned on.
    void putFlags(std::array<bool, 4> flags)
    {
        rig_->putMode(rig_->listed(mode)->copyWith(Profile::Changes {
            .restrictApps = flags[0],
            .allowApps = flags[1],
            .simpleRestrictApps = flags[2],
            .simpleAllowApps = flags[3],
        }));
    }
    // Settling at the end lets the tab build its children, which the tests then look up by name in
    // the window.
    void open()
    {
        tab_ = new MobileModeAppsTab(*rig_->services, mode);
        tab_->setFixedHeight(2600);
        rig_->screen.show(tab_, 900);
        WidgetTestWindow::settle();
    }
    // A radio that is not there counts as not selected.
    bool selected(AppsManageMode value)
    {
        auto* radio = find<RadioField>(QStringLiteral("tid_apps_manage_mode_") + valueName(value));
        return radio && radio->value();
    }
    // Gives false for a missing panel as well as for a closed one, so a negated check alone does
    // not prove that the panel exists.
    bool expanded(const char* panel)
    {
        // The panel's header carries the id; the panel is its parent.
        QWidget* header = find(QString::fromLatin1(panel));
        auto* expandable = header ? qobject_cast<StyledExpandablePanel*>(header->parentWidget()) : nullptr;
        return expandable && expandable->isExpanded();
    }
    // On a missing widget the failure names the id. QVERIFY2 leaves this helper alone, so the
    // calling test runs on until its own next check.
    void click(const QString& id)
    {
        QWidget* widget = find(id);
        QVERIFY2(widget, qPrintable(id));
        WidgetTestWindow::click(widget);
    }
    // The outcome of the wait is ignored and the view looked up again, so a picker that never
    // appears comes back as null. Callers verify the result before they click inside it.
    SelectAppCategoryView* picker()
    {
        rig_->settle([this] {
            return find<SelectAppCategoryView>(QStringLiteral("SelectAppCategoryView")) != nullptr;
        });
        return find<SelectAppCategoryView>(QStringLiteral("SelectAppCategoryView"));
    }
    // Keys of the latest write seen since watch(), without the time stamp that accompanies a
    // change. Empty when nothing was written.
    QStringList written()
    {
        if (rig_->changedKeys().isEmpty())
            return {};
        QStringList keys = rig_->changedKeys().last();
        keys.removeAll(QStringLiteral("updatedAt"));
        return keys;
    }

private Q_SLOTS:
    // The two devices fix the platforms of the account: a category's tags are later expected to
    // include iOS, and no macOS device is added here.
    void init()
    {
        rig_ = std::make_unique<ModesRig>();
        putDevice(QStringLiteral("iphone"), QStringLiteral("ios"));
        putDevice(QStringLiteral("phone"), QStringLiteral("android"));
    }
    // The tab was built on the rig's services and has to go before them.
    void cleanup()
    {
        delete tab_;
        rig_.reset();
    }

    // Each card writes its four flags, shows at once and opens what it needs.
    void choosingACardWritesItsFlags_data()
    {
        // The enum travels as an int and is cast back in the test. The flags follow the order of
        // putFlags().
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("value");
        QTest::addColumn<QList<bool>>("flags");
        QTest::addColumn<bool>("advanced");
        QTest::newRow("all allowed") << "tid_block_all_apps_allowed" << int(AppsManageMode::ALL_APPS_ALLOWED)
                                     << QList<bool> { false, false, false, false } << false;
        // This id belongs to the radio itself, while the rows below click the card around it; both
        // have to choose the same way.
        QTest::newRow("block apps") << "tid_apps_manage_mode_RESTRICT_SOME_APPS"
                                    << int(AppsManageMode::RESTRICT_SOME_APPS)
                                    << QList<bool> { false, false, true, false } << false;
        // Already the way shown at the start, but a second flag is stored beside it. Choosing it
        // again still has to clear restrictApps.
        QTest::newRow("allow apps again")
            << "tid_apps_card_ALLOW_SOME_APPS" << int(AppsManageMode::ALLOW_SOME_APPS)
            << QList<bool> { false, false, false, true } << false;
        QTest::newRow("block categories") << "tid_apps_card_RESTRICT_SOME_APP_CATEGORIES"
                                          << int(AppsManageMode::RESTRICT_SOME_APP_CATEGORIES)
                                          << QList<bool> { true, false, false, false } << true;
        QTest::newRow("allow categories")
            << "tid_apps_card_ALLOW_SOME_APP_CATEGORIES" << int(AppsManageMode::ALLOW_SOME_APP_CATEGORIES)
            << QList<bool> { false, true, false, false } << true;
    }
    void choosingACardWritesItsFlags()
    {
        QFETCH(QString, id);
        QFETCH(int, value);
        QFETCH(QList<bool>, flags);
        QFETCH(bool, advanced);
        // Stored with two flags: shown by their priority, as allow-some-apps.
        putFlags({ true, false, false, true });
        // A list the flags have nothing to do with, put here so that the end of the test can show
        // it survived the change.
        rig_->putMode(
            rig_->listed(mode)->copyWith(Profile::Changes { .allowedCategories = QStringList { "c1" } }));
        open();
        QVERIFY(selected(AppsManageMode::ALLOW_SOME_APPS));
        QVERIFY(expanded("tid_allow_some_apps_expandable"));
        QVERIFY(!expanded("tid_advanced_options_expandable"));
        // The two category cards sit inside the advanced panel, which starts closed and has to be
        // opened before they can be clicked.
        if (advanced)
            click(QStringLiteral("tid_advanced_options_expandable"));
        rig_->watch(mode);
        click(id);
        // Checked without waiting, since the card has to move before the write has arrived.
        QVERIFY(selected(AppsManageMode(value)));
        QCOMPARE(expanded("tid_advanced_options_expandable"), advanced);
        QCOMPARE(expanded("tid_block_some_apps_expandable"),
            AppsManageMode(value) == AppsManageMode::RESTRICT_SOME_APPS);
        QCOMPARE(expanded("tid_allow_some_apps_expandable"),
            AppsManageMode(value) == AppsManageMode::ALLOW_SOME_APPS);
        QVERIFY(rig_->settle([this] { return !rig_->changedKeys().isEmpty(); }));
        const Profile stored = *rig_->storedMode(mode);
        QCOMPARE((QList<bool> { stored.fields().restrictApps, stored.fields().allowApps,
                     stored.fields().simpleRestrictApps, stored.fields().simpleAllowApps }),
            flags);
        // Which of the four flags get written depends on what changed from the start, so the check
        // is that no other key is among them.
        for (const QString& key : written())
            QVERIFY2(QStringList({ "restrictApps", "allowApps", "simpleRestrictApps", "simpleAllowApps" })
                         .contains(key),
                qPrintable(key));
        QCOMPARE(stored.fields().allowedCategories, QStringList { "c1" });
    }

    // Another device's choice moves the cards and panels; the tab writes nothing of its own.
    void deliveriesMoveTheCards()
    {
        putFlags({ false, false, false, true });
        open();
        QVERIFY(expanded("tid_allow_some_apps_expandable"));
        // Started before the next putFlags() on purpose: that write is the single one the count at
        // the end allows.
        rig_->watch(mode);
        putFlags({ false, true, false, false });
        QVERIFY(rig_->settle([this] { return selected(AppsManageMode::ALLOW_SOME_APP_CATEGORIES); }));
        QVERIFY(expanded("tid_advanced_options_expandable"));
        QVERIFY(!expanded("tid_allow_some_apps_expandable"));
        // A header tap opens a panel without a write.
        click(QStringLiteral("tid_block_some_apps_expandable"));
        QVERIFY(expanded("tid_block_some_apps_expandable"));
        QVERIFY(selected(AppsManageMode::ALLOW_SOME_APP_CATEGORIES));
        // Gives a write by the tab itself the chance to arrive before the writes are counted;
        // without it the count could be right just because it came too early.
        rig_->screen.pins.hub.pump();
        QCOMPARE(rig_->changedKeys().size(), 1);
    }

    // The first pick creates the mode's private list; clearing a platform empties only it.
    void theModesOwnListIsMadeByItsFirstCommit()
    {
        open();
        click(QStringLiteral("tid_block_some_apps_expandable"));
        auto* lists = find<PlatformAppLists>(QStringLiteral("tid_mode_blocked_apps_lists"));
        QVERIFY(lists);
        // The private list's id is derived from the mode's id, so each mode can have one blocked
        // and one allowed list.
        const QString id = mode + QStringLiteral("_blocked_apps");
        QVERIFY(!storedCategory(id));
        // Two platforms with different counts, 2 and 3, so that clearing the wrong one would show
        // in the sizes.
        AppCategory picked = lists->category().copyWith(
            AppCategory::Changes { .androidApps = apps(2, "and"), .windowsApps = apps(3, "win") });
        // The signal is raised by hand, which skips the app picker and tests just what the tab
        // does with a committed list.
        Q_EMIT lists->committed(picked);
        QVERIFY(rig_->settle([this, id] { return storedCategory(id).has_value(); }));
        AppCategory stored = *storedCategory(id);
        QVERIFY(stored.isPrivate());
        QCOMPARE(stored.name(), QStringLiteral("School"));
        QCOMPARE(stored.fields().windowsApps.size(), 3);
        // The stored list has to come back to the widget first, because the clear button for
        // Windows is looked up and clicked next.
        QVERIFY(rig_->settle([lists] { return lists->category().fields().windowsApps.size() == 3; }));
        WidgetTestWindow::settle();
        QWidget* clear = lists->findChild<QWidget*>(QStringLiteral("tid_clear_apps_WINDOWS"));
        QVERIFY(clear);
        WidgetTestWindow::click(clear);
        QVERIFY(rig_->settle([this, id] { return storedCategory(id)->fields().windowsApps.isEmpty(); }));
        QCOMPARE(storedCategory(id)->fields().androidApps.size(), 2);
        // Filling the blocked list must not create its allowed counterpart.
        QVERIFY(!storedCategory(mode + QStringLiteral("_allowed_apps")));
    }

    // Chosen categories through the picker: cancel writes nothing, an emptied list writes [].
    void categoriesChosenThroughThePicker()
    {
        putCategory(category("sport", "Sport"));
        putCategory(category("games", "Games"));
        // No category "gone" is ever put, so the blocked list holds an id that leads nowhere and
        // has to look like an empty one.
        rig_->putMode(rig_->listed(mode)->copyWith(Profile::Changes {
            .blockedCategories = QStringList { "gone" }, .allowedCategories = QStringList { "sport" } }));
        putFlags({ false, true, false, false });
        open();
        // Only deleted ids: nothing chosen, the add button.
        QVERIFY(find(QStringLiteral("tid_no_restricted_categories")));
        QVERIFY(find(QStringLiteral("mode_apps::add_restricted_categories")));
        QCOMPARE(find<QLabel>(QStringLiteral("tid_allowed_category_names"))->text(), QStringLiteral("Sport"));
        QVERIFY(find(QStringLiteral("tid_allowed_categories_tag_IOS")));
        QVERIFY(!find(QStringLiteral("tid_allowed_categories_tag_MACOS")));

        rig_->watch(mode);
        click(QStringLiteral("tid_edit_allowed_categories"));
        QVERIFY(picker());
        click(QStringLiteral("global::cancel"));
        // Lets a write that should not exist come through before the list of writes is checked for
        // being empty.
        rig_->screen.pins.hub.pump();
        QVERIFY(rig_->changedKeys().isEmpty());

        click(QStringLiteral("tid_edit_allowed_categories"));
        QVERIFY(picker());
        // Sport is already chosen when the picker opens, so this click takes it away and applying
        // leaves an empty list.
        click(QStringLiteral("tid_app_category_checkbox_sport"));
        click(QStringLiteral("global::apply"));
        QVERIFY(
            rig_->settle([this] { return rig_->storedMode(mode)->fields().allowedCategories.isEmpty(); }));
        // Only the list is written, because the mode was already set to allow categories and no
        // flag had to change.
        QCOMPARE(written(), QStringList { "allowedCategories" });
        WidgetTestWindow::settle();
        QVERIFY(find(QStringLiteral("tid_no_allowed_categories")));
        QVERIFY(selected(AppsManageMode::ALLOW_SOME_APP_CATEGORIES));
    }

    // Categories chosen in a card that is not the mode's way with apps make it so, in the same
    // write: the mode then blocks (or allows only) them, and the categories screen names it.
    void choosingCategoriesInACardSelectsTheCard_data()
    {
        QTest::addColumn<bool>("blocked");
        QTest::newRow("allow only categories") << false;
        QTest::newRow("block categories") << true;
    }
    void choosingCategoriesInACardSelectsTheCard()
    {
        QFETCH(bool, blocked);
        putCategory(category("games", "Games"));
        open();
        // The starting point matters: neither category flag is set, so the flag found later must
        // come from applying the picker.
        QVERIFY(selected(AppsManageMode::ALL_APPS_ALLOWED));
        rig_->watch(mode);
        click(QStringLiteral("tid_advanced_options_expandable"));
        click(blocked ? QStringLiteral("mode_apps::add_restricted_categories")
                      : QStringLiteral("mode_apps::add_allowed_categories"));
        QVERIFY(picker());
        click(QStringLiteral("tid_app_category_checkbox_games"));
        click(QStringLiteral("global::apply"));
        const AppsManageMode card = blocked ? AppsManageMode::RESTRICT_SOME_APP_CATEGORIES
                                            : AppsManageMode::ALLOW_SOME_APP_CATEGORIES;
        QVERIFY(rig_->settle([this, card] { return rig_->storedMode(mode)->appsManageMode() == card; }));
        const Profile stored = *rig_->storedMode(mode);
        QCOMPARE(blocked ? stored.fields().blockedCategories : stored.fields().allowedCategories,
            QStringList { "games" });
        // One write: the list and the card's flag changed together.
        QStringList keys = written();
        // The order of the keys is of no interest, so they are sorted. Capitals sort before small
        // letters, which puts "allowApps" ahead of "allowedCategories".
        keys.sort();
        QCOMPARE(keys,
            blocked ? (QStringList { "blockedCategories", "restrictApps" })
                    : (QStringList { "allowApps", "allowedCategories" }));
        WidgetTestWindow::settle();
        QVERIFY(selected(card));
    }

    // The iOS limit counts the always-allowed apps (0 without the category) with the allowed ones.
    void iosWarning_data()
    {
        // A value of -1 means that the category does not exist, unlike 0, which would create it
        // with no apps. The rows sit on both sides of the limit: 30 + 21 = 51 warns, 30 + 20 = 50
        // does not.
        QTest::addColumn<int>("alwaysAllowed");
        QTest::addColumn<int>("allowed");
        QTest::addColumn<bool>("warning");
        QTest::newRow("30 + 21") << 30 << 21 << true;
        QTest::newRow("30 + 20") << 30 << 20 << false;
        QTest::newRow("none + 51") << -1 << 51 << true;
        QTest::newRow("none + 50") << -1 << 50 << false;
    }
    void iosWarning()
    {
        QFETCH(int, alwaysAllowed);
        QFETCH(int, allowed);
        QFETCH(bool, warning);
        if (alwaysAllowed >= 0) {
            AppCategory::Fields fields;
            fields.defaultAppCategory = AppCategory::alwaysAllowed;
            fields.iosApps = apps(alwaysAllowed, "aa");
            putCategory(category("always", "Always", fields));
        }
        // The same fields serve the mode's own allowed list and the Sport category, so both panels
        // reach the same total and one expected value covers both warnings. Each is counted apart:
        // at 30 + 20 neither warns, although 20 apps stand in both lists.
        AppCategory::Fields fields;
        fields.iosApps = apps(allowed, "al");
        fields.isPrivate = true;
        putCategory(category(mode + QStringLiteral("_allowed_apps"), "School", fields));
        putCategory(category("sport", "Sport", fields));
        rig_->putMode(
            rig_->listed(mode)->copyWith(Profile::Changes { .allowedCategories = QStringList { "sport" } }));
        open();
        // Both panels are opened because each carries its own warning.
        click(QStringLiteral("tid_allow_some_apps_expandable"));
        click(QStringLiteral("tid_advanced_options_expandable"));
        QCOMPARE(find(QStringLiteral("tid_always_allowed_apps_section")) != nullptr, alwaysAllowed >= 0);
        QCOMPARE(find(QStringLiteral("tid_ios_warning_allowed_apps")) != nullptr, warning);
        QCOMPARE(find(QStringLiteral("tid_ios_warning_allowed_categories")) != nullptr, warning);
    }

    void alwaysAllowedEditOpensItsDialog()
    {
        AppCategory::Fields fields;
        fields.defaultAppCategory = AppCategory::alwaysAllowed;
        putCategory(category("always", "Always", fields));
        open();
        click(QStringLiteral("tid_allow_some_apps_expandable"));
        click(QStringLiteral("tid_edit_always_allowed_apps"));
        // The rig records which dialogs are asked for, so the request is what is tested, not the
        // dialog's content.
        QVERIFY(rig_->screen.openers.calls.contains(QStringLiteral("AlwaysAllowedAppCategoryDialog")));
    }

    // A failed write shows the store's message; the next delivery shows the stored value.
    void failedWritesShowTheirError_data()
    {
        QTest::addColumn<bool>("categoryList");
        QTest::newRow("flags") << false;
        QTest::newRow("category list") << true;
    }
    void failedWritesShowTheirError()
    {
        QFETCH(bool, categoryList);
        putCategory(category("sport", "Sport"));
        open();
        // Set up after the tab is open and aimed at this mode's document, so the failure meets the
        // write caused by the clicks below.
        rig_->screen.faults().failNext(FaultInjector::Operation::Write,
            FeatureScreenRig::accountPath(QStringLiteral("profiles/") + mode), QStringLiteral("unavailable"));
        if (categoryList) {
            click(QStringLiteral("tid_advanced_options_expandable"));
            click(QStringLiteral("mode_apps::add_allowed_categories"));
            QVERIFY(picker());
            click(QStringLiteral("tid_app_category_checkbox_sport"));
            click(QStringLiteral("global::apply"));
            // The choice shows in the tab although its write is going to fail; the stored value
            // comes back with a later delivery.
            QVERIFY(
                rig_->settle([this] { return !tab_->shownMode()->fields().allowedCategories.isEmpty(); }));
        } else {
            click(QStringLiteral("tid_apps_manage_mode_RESTRICT_SOME_APPS"));
            QVERIFY(selected(AppsManageMode::RESTRICT_SOME_APPS));
        }
        QVERIFY(rig_->settle([this] { return !rig_->screen.toasts.shown.isEmpty(); }));
        QVERIFY(rig_->screen.toasts.shown.first().startsWith(QStringLiteral("ERROR ")));
        // Built from the mode as the hub lists it, so it carries the old flags and lists. The new
        // name serves as a mark: once it shows, this delivery has arrived and the checks below no
        // longer look at the failed edit.
        rig_->putMode(rig_->listed(mode)->copyWith(Profile::Changes { .name = QStringLiteral("School 2") }));
        QVERIFY(rig_->settle([this] { return tab_->shownMode()->name() == QStringLiteral("School 2"); }));
        QVERIFY(tab_->shownMode()->fields().allowedCategories.isEmpty());
        QCOMPARE(tab_->shownMode()->appsManageMode(), AppsManageMode::ALL_APPS_ALLOWED);
    }
};

QTEST_MAIN(TestMobileModeAppsTab)
#include "test_mobile_mode_apps_tab.moc"
