/*
 * Drives the releases view in a window as a user would: notes are put into the store, the view is
 * opened, buttons and rows are clicked, dialogs are filled, and the stored documents are compared.
 * Each test gets its own rig, so no documents carry over from one to the next. Loads and writes
 * may finish after the click that starts them, so the tests wait with settle() on a condition. The
 * view's written signal marks a completed write, and its spy keeps counting through a test. open()
 * has to run before anything uses view_.
 */
#include "services/release_note_service.h"
#include "services/release_notification_service.h"
#include "support/ui/staff_console_rig.h"
#include "support/widgets/widget_test_window.h"
#include "ui/releases/release_note_dialog.h"
#include "ui/releases/release_notification_dialog.h"
#include "ui/releases/releases_view.h"
#include "widgets/dialogs/mobile_confirm_dialog.h"
#include "widgets/fields/input_field.h"
#include "widgets/layout/material_tab_bar.h"
#include "widgets/layout/material_tabs_new.h"
#include "widgets/table/advanced_table_widget.h"

#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

using namespace zentavo;
using testing::WidgetTestWindow;

// The releases view: its two tables, and what it writes of what the dialogs return.
class TestReleasesView : public QObject {
    Q_OBJECT

    std::unique_ptr<StaffConsoleRig> rig_;
    // Deleted by cleanup(), and null until open() has run, which makes that delete harmless for a
    // test that failed before it.
    ReleasesView* view_ = nullptr;

    WidgetTestWindow& window() { return *rig_->screens.pins.window; }
    template <class T = QWidget> T* find(const QString& name) { return window().find<T>(name); }

    // Waits until the notes table exists and its rows are set. Set rows can still be an empty or a
    // shorter list, so a test that needs a certain number waits for that as well.
    void open()
    {
        view_ = new ReleasesView(*rig_->releases);
        rig_->show(view_, 1200);
        QVERIFY(rig_->settle([this] { return view_->notesTable() && view_->notesTable()->state().rows(); }));
        WidgetTestWindow::settle();
    }
    // Waits for the widget before clicking, since a dialog or a table button may appear only after
    // earlier work has finished. The click itself is not waited for; the caller settles on the
    // result it expects.
    void press(const QString& id)
    {
        QVERIFY2(rig_->settle([this, &id] { return find(id) != nullptr; }), qPrintable(id));
        WidgetTestWindow::click(find(id));
    }
    // A table row, by the test id the table gives it.
    QWidget* row(const QString& id)
    {
        // The id is held in a property and not in the object name, so the widgets are searched one
        // by one. Null for no match lets callers use this as a wait condition.
        for (QWidget* widget : window().window()->findChildren<QWidget*>()) {
            if (widget->isVisible() && widget->property("testId").toString() == id)
                return widget;
        }
        return nullptr;
    }
    // Reads the rows in table order, so a comparison checks the sorting too. The rows must be set,
    // which open() ensures. Platform 2 with version 1.0.0 and build 3 gives "iOS 1.0.0 (3)".
    QStringList platformsShown()
    {
        QStringList names;
        for (const ReleaseNote& note : *view_->notesTable()->state().rows())
            names.append(note.getPlatformName() + QLatin1Char(' ') + note.versionWithBuild());
        return names;
    }

private Q_SLOTS:
    void init() { rig_ = std::make_unique<StaffConsoleRig>(); }
    void cleanup()
    {
        // The view goes before the rig, because it was built on a reference to the rig's releases
        // object.
        delete view_;
        view_ = nullptr;
        rig_.reset();
    }

