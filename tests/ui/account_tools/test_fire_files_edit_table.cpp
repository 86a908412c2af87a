/*
 * Drives the storage browser through its visible controls and compares its rows, its messages and
 * the objects really left in the rig's storage. Files are seeded before the table is opened, and
 * folders come into being only through the slashes in object names. Each step that starts storage
 * work is followed by a wait until the table stops loading, because its navigation does nothing
 * while it is busy. Delays and failures are injected into the storage before the action they are
 * meant to hit.
 */
#include "cloud/storage_error_codes.h"
#include "support/ui/console_rig.h"
#include "ui/account_tools/fire_files_edit_table.h"
#include "widgets/dialogs/enter_text_dialog.h"
#include "widgets/dialogs/mobile_confirm_dialog.h"
#include "widgets/fields/input_field.h"
#include "widgets/layout/lazy_card_grid.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace zentavo;

// The storage browser over the console's bucket.
class TestFireFilesEditTable : public QObject {
    Q_OBJECT

    std::unique_ptr<ConsoleRig> rig_;
    // A guarded pointer without ownership; it becomes null when the table is destroyed.
    QPointer<FireFilesEditTable> table_;

    void open()
    {
        table_ = new FireFilesEditTable(*rig_->tools);
        rig_->show(table_);
        QVERIFY(idle());
    }
    // Settled means both that loading has ended and that the list widget can be found. Call it
    // after every press that lists a folder, before reading rows() or pressing again.
    bool idle()
    {
        return rig_->settle([this] {
            return table_->isLoading() == false && rig_->window().find(QStringLiteral("fire_files_list"));
        });
    }
    // Folders get a trailing slash so that a file and a folder of the same name differ; the way up
    // reads "../".
    QStringList rows() const
    {
        QStringList names;
        for (const FireFile& entry : table_->entries())
            names.append(entry.name() + (entry.isFolder() ? QStringLiteral("/") : QString()));
        return names;
    }
    // True means only that the control was found and clicked, not that the click had an effect. A
    // missing control gives false, so the caller's check fails in the test itself.
    bool press(const QString& id)
    {
        QWidget* control = rig_->window().find(id);
        if (!control)
            return false;
        testing::WidgetTestWindow::click(control);
        return true;
    }
    // An empty string stands for no message, so a test can wait for the first message by waiting
    // for non-empty text.
    QString snack() const { return table_->snackBar() ? table_->snackBar()->text() : QString(); }
    // Types into the shown text dialog and presses its OK.
    bool enter(const QString& text)
    {
        // The loop runs to its end on purpose: each visible field replaces the one before, and the
        // last one wins.
        QLineEdit* edit = nullptr;
        // The dialog's field is the newest one shown.
        for (QLineEdit* candidate : rig_->window().window()->findChildren<QLineEdit*>())
            if (candidate->isVisible())
                edit = candidate;
        if (!edit)
            return false;
        // The field may open with a text already in it, so that is removed first; otherwise the
        // new text could be mixed with the old.
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
        return press(QStringLiteral("global::ok"));
    }

private Q_SLOTS:
    void init() { rig_ = std::make_unique<ConsoleRig>(); }
    void cleanup() { rig_.reset(); }

    // The root has no way up; inside a folder ".." comes first, cannot be deleted, and leads up.
    void theWayUpIsTheFirstRowBelowTheRoot()
    {
        // No folder is created by itself: "a" exists because two objects start with "a/", and it
        // is still listed once.
        rig_->seed(QStringLiteral("top.png"));
        rig_->seed(QStringLiteral("a/inner.png"));
        rig_->seed(QStringLiteral("a/b/deep.png"));
        open();
        QCOMPARE(rows(), (QStringList { "a/", "top.png" }));
        QCOMPARE(table_->currentPath(), QStringLiteral("/"));
        QVERIFY(press(QStringLiteral("full_path_a")));
        QVERIFY(idle());
        QCOMPARE(rows(), (QStringList { "../", "b/", "inner.png" }));
        QCOMPARE(table_->currentPath(), QStringLiteral("a"));
        // A delete control's id ends in the entry's full path, as in "tid_delete_a/inner.png". The
        // way up from "a" leads to the root, whose path is empty, so its control would be called
        // just "tid_delete_".
        QVERIFY(!rig_->window().find(QStringLiteral("tid_delete_")));
        QVERIFY(rig_->window().find(QStringLiteral("tid_delete_a/inner.png")));
        QVERIFY(press(QStringLiteral("full_path_a/b")));
        QVERIFY(idle());
        // Two levels down, the way up is the direct parent "a" and not the root.
        QCOMPARE(table_->backFolder()->fullPath(), QStringLiteral("a"));
        QVERIFY(press(QStringLiteral("page_super_admin::btn_back_parent_folder")));
        QVERIFY(idle());
        QCOMPARE(table_->currentPath(), QStringLiteral("a"));
        // ".." of a top folder is the root.
        QVERIFY(press(QStringLiteral("full_path_")));
        QVERIFY(idle());
        QCOMPARE(table_->currentPath(), QStringLiteral("/"));
        // At the root there is no current folder object, although the path reads "/".
        QVERIFY(!table_->currentFolder());
        QCOMPARE(rows(), (QStringList { "a/", "top.png" }));
    }

