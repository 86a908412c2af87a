/*
 * Drives the Markdown form field as a user would, by clicks, key presses and selections, and
 * checks the text rules behind it from data tables. The tests that need a window build an
 * EditorRig, which places one field on a page and records what its callbacks report. Clicking the
 * preview switches the field to editing, so that click comes before any use of the editor or
 * toolbar. From there the toolbar acts on the selection held by the shared TextEditingController,
 * and the tests read the resulting text back from that controller.
 */
#include "support/foundation/fake_clock.h"
#include "support/widgets/widget_test_window.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/fields/markdown_form_field_new.h"
#include "widgets/fields/markdown_modal_input_url.h"
#include "widgets/fields/markdown_toolbar_new.h"
#include "widgets/fields/markdown_wrap.h"
#include "widgets/fields/text_editing_controller.h"
#include "widgets/text/markdown_text.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

using namespace zentavo;
using zentavo::testing::WidgetTestWindow;

// Test tables keep their cells through Qt's metatype system, so Edit is declared to it. The macro
// has to stand at global scope, so it comes before the anonymous namespace and spells out the full
// type name.
Q_DECLARE_METATYPE(zentavo::MarkdownWrap::Edit)

namespace {

// Members are built in declaration order, so the controller and both lists exist before the
// constructor body hands them to the field. The callbacks capture this rig's address, so a rig has
// to stay where it was built.
struct EditorRig {
    WidgetTestWindow window { QSize(700, 700) };
    TextEditingController controller;
    QStringList changes;
    QStringList done;
    MarkdownFormFieldNew* field = nullptr;

    explicit EditorRig(
        const QString& initial, bool readOnly = false, std::optional<int> maxLines = std::nullopt)
    {
        field = new MarkdownFormFieldNew({
            .id = QStringLiteral("tid_description"),
            .label = QStringLiteral("Description"),
            .controller = &controller,
            .initialValue = initial,
            .onChanged = [this](const QString& text) { changes.append(text); },
            .onEditingDone = [this](const QString& text) { done.append(text); },
            .readOnly = readOnly,
            .maxLines = maxLines,
        });
        // The field is created without a parent. Adding it to the page's layout makes the page its
        // parent, so the rig keeps a plain pointer and does not delete it. The stretch takes up
        // the height left below the field.
        auto* layout = new QVBoxLayout(window.page());
        layout->addWidget(field);
        layout->addStretch(1);
        WidgetTestWindow::settle();
    }
};

} // namespace

