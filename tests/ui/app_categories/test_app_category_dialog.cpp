/*
 * Drives the category dialog through editing, saving, importing, exporting and deleting, and
 * compares its working copy with what the store holds. open() puts the dialog in a popup, whose
 * continuation sets closed_ when it ends; press() then clicks widgets by object name.
 * appCategory() shows the working copy at any moment, while the rig's stored() shows what was
 * written, and most tests rest on the difference between the two. Files, toasts and write failures
 * go through fakes of the rig, which have to be prepared before the button that uses them is
 * pressed.
 */
#include "cloud/fault_injector.h"
#include "hub/hub_streams.h"
#include "hub/selected_dependencies_service.h"
#include "model/profile.h"
#include "support/ui/app_categories_rig.h"
#include "support/widgets/widget_test_window.h"
#include "ui/app_categories/app_category_dialog.h"
#include "widgets/app_lists/platform_app_lists.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/dialogs/basic_dialog_head.h"
#include "widgets/dialogs/mobile_confirm_dialog.h"
#include "widgets/fields/input_field.h"
#include "widgets/overlay/widget_extension.h"

#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

using namespace zentavo;
using testing::WidgetTestWindow;

namespace {

AppIdentifier app(const QString& identifier, std::optional<QString> name = std::nullopt)
{
    return AppIdentifier(identifier, std::move(name), std::nullopt);
}

// Gives count + 2 entries: the two tokens for a category and a web domain come on top. iosApps(50)
// therefore has 52 entries, of which 50 count towards the limit.
QList<AppIdentifier> iosApps(int count)
{
    QList<AppIdentifier> apps { app("ZtCategory__c"), app("ZtWebDomain__d") };
    for (int i = 0; i < count; ++i)
        apps.append(app(QStringLiteral("token%1").arg(i)));
    return apps;
}

// Object name of the name field; the same text is the field's translation key.
const QString nameField = QStringLiteral("page_app_categories::app_category_name");

} // namespace

// The app category dialog: its working copy, its checks and what it writes.
class TestAppCategoryDialog : public QObject {
    Q_OBJECT

    std::unique_ptr<AppCategoriesRig> rig_;
    std::unique_ptr<QTemporaryDir> files_;
    AppCategoryDialog* dialog_ = nullptr;
    bool closed_ = false;

    WidgetTestWindow& window() { return *rig_->screen.pins.window; }
    template <class T = QWidget> T* find(const QString& name) { return window().find<T>(name); }

