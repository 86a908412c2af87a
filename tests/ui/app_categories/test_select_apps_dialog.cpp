/*
 * Seeds a rig with devices and the apps they report, shows a SelectAppsDialog in a modal bottom
 * sheet and checks the cards it lists, their order and the result it hands back. Where a case
 * needs reported apps it puts them into the rig before calling open(), which clears result_ and
 * closed_, shows a new dialog and waits until it has published. The applied signal fills result_,
 * while the end of the sheet sets closed_, and close() waits for the latter. Because open() starts
 * from cleared state, a case can open the picker a second time and compare. init() builds a fresh
 * rig before each case and data row, so nothing seeded carries over.
 */
#include "cloud/fault_injector.h"
#include "support/ui/app_categories_rig.h"
#include "support/widgets/widget_test_window.h"
#include "widgets/app_lists/manual_app_edit_dialog.h"
#include "widgets/app_lists/select_apps_dialog.h"
#include "widgets/dialogs/mobile_confirm_dialog.h"
#include "widgets/fields/input_field.h"
#include "widgets/overlay/widget_extension.h"

#include <QLineEdit>
#include <QTest>

using namespace zentavo;
using testing::WidgetTestWindow;

namespace {

// Name and device stay unset unless given, so a lookup can leave out the device.
// orderKeepsCardsInPlaceUntilReopened relies on that: m.exe is chosen with a device and must still
// count as selected when asked for without one.
AppIdentifier app(const QString& identifier, std::optional<QString> name = std::nullopt,
    std::optional<QString> device = std::nullopt)
{
    return AppIdentifier(identifier, std::move(name), std::move(device));
}

// Keeps order and duplicates but drops names and devices, so a comparison checks sequence and
// count while ignoring the rest of each entry.
QStringList identifiers(const QList<AppIdentifier>& apps)
{
    QStringList ids;
    for (const AppIdentifier& entry : apps)
        ids.append(entry.identifier());
    return ids;
}

} // namespace

// The picker of one platform's apps: what it lists, in which order, and what it hands back.
class TestSelectAppsDialog : public QObject {
    Q_OBJECT

    std::unique_ptr<AppCategoriesRig> rig_;
    // The picker opened last. Nothing here deletes it, and after close() the cases read result_
    // instead of going through this pointer.
    SelectAppsDialog* dialog_ = nullptr;
    // Filled only by the applied signal, so it tells a cancel from an empty choice: cancelling
    // leaves it without a value, while applying with nothing ticked gives a result whose app list
    // is empty.
    std::optional<SelectAppsResult> result_;
    // Set when the sheet finishes, whatever value it finishes with, so it says nothing about
    // whether the choice was applied.
    bool closed_ = false;