    // Notes by platform, version and build; an unknown platform is "Unknown". A note stored
    // without a platform reads as Android's (the notes' query, ordered by platform, lists only
    // notes that have one).
    void theNotesTable()
    {
        // Put in out of order on purpose of the sort: platforms 2, 1 and 7 must come out as 1, 2
        // and 7, even though platform 7 has the lowest version.
        rig_->putNote("n1", 2, "1.0.0", 3);
        rig_->putNote("n2", 1, "2.0.0", 9);
        rig_->putNote("n3", 7, "0.1.0", 1);
        open();
        QVERIFY(rig_->settle([this] { return view_->notesTable()->state().rows()->size() == 3; }));
        QCOMPARE(
            platformsShown(), (QStringList { "Android 2.0.0 (9)", "iOS 1.0.0 (3)", "Unknown 0.1.0 (1)" }));
        // Built straight from a document map that has no platform field, so neither the store nor
        // the query takes part.
        const ReleaseNote unplatformed = ReleaseNote::fromDocumentSnapshot(QStringLiteral("n4"),
            DocumentMap { { QStringLiteral("items"), DocumentList { QStringLiteral("x") } } });
        QCOMPARE(unplatformed.getPlatformName(), QStringLiteral("Android"));
    }

    // Adding and cancelling writes nothing; a saved note is added, a tapped one updated.
    void addAndEditNotes()
    {
        rig_->putNote("n1", 1, "1.0.0", 3);
        open();
        // Created before the cancelled dialog, so the count of exactly one after the later save
        // also shows that cancelling emitted nothing.
        QSignalSpy written(view_, &ReleasesView::written);
        press(QStringLiteral("page_super_admin::add_release_note"));
        QVERIFY(find<ReleaseNoteDialog>(QStringLiteral("ReleaseNoteDialog")));
        press(QStringLiteral("tid_dialog_cancel"));
        WidgetTestWindow::settle();
        QCOMPARE(rig_->screens.pins.hub.store.readAll(ReleaseNoteService::collectionName).size(), 1);

        press(QStringLiteral("page_super_admin::add_release_note"));
        auto* version = find<InputField>(QStringLiteral("page_super_admin::version"));
        version->lineEdit()->setFocus();
        QTest::keyClicks(version->lineEdit(), QStringLiteral("2.0.0"));
        press(QStringLiteral("tid_dialog_submit"));
        QVERIFY(rig_->settle([&written] { return written.size() == 1; }));
        QCOMPARE(rig_->screens.pins.hub.store.readAll(ReleaseNoteService::collectionName).size(), 2);

        // The row is drawn again from the store's answer, so it is awaited before the click.
        QVERIFY(rig_->settle([this] { return row(QStringLiteral("tid_release_note_n1")) != nullptr; }));
        WidgetTestWindow::click(row(QStringLiteral("tid_release_note_n1")));
        // Looked up anew, since the earlier pointer belongs to the dialog of the added note.
        version = find<InputField>(QStringLiteral("page_super_admin::version"));
        QCOMPARE(version->text(), QStringLiteral("1.0.0"));
        // With everything selected, the typed 1.0.1 replaces 1.0.0 instead of being added to it.
        version->lineEdit()->selectAll();
        QTest::keyClicks(version->lineEdit(), QStringLiteral("1.0.1"));
        press(QStringLiteral("tid_dialog_submit"));
        QVERIFY(rig_->settle([&written] { return written.size() == 2; }));
        QCOMPARE(
            rig_->stored(ReleaseNoteService::collectionName, "n1")->value(QStringLiteral("version")).toText(),
            QStringLiteral("1.0.1"));
        QVERIFY(rig_->screens.toasts.shown.isEmpty());
    }

