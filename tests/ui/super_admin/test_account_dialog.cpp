/*
 * Exercises the staff editor of an account, from the form as it opens to the document as stored. A
 * fresh rig with two families is made for each run; the tests open the dialog on one of them, type
 * with key events, save by clicking the submit button and compare the stored fields. A successful
 * save closes the dialog, which the tests see as their guarded pointer turning null. Reads and
 * writes finish later, so results are waited for, and where nothing should happen the events run
 * for a fixed time instead.
 */
#include "services/account_service.h"
#include "support/foundation/finish_task.h"
#include "support/foundation/wait_until.h"
#include "support/ui/console_rig.h"
#include "ui/super_admin/account_dialog.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/dialogs/basic_dialog_headless.h"
#include "widgets/fields/input_field.h"
#include "widgets/fields/switch_text_field.h"
#include "widgets/fields/tags_suggest.h"
#include "widgets/overlay/widget_extension.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

using namespace zentavo;

// Staff's editor of a family.
class TestAccountDialog : public QObject {
    Q_OBJECT

    std::unique_ptr<ConsoleRig> rig_;
    // Turns null when the dialog is destroyed, so !dialog_ means that the editor has closed and
    // dialog_ that it is still open.
    QPointer<AccountDialog> dialog_;

    // Returns once the form has replaced the spinner, so callers can use the fields at once. An
    // editor that is meant to stay on its spinner cannot be opened through here.
    void open(const QString& id)
    {
        const std::optional<Account> account = finish(rig_->accounts->accountFuture(id));
        QVERIFY(account);
        // Shown before the popup opens, because isVisible() in the wait below is false for a
        // widget inside a hidden window.
        rig_->window().window()->show();
        dialog_ = new AccountDialog(*rig_->console, *account);
        WidgetExtension::openPopup(rig_->window().page(), dialog_);
        QVERIFY(rig_->settle([this] { return dialog_->showsForm() && dialog_->frame()->isVisible(); }));
    }
    // Uses key events rather than setText(), which would not emit textEdited. The field is empty
    // for a moment and then grows letter by letter, so whatever reacts to its changes runs at each
    // step.
    void retype(InputField* field, const QString& text)
    {
        field->lineEdit()->selectAll();
        QTest::keyClick(field->lineEdit(), Qt::Key_Backspace);
        QTest::keyClicks(field->lineEdit(), text);
    }
    // Returns before the write is done; the caller waits for the signal, the closing or a toast.
    void save()
    {
        testing::WidgetTestWindow::click(rig_->window().find(QStringLiteral("tid_dialog_submit")));
    }
    // A missing document reads as an empty map, so the comparison of a field fails instead of the
    // access.
    DocumentMap stored(const QString& id) const
    {
        return rig_->document(QStringLiteral("accounts"), id).value_or(DocumentMap {});
    }

private Q_SLOTS:
    // Runs before each test and each data row, so no edit carries over. The two families have
    // different tags, which lets a test tell the suggestions of all families (school, vip, beta)
    // from the tags of the one being edited.
    void init()
    {
        rig_ = std::make_unique<ConsoleRig>();
        rig_->putAccount(QStringLiteral("a-1"), QStringLiteral("Lee family"), [](DocumentMap& d) {
            d.insert(QStringLiteral("tags"),
                DocumentValue(DocumentList { DocumentValue("school"), DocumentValue("vip") }));
        });
        rig_->putAccount(QStringLiteral("a-2"), QStringLiteral("Kim family"), [](DocumentMap& d) {
            d.insert(QStringLiteral("tags"), DocumentValue(DocumentList { DocumentValue("beta") }));
        });
    }
    void cleanup() { rig_.reset(); }

