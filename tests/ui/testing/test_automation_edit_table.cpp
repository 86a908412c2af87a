/*
 * Drives the table of automation records through its controls and compares what is stored, shown
 * and toasted afterwards. Records a test needs are put into the rig's store before the table
 * opens; the test then waits for the rows, taps controls found by name, and waits again for the
 * written signal, a dialog or a toast before it reads the store. init() and cleanup() give each
 * run its own rig and remove the table before that rig. The footer's wording is also checked
 * alone, from plain lists of records with no table open.
 */
#include "cloud/value_codec.h"
#include "foundation/json_codec.h"
#include "support/ui/testing_rig.h"
#include "ui/testing/automation_edit_table.h"
#include "ui/testing/json_steps_editor.h"
#include "widgets/fields/checkbox_field.h"
#include "widgets/fields/input_dropdown_field.h"
#include "widgets/fields/input_field.h"
#include "widgets/table/advanced_table_widget.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>

using namespace zentavo;
using testing::WidgetTestWindow;

namespace {

// The table is opened on this collection, and the rig's putTest(), test(), tests() and
// failNextWrite() are given the same name; with another one the checks would look at records the
// table does not show.
const QString web = QStringLiteral("web_automation");

// Sets just the three fields that the footer cases vary; the rest keep the defaults of Fields.
AutomationTest record(const QString& suite, const QString& status, bool ci)
{
    AutomationTest::Fields f;
    f.suiteName = suite;
    f.status = status;
    f.runOnCI = ci;
    return AutomationTest(f);
}

// Gives steps in the form a document holds them, so that an expected list can be compared with the
// stored one value by value and not as text.
DocumentList stepsOf(const char* json)
{
    return JsonCodec::parse(QByteArray(json)).toList();
}

} // namespace

// The table of one collection's UI test records: its cells and footer, the status and CI
// controls, the editor, deletion and the import, each write awaited and a failure told.
class TestAutomationEditTable : public QObject {
    Q_OBJECT

    std::unique_ptr<TestingRig> rig_;
    // cleanup() deletes this, so a test that deletes the table itself must set it to null or
    // open() another, or the same table would be deleted twice.
    AutomationEditTable* table_ = nullptr;

    // Searches the whole window of the rig, so dialogs are found as well as the table's controls.
    // Null means that the control is not there, and the waits below poll for exactly that.
    template <class T = QWidget> T* find(const QString& name) const
    {
        return rig_->screens.pins.window->find<T>(name);
    }
    // A missing control fails the test with its id as the message, but the check returns from
    // tap() alone: the calling test runs on to its next line.
    void tap(const QString& id)
    {
        QWidget* control = find(id);
        QVERIFY2(control, qPrintable(id));
        WidgetTestWindow::click(control);
    }
    // Without an argument the table gets the rig's own services; aFailedWriteIsTold() passes
    // others to act as a family's parent. The rows are not awaited here, so call shows() before
    // touching one.
    void open(const TestingServices* services = nullptr)
    {
        table_ = new AutomationEditTable(services ? *services : *rig_->testing, web);
        rig_->show(table_, 1200);
    }
    // Unset rows do not count as zero: shows(0) needs an actual empty list, which tells an empty
    // collection from one whose rows have not arrived.
    bool shows(qsizetype rows)
    {
        return rig_->screens.advanceUntil([this, rows] {
            const auto& shown = table_->table()->state().rows();
            return shown && shown->size() == rows;
        });
    }
    // Unset rows read as an empty list here, so take first() or last() of the result only after
    // shows() has seen rows.
    QList<AutomationTest> shownRows() const
    {
        return table_->table()->state().rows().value_or(QList<AutomationTest> {});
    }
    // Gives an empty text while there is no footer label, so a wait can poll it from the start.
    QString footer() const
    {
        auto* label = find<QLabel>(QStringLiteral("tid_automation_footer"));
        return label ? label->text() : QString();
    }
    bool dialogOpen() const { return find(QStringLiteral("AutomationTestDialog")) != nullptr; }

private Q_SLOTS:
    // Runs before each test function and each data row, so no record or toast carries over.
    // English is pinned because the tests compare whole English sentences.
    void init()
    {
        rig_ = std::make_unique<TestingRig>();
        rig_->screens.pinEnglish();
    }
    // The table goes first, while the rig whose services it was given still exists. Deleting null
    // does nothing, which covers footerCounts(), where no table is opened.
    void cleanup()
    {
        delete table_;
        table_ = nullptr;
        rig_.reset();
    }