    // Sets the Windows and Android lists over whatever the caller passed, so the argument is of
    // use for the other fields only. Nothing is stored: a test that needs the category in the
    // store puts it there itself, and several rely on its absence.
    AppCategory games(AppCategory::Fields fields = {}) const
    {
        fields.windowsApps = { app("game.exe", QStringLiteral("Game")) };
        fields.androidApps = { app("com.game") };
        return AppCategoriesRig::category(QStringLiteral("games"), QStringLiteral("Games"), fields);
    }
    void open(std::optional<AppCategory> category)
    {
        // Cleared first, so that a popup closed earlier in the same test cannot count for this
        // one.
        closed_ = false;
        dialog_ = new AppCategoryDialog(*rig_->services, std::move(category));
        WidgetExtension::showInPopup(window().page(), dialog_).then([this](const std::optional<QVariant>&) {
            closed_ = true;
        });
        WidgetTestWindow::settle();
        QVERIFY(find(QStringLiteral("AppCategoryDialog")));
    }
    void press(const QString& id)
    {
        QWidget* button = find(id);
        // The id goes into the failure text, since many tests share this helper. A failed check
        // leaves press() only; the calling test goes on and is recorded as failed.
        QVERIFY2(button, qPrintable(id));
        WidgetTestWindow::click(button);
    }
    QStringList actions()
    {
        QStringList labels;
        for (QWidget* widget : dialog_->findChildren<QWidget*>()) {
            if (widget->isVisible()
                && widget->objectName().startsWith(QStringLiteral("bar_right_side_action_")))
                labels.append(widget->objectName().mid(22));
        }
        return labels;
    }
    // Matches by the "noticeId" property and skips hidden dialogs, so a dismissed notice that
    // still exists as an object counts as gone. Gives null when there is no match, which tests
    // also use to wait for a notice to disappear.
    MobileConfirmDialog* shownNotice(const QString& name)
    {
        for (auto* dialog : window().window()->findChildren<MobileConfirmDialog*>()) {
            if (dialog->isVisible() && dialog->property("noticeId").toString() == name)
                return dialog;
        }
        return nullptr;
    }
    MobileConfirmDialog* notice(const QString& name)
    {
        // The result of the wait is not needed: after a timeout the second lookup gives null, and
        // the caller's QVERIFY reports it.
        rig_->settle([this, &name] { return shownNotice(name) != nullptr; });
        return shownNotice(name);
    }
    // Writes the bytes to one fixed name in the temporary directory, so a second call within a
    // test replaces the first file.
    QString file(const QByteArray& bytes)
    {
        const QString path = files_->filePath(QStringLiteral("backup.json"));
        // QFile closes and flushes in its destructor, so the bytes are on disk by the time the
        // caller gets the path.
        QFile out(path);
        out.open(QIODevice::WriteOnly);
        out.write(bytes);
        return path;
    }

private Q_SLOTS:
    void init()
    {
        files_ = std::make_unique<QTemporaryDir>();
        rig_ = std::make_unique<AppCategoriesRig>();
        rig_->screen.pinEnglish();
    }
    void cleanup()
    {
        dialog_ = nullptr;
        // The rig goes before the directory, the reverse of init(), so the files outlast every
        // object that might still read them.
        rig_.reset();
        files_.reset();
    }

    // A new category is stored under a generated id and then listed by the hub.
    void newCategoryIsStored()
    {
        open(std::nullopt);
        // A new category has no delete action; the one entry here is the explanation, whose full
        // text is part of the button's object name.
        QCOMPARE(actions(),
            QStringList { "An app category groups apps for every platform. Modes can block or allow a whole "
                          "category at once." });
        // The blanks around the name must not survive: " Homework " becomes "Homework" in the
        // working copy and in the store.
        find<InputField>(nameField)->setText(QStringLiteral(" Homework "));
        // Apps chosen after the name was typed keep the name.
        press(QStringLiteral("tid_manage_windows_apps"));
        QVERIFY(rig_->settle([this] { return find(QStringLiteral("SelectAppsDialog")) != nullptr; }));
        press(QStringLiteral("global::apply"));
        QVERIFY(rig_->settle([this] { return find(QStringLiteral("SelectAppsDialog")) == nullptr; }));
        // Checked before saving, to show that applying the app selection did not put back the name
        // from before the typing.
        QCOMPARE(dialog_->appCategory().name(), QStringLiteral("Homework"));
        press(QStringLiteral("tid_dialog_submit"));
        QVERIFY(rig_->settle([this] { return closed_; }));
        const QList<AppCategory> stored = rig_->storedCategories();
        QCOMPARE(stored.size(), 1);
        QVERIFY(!stored.first().id().isEmpty());
        QCOMPARE(stored.first().name(), QStringLiteral("Homework"));
        // The store already has the category at this point, but the hub's stream follows later,
        // hence a wait instead of a direct check.
        QVERIFY(rig_->settle([this] {
            const auto& listed = rig_->screen.hub().streams().listOfAppCategories.currentValue();
            return listed && listed->size() == 1;
        }));
    }

