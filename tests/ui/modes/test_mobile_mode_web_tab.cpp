/*
 * Exercises the web tab of one mode, and the domains editor on its own, against a faked backend
 * whose HTTP answers, failures and opened links the tests control. A test puts a mode or devices
 * into the store, opens the tab, acts on widgets found by object name, then checks either the
 * widgets or the document that reached the store. Writes and deliveries arrive later than the
 * click that causes them, so checks on them wait through the rig's settle. The settings, the rig
 * and its HTTP routes are built before each test and torn down after it, in that order, because
 * the tab depends on all of them.
 */
#include "cloud/fault_injector.h"
#include "foundation/app_shared_preferences.h"
#include "foundation/loc_key.h"
#include "foundation/string_extensions.h"
#include "hub/hub_streams.h"
#include "hub/selected_dependencies_service.h"
#include "services/web_block_catalog_service.h"
#include "support/ui/modes_rig.h"
#include "support/widgets/widget_test_window.h"
#include "ui/modes/manage_web_domains_view.h"
#include "ui/modes/mobile_mode_web_tab.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/dialogs/how_to_fix_dialog.h"
#include "widgets/fields/input_field.h"
#include "widgets/fields/switch_field.h"
#include "widgets/layout/styled_expandable_panel.h"
#include "widgets/overlay/widget_extension.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

using namespace zentavo;
using testing::WidgetTestWindow;

namespace {

// Id of the mode under test; it also completes the "profiles/" path where a write is made to fail.
const QString mode = ModesRig::school;
// Ends in a slash because init appends the object name directly to it.
const QString fileStore = QStringLiteral("https://files.test/o/");

// Builds the untranslated form of a text, so "mode_web" and "invalid_domain_error" give
// "mode_web::invalid_domain_error". It suits checks made without pinning English first.
QString text(const char* page, const char* key)
{
    return QString::fromLatin1(page) + QStringLiteral("::") + QString::fromLatin1(key);
}

// For "adult" and "gambling" the result holds two entries under "categories", each with version 1
// and ruleCount 3. Ids go in unescaped, so they must be plain words; no ids give an empty array,
// which is still valid JSON.
QByteArray manifest(const QStringList& ids)
{
    QStringList entries;
    for (const QString& id : ids)
        entries.append(QStringLiteral("{\"id\":\"%1\",\"version\":1,\"ruleCount\":3}").arg(id));
    return QStringLiteral("{\"categories\":[%1]}").arg(entries.join(QLatin1Char(','))).toUtf8();
}

// Starts from the PC record's fields and changes only the platform and usage, so the rest of the
// document stays a complete device.
DocumentMap deviceDocument(const QString& id, const QString& platform, DeviceUsageType usage, bool orvane)
{
    Device::Fields fields = PinFamily::pcRecord().fields();
    fields.platform = platform;
    fields.deviceUsageType = usage;
    DocumentMap data = Device(id, id.toUpper(), fields).forRequest();
    const bool mobile = platform == QLatin1String("ios") || platform == QLatin1String("android");
    // The installed flag sits under a different key by platform: "ios" and "android" use
    // mobileData, anything else, such as "Win32", uses desktopData.
    data.insert(mobile ? QStringLiteral("mobileData") : QStringLiteral("desktopData"),
        DocumentMap { { QStringLiteral("orvaneInstalled"), orvane } });
    return data;
}

} // namespace

// The web tab of a mode as a parent uses it: where the rules work, the three ways, the switches
// and the domain lists, each written at once; and the domains editor on its own.
class TestMobileModeWebTab : public QObject {
    Q_OBJECT

    std::unique_ptr<ModesRig> rig_;
    // A QPointer turns null if the tab is destroyed elsewhere, so the delete in cleanup can't free
    // it twice. It is also null in tests that never open the tab.
    QPointer<MobileModeWebTab> tab_;

    // Valid only between init and cleanup, since the window belongs to the rig.
    WidgetTestWindow& window() { return *rig_->screen.pins.window; }
    template <class T = QWidget> T* find(const QString& name) { return window().find<T>(name); }
    QUrl catalogueAddress() const
    {
        // The address is built from the current settings and dereferenced without a check, so the
        // test settings must be in place before this is called.
        return *WebBlockCatalogService::manifestAddress(AppSharedPreferences::env());
    }