    WidgetTestWindow& window() { return *rig_->screen.pins.window; }
    template <class T = QWidget> T* find(const QString& name) { return window().find<T>(name); }
    // Matches the dynamic "testId" property, unlike find(), which takes a name. The search starts
    // at the top-level window and skips hidden widgets, so null means that no visible widget has
    // the id.
    QWidget* byTestId(const QString& id)
    {
        for (QWidget* widget : window().window()->findChildren<QWidget*>()) {
            if (widget->isVisible() && widget->property("testId").toString() == id)
                return widget;
        }
        return nullptr;
    }
    // The result follows the order of the ids passed in, not that of the hub's stream. An id the
    // stream doesn't know adds nothing, and a stream without a value yet gives an empty list.
    QList<Device> devices(const QStringList& ids)
    {
        QList<Device> found;
        for (const QString& id : ids) {
            for (const Device& device :
                rig_->screen.hub().streams().listOfDevices.currentValue().value_or(QList<Device> {}))
                if (device.id() == id)
                    found.append(device);
        }
        return found;
    }
    // Takes the chosen and manual apps by value and moves them on, so a case can pass in lists
    // from result_, as the reopening test does, even though result_ is reset first.
    void open(const QStringList& deviceIds, QList<AppIdentifier> selected = {}, QList<ManualApp> manual = {})
    {
        result_.reset();
        closed_ = false;
        dialog_ = new SelectAppsDialog(rig_->services->lists,
            SelectAppsDialog::Params {
                .title = QStringLiteral("Windows apps"),
                .devices = devices(deviceIds),
                .selectedApps = std::move(selected),
                .manualApps = std::move(manual),
            });
        // Connected before the sheet is shown, so an apply can't be emitted without being
        // recorded.
        connect(
            dialog_, &SelectAppsDialog::applied, this, [this](const SelectAppsResult& r) { result_ = r; });
        WidgetExtension::showInModalBottomSheet(window().page(), dialog_)
            .then([this](const std::optional<QVariant>&) { closed_ = true; });
        // The cases read shownApps() straight after open(), so it must not return before the
        // dialog has published its list.
        QVERIFY(rig_->settle([this] {
            return dialog_->isPublished() && byTestId(QStringLiteral("app_probe.exe")) == nullptr;
        }));
        WidgetTestWindow::settle();
    }
    void press(const QString& id)
    {
        // The check names the missing id and returns before a null widget could reach click(). By
        // default a failed check leaves only this helper, not the calling test.
        auto* button = find(id);
        QVERIFY2(button, qPrintable(id));
        WidgetTestWindow::click(button);
    }
    void close(const QString& buttonId)
    {
        // Waiting for the sheet, not just for the click, lets a following open() in the same case
        // start after the previous sheet has ended.
        press(buttonId);
        QVERIFY(rig_->settle([this] { return closed_; }));
    }
    // Adds or edits a manual app through its dialog.
    void typeManualApp(const QString& identifier)
    {
        // The caller must already have pressed the button that opens the edit dialog. This suits
        // accepted identifiers only: a refused one keeps the dialog open, and the last wait would
        // fail.
        QVERIFY(rig_->settle([this] { return find(QStringLiteral("ManualAppEditDialog")) != nullptr; }));
        auto* field = find<InputField>(QStringLiteral("page_app_categories::manual_app_identifier"));
        QVERIFY(field);
        field->setText(identifier);
        press(QStringLiteral("app_manual_edit_dialog_dialog_submit"));
        QVERIFY(rig_->settle([this] { return find(QStringLiteral("ManualAppEditDialog")) == nullptr; }));
    }

private Q_SLOTS:
    void init()
    {
        rig_ = std::make_unique<AppCategoriesRig>();
        // Several cases compare displayed wording, such as "Unknown" or "This app is already in
        // the list", so the language has to be fixed.
        rig_->screen.pinEnglish();
        // Only the additional devices are put here; PinFamily::pc is opened by the cases without
        // being added, as it comes with the rig.
        rig_->putDevice(AppCategoriesRig::secondPc, QStringLiteral("Second PC"), QStringLiteral("win32"));
        rig_->putDevice(AppCategoriesRig::mac, QStringLiteral("Mac"), QStringLiteral("darwin"));
        rig_->putDevice(AppCategoriesRig::phone, QStringLiteral("Phone"), QStringLiteral("android"));
    }
    void cleanup()
    {
        // The pointer is dropped first because the window that showed the dialog belongs to the
        // rig.
        dialog_ = nullptr;
        rig_.reset();
    }

    // Each platform drops the display names of its own exception list, exactly and with the
    // letter case; Windows entries go by process name, else display name; macOS by display
    // name; an empty display name is never listed.
    void exceptionListsAndIdentifiers_data()
    {
        QTest::addColumn<QString>("device");
        QTest::addColumn<bool>("macOS");
        // Must be written in case-sensitive order, upper case before lower, because the shown
        // identifiers are sorted that way before the comparison.
        QTest::addColumn<QStringList>("listed");
        // "Task Manager" is dropped but "task manager" stays, as the letter case differs. Game has
        // a process name and is listed as game.exe; Notes has none and falls back to its display
        // name. Finder is not on the Windows exception list.
        QTest::newRow("Windows") << PinFamily::pc << false
                                 << QStringList { "Finder", "Notes", "game.exe", "task manager" };
        // The same input gives another result: Finder is dropped, "Task Manager" stays, and Game
        // is listed by display name although it has a process name.
        QTest::newRow("macOS") << AppCategoriesRig::mac << true
                               << QStringList { "Game", "Notes", "Task Manager", "task manager" };
    }
    void exceptionListsAndIdentifiers()
    {
        QFETCH(QString, device);
        QFETCH(bool, macOS);
        QFETCH(QStringList, listed);
        // Each pair is a display name and an optional process name. The last has an empty display
        // name, so hidden.exe must be missing on both platforms.
        rig_->putDesktopApps(device,
            { { QStringLiteral("Task Manager"), std::nullopt },
                { QStringLiteral("task manager"), std::nullopt }, { QStringLiteral("Finder"), std::nullopt },
                { QStringLiteral("Game"), QStringLiteral("game.exe") },
                { QStringLiteral("Notes"), std::nullopt }, { QString(), QStringLiteral("hidden.exe") } },
            macOS);
        open({ device });
        QStringList shown = identifiers(dialog_->shownApps());
        // Sorting limits this case to which apps are listed; their order has its own case below.
        shown.sort();
        QCOMPARE(shown, listed);
    }