    // A cleared name shows the localised default again when there is one; without one the
    // field stays empty and save refuses. Names stop at 35 characters.
    void clearedNameAndLength_data()
    {
        QTest::addColumn<QString>("localizedName");
        QTest::addColumn<QString>("shown");
        // Any key with a known English text will do as the localised name; init() pins English, so
        // "global::apply" reads "Apply".
        QTest::newRow("with a key") << "global::apply"
                                    << "Apply";
        QTest::newRow("without") << QString() << QString();
    }
    void clearedNameAndLength()
    {
        QFETCH(QString, localizedName);
        QFETCH(QString, shown);
        AppCategory::Fields fields;
        fields.localizedName = localizedName;
        open(games(fields));
        auto* field = find<InputField>(nameField);
        QCOMPARE(field->text(), QStringLiteral("Games"));
        field->lineEdit()->selectAll();
        // A key press instead of setText(), so the field is cleared the way a user does it.
        QTest::keyClick(field->lineEdit(), Qt::Key_Backspace);
        QCOMPARE(field->text(), shown);
        press(QStringLiteral("tid_dialog_submit"));
        // A refused save gives no event to wait for, so both rows settle for a moment and then
        // look at closed_.
        WidgetTestWindow::settle();
        QCOMPARE(closed_, !shown.isEmpty());
        if (shown.isEmpty()) {
            QVERIFY(field->shownError());
            field->lineEdit()->clear();
            // 36 characters are typed and the last one is dropped, which leaves 35.
            QTest::keyClicks(field->lineEdit(), QString(36, QLatin1Char('x')));
            QCOMPARE(field->text().size(), 35);
        }
    }

    // With an iOS device, more than 50 iOS apps (tokens of categories and domains not
    // counted) warn and take the save button away; clearing the list brings it back.
    void iosLimit_data()
    {
        QTest::addColumn<int>("apps");
        QTest::addColumn<bool>("limited");
        // The two rows sit on either side of the limit: 51 counted apps (53 entries) are too many,
        // 50 (52 entries) are not. Were the two extra tokens counted, the second row would fail.
        QTest::newRow("51") << 51 << true;
        QTest::newRow("50") << 50 << false;
    }
    void iosLimit()
    {
        QFETCH(int, apps);
        QFETCH(bool, limited);
        // The device comes before open(), because the limit applies to families that have an iOS
        // device.
        rig_->putDevice(AppCategoriesRig::iphone, QStringLiteral("iPhone"), QStringLiteral("ios"));
        AppCategory::Fields fields;
        fields.iosApps = iosApps(apps);
        open(games(fields));
        // The warning and the save button exclude each other: exactly one of them is found, before
        // and after clearing.
        QCOMPARE(find(QStringLiteral("tid_max_50_ios_apps_allowed")) != nullptr, limited);
        QCOMPARE(find(QStringLiteral("tid_dialog_submit")) != nullptr, !limited);
        press(QStringLiteral("tid_clear_apps_IOS"));
        QVERIFY(!find(QStringLiteral("tid_max_50_ios_apps_allowed")));
        QVERIFY(find(QStringLiteral("tid_dialog_submit")));
    }

    // Closing drops every change: the stored category stays.
    void closeDropsChanges()
    {
        rig_->putCategory(games());
        open(games());
        press(QStringLiteral("tid_clear_apps_WINDOWS"));
        // Makes sure the working copy really changed; without this the comparison with the store
        // would also pass if the clear button did nothing.
        QVERIFY(dialog_->appCategory().fields().windowsApps.isEmpty());
        press(QStringLiteral("tid_close"));
        QVERIFY(rig_->settle([this] { return closed_; }));
        QCOMPARE(rig_->stored(QStringLiteral("games"))->fields().windowsApps, games().fields().windowsApps);
    }

    // Export and import only for staff; delete for every parent editing a category.
    void titleActions_data()
    {
        QTest::addColumn<bool>("staff");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("parent") << false << QStringList { "Delete" };
        // Compared as a list, so the order of the buttons counts too, not just their presence.
        QTest::newRow("staff") << true << QStringList { "Export", "Import", "Delete" };
    }
    void titleActions()
    {
        QFETCH(bool, staff);
        QFETCH(QStringList, shown);
        rig_->setSuperAdmin(staff);
        open(games());
        QCOMPARE(actions(), shown);
    }