    // The two lists run in parallel: the document at index i is stored under the id at index i.
    // The call returns once the device stream lists every id, so a tab opened afterwards starts
    // with all of them.
    void putDevices(const QList<DocumentMap>& devices, const QStringList& ids)
    {
        for (qsizetype i = 0; i < devices.size(); ++i)
            rig_->screen.pins.hub.put(QStringLiteral("devices/") + ids.at(i), devices.at(i));
        QVERIFY(rig_->settle([this, ids] {
            const auto& listed = rig_->screen.hub().streams().listOfDevices.currentValue();
            // Nothing delivered yet counts as not ready, and the wait goes on.
            if (!listed)
                return false;
            for (const QString& id : ids) {
                if (!std::any_of(
                        listed->begin(), listed->end(), [&id](const Device& d) { return d.id() == id; }))
                    return false;
            }
            return true;
        }));
    }
    // Stored data that the tab should start with has to be put before this call. The pump and the
    // settle come after showing, so that callers can look for widgets straight away.
    void open()
    {
        tab_ = new MobileModeWebTab(*rig_->services, mode);
        tab_->setFixedHeight(1800);
        rig_->screen.show(tab_, 900);
        rig_->screen.pins.hub.pump();
        WidgetTestWindow::settle();
    }
    void click(const QString& id)
    {
        QWidget* widget = find(id);
        // Stops a click on a null widget and names the missing id. A failed check returns from
        // this helper only, not from the test that called it.
        QVERIFY2(widget, qPrintable(id));
        WidgetTestWindow::click(widget);
    }
    // Both panels hold switches with the same object names, for example
    // "tid_category_switch_adult", so a search of the whole window could pick the wrong one.
    // Returns null when either the panel or the child is absent.
    QWidget* inPanel(WebDomainsViewType type, const QString& id)
    {
        QWidget* panel = find(type == WebDomainsViewType::BLOCKED ? QStringLiteral("web_blocked_panel")
                                                                  : QStringLiteral("web_allowed_panel"));
        return panel ? panel->findChild<QWidget*>(id) : nullptr;
    }
    // Checks the stored mode and not what the tab shows, because the tab can show a change before
    // its write has succeeded. A mode that can't be read counts as not there yet.
    void waitStored(const std::function<bool(const Profile&)>& condition)
    {
        QVERIFY(rig_->settle([&] {
            const std::optional<Profile> stored = rig_->storedMode(mode);
            return stored && condition(*stored);
        }));
    }
    // Opens the domains editor of a type from the tab.
    ManageWebDomainsView* openEditor(WebDomainsViewType type)
    {
        const bool blocked = type == WebDomainsViewType::BLOCKED;
        // The header is clicked only when the panel isn't found, so a panel that is already open
        // is left as it is.
        if (!find(blocked ? QStringLiteral("web_blocked_panel") : QStringLiteral("web_allowed_panel")))
            click(blocked ? QStringLiteral("tid_block_some_websites_expandable")
                          : QStringLiteral("tid_allow_only_websites_expandable"));
        WidgetTestWindow::click(
            find(type == WebDomainsViewType::BLOCKED ? QStringLiteral("tid_manage_blocked_domains")
                                                     : QStringLiteral("tid_manage_allowed_domains")));
        // The outcome of the wait isn't checked here; if the editor never appears, the search
        // below returns null and the caller has to notice.
        rig_->settle(
            [this] { return find<ManageWebDomainsView>(QStringLiteral("ManageWebDomainsView")) != nullptr; });
        return find<ManageWebDomainsView>(QStringLiteral("ManageWebDomainsView"));
    }
    // Sets the whole text at once without key events, so a test that wants Return to act sends
    // that key itself.
    void type(InputField* field, const QString& typed) { field->setText(typed); }

private Q_SLOTS:
    void init()
    {
        // Comes first because the addresses used for the routes below are read from these
        // settings.
        AppSharedPreferences::setEnvForTesting(DocumentMap {
            { "storageEndpoint", "https://storage.test" },
            { "firebase", DocumentMap { { "storageBucketShareDrive", "share" } } },
            { WebBlockCatalogService::tokenSetting, "tok" },
            { "distributionFileStoreUrl", fileStore },
            { "orvaneWebsiteUrl", "https://orvane.test/" },
            { "buildType", "local" },
        });
        rig_ = std::make_unique<ModesRig>();
        // Two categories are served, which is why tests wait for a catalogue of size 2 before they
        // touch its switches.
        rig_->screen.pins.hub.http.reply("GET", catalogueAddress(), 200, manifest({ "adult", "gambling" }));
        // No download manifest: this PC's install opens the website.
        rig_->screen.pins.hub.http.reply("GET",
            QUrl(fileStore + QStringLiteral("distribution%2Forvane%2Fdevelopment%2Fwindows%2Fappcast.json")),
            404);
    }
    void cleanup()
    {
        // The tab was built on the rig's services, so it goes before the rig does. The settings
        // are global and are emptied last, so nothing carries over into the next test.
        delete tab_;
        rig_.reset();
        AppSharedPreferences::setEnvForTesting(DocumentMap {});
    }