    // An app two PCs reported is one card naming both; a PC whose list cannot be read adds
    // nothing while the other's apps are listed.
    void devicesShareCardsAndAFailedReadIsSkipped()
    {
        rig_->putDesktopApps(PinFamily::pc, { { QStringLiteral("Chrome"), QStringLiteral("chrome.exe") } });
        rig_->putDesktopApps(AppCategoriesRig::secondPc,
            { { QStringLiteral("Chrome"), QStringLiteral("chrome.exe") },
                { QStringLiteral("Paint"), QStringLiteral("paint.exe") } });
        open({ PinFamily::pc, AppCategoriesRig::secondPc });
        QCOMPARE(identifiers(dialog_->shownApps()), (QStringList { "chrome.exe", "paint.exe" }));
        // The first card is chrome.exe, reported by both PCs, so it must carry two device names
        // without appearing twice.
        QCOMPARE(dialog_->getAppDeviceNames(dialog_->shownApps().first()),
            (QStringList { "Family PC", "Second PC" }));
        QVERIFY(byTestId(QStringLiteral("app_chrome.exe")));
        close(QStringLiteral("global::cancel"));

        // Armed after the first picker has closed, so the failure hits the second open(). It
        // targets the application list of PinFamily::pc alone; Chrome therefore stays listed
        // through the second PC, but with one device name.
        rig_->screen.faults().failNext(FaultInjector::Operation::Query,
            QStringLiteral("devices/") + PinFamily::pc + QStringLiteral("/applications"),
            QStringLiteral("unavailable"));
        open({ PinFamily::pc, AppCategoriesRig::secondPc });
        QCOMPARE(identifiers(dialog_->shownApps()), (QStringList { "chrome.exe", "paint.exe" }));
        QCOMPARE(dialog_->getAppDeviceNames(dialog_->shownApps().first()), QStringList { "Second PC" });
    }

    // Manual apps first by identifier only, then ticked entries, then by name with upper case
    // before lower case. Ticking never moves a card; reopening puts the ticked ones first.
    void orderKeepsCardsInPlaceUntilReopened()
    {
        rig_->putDesktopApps(PinFamily::pc,
            { { QStringLiteral("apple"), QStringLiteral("a.exe") },
                { QStringLiteral("Zebra"), QStringLiteral("z.exe") },
                { QStringLiteral("mango"), QStringLiteral("m.exe") } });
        // Passed in reverse identifier order, so that the expected list shows sorting and not mere
        // insertion order.
        const QList<ManualApp> manual { ManualApp("b-manual", QStringLiteral("Zz"), QString()),
            ManualApp("a-manual", QStringLiteral("Yy"), QString()) };
        open({ PinFamily::pc }, { app("m.exe", QStringLiteral("mango"), PinFamily::pc) }, manual);
        // The two manual apps lead, then the ticked m.exe. Of the rest, Zebra precedes apple
        // because upper case sorts first, which puts z.exe before a.exe.
        const QStringList first { "a-manual", "b-manual", "m.exe", "z.exe", "a.exe" };
        QCOMPARE(identifiers(dialog_->shownApps()), first);
        QVERIFY(dialog_->isSelected(app("m.exe", QStringLiteral("mango"))));

        WidgetTestWindow::click(byTestId(QStringLiteral("app_a.exe")));
        QVERIFY(dialog_->isSelected(app("a.exe", QStringLiteral("apple"))));
        QCOMPARE(identifiers(dialog_->shownApps()), first);
        close(QStringLiteral("global::apply"));
        QVERIFY(result_);
        // The result lists the earlier choice first and the newly ticked app after it, which is
        // not the order of the cards.
        QCOMPARE(identifiers(result_->apps), (QStringList { "m.exe", "a.exe" }));

        open({ PinFamily::pc }, result_->apps, result_->manualApps);
        // Now a.exe and m.exe are both ticked and move above z.exe. Between themselves they go by
        // name, apple before mango, although the list passed in had m.exe first.
        QCOMPARE(identifiers(dialog_->shownApps()),
            (QStringList { "a-manual", "b-manual", "a.exe", "m.exe", "z.exe" }));
    }