    // The export holds the working copy's five lists under the category's name; an import
    // replaces the lists (a file with only Windows apps empties the others) and announces it.
    void exportAndImport()
    {
        rig_->setSuperAdmin(true);
        open(games());
        // Clearing one list first shows that the export takes the working copy: games() has an
        // Android app, yet the file must have an empty list.
        press(QStringLiteral("tid_clear_apps_ANDROID"));
        press(QStringLiteral("bar_right_side_action_Export"));
        QVERIFY(rig_->settle([this] { return !rig_->screen.files.saves.isEmpty(); }));
        // Taken as a copy, so the later steps of the test cannot change what is compared.
        const FakeFileChooser::SaveRequest saved = rig_->screen.files.saves.first();
        QCOMPARE(saved.suggestedName, QStringLiteral("Games.json"));
        QVERIFY(saved.bytes.contains("\"androidApps\":[]"));
        QVERIFY(saved.bytes.contains("game.exe"));
        QVERIFY(rig_->settle([this] {
            return rig_->screen.toasts.shown.contains(
                QStringLiteral("SUCCESS The app category was exported"));
        }));

        // The fake chooser answers with this path, so it has to be set before Import is pressed.
        rig_->screen.files.openAnswer = file(R"({"windowsApps":[{"identifier":"new.exe","name":"New"}]})");
        press(QStringLiteral("bar_right_side_action_Import"));
        QVERIFY(rig_->settle([this] {
            // The size alone would not do as a sign of the import, as the working copy already has
            // one Windows app, "game.exe". The identifier tells the two apart.
            return dialog_->appCategory().fields().windowsApps.size() == 1
                && dialog_->appCategory().fields().windowsApps.first().identifier()
                == QStringLiteral("new.exe");
        }));
        QVERIFY(dialog_->appCategory().fields().androidApps.isEmpty());
        QVERIFY(dialog_->appCategory().fields().manualApps.isEmpty());
        // The imported file has no name in it, and the category keeps its own.
        QCOMPARE(dialog_->appCategory().name(), QStringLiteral("Games"));
        QVERIFY(rig_->screen.toasts.shown.contains(
            QStringLiteral("SUCCESS The app category was imported. Save to keep it.")));
        // The category was never put in the store, so its absence proves that an import changes
        // the working copy and writes nothing.
        QVERIFY(!rig_->stored(QStringLiteral("games")));
    }