    // Each operation writes its one key, the whole list, also when nothing changed.
    void operationsWriteTheirKey_data()
    {
        // A blank panel means the id is looked up in the whole window. Lists are expected as
        // comma-joined text, so a blank expectation on a list key means an empty list.
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("panel");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        QTest::newRow("all allowed") << "tid_web_all_allowed"
                                     << ""
                                     << "webManageMode"
                                     << "ALL_WEBSITES_ALLOWED";
        QTest::newRow("allow only") << "tid_web_manage_mode_ALLOW_SOME_WEBSITES"
                                    << ""
                                    << "webManageMode"
                                    << "ALLOW_SOME_WEBSITES";
        // The mode already restricts some websites, so this row picks the way that is in force and
        // still expects a write.
        QTest::newRow("reselected") << "tid_web_card_RESTRICT_SOME_WEBSITES"
                                    << ""
                                    << "webManageMode"
                                    << "RESTRICT_SOME_WEBSITES";
        // The mode starts with "adult" blocked; switching "gambling" on has to write both ids, not
        // just the new one.
        QTest::newRow("block switch on") << "tid_category_switch_gambling"
                                         << "BLOCKED"
                                         << "webBlockedCategories"
                                         << "adult,gambling";
        QTest::newRow("block switch off") << "tid_category_switch_adult"
                                          << "BLOCKED"
                                          << "webBlockedCategories"
                                          << "";
        // Same switch name as the row before the last; only the panel makes it the allowed list's
        // switch.
        QTest::newRow("allow switch on") << "tid_category_switch_adult"
                                         << "ALLOWED"
                                         << "webAllowedCategories"
                                         << "adult";
        QTest::newRow("clear blocked") << "tid_clear_domains_BLOCKED"
                                       << "BLOCKED"
                                       << "webBlockedDomains"
                                       << "";
    }
    void operationsWriteTheirKey()
    {
        QFETCH(QString, id);
        QFETCH(QString, panel);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        Profile stored = *rig_->listed(mode);
        // One blocked domain gives the clearing row something to remove, so its empty result
        // differs from the start.
        stored = stored.copyWith(Profile::Changes { .webBlockedDomains = QStringList { "a.com" } });
        rig_->putMode(stored);
        open();
        // The "gambling" switch comes from the catalogue alone, as the mode itself lists only
        // "adult", so the catalogue must have arrived first.
        QVERIFY(rig_->settle([this] { return tab_->catalogue().size() == 2; }));
        // The allow panel opens by its header, without changing the way.
        click(QStringLiteral("tid_allow_only_websites_expandable"));
        // Watching starts after the tab and the panel are open, so the first change recorded is
        // the one made by the operation below.
        rig_->watch(mode);
        QWidget* target = panel.isEmpty()
            ? find(id)
            : inPanel(
                panel == QLatin1String("BLOCKED") ? WebDomainsViewType::BLOCKED : WebDomainsViewType::ALLOWED,
                id);
        QVERIFY2(target, qPrintable(id));
        // Switches are toggled through their own method; cards and buttons get a real click.
        if (auto* toggle = qobject_cast<SwitchField*>(target))
            toggle->toggle();
        else
            WidgetTestWindow::click(target);
        QVERIFY(rig_->settle([this] { return !rig_->changedKeys().isEmpty(); }));
        QStringList keys = rig_->changedKeys().first();
        // The timestamp can change along with any write and says nothing about which key the
        // operation wrote.
        keys.removeAll(QStringLiteral("updatedAt"));
        // Choosing the way already in force leaves its value the same, so the key isn't expected
        // among the changed ones. The wait above has already shown that a write took place.
        if (!(key == QLatin1String("webManageMode") && expected == QLatin1String("RESTRICT_SOME_WEBSITES")))
            QCOMPARE(keys, QStringList { key });
        const DocumentMap written = *rig_->stored(mode);
        const DocumentValue* value = written.find(key);
        QVERIFY(value);
        // The way is stored as text, the categories and domains as lists; both are compared as one
        // string.
        if (value->isText()) {
            QCOMPARE(value->toText(), expected);
        } else {
            QStringList list;
            for (const DocumentValue& each : value->toList())
                list.append(each.toText());
            QCOMPARE(list.join(QLatin1Char(',')), expected);
        }
    }