    // A new manual app is listed first and unticked and comes back in the manual apps; one that
    // takes a reported app's identifier is refused.
    void newManualAppsGoOnTop()
    {
        rig_->putDesktopApps(PinFamily::pc, { { QStringLiteral("Game"), QStringLiteral("game.exe") } });
        open({ PinFamily::pc });
        press(QStringLiteral("tid_add_manual_app"));
        QVERIFY(rig_->settle([this] { return find(QStringLiteral("ManualAppEditDialog")) != nullptr; }));
        // Done by hand instead of through typeManualApp(), which would wait for the dialog to
        // close. The identifier collides with the process name the PC reported for Game.
        find<InputField>(QStringLiteral("page_app_categories::manual_app_identifier"))
            ->setText(QStringLiteral("game.exe"));
        press(QStringLiteral("app_manual_edit_dialog_dialog_submit"));
        QVERIFY(find(QStringLiteral("ManualAppEditDialog")));
        QCOMPARE(find<InputField>(QStringLiteral("page_app_categories::manual_app_identifier"))->shownError(),
            QStringLiteral("This app is already in the list"));
        press(QStringLiteral("app_manual_edit_dialog_dialog_cancel"));
        QVERIFY(rig_->settle([this] { return find(QStringLiteral("ManualAppEditDialog")) == nullptr; }));

        press(QStringLiteral("tid_add_manual_app"));
        typeManualApp(QStringLiteral("zz-tool.exe"));
        // The card has to appear before the order is read. zz-tool.exe then stands above game.exe,
        // although its name would sort last.
        QVERIFY(rig_->settle([this] { return byTestId(QStringLiteral("app_zz-tool.exe")) != nullptr; }));
        QCOMPARE(identifiers(dialog_->shownApps()), (QStringList { "zz-tool.exe", "game.exe" }));
        QVERIFY(dialog_->selectedApps().isEmpty());
        close(QStringLiteral("global::apply"));
        QVERIFY(result_);
        QVERIFY(result_->apps.isEmpty());
        // The platform word is left empty, since PlatformAppLists::picked() adds it when it merges
        // the result into the category. The name is unset because only the identifier was typed.
        QCOMPARE(result_->manualApps, QList<ManualApp> { ManualApp("zz-tool.exe", std::nullopt, QString()) });
    }

    // Deleting a manual app, once confirmed, also unticks its entries.
    void deletingAManualAppUnticksIt()
    {
        const ManualApp tool("tool.exe", QStringLiteral("Tool"), QStringLiteral("Win32"));
        open({ PinFamily::pc }, { app("tool.exe", QStringLiteral("Tool")) }, { tool });
        // No device reported tool.exe, yet it isn't missing: the manual app with the same
        // identifier accounts for the ticked entry.
        QVERIFY(dialog_->missingApps().isEmpty());
        press(QStringLiteral("tid_edit_tool.exe"));
        QVERIFY(rig_->settle([this] { return find(QStringLiteral("ManualAppEditDialog")) != nullptr; }));
        press(QStringLiteral("global::delete"));
        QVERIFY(rig_->settle([this] { return find<MobileConfirmDialog>(QString()) != nullptr; }));
        MobileConfirmDialog* confirm = nullptr;
        // Looks for the confirmation that is actually visible, since a dialog can exist while
        // hidden. The lambda captures by reference because it hands the match out through confirm.
        QVERIFY(rig_->settle([&] {
            for (auto* candidate : window().window()->findChildren<MobileConfirmDialog*>())
                if (candidate->isVisible())
                    confirm = candidate;
            return confirm != nullptr;
        }));
        WidgetTestWindow::click(confirm->confirmButton());
        QVERIFY(rig_->settle([this] { return find(QStringLiteral("ManualAppEditDialog")) == nullptr; }));
        // The entry was passed in as a separate selected app, so removing the manual app alone
        // would leave it ticked and turn it into a missing one.
        QVERIFY(dialog_->selectedApps().isEmpty());
        QVERIFY(dialog_->manualApps().isEmpty());
        QVERIFY(dialog_->shownApps().isEmpty());
    }