    void footerCounts_data()
    {
        QTest::addColumn<QList<AutomationTest>>("rows");
        QTest::addColumn<QString>("footer");
        QTest::newRow("none")
            << QList<AutomationTest> {}
            << "Total for 0 suites and 0 tests. Statuses: 0 pending, 0 update required, 0 failed, "
               "0 OK. Marked to run on CI 0 tests.";
        // Suites are the distinct names, Login, Signup and the empty one, so 3, while all 6
        // records count as tests. PENDING, UPDATE_REQUITED, FAILED and OK occur once each; "ok"
        // and "NONSENSE" fall under no status, so the four numbers add up to 4 and not to 6. The
        // CI count is 2, from the first Login and the first Signup record.
        QTest::newRow("two suites and an empty one; \"ok\" counted nowhere")
            << QList<AutomationTest> { record("Login", "OK", true), record("Login", "ok", false),
                   record("Signup", "FAILED", true), record("", "PENDING", false),
                   record("", "UPDATE_REQUITED", false), record("Signup", "NONSENSE", false) }
            << "Total for 3 suites and 6 tests. Statuses: 1 pending, 1 update required, 1 failed, 1 OK. "
               "Marked to "
               "run on CI 2 tests.";
        // A count of 1 takes the singular in all three places, "1 suite", "1 test" and the CI
        // count, while 0 takes the plural as in the first row.
        QTest::newRow("one of each, in the singular")
            << QList<AutomationTest> { record("Login", "UPDATE_REQUITED", true) }
            << "Total for 1 suite and 1 test. Statuses: 0 pending, 1 update required, 0 failed, 0 OK. "
               "Marked to run on CI 1 test.";
    }
    void footerCounts()
    {
        QFETCH(QList<AutomationTest>, rows);
        QFETCH(QString, footer);
        QCOMPARE(AutomationEditTable::footerText(rows), footer);
    }