    void allAllowedClosesTheBlockPanelAndKeepsTheLists()
    {
        Profile stored = rig_->listed(mode)->copyWith(Profile::Changes {
            .webBlockedDomains = QStringList { "a.com", "b.com", "c.com", "d.com", "e.com" } });
        rig_->putMode(stored);
        rig_->screen.pinEnglish();
        open();
        auto panelOpen = [this](const char* name) {
            QWidget* panel = find(QString::fromLatin1(name));
            return panel && panel->isVisible();
        };
        // The mode restricts some websites, so the block panel is open from the start without a
        // click.
        QVERIFY(panelOpen("web_blocked_panel"));
        QVERIFY(!panelOpen("web_allowed_panel"));
        // Five domains: the first two and a badge for three more.
        QCOMPARE(find<QLabel>(QStringLiteral("tid_domains_summary_BLOCKED"))->text(),
            QStringLiteral("a.com, b.com"));
        QVERIFY(
            find<QLabel>(QStringLiteral("tid_domains_more_BLOCKED"))->text().contains(QStringLiteral("3")));
        // The allow panel is closed here, and findChild also returns hidden widgets. With no
        // allowed domains the summary is the counting text filled with 0.
        QCOMPARE(tab_->findChild<QLabel*>(QStringLiteral("tid_domains_summary_ALLOWED"))->text(),
            StringExtensions::inject(
                LocKey(QStringLiteral("page_app_categories"), QStringLiteral("ios_domains_label")).text(),
                0));

        click(QStringLiteral("tid_web_all_allowed"));
        // Checked before the write is awaited: the panel closes on the click itself.
        QVERIFY(!panelOpen("web_blocked_panel"));
        waitStored(
            [](const Profile& p) { return p.fields().webManageMode == WebManageMode::ALL_WEBSITES_ALLOWED; });
        // Only the way may change. All five domains and the "adult" category must survive, so that
        // going back to blocking finds them again.
        const Profile after = *rig_->storedMode(mode);
        QCOMPARE(after.fields().webBlockedDomains.size(), 5);
        QCOMPARE(after.fields().webBlockedCategories, QStringList { QStringLiteral("adult") });
    }

    // A category the mode lists beyond the catalogue shows after the catalogue's, on; off
    // removes it from the list and the switch goes.
    void anExtraCategoryShowsAfterTheCatalogue()
    {
        // The stored order is "custom", "adult", while the catalogue gives "adult", "gambling".
        // The switches must therefore read "adult", "gambling", "custom".
        rig_->putMode(rig_->listed(mode)->copyWith(
            Profile::Changes { .webBlockedCategories = QStringList { "custom", "adult" } }));
        open();
        QVERIFY(rig_->settle([this] { return tab_->catalogue().size() == 2; }));
        WidgetTestWindow::settle();
        QWidget* panel = find(QStringLiteral("web_blocked_panel"));
        QStringList order;
        // The ids are cut from the object names, in the order in which the switches sit among the
        // panel's children.
        for (SwitchField* each : panel->findChildren<SwitchField*>())
            order.append(each->objectName().mid(QStringLiteral("tid_category_switch_").size()));
        QCOMPARE(order, (QStringList { "adult", "gambling", "custom" }));
        // The order check above has already proved that this switch exists, so the result is used
        // without a null check.
        auto* custom
            = static_cast<SwitchField*>(inPanel(WebDomainsViewType::BLOCKED, "tid_category_switch_custom"));
        QVERIFY(custom->value());
        custom->toggle();
        waitStored(
            [](const Profile& p) { return p.fields().webBlockedCategories == QStringList { "adult" }; });
        WidgetTestWindow::settle();
        QVERIFY(!inPanel(WebDomainsViewType::BLOCKED, "tid_category_switch_custom"));
    }