    // A chosen app nobody reports stays chosen in the warning box until "remove"; "cancel" after
    // ticking returns nothing.
    void missingAppsAndCancel()
    {
        rig_->putDesktopApps(PinFamily::pc, { { QStringLiteral("Game"), QStringLiteral("game.exe") } });
        open({ PinFamily::pc },
            { app("gone.exe", QStringLiteral("Gone")), app("game.exe", QStringLiteral("Game")) });
        // game.exe is chosen too but is reported, so only gone.exe counts as missing.
        QCOMPARE(identifiers(dialog_->missingApps()), QStringList { "gone.exe" });
        QVERIFY(find(QStringLiteral("select_apps_missing")));
        QCOMPARE(find<QLabel>(QStringLiteral("select_apps_missing_names"))->text(), QStringLiteral("Gone"));
        press(QStringLiteral("global::remove"));
        QVERIFY(!find(QStringLiteral("select_apps_missing")));
        close(QStringLiteral("global::apply"));
        QVERIFY(result_);
        // Removing drops the missing entry alone; the reported choice made alongside it survives.
        QCOMPARE(identifiers(result_->apps), QStringList { "game.exe" });

        open({ PinFamily::pc });
        WidgetTestWindow::click(byTestId(QStringLiteral("app_game.exe")));
        // Makes sure there is a choice to discard, so that the empty result after cancelling means
        // something.
        QCOMPARE(dialog_->selectedApps().size(), 1);
        close(QStringLiteral("global::cancel"));
        QVERIFY(!result_);
    }

    // Android entries go by package; a category shows only for an "OK" fact with a name, others
    // read "Unknown" in the category column.
    void androidCategoriesFromTheCatalogue()
    {
        rig_->putMobileApps(AppCategoriesRig::phone,
            { { QStringLiteral("com.ok"), QStringLiteral("Ok") },
                { QStringLiteral("com.bad"), QStringLiteral("Bad") },
                { QStringLiteral("com.blank"), QStringLiteral("Blank") },
                { QStringLiteral("com.unknown"), QStringLiteral("Unknown app") } });
        // The facts differ in one respect at a time: com.bad has a category but not the "OK"
        // status, com.blank has the status but no category name, and com.unknown gets no fact at
        // all.
        rig_->putAndroidFact(QStringLiteral("com.ok"), QStringLiteral("Games"), QStringLiteral("OK"));
        rig_->putAndroidFact(QStringLiteral("com.bad"), QStringLiteral("Games"), QStringLiteral("NOT_FOUND"));
        rig_->putAndroidFact(QStringLiteral("com.blank"), QString(), QStringLiteral("OK"));
        open({ AppCategoriesRig::phone });
        // Facts can arrive after the list is published. Waiting for the positive one first
        // matters, because the negative checks below would also pass if no fact had arrived yet.
        QVERIFY(rig_->settle([this] { return dialog_->appKnownCategory(app("com.ok")).has_value(); }));
        for (const QString& id :
            { QStringLiteral("com.bad"), QStringLiteral("com.blank"), QStringLiteral("com.unknown") }) {
            QVERIFY2(!dialog_->appKnownCategory(app(id)), qPrintable(id));
            QCOMPARE(dialog_->appCategoryName(app(id)), QStringLiteral("Unknown"));
        }
        // The category label is waited for as well, so the absence of one for com.bad is checked
        // once labels are on screen.
        QVERIFY(rig_->settle([this] { return find(QStringLiteral("tid_app_category_com.ok")) != nullptr; }));
        QVERIFY(!find(QStringLiteral("tid_app_category_com.bad")));
    }
};

// Supplies main() with an application object. The moc include after it is needed because the
// Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(TestSelectAppsDialog)
#include "test_select_apps_dialog.moc"