    // The rows as stored: the creation in local time, "Yes" for CI; a record without a
    // timestamp shows the epoch and sorts first; the footer follows a search.
    void cellsSortAndFooterOfTheShownRows()
    {
        // The long numbers are milliseconds since 1970: t3 is about four days older than t1, and
        // t2 has no time and counts as 0. Ascending order is therefore t2, t3, t1, which differs
        // from the order of the ids.
        rig_->putTest(web, "t1", TestingRig::testFields("Login", "Opens", "OK", true, 1'767'358'245'000, 3));
        rig_->putTest(web, "t2", TestingRig::testFields("Signup", "Wizard", "ok", false, std::nullopt));
        rig_->putTest(web, "t3", TestingRig::testFields("", "Loose", "FAILED", false, 1'767'000'000'000));
        open();
        QVERIFY(shows(3));
        QVERIFY(rig_->screens.settle([this] { return !footer().isEmpty(); }));
        // The empty suite name counts as a suite, which makes 3. The "ok" of t2 is in none of the
        // four numbers, so 1 failed and 1 OK leave one of the 3 tests uncounted.
        QCOMPARE(footer(),
            QStringLiteral(
                "Total for 3 suites and 3 tests. Statuses: 0 pending, 0 update required, 1 failed, 1 OK. "
                "Marked to run on CI 1 test."));
        const QList<AutomationTest> rows = shownRows();
        // Looked up by id because no sort has been chosen yet. The result is dereferenced without
        // a check against end(), which relies on shows(3) having seen all three records.
        const AutomationTest epoch = *std::find_if(
            rows.begin(), rows.end(), [](const AutomationTest& t) { return t.id() == QStringLiteral("t2"); });
        QCOMPARE(AutomationEditTable::createdText(epoch), QStringLiteral("01-01-1970 00:00"));
        // Index 2 is the creation column, and the name of its sort control is "sort_" followed by
        // the column's own name. If the columns are reordered, this index must follow.
        const QString created = table_->table()->state().columns().at(2).columnName.value();
        tap(QStringLiteral("sort_") + created);
        // One tap sorts ascending, so the record without a time comes first and t1, the newest,
        // last.
        QVERIFY(rig_->screens.settle([this] { return shownRows().first().id() == QStringLiteral("t2"); }));
        QCOMPARE(shownRows().last().id(), std::optional<QString>(QStringLiteral("t1")));
        // The stored "ok" shows as OK in the row's choice.
        QVERIFY(rig_->screens.settle([this] { return find(QStringLiteral("tid_automation_test_status")); }));

        // Typed in lower case while the suite is stored as "Login": the search must ignore case to
        // keep t1.
        QTest::keyClicks(find<QLineEdit>(QStringLiteral("table_widget::search")), QStringLiteral("login"));
        QVERIFY(shows(1));
        // The footer of all rows also starts with "Total for", so the wait asks for the new count;
        // "3 suites" does not match it.
        QVERIFY(rig_->screens.settle(
            [this] { return footer().startsWith(QStringLiteral("Total for 1 suite ")); }));
        QCOMPARE(footer(),
            QStringLiteral(
                "Total for 1 suite and 1 test. Statuses: 0 pending, 0 update required, 0 failed, 1 OK. "
                "Marked to run on CI 1 test."));
    }

    // The status choice and the CI box write their own field and nothing else.
    void statusAndCiWriteTheirField()
    {
        const DocumentMap fields = TestingRig::testFields("Login", "Opens", "ok", false);
        rig_->putTest(web, "t1", fields);
        open();
        QVERIFY(shows(1));
        auto* status
            = find<InputDropdownField<AutomationTestStatus>>(QStringLiteral("tid_automation_test_status"));
        QVERIFY(status);
        QCOMPARE(status->currentValue(), std::optional(AutomationTestStatus::OK));
        // The count of written signals is what the test waits on before it reads the store. The
        // spy has to exist before the first choice, or that signal would be missed.
        QSignalSpy written(table_, &AutomationEditTable::written);
        status->choose(int(AutomationTestStatus::FAILED));
        QVERIFY(rig_->screens.settle([&] { return written.size() == 1; }));
        tap(QStringLiteral("tid_automation_ci_t1"));
        QVERIFY(rig_->screens.settle([&] { return written.size() == 2; }));
        // Whole documents are compared, so a control that also wrote another field, such as a
        // raised version, would fail here. Only the editor raises the version.
        DocumentMap expected = fields;
        expected.insert("status", "FAILED");
        expected.insert("runOnCI", true);
        QCOMPARE(*rig_->test(web, "t1"), expected);
        QVERIFY(rig_->screens.toasts.shown.isEmpty());
    }