    // Each change of the surname proposes the name; a name typed afterwards stays.
    void theSurnameProposesTheName()
    {
        open(QStringLiteral("a-1"));
        QCOMPARE(dialog_->nameField()->text(), QStringLiteral("Lee family"));
        QCOMPARE(*dialog_->suggestions(), (QStringList { "school", "vip", "beta" }));
        // The trailing space is trimmed in both places: "Smith " proposes "Smith family" and is
        // stored as "Smith".
        retype(dialog_->surnameField(), QStringLiteral("Smith "));
        QCOMPARE(dialog_->nameField()->text(), QStringLiteral("Smith family"));
        // Has to follow the surname, as another change of the surname would propose a name over
        // this one.
        retype(dialog_->nameField(), QStringLiteral("The Smiths"));
        testing::WidgetTestWindow::click(dialog_->sandBoxField());
        QVERIFY(dialog_->isSandBox());
        // Attached before the click so that the signal cannot be missed.
        QSignalSpy saved(dialog_.data(), &AccountDialog::saved);
        save();
        QVERIFY(rig_->settle([&saved] { return saved.size() == 1; }));
        const DocumentMap data = stored(QStringLiteral("a-1"));
        QCOMPARE(data.value(QStringLiteral("surname")), DocumentValue("Smith"));
        QCOMPARE(data.value(QStringLiteral("name")), DocumentValue("The Smiths"));
        QCOMPARE(data.value(QStringLiteral("sandBox")), DocumentValue(true));
        // The tags were not touched, so the save must write them back as they were.
        QCOMPARE(data.value(QStringLiteral("tags")),
            DocumentValue(DocumentList { DocumentValue("school"), DocumentValue("vip") }));
        QVERIFY(rig_->settle([this] { return !dialog_; }));
    }

    // A family without a surname (a sign-up stores only the name) starts with its name, less a
    // trailing " family", so that saving its tags does not need a new surname typed.
    void theSurnameStartsFromTheStoredOneOrTheName_data()
    {
        QTest::addColumn<QString>("surname");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shown");
        QTest::newRow("stored") << "Lee"
                                << "The Lees"
                                << "Lee";
        QTest::newRow("none, the name ends in family") << ""
                                                       << "Nordic family"
                                                       << "Nordic";
        QTest::newRow("none, a plain name") << ""
                                            << "Staffers"
                                            << "Staffers";
        // A surname of spaces counts as none, and the ending is cut with a capital F too: "Ola
        // Family" gives "Ola".
        QTest::newRow("blank") << "  "
                               << "Ola Family"
                               << "Ola";
    }
    void theSurnameStartsFromTheStoredOneOrTheName()
    {
        QFETCH(QString, surname);
        QFETCH(QString, name);
        QFETCH(QString, shown);
        // The surname is inserted in every row, so the "none" rows store an empty string rather
        // than leave the field out.
        rig_->putAccount(QStringLiteral("a-3"), name,
            [surname](DocumentMap& d) { d.insert(QStringLiteral("surname"), DocumentValue(surname)); });
        open(QStringLiteral("a-3"));
        QCOMPARE(dialog_->surnameField()->text(), shown);
        // Filling in the surname on opening must not count as a change of it, or "The Lees" would
        // turn into the proposed "Lee family".
        QCOMPARE(dialog_->nameField()->text(), name);
    }

    // Tags show as "#" and upper case and are stored as typed; removing all stores none.
    void tagsAreStoredAsTyped()
    {
        open(QStringLiteral("a-1"));
        // The ids carry the tag as shown, so the stored "school" is found under #SCHOOL.
        QVERIFY(rig_->window().find(QStringLiteral("tid_#SCHOOL")));
        testing::WidgetTestWindow::click(rig_->window().find(QStringLiteral("tid_delete_#SCHOOL")));
        testing::WidgetTestWindow::click(rig_->window().find(QStringLiteral("tid_delete_#VIP")));
        QVERIFY(dialog_->tags().isEmpty());
        save();
        QVERIFY(rig_->settle([this] { return !dialog_; }));
        // Removing the last tag leaves the field in the document, as an empty list.
        QCOMPARE(stored(QStringLiteral("a-1")).value(QStringLiteral("tags")), DocumentValue(DocumentList {}));

        // Opening again reuses dialog_, which is null by now because the wait above saw the first
        // editor go.
        open(QStringLiteral("a-2"));
        QTest::keyClicks(dialog_->tagsField()->input(), QStringLiteral("Summer camp"));
        // Return ends a tag and a space does not, so "Summer camp" becomes one tag, added after
        // "beta".
        QTest::keyClick(dialog_->tagsField()->input(), Qt::Key_Return);
        QVERIFY(rig_->window().find(QStringLiteral("tid_#SUMMER CAMP")));
        save();
        QVERIFY(rig_->settle([this] { return !dialog_; }));
        QCOMPARE(stored(QStringLiteral("a-2")).value(QStringLiteral("tags")),
            DocumentValue(DocumentList { DocumentValue("beta"), DocumentValue("Summer camp") }));
    }

