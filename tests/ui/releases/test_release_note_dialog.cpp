/*
 * Tests the release-note dialog by opening it over a stored or a blank note, retyping its fields
 * and saving. Rows of input and expected message drive the version and build checks, and an empty
 * message stands for input that must be accepted. The splitting of the items' text is tested
 * directly, without a dialog. One rig and its window serve the whole run, while open() puts a new
 * dialog into dialog_ and the lookups search inside that one alone. So open() has to come before
 * find(), retype() or error().
 */
#include "support/ui/staff_console_rig.h"
#include "support/widgets/widget_test_window.h"
#include "ui/releases/release_note_dialog.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/dialogs/basic_dialog_headless_new.h"
#include "widgets/fields/input_dropdown_field.h"
#include "widgets/fields/input_field.h"
#include "widgets/overlay/widget_extension.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

using namespace zentavo;
using testing::WidgetTestWindow;

// The release-note dialog: its checks of the version and the build, the items' lines, and
// what a save hands back.
class TestReleaseNoteDialog : public QObject {
    Q_OBJECT

    std::unique_ptr<StaffConsoleRig> rig_;
    // The dialog opened last. A valid save closes it, so the tests read its errors only after a
    // refused save.
    ReleaseNoteDialog* dialog_ = nullptr;

    // Skips hidden widgets of the same name and gives null when no visible one matches. Starting
    // at dialog_ keeps the fields of a refused dialog from an earlier row out of the result.
    template <class T = QWidget> T* find(const QString& name)
    {
        for (T* widget : dialog_->findChildren<T*>(name)) {
            if (widget->isVisible())
                return widget;
        }
        return nullptr;
    }
    // Settles on both sides: first so that events left by the previous row run before a new dialog
    // appears, then so that the new one is visible, which find() requires.
    void open(const ReleaseNote& note)
    {
        WidgetTestWindow::settle();
        dialog_ = new ReleaseNoteDialog(note);
        WidgetExtension::openPopup(rig_->screens.pins.window->page(), dialog_);
        WidgetTestWindow::settle();
    }
    // Replaces the whole content of a field. A failed check here leaves only this helper; the
    // calling test goes on.
    void retype(const QString& id, const QString& text)
    {
        auto* field = find<InputField>(id);
        QVERIFY2(field, qPrintable(id));
        if (QLineEdit* line = field->lineEdit()) {
            line->selectAll();
            // The Delete key does the emptying, because keyClicks() with an empty text sends no
            // keys; the blank rows depend on this.
            QTest::keyClick(line, Qt::Key_Delete);
            QTest::keyClicks(line, text);
        } else {
            // Inserted text replaces the selection, and a newline in it becomes a line break
            // without any key press.
            field->plainTextEdit()->selectAll();
            field->plainTextEdit()->insertPlainText(text);
        }
    }
    // An empty string means that no error is shown. The field must be visible, as the result of
    // find() is used directly.
    QString error(const QString& id) { return find<InputField>(id)->shownError().value_or(QString()); }
    // The other fields hold values the dialog accepts, so a refused save comes from the one field
    // a test retypes.
    static ReleaseNote stored(const QString& version, qint64 build)
    {
        return ReleaseNote(ReleaseNote::Fields { .id = QStringLiteral("n1"),
            .platformId = 2,
            .version = version,
            .build = build,
            .items = { "One" } });
    }

private Q_SLOTS:
    void initTestCase() { rig_ = std::make_unique<StaffConsoleRig>(); }
    void cleanupTestCase() { rig_.reset(); }