    // A refused or failed write says so, and the row shows the stored value again.
    void aFailedWriteIsTold()
    {
        rig_->putTest(web, "t1", TestingRig::testFields("Login", "Opens", "PENDING", false));
        open();
        QVERIFY(shows(1));
        QSignalSpy written(table_, &AutomationEditTable::written);
        // Set before the choice, since it is the next write to this collection that fails.
        rig_->failNextWrite(web);
        find<InputDropdownField<AutomationTestStatus>>(QStringLiteral("tid_automation_test_status"))
            ->choose(int(AutomationTestStatus::OK));
        QVERIFY(rig_->screens.settle([&] { return written.size() == 1; }));
        // The written signal came although the write failed, so it marks the end of a write and
        // not its success; the toast and the store tell the two apart.
        QCOMPARE(rig_->screens.toasts.shown.size(), qsizetype(1));
        QVERIFY(rig_->screens.toasts.shown.first().startsWith(
            QStringLiteral("ERROR The change was not saved: ")));
        QCOMPARE(rig_->test(web, "t1")->value("status"), DocumentValue("PENDING"));
        // The control is looked up afresh at each poll, so the wait does not depend on the row
        // keeping the same widget after the failure.
        QVERIFY(rig_->screens.settle([this] {
            auto* status = find<InputDropdownField<AutomationTestStatus>>(
                QStringLiteral("tid_automation_test_status"));
            return status && status->currentValue() == AutomationTestStatus::PENDING;
        }));
        // The first table goes before the second opens, so that names such as tid_automation_ci_t1
        // lead to the new table's controls only. The spy above watched the deleted table, hence a
        // new one below.
        delete table_;

        // A family's parent is not staff: the store refuses the change.
        const TestingServices family = rig_->familyTestingServices();
        open(&family);
        QVERIFY(shows(1));
        QSignalSpy refused(table_, &AutomationEditTable::written);
        tap(QStringLiteral("tid_automation_ci_t1"));
        QVERIFY(rig_->screens.settle([&] { return refused.size() == 1; }));
        // The toast list belongs to the rig and still holds the first failure, so the refusal
        // makes it 2 and is read with last().
        QCOMPARE(rig_->screens.toasts.shown.size(), qsizetype(2));
        QVERIFY(rig_->screens.toasts.shown.last().startsWith(QStringLiteral("ERROR")));
        QCOMPARE(rig_->test(web, "t1")->value("runOnCI"), DocumentValue(false));
        QVERIFY(rig_->screens.settle([this] {
            auto* box = find<CheckboxField>(QStringLiteral("tid_automation_ci_t1"));
            return box && !box->value();
        }));
        // Deleted while the local family services still exist, and set to null so that cleanup()
        // does not delete it again.
        delete table_;
        table_ = nullptr;
    }

    // A new record: the editor's suite, name and steps with the new-record defaults and the
    // corrected clock's time in whole milliseconds.
    void aNewRecordIsStoredWithItsDefaults()
    {
        open();
        QVERIFY(shows(0));
        tap(QStringLiteral("global::btn_create"));
        QVERIFY(rig_->screens.settle([this] { return dialogOpen(); }));
        // Keys go to the line edit inside the field, so the text arrives as typing does and not
        // through a setter.
        QTest::keyClicks(
            find<InputField>(QStringLiteral("page_super_admin::table_label_automation_suite_name"))
                ->lineEdit(),
            QStringLiteral("Login"));
        QTest::keyClicks(
            find<InputField>(QStringLiteral("page_super_admin::table_label_automation_test_name"))
                ->lineEdit(),
            QStringLiteral("Opens the console"));
        find<QPlainTextEdit>(QStringLiteral("tid_automation_steps_json"))
            ->setPlainText(
                QStringLiteral(R"([{"id": "tap", "values": {"testableId": "global::btn_create"}}])"));
        tap(QStringLiteral("tid_btn_save"));
        QVERIFY(rig_->screens.settle([this] { return !dialogOpen(); }));
        // The whole collection is listed because the id of the new record is not known here.
        const QList<DocumentSnapshot> stored = rig_->tests(web);
        QCOMPARE(stored.size(), qsizetype(1));
        // Only the last three values come from the dialog; the others are the defaults, with the
        // version starting at 1. The timestamp is compared with the clock as it reads now, so the
        // rig's clock must not move between the save and this line.
        const DocumentMap expected {
            { "active", false },
            { "runOnCI", false },
            { "status", "PENDING" },
            { "version", 1 },
            { "timestamp", rig_->screens.clock().nowMs() },
            { "suiteName", "Login" },
            { "name", "Opens the console" },
            { "steps",
                DocumentValue(
                    stepsOf(R"([{"id": "tap", "values": {"testableId": "global::btn_create"}}])")) },
        };
        QCOMPARE(stored.first().data(), expected);
    }