    // The cached list shows first unless it is empty while something shows; the fresh list
    // always wins; with neither, only the mode's own ids show, "adult" among them.
    void catalogueCopies_data()
    {
        QTest::addColumn<QStringList>("cached");
        QTest::addColumn<bool>("freshFails");
        QTest::addColumn<QStringList>("expected");
        // "old" exists only in the cached copy, so it must vanish once the fresh list arrives, and
        // stay when the fresh request fails.
        QTest::newRow("cached then fresh")
            << QStringList { "adult", "old" } << false << QStringList { "adult", "gambling" };
        QTest::newRow("no cache") << QStringList {} << false << QStringList { "adult", "gambling" };
        QTest::newRow("fresh fails") << QStringList { "adult", "old" } << true
                                     << QStringList { "adult", "old" };
        QTest::newRow("both fail") << QStringList {} << true << QStringList { "adult" };
    }
    void catalogueCopies()
    {
        QFETCH(QStringList, cached);
        QFETCH(bool, freshFails);
        QFETCH(QStringList, expected);
        // The cache is filled, and the write waited for, before the tab opens; an empty list
        // leaves it unset.
        if (!cached.isEmpty())
            QVERIFY(QCoro::waitFor(
                rig_->screen.pins.preferences().setWebBlockManifest(QString::fromUtf8(manifest(cached)))));
        FakeHttpClient& http = rig_->screen.pins.hub.http;
        // Drops the routes from init, so the catalogue address answers only as this row wants.
        http.clearRoutes();
        if (freshFails)
            http.fail("GET", catalogueAddress(), QStringLiteral("unavailable"), 200);
        else
            http.reply("GET", catalogueAddress(), 200, manifest({ "adult", "gambling" }), {}, 200);
        open();
        // With a cache, its entries must show on their own first, before the fresh answer is let
        // in below.
        if (!cached.isEmpty()) {
            QVERIFY(rig_->settle([this] { return !tab_->catalogue().isEmpty(); }));
            QCOMPARE(tab_->catalogue().size(), cached.size());
        }
        // The condition is never true, so this runs to its limit and gives the fresh answer, or
        // its failure, time to arrive before the switches are read.
        rig_->screen.advanceUntil([] { return false; }, 100, 5);
        rig_->screen.pins.hub.pump();
        WidgetTestWindow::settle();
        QStringList shown;
        for (SwitchField* each : find(QStringLiteral("web_blocked_panel"))->findChildren<SwitchField*>())
            shown.append(each->objectName().mid(QStringLiteral("tid_category_switch_").size()));
        QCOMPARE(shown, expected);
    }

    void adultReadsAsItsLabel()
    {
        // "adult" has a label of its own, while "gambling" has none and reads as its id.
        QCOMPARE(MobileModeWebTab::categoryLabel(QStringLiteral("adult")), QStringLiteral("Adult content"));
        QCOMPARE(MobileModeWebTab::categoryLabel(QStringLiteral("gambling")), QStringLiteral("gambling"));
    }