    // A file that is not an object, not UTF-8, or holds an entry without identifier is refused
    // with the "import_failed" notice; the working copy is untouched.
    void importFailures_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("not an object") << QByteArray("[1]");
        // The byte ff cannot occur in UTF-8. The text around it is well formed, so the encoding is
        // the one thing wrong with this file.
        QTest::newRow("bad UTF-8") << QByteArray("{\"windowsApps\":[{\"identifier\":\"\xff\"}]}");
        QTest::newRow("nameless entry") << QByteArray(R"({"windowsApps":[{"name":"No id"}]})");
    }
    void importFailures()
    {
        QFETCH(QByteArray, bytes);
        rig_->setSuperAdmin(true);
        open(games());
        rig_->screen.files.openAnswer = file(bytes);
        press(QStringLiteral("bar_right_side_action_Import"));
        MobileConfirmDialog* failed = notice(QStringLiteral("import_failed"));
        QVERIFY(failed);
        // The Windows list is compared first because each file that parses at all names that list;
        // a half-applied import would show there.
        QCOMPARE(dialog_->appCategory().fields().windowsApps, games().fields().windowsApps);
        QCOMPARE(dialog_->appCategory().fields().androidApps, games().fields().androidApps);
        WidgetTestWindow::click(failed->confirmButton());
        // Confirming closes the notice alone; the category dialog below it has to stay open.
        QVERIFY(rig_->settle([this] { return shownNotice(QStringLiteral("import_failed")) == nullptr; }));
        QVERIFY(find(QStringLiteral("AppCategoryDialog")));
    }

    // A confirmed delete removes the category; a mode blocking it keeps the id.
    void deleteKeepsModesAsTheyAre()
    {
        Profile::Fields mode;
        mode.name = QStringLiteral("School");
        // Both the flag and the list are needed for the mode to count as blocking the category.
        mode.restrictApps = true;
        mode.blockedCategories = { QStringLiteral("games") };
        rig_->screen.putInAccount(
            QStringLiteral("profiles/school"), Profile(QStringLiteral("school"), mode).forRequest());
        rig_->putCategory(games());
        // The hub has to list the mode before the dialog opens, so the delete runs while a mode is
        // known to refer to the category.
        QVERIFY(rig_->settle([this] {
            const auto& modes = rig_->screen.hub().streams().listOfProfiles.currentValue();
            return modes && std::any_of(modes->begin(), modes->end(), [](const Profile& m) {
                return m.id() == QStringLiteral("school");
            });
        }));
        open(games());
        QVERIFY(rig_->settle([this] { return dialog_->blockedIn().size() == 1; }));
        QVERIFY(find(QStringLiteral("tid_blocked_in")));
        press(QStringLiteral("bar_right_side_action_Delete"));
        MobileConfirmDialog* confirm = notice(QStringLiteral("delete_app_category_confirm"));
        QVERIFY(confirm);
        WidgetTestWindow::click(confirm->confirmButton());
        QVERIFY(rig_->settle([this] { return closed_; }));
        QVERIFY(!rig_->stored(QStringLiteral("games")));
        // Read from the store itself and not from the hub's stream, so the check is on the
        // document as it stands after the delete.
        const std::optional<DocumentMap> school = rig_->screen.pins.hub.store.read(
            AppCategoriesRig::accountCollection(QStringLiteral("profiles")), QStringLiteral("school"));
        QVERIFY(school);
        QCOMPARE(Profile::fromDocumentSnapshot(QStringLiteral("school"), *school).fields().blockedCategories,
            QStringList { "games" });
    }

    // A failed write keeps the dialog open with what was chosen and says so.
    void failedSaveStaysOpen()
    {
        open(games());
        press(QStringLiteral("tid_clear_apps_WINDOWS"));
        // Set just before saving, so the injected failure hits the write that the save button
        // causes and no earlier one.
        rig_->screen.faults().failNext(FaultInjector::Operation::Write,
            AppCategoriesRig::accountCollection(QStringLiteral("app_categories")),
            QStringLiteral("unavailable"));
        press(QStringLiteral("tid_dialog_submit"));
        QVERIFY(rig_->settle([this] {
            return std::any_of(rig_->screen.toasts.shown.begin(), rig_->screen.toasts.shown.end(),
                [](const QString& t) { return t.startsWith(QStringLiteral("ERROR")); });
        }));
        // Gives a close that comes after the error toast time to happen; without it, closed_ could
        // still be false merely because it was read too early.
        WidgetTestWindow::settle();
        QVERIFY(!closed_);
        QVERIFY(dialog_->appCategory().fields().windowsApps.isEmpty());
        QVERIFY(!rig_->stored(QStringLiteral("games")));
    }

    // Opened by name: an id the hub does not hold gives nothing.
    void namedWithUnknownIdGivesNothing()
    {
        rig_->putCategory(games());
        QVERIFY(!AppCategoryDialog::makeNamed(
            *rig_->services, { { QStringLiteral("categoryId"), QStringLiteral("gone") } }));
        const auto known = AppCategoryDialog::makeNamed(
            *rig_->services, { { QStringLiteral("categoryId"), QStringLiteral("games") } });
        QVERIFY(known);
        QCOMPARE(known->appCategory().id(), QStringLiteral("games"));
        // Without a "categoryId" argument the result is a dialog for a new category, unlike an
        // unknown id, which gives no dialog.
        QVERIFY(AppCategoryDialog::makeNamed(*rig_->services, {})->appCategory().id().isEmpty());
    }
};

QTEST_MAIN(TestAppCategoryDialog)
#include "test_app_category_dialog.moc"