    // Saving an unchanged record raises its version; steps that are not a JSON list are refused
    // with a message (nothing written); a failed save says so and keeps the dialog with what was
    // typed.
    void theEditorSavesOnlyAListOfSteps()
    {
        const DocumentList steps = stepsOf(R"([{"id": "ensure_exists", "values": {"testableId": "a"}}])");
        // The 4 is the stored version: the first save below makes it 5 and leaves the other fields
        // alone, though nothing was edited.
        const DocumentMap fields
            = TestingRig::testFields("Login", "Opens", "OK", true, 1'767'000'000'000, 4, steps);
        rig_->putTest(web, "t1", fields);
        open();
        QVERIFY(shows(1));
        tap(QStringLiteral("tid_automation_edit_t1"));
        QVERIFY(rig_->screens.settle([this] { return dialogOpen(); }));
        QVERIFY(find(QStringLiteral("tid_btn_cancel")));
        tap(QStringLiteral("tid_btn_save"));
        QVERIFY(rig_->screens.settle([this] { return !dialogOpen(); }));
        DocumentMap expected = fields;
        expected.insert("version", 5);
        QCOMPARE(*rig_->test(web, "t1"), expected);
        // The row shows the stored record (a same-length delivery waits out the table's second).
        QVERIFY(rig_->screens.advanceUntil([this] { return shownRows().value(0).version() == 5; }));

        tap(QStringLiteral("tid_automation_edit_t1"));
        QVERIFY(rig_->screens.settle([this] { return dialogOpen(); }));
        auto* json = find<QPlainTextEdit>(QStringLiteral("tid_automation_steps_json"));
        json->setPlainText(QStringLiteral(R"([{"id": "tap"}])"));
        // Cut off in the middle of an object, as a text is while being typed; the mark for invalid
        // steps must be there before any save is tried.
        json->setPlainText(QStringLiteral(R"([{"id": "tap"}, {"id")"));
        QVERIFY(find(QStringLiteral("tid_automation_steps_invalid")));
        // This parses as JSON but is a map, so the save has to check the kind of value and not
        // only that the text can be read.
        json->setPlainText(QStringLiteral(R"({"id": "not a list"})"));
        tap(QStringLiteral("tid_btn_save"));
        // Any toast ends this wait, which works because the successful save before it showed none.
        QVERIFY(rig_->screens.settle([this] { return !rig_->screens.toasts.shown.isEmpty(); }));
        QCOMPARE(rig_->screens.toasts.shown.last(),
            QStringLiteral("ERROR The steps are not a JSON list: correct them before saving."));
        QVERIFY(dialogOpen());
        QCOMPARE(json->toPlainText(), QStringLiteral(R"({"id": "not a list"})"));
        QCOMPARE(rig_->test(web, "t1")->value("version"), DocumentValue(5));
        // A list again, so this save gets past the check on the steps and fails at the write
        // instead.
        json->setPlainText(QStringLiteral(R"([{"id": "tap"}])"));
        rig_->failNextWrite(web);
        tap(QStringLiteral("tid_btn_save"));
        QVERIFY(rig_->screens.settle([this] { return rig_->screens.toasts.shown.size() == 2; }));
        QVERIFY(
            rig_->screens.toasts.shown.last().startsWith(QStringLiteral("ERROR The change was not saved")));
        QVERIFY(dialogOpen());
        QCOMPARE(rig_->test(web, "t1")->value("version"), DocumentValue(5));
        tap(QStringLiteral("tid_btn_save"));
        QVERIFY(rig_->screens.settle([this] { return !dialogOpen(); }));
        // The refused and the failed save used up no version: 5 becomes 6 with the third try, made
        // from the same dialog without opening it again.
        expected.insert("version", 6);
        expected.insert("steps", DocumentValue(stepsOf(R"([{"id": "tap"}])")));
        QCOMPARE(*rig_->test(web, "t1"), expected);

        // Cancel writes nothing.
        tap(QStringLiteral("tid_automation_edit_t1"));
        QVERIFY(rig_->screens.settle([this] { return dialogOpen(); }));
        // A real edit is typed first, so the unchanged record afterwards, still at version 6,
        // shows that cancelling dropped it.
        QTest::keyClicks(
            find<InputField>(QStringLiteral("page_super_admin::table_label_automation_test_name"))
                ->lineEdit(),
            QStringLiteral(" again"));
        tap(QStringLiteral("tid_btn_cancel"));
        QVERIFY(rig_->screens.settle([this] { return !dialogOpen(); }));
        QCOMPARE(*rig_->test(web, "t1"), expected);
    }