    void whereRulesWorkListsChildDevices()
    {
        // Of the five, "pp" is used only by a parent and is left out, which leaves four. "ph1",
        // "pc2" and "pc" lack the install and come first; "ph2" has it and falls outside the first
        // three.
        putDevices({ deviceDocument("ph1", "android", DeviceUsageType::ONLY_CHILD, false),
                       deviceDocument("ph2", "ios", DeviceUsageType::MIXED, true),
                       deviceDocument("pc2", "Win32", DeviceUsageType::ONLY_CHILD, false),
                       deviceDocument("pc", "Win32", DeviceUsageType::MIXED, false),
                       deviceDocument("pp", "android", DeviceUsageType::ONLY_PARENT, false) },
            { "ph1", "ph2", "pc2", "pc", "pp" });
        rig_->screen.pinEnglish();
        open();
        // One listed device has Orvane, so no banner is expected; it is expected when the only
        // listed device lacks it.
        QVERIFY(!find(QStringLiteral("tid_orvane_missing_banner")));
        // Those without Orvane first, three of four until all are asked for.
        QVERIFY(find(QStringLiteral("tid_orvane_device_ph1")));
        QVERIFY(find(QStringLiteral("tid_orvane_device_pc2")));
        QVERIFY(!find(QStringLiteral("tid_orvane_device_ph2")));
        QVERIFY(!find(QStringLiteral("tid_orvane_device_pp")));
        QWidget* toggle = find(QStringLiteral("tid_orvane_devices_toggle"));
        QVERIFY(toggle->findChild<QLabel*>()->text().contains(QStringLiteral("4")));
        WidgetTestWindow::click(toggle);
        QVERIFY(find(QStringLiteral("tid_orvane_device_ph2")));
        QCOMPARE(find(QStringLiteral("tid_orvane_devices_toggle"))->findChild<QLabel*>()->text(),
            LocKey(QStringLiteral("mode_web"), QStringLiteral("show_less")).text());
        // A device that already has Orvane is listed without an install button.
        QVERIFY(!find(QStringLiteral("tid_orvane_install_ph2")));

        // This PC installs through its download page; another device shows the guide.
        auto* install = find<ProgressButton>(QStringLiteral("tid_orvane_install_pc"));
        QCOMPARE(install->label()->text(),
            LocKey(QStringLiteral("page_device_view"), QStringLiteral("btn_install")).text());
        WidgetTestWindow::click(install);
        // With the download manifest answering 404, the address opened is the website from the
        // settings.
        QVERIFY(rig_->screen.advanceUntil([this] { return !rig_->screen.urls.opened.isEmpty(); }));
        QVERIFY(
            rig_->screen.urls.opened.first().toString().startsWith(QStringLiteral("https://orvane.test")));
        auto* fix = find<ProgressButton>(QStringLiteral("tid_orvane_install_ph1"));
        QCOMPARE(fix->label()->text(),
            LocKey(QStringLiteral("page_device_view"), QStringLiteral("btn_fix_guide")).text());
        WidgetTestWindow::click(fix);
        // The guide is a dialog of its own, so it is searched for among all the application's
        // widgets and not inside the test window.
        QVERIFY(rig_->settle([] {
            for (QWidget* widget : QApplication::allWidgets()) {
                if (qobject_cast<HowToFixDialog*>(widget) && widget->isVisible())
                    return true;
            }
            return false;
        }));
        // The button keeps its loading state for as long as the guide is open and drops it once
        // the guide is rejected.
        QVERIFY(find<ProgressButton>(QStringLiteral("tid_orvane_install_ph1"))->isLoadingShown());
        for (QWidget* widget : QApplication::allWidgets()) {
            if (auto* guide = qobject_cast<HowToFixDialog*>(widget))
                guide->reject();
        }
        QVERIFY(rig_->settle([this] {
            return !find<ProgressButton>(QStringLiteral("tid_orvane_install_ph1"))->isLoadingShown();
        }));
    }

    void noListedDeviceShowsTheText()
    {
        open();
        QVERIFY(find(QStringLiteral("tid_orvane_no_devices")));
        QVERIFY(!find(QStringLiteral("tid_orvane_missing_banner")));
        QVERIFY(!find(QStringLiteral("tid_orvane_devices_toggle")));
        // The device arrives while the tab is open, so the tab has to follow the stream without
        // being reopened.
        putDevices({ deviceDocument("ph1", "android", DeviceUsageType::ONLY_CHILD, false) }, { "ph1" });
        QVERIFY(
            rig_->settle([this] { return find(QStringLiteral("tid_orvane_missing_banner")) != nullptr; }));
    }