    void version_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("message");
        QTest::newRow("two parts") << "1.2"
                                   << "app_constants::error_message_invalid_version_number";
        QTest::newRow("four parts") << "1.2.3.4"
                                    << "app_constants::error_message_invalid_version_number";
        // The version is not trimmed first: the leading space alone turns a good 1.2.3 into an
        // error.
        QTest::newRow("a space first") << " 1.2.3"
                                       << "app_constants::error_message_invalid_version_number";
        QTest::newRow("a letter first") << "a1.2.3"
                                        << "app_constants::error_message_invalid_version_number";
        QTest::newRow("blank") << ""
                               << "app_constants::error_message_invalid_version_number";
        // Zeros in front of a part are accepted, so 01 is as good as 1 here.
        QTest::newRow("leading zeros") << "01.2.30"
                                       << "";
    }
    void version()
    {
        QFETCH(QString, version);
        QFETCH(QString, message);
        open(stored(QStringLiteral("1.0.0"), 3));
        retype(QStringLiteral("page_super_admin::version"), version);
        const bool valid = dialog_->saveClicked();
        QCOMPARE(valid, message.isEmpty());
        // A valid save closes the dialog.
        if (!valid)
            QCOMPARE(error(QStringLiteral("page_super_admin::version")), message);
    }

    void build_data()
    {
        QTest::addColumn<QString>("build");
        QTest::addColumn<QString>("message");
        // A whole number below zero has its own message, while 1.5 and blank share the one for
        // input that is no integer. Zero is the lowest build accepted.
        QTest::newRow("minus one") << "-1"
                                   << "app_constants::error_message_integer_zero";
        QTest::newRow("one and a half") << "1.5"
                                        << "app_constants::error_message_integer";
        QTest::newRow("blank") << ""
                               << "app_constants::error_message_integer";
        QTest::newRow("zero") << "0"
                              << "";
    }
    void build()
    {
        QFETCH(QString, build);
        QFETCH(QString, message);
        open(stored(QStringLiteral("1.0.0"), 3));
        retype(QStringLiteral("global::build_number"), build);
        const bool valid = dialog_->saveClicked();
        QCOMPARE(valid, message.isEmpty());
        // A valid save closes the dialog.
        if (!valid)
            QCOMPARE(error(QStringLiteral("global::build_number")), message);
    }

    void items_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("items");
        QTest::newRow("an inner empty line") << "Faster\n\nSafer" << QStringList { "Faster", "", "Safer" };
        // Empty lines go only at the two ends; the one between two items, in the row above, stays
        // as an empty item.
        QTest::newRow("empty lines around") << "\n\nFaster\nSafer\n\n" << QStringList { "Faster", "Safer" };
        // Empty text still gives a list with one empty string, not an empty list.
        QTest::newRow("empty") << "" << QStringList { "" };
    }
    void items()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, items);
        QCOMPARE(ReleaseNoteDialog::itemsOf(text), items);
    }

    // A save hands back the fields as typed, the build as a number and the platform chosen;
    // the note keeps its id. A new note's title and platform default.
    void aSaveHandsBackTheNote()
    {
        open(stored(QStringLiteral("1.0.0"), 3));
        std::optional<ReleaseNote> saved;
        connect(
            dialog_, &ReleaseNoteDialog::saved, this, [&saved](const ReleaseNote& note) { saved = note; });
        // Rows count from zero and platform ids from one: row 3 becomes platform 4 below, where
        // the note began with 2.
        find<InputDropdownFieldBase>(QStringLiteral("tid_platform"))->choose(3);
        retype(QStringLiteral("page_super_admin::version"), QStringLiteral("1.2.0"));
        retype(QStringLiteral("global::build_number"), QStringLiteral("45"));
        retype(QStringLiteral("app_constants::release_note_preamble"), QStringLiteral("Hello"));
        retype(QStringLiteral("app_constants::release_note_items"), QStringLiteral("Faster\nSafer\n"));
        WidgetTestWindow::click(find(QStringLiteral("tid_dialog_submit")));
        QTRY_VERIFY(saved.has_value());
        const ReleaseNote note = *saved;
        QCOMPARE(note.id(), std::optional<QString>("n1"));
        QCOMPARE(note.platformId(), 4);
        QCOMPARE(note.version(), QStringLiteral("1.2.0"));
        QCOMPARE(note.build(), qint64(45));
        QCOMPARE(note.preamble(), QStringLiteral("Hello"));
        QCOMPARE(note.items(), (QStringList { "Faster", "Safer" }));

        // From here dialog_ is a second dialog, so the lookups below cannot meet the fields of the
        // first.
        open(ReleaseNote());
        QCOMPARE(find<InputDropdownFieldBase>(QStringLiteral("tid_platform"))->rowText(0),
            QStringLiteral("Android"));
        QCOMPARE(find<InputDropdownFieldBase>(QStringLiteral("tid_platform"))->currentIndex(), 0);
        QCOMPARE(find<InputField>(QStringLiteral("global::build_number"))->text(), QStringLiteral("0"));
    }
};

// The test class is declared in a .cpp file, so its moc output has to be included after it.
QTEST_MAIN(TestReleaseNoteDialog)
#include "test_release_note_dialog.moc"