    // A test saved with its steps unchanged keeps them as stored, also the kinds JSON writes in
    // another form (a time as its seconds and nanoseconds, bytes as text, a place as its two
    // numbers); steps holding a number JSON cannot write open as an empty text the editor
    // refuses, and nothing is written. Found by fuzzing the editor's stored form (the inputs are
    // stored documents): saving turned such a time into a map, and a number that is not finite
    // threw out of the dialog.
    void storedStepsSavedUnchangedStayAsStored_data()
    {
        // The found column names an input file, and saved tells whether the save should go through
        // or be refused with the dialog left open.
        QTest::addColumn<QString>("found");
        QTest::addColumn<bool>("saved");
        QTest::newRow("a time") << "time_changed_by_saving" << true;
        QTest::newRow("bytes and a place") << "bytes_and_place_changed_by_saving" << true;
        QTest::newRow("not finite") << "not_finite_threw" << false;
    }
    void storedStepsSavedUnchangedStayAsStored()
    {
        QFETCH(QString, found);
        QFETCH(bool, saved);
        // The inputs are read from the source tree. Without ZENTAVO_SOURCE_DIR the path starts at
        // the current directory, and the check on open() fails when the file is not found there.
        const QString root = qEnvironmentVariable("ZENTAVO_SOURCE_DIR", QStringLiteral("."));
        QFile input(root + "/fuzz/ui/crashes/steps_editor/" + found);
        QVERIFY(input.open(QIODevice::ReadOnly));
        // The target's first byte picks the stored form; the rest is the stored document.
        const DocumentMap document = ValueCodec::decodeDocument(input.readAll().mid(1));
        const DocumentList steps = document.value("steps").toList();
        const DocumentMap fields
            = TestingRig::testFields("Login", "Opens", "OK", true, 1'767'000'000'000, 4, steps);
        rig_->putTest(web, "t1", fields);
        open();
        QVERIFY(shows(1));
        tap(QStringLiteral("tid_automation_edit_t1"));
        QVERIFY(rig_->screens.settle([this] { return dialogOpen(); }));
        const auto* invalid = find<QLabel>(QStringLiteral("tid_automation_steps_invalid"));
        // A label that is missing and one that is hidden both mean valid steps, so the pointer is
        // tested before isVisible() is called on it.
        QCOMPARE(invalid != nullptr && invalid->isVisible(), !saved);
        tap(QStringLiteral("tid_btn_save"));
        // In the refused case the record must still equal fields as a whole, version 4 included;
        // the return keeps the expectations of a successful save from running.
        if (!saved) {
            QVERIFY(rig_->screens.settle([this] { return !rig_->screens.toasts.shown.isEmpty(); }));
            QVERIFY(dialogOpen());
            QCOMPARE(*rig_->test(web, "t1"), fields);
            return;
        }
        QVERIFY(rig_->screens.settle([this] { return !dialogOpen(); }));
        // The steps in fields come straight from the decoded file and never pass through the
        // editor's text, so equality here shows that the saved values kept their kinds.
        DocumentMap expected = fields;
        expected.insert("version", 5);
        QCOMPARE(*rig_->test(web, "t1"), expected);
    }