class TestMarkdownEditor : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Selections are start and end offsets with the end excluded: in "a word here", 2 to 6 is
    // "word". Each row gives the edit before, the two markers, and the edit expected afterwards,
    // selection included.
    void wrappingRules_data()
    {
        QTest::addColumn<MarkdownWrap::Edit>("before");
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        QTest::addColumn<MarkdownWrap::Edit>("after");
        const QString bold = QStringLiteral("**");
        QTest::newRow("bold, nothing selected, empty text") << MarkdownWrap::Edit { QString(), 0,
            0 } << bold << bold << MarkdownWrap::Edit { QStringLiteral("****"), 2, 2 };
        // A selection of -1, -1 counts as a caret at the end of the text. The four asterisks
        // follow "abc", and the caret lands between the pairs: 3 + 2 = 5.
        QTest::newRow("no valid selection: at the end") << MarkdownWrap::Edit { QStringLiteral("abc"), -1,
            -1 } << bold << bold << MarkdownWrap::Edit { QStringLiteral("abc****"), 5, 5 };
        // The new selection includes the markers: 2 to 6 grows by two at each side and becomes 2
        // to 10. The next row starts from exactly this result, which is what lets a second press
        // undo the first.
        QTest::newRow("bold on a word") << MarkdownWrap::Edit { QStringLiteral("a word here"), 2,
            6 } << bold << bold << MarkdownWrap::Edit { QStringLiteral("a **word** here"), 2, 10 };
        QTest::newRow("bold on a bold word unwraps")
            << MarkdownWrap::Edit { QStringLiteral("a **word** here"), 2, 10 } << bold << bold
            << MarkdownWrap::Edit { QStringLiteral("a word here"), 2, 6 };
        // Each line gets its own pair of markers, because Markdown emphasis does not reach across
        // a blank line. The blank line stays bare, so the end moves from 8 to 12: two underscores
        // for each of the two lines with text.
        QTest::newRow("italic over three lines with a blank one")
            << MarkdownWrap::Edit { QStringLiteral("one\n\ntwo"), 0, 8 } << QStringLiteral("_")
            << QStringLiteral("_") << MarkdownWrap::Edit { QStringLiteral("_one_\n\n_two_"), 0, 12 };
        // The selected text becomes the address, not the description. The part before it is 30
        // characters, the address 5 and the bracket 1, so the selection runs from 4 to 4 + 36 =
        // 40.
        QTest::newRow("a link around a selection")
            << MarkdownWrap::Edit { QStringLiteral("see x.org now"), 4, 9 } << MarkdownModalInputUrl::prefix
            << QStringLiteral(")")
            << MarkdownWrap::Edit { QStringLiteral("see [enter link description here](x.org) now"), 4, 40 };
    }

    void wrappingRules()
    {
        QFETCH(MarkdownWrap::Edit, before);
        QFETCH(QString, left);
        QFETCH(QString, right);
        QTEST(MarkdownWrap::wrap(before, left, right), "after");
    }

    void addressesGetASchemeWhenTheyHaveNone_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("inserted");
        QTest::newRow("bare host") << QStringLiteral("example.com") << QStringLiteral("http://example.com");
        QTest::newRow("https") << QStringLiteral("https://x.org") << QStringLiteral("https://x.org");
        QTest::newRow("http") << QStringLiteral("http://x.org/a") << QStringLiteral("http://x.org/a");
        QTest::newRow("scheme with nothing after")
            << QStringLiteral("https:// x") << QStringLiteral("http://https:// x");
    }

    void addressesGetASchemeWhenTheyHaveNone()
    {
        QFETCH(QString, typed);
        QTEST(MarkdownToolbarNew::withScheme(typed), "inserted");
    }

    // Without text the label doubles as the placeholder at 16 pixels and there is no preview text
    // widget. Once "Hi" is entered the label shrinks to 12 pixels above the text. The change
    // callback fires for each key, the done callback once, with the final text.
    void emptyFieldShowsTheLabelAsPlaceholder()
    {
        EditorRig rig { QString() };
        QVERIFY(rig.field->showsPlaceholder());
        QCOMPARE(rig.field->previewLabel()->font().pixelSize(), 16);
        QVERIFY(!rig.field->previewText());
        WidgetTestWindow::click(rig.field->preview());
        QVERIFY(rig.field->isEditing());
        QTest::keyClicks(rig.field->editor(), QStringLiteral("Hi"));
        QCOMPARE(rig.changes, (QStringList { QStringLiteral("H"), QStringLiteral("Hi") }));
        WidgetTestWindow::click(rig.field->toolbar()->doneButton());
        QVERIFY(!rig.field->isEditing());
        QCOMPARE(rig.done, QStringList { QStringLiteral("Hi") });
        QVERIFY(!rig.field->showsPlaceholder());
        QCOMPARE(rig.field->previewLabel()->font().pixelSize(), 12);
        QVERIFY(rig.field->previewText());
    }

    void toolbarWrapsTheEditorsSelection()
    {
        EditorRig rig(QStringLiteral("make it bold"));
        WidgetTestWindow::click(rig.field->preview());
        rig.controller.setSelection(8, 12);
        WidgetTestWindow::click(rig.field->toolbar()->boldButton());
        QCOMPARE(rig.controller.text(), QStringLiteral("make it **bold**"));
        QCOMPARE(rig.field->editor()->toPlainText(), QStringLiteral("make it **bold**"));
        QCOMPARE(rig.field->editor()->textCursor().selectedText(), QStringLiteral("**bold**"));
        // The first click left "**bold**" selected, so the same button now strips the markers.
        // That leaves "bold" selected, and the link button below can wrap it at once without
        // asking for an address.
        WidgetTestWindow::click(rig.field->toolbar()->boldButton());
        QCOMPARE(rig.controller.text(), QStringLiteral("make it bold"));
        WidgetTestWindow::click(rig.field->toolbar()->linkButton());
        QCOMPARE(rig.controller.text(), QStringLiteral("make it [enter link description here](bold)"));
    }

    void linkWithoutSelectionAsksForTheAddress_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("text");
        QTest::newRow("no scheme") << QStringLiteral(
            "example.com") << QStringLiteral("Go [enter link description here](http://example.com) now");
        QTest::newRow("https") << QStringLiteral("https://x.org")
                               << QStringLiteral("Go [enter link description here](https://x.org) now");
    }

    void linkWithoutSelectionAsksForTheAddress()
    {
        QFETCH(QString, typed);
        EditorRig rig(QStringLiteral("Go  now"));
        WidgetTestWindow::click(rig.field->preview());
        // The caret sits between the two spaces of "Go  now", so the inserted link ends up with
        // one space on either side.
        rig.controller.setSelection(3, 3);
        WidgetTestWindow::click(rig.field->toolbar()->linkButton());
        auto* sheet = rig.window.find<MarkdownModalInputUrl>(QStringLiteral("markdown_modal_input_url"));
        QVERIFY(sheet);
        QTest::keyClicks(sheet->addressField(), typed);
        WidgetTestWindow::click(rig.window.find<QWidget>(QStringLiteral("modal_url_input_submit")));
        QTRY_VERIFY(!rig.window.find<QWidget>(QStringLiteral("markdown_modal_input_url")));
        QTEST(rig.controller.text(), "text");
        // The caret must land just past the link's closing bracket. For example.com the bracket is
        // at 3 + 30 + 18 = 51, so the expected caret is 52.
        const int after = static_cast<int>(rig.controller.text().indexOf(QStringLiteral(") now"))) + 1;
        QCOMPARE(rig.controller.selectionStart(), after);
    }

    void anEmptyAddressShowsASnackBarAndChangesNothing()
    {
        // Declared before the rig, the clock is in place while the rig is built and outlives it.
        // Advancing it by 700 later makes the snack bar go without a real wait.
        FakeClock clock;
        EditorRig rig(QStringLiteral("Text"));
        WidgetTestWindow::click(rig.field->preview());
        rig.controller.setSelection(4, 4);
        WidgetTestWindow::click(rig.field->toolbar()->linkButton());
        auto* sheet = rig.window.find<MarkdownModalInputUrl>(QStringLiteral("markdown_modal_input_url"));
        QTest::keyClick(sheet->addressField(), Qt::Key_Return);
        QTRY_VERIFY(!rig.window.find<QWidget>(QStringLiteral("markdown_modal_input_url")));
        auto* bar = rig.window.find<QLabel>(QStringLiteral("snack_bar"));
        QVERIFY(bar);
        QCOMPARE(bar->text(), QStringLiteral("Please input url"));
        QCOMPARE(rig.controller.text(), QStringLiteral("Text"));
        clock.advance(700);
        WidgetTestWindow::settle();
        QVERIFY(!rig.window.find<QLabel>(QStringLiteral("snack_bar")));
    }

    void readOnlyNeverEdits()
    {
        EditorRig rig(QStringLiteral("**Fixed**"), true);
        // In read-only mode the pencil does not exist at all, whereas the editor and toolbar do
        // exist and are merely hidden, so they can be asked for their visibility.
        QVERIFY(!rig.field->pencil());
        WidgetTestWindow::click(rig.field->preview());
        QVERIFY(!rig.field->isEditing());
        QVERIFY(!rig.field->editor()->isVisible());
        QVERIFY(!rig.field->toolbar()->isVisible());
    }

    void previewHeightFollowsMaxLines()
    {
        EditorRig rig(QStringLiteral("one\ntwo\nthree\nfour\nfive\nsix"), false, 3);
        // Three lines allow a preview of at most 100 pixels. The text has six lines, so the limit
        // is tested with more than it allows.
        QCOMPARE(rig.field->previewMaxHeight(), std::optional<int>(100));
        QVERIFY(rig.field->preview()->height() <= 100);
    }

    void testStepsSetTheTextAndReadTheError()
    {
        EditorRig rig(QStringLiteral("old"));
        QVERIFY(rig.field->setTestValue(QStringLiteral("new")));
        QCOMPARE(rig.controller.text(), QStringLiteral("new"));
        // Setting the value from a test step replaces the text and leaves no valid selection, the
        // state that MarkdownWrap treats as a caret at the end.
        QVERIFY(!rig.controller.hasValidSelection());
        rig.field->setErrorText(QStringLiteral("Too short"));
        QCOMPARE(rig.field->testError(), std::optional<QString>(QStringLiteral("Too short")));
        QCOMPARE(rig.field->errorLabel()->text(), QStringLiteral("Too short"));
    }
};

// The class with Q_OBJECT lives in a .cpp file, so the moc output has to be included after it for
// its meta-object code to be compiled.
QTEST_MAIN(TestMarkdownEditor)
#include "test_markdown_editor.moc"