    void blankFieldsBlockTheSave_data()
    {
        QTest::addColumn<bool>("blankSurname");
        QTest::newRow("surname") << true;
        QTest::newRow("name") << false;
    }
    void blankFieldsBlockTheSave()
    {
        QFETCH(bool, blankSurname);
        open(QStringLiteral("a-1"));
        // Spaces instead of an empty field, so the check has to look past them to find the field
        // blank.
        retype(blankSurname ? dialog_->surnameField() : dialog_->nameField(), QStringLiteral("   "));
        save();
        // No condition marks a save that does not happen, so a write that slipped through gets
        // this time to land before the stored name is compared.
        runEventsFor(200); // whatever the store would still deliver
        QVERIFY(dialog_);
        InputField* field = blankSurname ? dialog_->surnameField() : dialog_->nameField();
        QCOMPARE(field->shownError(),
            std::optional<QString>(blankSurname ? QStringLiteral("app_constants::error_message_surname")
                                                : QStringLiteral("app_constants::error_message_name")));
        QCOMPARE(stored(QStringLiteral("a-1")).value(QStringLiteral("name")), DocumentValue("Lee family"));
    }

    // The editor waits for the write: a refusal is told and the form stays as typed.
    void aFailedWriteKeepsTheEditorOpen()
    {
        open(QStringLiteral("a-1"));
        retype(dialog_->nameField(), QStringLiteral("Renamed"));
        // Set after the form has loaded and for the next write to this document, so it meets the
        // first save and the second one goes through.
        rig_->faults().failNext(FaultInjector::Operation::Write, QStringLiteral("accounts/a-1"),
            QStringLiteral("permission-denied"));
        save();
        QVERIFY(rig_->settle([this] { return !rig_->toasts().isEmpty(); }));
        QVERIFY(rig_->toasts().first().startsWith(QStringLiteral("ERROR ")));
        QVERIFY(dialog_);
        QCOMPARE(dialog_->nameField()->text(), QStringLiteral("Renamed"));
        // The button must have left its loading state, since the same form is saved again below.
        QVERIFY(!dialog_->frame()->saveButton()->isLoadingShown());
        QCOMPARE(stored(QStringLiteral("a-1")).value(QStringLiteral("name")), DocumentValue("Lee family"));
        // Saving again succeeds.
        save();
        QVERIFY(rig_->settle([this] { return !dialog_; }));
        QCOMPARE(stored(QStringLiteral("a-1")).value(QStringLiteral("name")), DocumentValue("Renamed"));
    }

    // Without the families' tags to offer, the editor keeps its spinner.
    void aFailedReadOfTheTagsKeepsTheSpinner()
    {
        // Read before the fault is set, so that the fault is left for the dialog's own query of
        // the accounts. open() does not fit here: it waits for the form, which this test expects
        // never to show.
        const std::optional<Account> account = finish(rig_->accounts->accountFuture(QStringLiteral("a-1")));
        rig_->faults().failNext(
            FaultInjector::Operation::Query, QStringLiteral("accounts"), QStringLiteral("unavailable"));
        rig_->window().window()->show();
        dialog_ = new AccountDialog(*rig_->console, *account);
        WidgetExtension::openPopup(rig_->window().page(), dialog_);
        runEventsFor(200); // whatever the store would still deliver
        QVERIFY(!dialog_->showsForm());
        QVERIFY(rig_->window().find(QStringLiteral("account_dialog_loading")));
    }
};

QTEST_MAIN(TestAccountDialog)
#include "test_account_dialog.moc"