    // Delete asks first; only the confirmation deletes.
    void deleteAsksFirst()
    {
        rig_->putTest(web, "t1", TestingRig::testFields("Login", "Opens"));
        open();
        QVERIFY(shows(1));
        tap(QStringLiteral("tid_automation_delete_t1"));
        QVERIFY(
            rig_->screens.settle([this] { return find(QStringLiteral("tid_dialog_submit")) != nullptr; }));
        // The record must still be stored while the question is open, so the tap on delete alone
        // has removed nothing.
        QVERIFY(rig_->test(web, "t1"));
        tap(QStringLiteral("tid_dialog_cancel"));
        // The first dialog has to be gone before delete is tapped again, or the next wait for
        // tid_dialog_submit would be met by the old dialog.
        QVERIFY(rig_->screens.settle([this] { return !find(QStringLiteral("tid_dialog_submit")); }));
        QVERIFY(rig_->test(web, "t1"));
        tap(QStringLiteral("tid_automation_delete_t1"));
        QVERIFY(
            rig_->screens.settle([this] { return find(QStringLiteral("tid_dialog_submit")) != nullptr; }));
        tap(QStringLiteral("tid_dialog_submit"));
        // The store is checked first and the table after it: the record is gone, and then the row
        // has to follow.
        QVERIFY(rig_->screens.settle([this] { return !rig_->test(web, "t1"); }));
        QVERIFY(shows(0));
    }

    // A good file adds its tests; a bad one adds nothing and shows the upload report.
    void importOfAGoodAndABadFile()
    {
        open();
        QVERIFY(shows(0));
        QSignalSpy written(table_, &AutomationEditTable::written);
        // Set before the tap, since this is the file the rig answers with when the upload asks for
        // one. Its tests include a lower-case status, a missing status and an empty list of steps,
        // and all of that is accepted.
        rig_->screens.files.openAnswer = rig_->file(QStringLiteral("good.json"),
            R"([{"suiteName": "Login", "name": "Opens", "steps": [{"id": "tap"}], "status": "ok"},
                {"suiteName": "Login", "name": "Closes", "steps": []}])");
        tap(QStringLiteral("global::btn_upload"));
        // One written signal is expected for the whole file, although it adds two tests.
        QVERIFY(rig_->screens.settle([&] { return written.size() == 1; }));
        QCOMPARE(rig_->tests(web).size(), qsizetype(2));
        QVERIFY(!find(QStringLiteral("tid_automation_upload_report")));
        QCOMPARE(
            rig_->screens.toasts.shown, QStringList { QStringLiteral("SUCCESS The tests are imported.") });
        QCOMPARE(rig_->screens.files.opens.last().filter, QStringLiteral("JSON files (*.json)"));

        // The only entry has a name but neither a suite name nor steps.
        rig_->screens.files.openAnswer = rig_->file(QStringLiteral("bad.json"), R"([{"name": "No suite"}])");
        tap(QStringLiteral("global::btn_upload"));
        QVERIFY(
            rig_->screens.settle([this] { return find(QStringLiteral("tid_automation_upload_report")); }));
        // Still the 2 tests of the good file and still its one toast: a bad file is told by the
        // report and not by a further toast.
        QCOMPARE(rig_->tests(web).size(), qsizetype(2));
        QCOMPARE(rig_->screens.toasts.shown.size(), 1);
    }
};

QTEST_MAIN(TestAutomationEditTable)
#include "test_automation_edit_table.moc"