    // The editor's rows edit the list the tab then writes; cancel writes nothing.
    void domainsEditedThroughTheEditor()
    {
        rig_->putMode(
            rig_->listed(mode)->copyWith(Profile::Changes { .webAllowedDomains = QStringList { "b.org" } }));
        open();
        ManageWebDomainsView* editor = openEditor(WebDomainsViewType::ALLOWED);
        QVERIFY(editor);
        type(editor->input(), QStringLiteral("https://www.Example.com:8080/path?q=1#top"));
        QTest::keyClick(editor->input()->lineEdit(), Qt::Key_Return);
        QCOMPARE(editor->domains(), (QStringList { "b.org", "example.com" }));
        QVERIFY(rig_->screen.toasts.shown.last().contains(QStringLiteral("domain_added_toast")));
        WidgetTestWindow::click(find(QStringLiteral("tid_apply_web_domains")));
        waitStored([](const Profile& p) {
            return p.fields().webAllowedDomains == QStringList { "b.org", "example.com" };
        });

        // Starts after the first apply has been stored, so any change recorded from here on would
        // come from the cancelled edit.
        rig_->watch(mode);
        editor = openEditor(WebDomainsViewType::ALLOWED);
        // Removes the name from the editor's own list only; nothing is written until apply.
        WidgetTestWindow::click(find(QStringLiteral("tid_remove_domain_b.org")));
        QCOMPARE(editor->domains(), QStringList { "example.com" });
        WidgetTestWindow::click(find(QStringLiteral("tid_cancel_web_domains")));
        // Lets a pending write come through first; without it, the absence of changes would prove
        // little.
        rig_->screen.pins.hub.pump();
        QVERIFY(rig_->changedKeys().isEmpty());
        QCOMPARE(
            rig_->storedMode(mode)->fields().webAllowedDomains, (QStringList { "b.org", "example.com" }));
    }

    void editorNormalises_data()
    {
        // A blank expectation means the name is refused: a single word without a dot, an address
        // of digits only, or nothing but spaces.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected");
        QTest::newRow("scheme") << "http://news.example.com"
                                << "news.example.com";
        QTest::newRow("www and capitals") << "WWW.Example.COM"
                                          << "example.com";
        QTest::newRow("port") << "example.com:443"
                              << "example.com";
        QTest::newRow("path query fragment") << "example.com/a/b?x=1#y"
                                             << "example.com";
        QTest::newRow("wildcard") << "*.ads.example.net"
                                  << "ads.example.net";
        QTest::newRow("trailing dot") << "example.org."
                                      << "example.org";
        QTest::newRow("single word") << "localhost"
                                     << "";
        QTest::newRow("digits only") << "192.168.0.1"
                                     << "";
        QTest::newRow("empty") << "   "
                               << "";
    }
    void editorNormalises()
    {
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        // "zeta.com" sorts after every accepted name in the rows, so the sorted result is the new
        // name followed by it.
        ManageWebDomainsView editor(WebDomainsViewType::BLOCKED, { "zeta.com" });
        editor.input()->setText(typed);
        QTest::keyClick(editor.input()->lineEdit(), Qt::Key_Return);
        if (expected.isEmpty()) {
            QCOMPARE(editor.domains(), QStringList { "zeta.com" });
            QCOMPARE(editor.errorText(), std::optional<QString>(text("mode_web", "invalid_domain_error")));
            // Refused text stays in the field so that it can be corrected; accepted text is
            // cleared.
            QCOMPARE(editor.input()->text(), typed);
        } else {
            QCOMPARE(editor.domains(), (QStringList { expected, "zeta.com" }));
            QCOMPARE(editor.errorText(), std::nullopt);
            QVERIFY(editor.input()->text().isEmpty());
        }
    }

    void editorRefusesAndApplies()
    {
        ManageWebDomainsView editor(WebDomainsViewType::BLOCKED, { "zeta.com", "example.com" });
        // Duplicates are looked for after normalising, so this counts as the "example.com" already
        // listed.
        editor.input()->setText(QStringLiteral("WWW.Example.com"));
        QVERIFY(!editor.addDomain());
        QCOMPARE(editor.errorText(), std::optional<QString>(text("mode_web", "domain_exists_error")));
        // Removal keeps the given order; an add sorts.
        editor.removeDomain(QStringLiteral("example.com"));
        QCOMPARE(editor.domains(), QStringList { "zeta.com" });
        editor.input()->setText(QStringLiteral("alpha.io"));
        QVERIFY(editor.addDomain());
        QCOMPARE(editor.domains(), (QStringList { "alpha.io", "zeta.com" }));
        // The error from the refused duplicate must not outlive a successful add.
        QCOMPARE(editor.errorText(), std::nullopt);
        QCOMPARE(editor.list()->rowCount(), 2);
    }