    void aNewFolderMayNestFolders()
    {
        // Typing "a/b" makes both levels at once. Storage keeps objects only, so a readme.txt is
        // written inside "a/b" to make the folders exist, and the root then lists just "a/".
        open();
        QVERIFY(press(QStringLiteral("page_super_admin::btn_create_folder")));
        QVERIFY(enter(QStringLiteral("a/b")));
        QVERIFY(rig_->settle([this] { return rows() == QStringList { "a/" }; }));
        QCOMPARE(rig_->objects(), QStringList { QStringLiteral("a/b/readme.txt") });
        QCOMPARE(snack(), QStringLiteral("page_super_admin::snackbar_folder_x_created"));
    }

    void uploadsTakeTheTablesType_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("type");
        // The ending is matched without regard to case, while the stored name keeps its capitals:
        // "Photo.PNG" is stored as such with the type image/png.
        QTest::newRow("upper-case png") << QStringLiteral("Photo.PNG") << QStringLiteral("image/png");
        QTest::newRow("jpg") << QStringLiteral("photo.jpg") << QStringLiteral("image/jpeg");
    }
    void uploadsTakeTheTablesType()
    {
        QFETCH(QString, name);
        QFETCH(QString, type);
        // One object has to be there already, or there would be no "pictures" folder to enter.
        rig_->seed(QStringLiteral("pictures/old.png"));
        open();
        QVERIFY(press(QStringLiteral("full_path_pictures")));
        QVERIFY(idle());
        // The file picker's answer must be in place before the upload button is pressed, since the
        // press asks for it.
        rig_->screens.files.openAnswer = rig_->file(name, QByteArray(3000, 'p'));
        QVERIFY(press(QStringLiteral("page_super_admin::btn_upload_file")));
        // Waiting for the new row and the end of loading makes sure the object exists before its
        // content type is read.
        QVERIFY(rig_->settle([this, name] { return rows().contains(name) && !table_->isLoading(); }));
        QCOMPARE(rig_->stored(QStringLiteral("pictures/") + name)->contentType, type);
    }

    void aCancelledPickIsTold()
    {
        // No file has been given to the picker, so the pick counts as cancelled.
        open();
        QVERIFY(press(QStringLiteral("page_super_admin::btn_upload_file")));
        QVERIFY(rig_->settle([this] { return !snack().isEmpty(); }));
        QCOMPARE(snack(), QStringLiteral("page_super_admin::snackbar_upload_file_error"));
        QVERIFY(!table_->isLoading());
        // The second round checks the same message in words. It waits for the exact text, because
        // the first message is not empty and would end a simpler wait at once.
        rig_->screens.pinEnglish();
        QVERIFY(press(QStringLiteral("page_super_admin::btn_upload_file")));
        QVERIFY(rig_->settle(
            [this] { return snack() == QStringLiteral("Upload failed: File was not uploaded"); }));
    }

    // A file's actions: its content type changed, its public link copied.
    void aFilesContentTypeAndLink()
    {
        // The space and the slash in this name matter for the copied link at the end.
        rig_->seed(QStringLiteral("docs/Read me.bin"));
        open();
        QVERIFY(press(QStringLiteral("full_path_docs")));
        QVERIFY(idle());
        QVERIFY(press(QStringLiteral("full_path_docs/Read me.bin")));
        QVERIFY(rig_->window().find(QStringLiteral("tid_btn_action_dialog")));
        // The actions in their order: content type, public link, delete.
        const QList<QWidget*> actions = [this] {
            // All action buttons share one name, so they are told apart by position, and hidden
            // ones must be left out for the positions to hold.
            QList<QWidget*> found;
            for (QWidget* w :
                rig_->window().window()->findChildren<QWidget*>(QStringLiteral("tid_btn_action_dialog")))
                if (w->isVisible())
                    found.append(w);
            return found;
        }();
        QCOMPARE(actions.size(), 3);
        testing::WidgetTestWindow::click(actions.at(0));
        // The text dialog appears only after some loading, so its OK button is awaited before
        // typing.
        QVERIFY(rig_->settle(
            [this] { return !table_->isLoading() && rig_->window().find(QStringLiteral("global::ok")); }));
        QVERIFY(enter(QStringLiteral("text/markdown")));
        QVERIFY(rig_->settle([this] {
            return rig_->stored(QStringLiteral("docs/Read me.bin"))->contentType == "text/markdown";
        }));
        // The stored type can change before the table is done, and the next press needs a table
        // that is not busy.
        QVERIFY(rig_->settle([this] { return !table_->isLoading(); }));

        QVERIFY(press(QStringLiteral("full_path_docs/Read me.bin")));
        // The buttons are looked up anew, as those found before belong to the first dialog.
        QList<QWidget*> again;
        for (QWidget* w :
            rig_->window().window()->findChildren<QWidget*>(QStringLiteral("tid_btn_action_dialog")))
            if (w->isVisible())
                again.append(w);
        testing::WidgetTestWindow::click(again.at(1));
        QVERIFY(rig_->settle(
            [this] { return snack() == QStringLiteral("page_super_admin::snackbar_public_url_copied"); }));
        // The path is encoded as one piece: the slash becomes %2F and the space %20.
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("http://main/docs%2FRead%20me.bin"));
    }

    // A folder goes with everything below it, object by object, after a three-second countdown.
    void aNestedFolderIsDeletedWhole()
    {
        // Three objects lie at three depths below "top", and one lies beside it and must survive.
        rig_->seed(QStringLiteral("keep.png"));
        rig_->seed(QStringLiteral("top/a.png"));
        rig_->seed(QStringLiteral("top/mid/b.png"));
        rig_->seed(QStringLiteral("top/mid/low/c.png"));
        open();
        QVERIFY(press(QStringLiteral("tid_delete_top")));
        auto* confirm = rig_->window().find<MobileConfirmDialog>(QString());
        QVERIFY(confirm);
        // The confirmation starts held, and its submit button is pressed only after the hold has
        // ended.
        QVERIFY(confirm->isHeld());
        QVERIFY(rig_->advanceUntil([confirm] { return !confirm->isHeld(); }, 250, 20));
        // Checks the length of the hold on the rig's own clock: at least 3,000 ms must have passed
        // since its starting time.
        QVERIFY(rig_->clock().nowMs() >= PinServicesRig::defaultNowMs + 3'000);
        QVERIFY(press(QStringLiteral("tid_dialog_submit")));
        QVERIFY(
            rig_->settle([this] { return rows() == QStringList { "keep.png" } && !table_->isLoading(); }));
        QCOMPARE(rig_->objects(), QStringList { QStringLiteral("keep.png") });
        QCOMPARE(snack(), QStringLiteral("page_super_admin::snackbar_x_deleted"));
    }

    // While an upload runs, the navigation does nothing; the folder is listed again after it.
    void theNavigationWaitsWhileBusy()
    {
        rig_->seed(QStringLiteral("a/one.png"));
        rig_->seed(QStringLiteral("b/two.png"));
        open();
        QVERIFY(press(QStringLiteral("full_path_a")));
        QVERIFY(idle());
        // Slows the upload so that it is still running while the navigation is tried.
        rig_->storageFaults().setUploadStepDelay(2'000);
        rig_->screens.files.openAnswer = rig_->file(QStringLiteral("big.png"));
        QVERIFY(press(QStringLiteral("page_super_admin::btn_upload_file")));
        QVERIFY(rig_->settle([this] { return table_->isLoading(); }));
        // Every control is still there and takes the click, so an unchanged path shows that the
        // click was ignored and not that it missed.
        for (const char* id :
            { "page_super_admin::btn_bucket_home", "page_super_admin::btn_back_parent_folder",
                "page_super_admin::btn_refresh_folder", "page_super_admin::btn_create_folder" })
            QVERIFY(press(QString::fromLatin1(id)));
        QCOMPARE(table_->currentPath(), QStringLiteral("a"));
        // An OK button would mean that the create-folder press had opened its text dialog.
        QVERIFY(!rig_->window().find(QStringLiteral("global::ok")));
        // The new file must appear without a further refresh, which shows that the listing is
        // repeated after the upload.
        QVERIFY(rig_->advanceUntil(
            [this] { return !table_->isLoading() && rows().contains(QStringLiteral("big.png")); }));
        QCOMPARE(table_->currentPath(), QStringLiteral("a"));
    }

    // A failed listing ends the spinner and is told.
    void aFailedListingIsTold()
    {
        // Set before the table is made, so that its very first listing is the one that fails.
        rig_->storageFaults().failNext(StorageFaultInjector::Operation::List, storage_error::unknown);
        table_ = new FireFilesEditTable(*rig_->tools);
        rig_->show(table_);
        // The wait here is for the message, so open() with its wait for a shown list is not used.
        QVERIFY(rig_->settle([this] { return !snack().isEmpty(); }));
        QVERIFY(!table_->isLoading());
        QVERIFY(table_->entries().isEmpty());
        // Only one listing was set to fail, so a refresh brings the table back to a settled list.
        QVERIFY(press(QStringLiteral("page_super_admin::btn_refresh_folder")));
        QVERIFY(idle());
    }
};

// Supplies main() with the application object that the widgets and the clipboard need.
QTEST_MAIN(TestFireFilesEditTable)
#include "test_fire_files_edit_table.moc"