    // Delete asks first, then removes the note; a refused write is told.
    void deleteAsksFirst()
    {
        rig_->putNote("n1", 1, "1.0.0", 3);
        rig_->putNote("n2", 1, "1.0.1", 4);
        open();
        QSignalSpy written(view_, &ReleasesView::written);
        press(QStringLiteral("tid_delete_note_n1"));
        // The first click must leave the document in place; only the submit in the confirmation
        // removes it.
        QVERIFY(rig_->stored(ReleaseNoteService::collectionName, "n1"));
        QVERIFY(window().window()->findChild<MobileConfirmDialog*>());
        press(QStringLiteral("tid_dialog_submit"));
        QVERIFY(rig_->settle([&written] { return written.size() == 1; }));
        QVERIFY(!rig_->stored(ReleaseNoteService::collectionName, "n1"));

        // Armed only after n1 is gone, so that the refused write is the deletion of n2. The error
        // must reach the toasts and n2 must still be stored.
        rig_->failNextWrite(QStringLiteral("release_notes"));
        press(QStringLiteral("tid_delete_note_n2"));
        press(QStringLiteral("tid_dialog_submit"));
        QVERIFY(rig_->settle([this] { return !rig_->screens.toasts.shown.isEmpty(); }));
        QVERIFY(rig_->screens.toasts.shown.first().startsWith(QStringLiteral("ERROR ")));
        QVERIFY(rig_->stored(ReleaseNoteService::collectionName, "n2"));
    }

    // A notification is added with its note's fields, shown by platform with its flag and
    // groups, and deleted behind the confirmation.
    void notifications()
    {
        rig_->putNote("n1", 1, "1.0.0", 3, { "Faster" });
        open();
        view_->tabs()->tabBar()->setCurrentIndex(1);
        // Waits for set rows and not for a count, because no notification exists yet and the list
        // is rightly empty.
        QVERIFY(rig_->settle([this] {
            return view_->notificationsTable() && view_->notificationsTable()->state().rows().has_value();
        }));
        WidgetTestWindow::settle();
        QSignalSpy written(view_, &ReleasesView::written);
        press(QStringLiteral("page_super_admin::add_release_notification"));
        auto* dialog = find<ReleaseNotificationDialog>(QStringLiteral("ReleaseNotificationDialog"));
        QVERIFY(dialog);
        // Any widget type will do for the version, as the test does not type into it: the dialog
        // takes 1.0.0 from the only note by itself.
        QVERIFY(rig_->settle(
            [dialog] { return dialog->findChild<QWidget*>(QStringLiteral("page_super_admin::version")); }));
        auto* groups = find<InputField>(QStringLiteral("page_settings::release_groups"));
        groups->lineEdit()->setFocus();
        // The groups are the one thing typed, because the form refuses a save without any.
        QTest::keyClicks(groups->lineEdit(), QStringLiteral("beta,alpha"));
        press(QStringLiteral("tid_dialog_submit"));
        QVERIFY(rig_->settle([&written] { return written.size() == 1; }));
        const QList<DocumentSnapshot> stored
            = rig_->screens.pins.hub.store.readAll(ReleaseNotificationService::collectionName);
        QCOMPARE(stored.size(), 1);
        const DocumentMap& data = stored.first().data();
        // These four values come from note n1 and its platform, none of them from typing; a single
        // item gives text without a line break.
        QCOMPARE(data.value(QStringLiteral("buildVersion")).toText(), QStringLiteral("1.0.0"));
        QCOMPARE(data.value(QStringLiteral("releaseNoteId")).toText(), QStringLiteral("n1"));
        QCOMPARE(data.value(QStringLiteral("platformName")).toText(), QStringLiteral("Android"));
        QCOMPARE(data.value(QStringLiteral("releaseNotes")).toText(), QStringLiteral("Faster"));
        QVERIFY(rig_->settle([this] { return view_->notificationsTable()->state().rows()->size() == 1; }));
        // The test did not choose this id, so it is read back from the store to build the name of
        // the delete button.
        const QString id = stored.first().id();
        press(QStringLiteral("tid_delete_notification_") + id);
        // The same id serves the submit of the forms and of the confirmation, so the form has to
        // be closed by now.
        press(QStringLiteral("tid_dialog_submit"));
        QVERIFY(rig_->settle([&written] { return written.size() == 2; }));
        QVERIFY(rig_->screens.pins.hub.store.readAll(ReleaseNotificationService::collectionName).isEmpty());
    }
};

QTEST_MAIN(TestReleasesView)
#include "test_releases_view.moc"