    // Apply adds a typed name first; a refused one keeps the editor open.
    void applyAddsThePendingName_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<QStringList>("expected");
        // The spaces are trimmed, and the add sorts the whole list.
        QTest::newRow("valid") << " b.com " << true << QStringList { "a.com", "b.com", "c.com" };
        QTest::newRow("invalid") << "nope" << false << QStringList {};
        // With nothing typed there is no add and so no sort: the list comes back in the order it
        // was given.
        QTest::newRow("empty") << "" << true << QStringList { "c.com", "a.com" };
    }
    void applyAddsThePendingName()
    {
        QFETCH(QString, typed);
        QFETCH(bool, closes);
        QFETCH(QStringList, expected);
        // The tab isn't opened in this test, so the window has to be shown here for the sheet to
        // appear in it.
        window().window()->show();
        auto* editor = new ManageWebDomainsView(WebDomainsViewType::BLOCKED, { "c.com", "a.com" });
        // The outer optional tells whether the sheet has closed, the inner one what it closed
        // with. The callback writes here by reference, so the sheet has to be closed before the
        // test returns; that is why the refused row clicks close at the end.
        std::optional<std::optional<QVariant>> result;
        WidgetExtension::showInModalBottomSheet(window().page(), editor)
            .then([&result](const std::optional<QVariant>& r) { result = r; });
        WidgetTestWindow::settle();
        editor->input()->setText(typed);
        WidgetTestWindow::click(find(QStringLiteral("tid_apply_web_domains")));
        // The refused row never gets a result, so this wait may run out; the comparison below
        // decides whether that was right.
        rig_->settle([&result] { return result.has_value(); });
        QCOMPARE(result.has_value(), closes);
        if (closes)
            QCOMPARE(result->value().toStringList(), expected);
        else
            WidgetTestWindow::click(find(QStringLiteral("manage_web_domains_close")));
    }

    // A failed write shows the store's message; the next delivery shows what is stored.
    void failedWritesShowTheirError_data()
    {
        QTest::addColumn<QString>("id");
        QTest::newRow("way") << "tid_web_all_allowed";
        QTest::newRow("domains") << "tid_clear_domains_BLOCKED";
    }
    void failedWritesShowTheirError()
    {
        QFETCH(QString, id);
        rig_->putMode(
            rig_->listed(mode)->copyWith(Profile::Changes { .webBlockedDomains = QStringList { "a.com" } }));
        open();
        // Set after opening and just before the click, so that the one failure meets the write
        // caused by the click.
        rig_->screen.faults().failNext(FaultInjector::Operation::Write,
            FeatureScreenRig::accountPath(QStringLiteral("profiles/") + mode), QStringLiteral("unavailable"));
        click(id);
        // Read right after the click, before the failure is reported: choosing a way already shows
        // as chosen, while clearing domains leaves the way alone.
        QCOMPARE(tab_->shownMode()->fields().webManageMode == WebManageMode::ALL_WEBSITES_ALLOWED,
            id == QLatin1String("tid_web_all_allowed"));
        QVERIFY(rig_->settle([this] { return !rig_->screen.toasts.shown.isEmpty(); }));
        QVERIFY(rig_->screen.toasts.shown.first().startsWith(QStringLiteral("ERROR ")));
        // Another change delivers the stored mode again.
        rig_->putMode(rig_->listed(mode)->copyWith(Profile::Changes { .name = QStringLiteral("School 2") }));
        // The new name marks the delivery; once it shows, the way and the domains below come from
        // the store and no longer from the failed change.
        QVERIFY(rig_->settle([this] { return tab_->shownMode()->name() == QStringLiteral("School 2"); }));
        QCOMPARE(tab_->shownMode()->fields().webManageMode, WebManageMode::RESTRICT_SOME_WEBSITES);
        QCOMPARE(tab_->shownMode()->fields().webBlockedDomains, QStringList { "a.com" });
    }
};

// The test class is declared in a source file and not in a header, so its meta-object code has to
// be included here, after the class.
QTEST_MAIN(TestMobileModeWebTab)
#include "test_mobile_mode_web_tab.moc"
