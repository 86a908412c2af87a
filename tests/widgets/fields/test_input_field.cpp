/*
 * Exercises the text fields as a user and as calling code would: typing, clicking, focusing,
 * setting text or errors, and validating through a form. Tests that depend on real layout, clicks
 * or focus put the field on the page of a WidgetTestWindow through placed(), and the others build
 * it directly and read its state. Several tests share the digitsOnly validator, and a fake clock
 * drives the shake animation. Controllers and focus nodes belong to the test, so they are declared
 * ahead of the field that points to them.
 */
#include "support/foundation/fake_clock.h"
#include "support/widgets/widget_test_window.h"
#include "widgets/fields/custom_input_border.h"
#include "widgets/fields/focus_node.h"
#include "widgets/fields/form_container.h"
#include "widgets/fields/input_field.h"
#include "widgets/fields/text_editing_controller.h"
#include "widgets/fields/text_form_field_t.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextDocumentFragment>
#include <QVBoxLayout>
#include <QtTest>

using namespace zentavo;
using zentavo::testing::WidgetTestWindow;

namespace {

// Validator in the form the fields expect: nullopt means valid, a string is the error to show.
// Validity is whatever toInt() can parse, so "1" passes and "x" fails. A missing text is treated
// as an empty one, and toInt() rejects that too.
std::optional<QString> digitsOnly(const std::optional<QString>& text)
{
    bool ok = false;
    text.value_or(QString()).toInt(&ok);
    return ok ? std::nullopt : std::optional<QString>(QStringLiteral("digits only"));
}

// A field laid out in the test window's page.
template <class T> T* placed(WidgetTestWindow& w, T* widget)
{
    // The page's layout is reused if it has one. The cast is unchecked, so an existing layout has
    // to be a QVBoxLayout.
    auto* layout
        = w.page()->layout() ? static_cast<QVBoxLayout*>(w.page()->layout()) : new QVBoxLayout(w.page());
    layout->addWidget(widget);
    // The stretch takes up the spare height, so the field keeps its own height and is not spread
    // over the page.
    layout->addStretch(1);
    // Callers read geometry and send clicks as soon as this returns, so the layout has to be
    // settled first.
    WidgetTestWindow::settle();
    return widget;
}

} // namespace

class TestInputField : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void contentPaddingFollowsTheLabel_data()
    {
        QTest::addColumn<bool>("labelled");
        QTest::addColumn<double>("vertical");
        // A label halves the vertical padding, 15 to 7.5, while the horizontal padding is 12 in
        // both rows.
        QTest::newRow("with a label") << true << 7.5;
        QTest::newRow("without a label") << false << 15.0;
    }

    void contentPaddingFollowsTheLabel()
    {
        QFETCH(bool, labelled);
        QFETCH(double, vertical);
        InputField field(
            { .label = labelled ? std::optional<QString>(QStringLiteral("Name")) : std::nullopt });
        QCOMPARE(field.contentPadding(), QMarginsF(12, vertical, 12, vertical));
        // A padding from the caller replaces the computed one as a whole.
        InputField given({ .contentPadding = QMarginsF(4, 4, 4, 4) });
        QCOMPARE(given.contentPadding(), QMarginsF(4, 4, 4, 4));
        // The outer padding: 4 above, 12 below unless the caller gives another.
        QCOMPARE(field.layout()->contentsMargins(), QMargins(0, 4, 0, 12));
    }

    void aCallersControllerShowsValueAndOutlivesTheField()
    {
        // Declared outside the inner block so that it is still alive after the window and the
        // field in it are destroyed.
        TextEditingController controller(QStringLiteral("old text"));
        QStringList changes;
        {
            WidgetTestWindow w;
            auto* field = placed(w,
                new InputField({ .value = QStringLiteral("Anna"),
                    .controller = &controller,
                    .onChanged = [&changes](const QString& text) { changes.append(text); } }));
            // The value given to the field wins over the text the controller already held. It is
            // written into both, but this first write is not reported as a change.
            QCOMPARE(field->lineEdit()->text(), QStringLiteral("Anna"));
            QCOMPARE(controller.text(), QStringLiteral("Anna"));
            QVERIFY(changes.isEmpty());
            // Set by code through the controller: shown and reported like typing.
            controller.setText(QStringLiteral("Ben"));
            QCOMPARE(field->lineEdit()->text(), QStringLiteral("Ben"));
            QTest::keyClicks(field->lineEdit(), QStringLiteral("!"));
            QCOMPARE(controller.text(), QStringLiteral("Ben!"));
            QCOMPARE(changes, (QStringList { QStringLiteral("Ben"), QStringLiteral("Ben!") }));
        }
        // The field is gone by now. The controller must still take text, and the old onChanged
        // must not run again, so the count stays at the two changes made inside the block.
        controller.setText(QStringLiteral("after"));
        QCOMPARE(controller.text(), QStringLiteral("after"));
        QCOMPARE(changes.size(), 2);
    }

    void labelFloatsOnFocusOrText()
    {
        WidgetTestWindow w;
        auto* field = placed(
            w, new InputField({ .label = QStringLiteral("Name"), .hint = QStringLiteral("Your name") }));
        // With neither text nor focus the label rests in the field, in the place where the hint
        // would be.
        QVERIFY(!field->isLabelFloating());
        // The hint waits until the label has floated away.
        QVERIFY(field->lineEdit()->placeholderText().isEmpty());
        field->setText(QStringLiteral("Anna"));
        QVERIFY(field->isLabelFloating());
        QCOMPARE(field->lineEdit()->placeholderText(), QStringLiteral("Your name"));
        // Floating means that the label lies wholly above the edit, without overlapping it.
        QVERIFY(field->labelWidget()->geometry().bottom() <= field->lineEdit()->geometry().top());
    }

    void outlineFollowsTheState()
    {
        InputField field({});
        QCOMPARE(field.currentBorder().borderSide().color, QColor::fromRgba(0xFFE5E7EB));
        QCOMPARE(field.currentBorder().borderRadius(), 16.0);
        field.setErrorText(QStringLiteral("Taken"));
        // An error changes the colour of the outline but leaves its width at 1.0.
        QCOMPARE(field.currentBorder().borderSide(),
            (CustomInputBorder::BorderSide { QColor::fromRgba(0xFFF8290D), 1.0 }));
        QCOMPARE(field.errorLabel()->text(), QStringLiteral("Taken"));
        // Passing nullopt is how an error is taken back, and the error line is then hidden.
        field.setErrorText(std::nullopt);
        QVERIFY(field.errorLabel()->isHidden());
    }

    void borderInterpolatesBothWays()
    {
        const CustomInputBorder rest({ QColor(0, 0, 0), 1.0 }, 16);
        const CustomInputBorder focused({ QColor(200, 100, 0), 2.0 }, 8);
        // Halfway between the two borders: width 1.0 to 2.0 gives 1.5, radius 16 to 8 gives 12,
        // and red 0 to 200 gives 100.
        const CustomInputBorder half = rest.lerpTo(focused, 0.5);
        QCOMPARE(half.borderSide().width, 1.5);
        QCOMPARE(half.borderRadius(), 12.0);
        QCOMPARE(half.borderSide().color.red(), 100);
        // A quarter of the way from rest to focused is the same point as three quarters of the way
        // from focused back to rest. Both give width 1.25 and radius 14.
        QCOMPARE(focused.lerpFrom(rest, 0.25), focused.lerpTo(rest, 0.75));
        QCOMPARE(rest.lerpTo(focused, 1.0), focused);
    }

    void suffixReplacesTheHelpIcon()
    {
        InputField withTooltip({ .tooltip = QStringLiteral("Only letters") });
        // The icon is looked up by its object name. Its tooltip is rich text, so the markup is
        // stripped before the message is compared.
        QVERIFY(withTooltip.findChild<QWidget*>(QStringLiteral("help_icon")));
        // The kit's plain tooltip: the message, kept at most 260 wide.
        QCOMPARE(QTextDocumentFragment::fromHtml(
                     withTooltip.findChild<QWidget*>(QStringLiteral("help_icon"))->toolTip())
                     .toPlainText(),
            QStringLiteral("Only letters"));
        auto* suffix = new QLabel(QStringLiteral("kg"));
        // The suffix takes the place of the icon even though a tooltip is given too. The field
        // reparents the suffix to its frame, which then owns it, so the test does not delete it.
        InputField both({ .tooltip = QStringLiteral("Only letters"), .suffix = suffix, .suffixWidth = 30 });
        QVERIFY(!both.findChild<QWidget*>(QStringLiteral("help_icon")));
        QCOMPARE(suffix->parentWidget(), both.frame());
        // The suffix only gets its final width once the field has been laid out, so the field is
        // sized, shown and settled before the check.
        both.resize(300, 60);
        both.show();
        WidgetTestWindow::settle();
        QCOMPARE(suffix->width(), 30);
    }

    void moreThanOneLineGivesAPlainTextEditor()
    {
        WidgetTestWindow w;
        QStringList changes;
        auto* field = placed(w,
            new InputField({ .value = QStringLiteral("one"),
                .onChanged = [&changes](const QString& text) { changes.append(text); },
                .maxLength = 12,
                .minLines = 3,
                .maxLines = 5 }));
        // With more than one line allowed the field is built around a QPlainTextEdit and
        // lineEdit() returns null, so code that uses lineEdit() has to know which kind of field it
        // holds.
        QVERIFY(!field->lineEdit());
        QVERIFY(field->plainTextEdit());
        const int lineHeight = field->plainTextEdit()->fontMetrics().lineSpacing();
        // minLines sets a lower bound on the height, even though the text has a single line so
        // far.
        QVERIFY(field->plainTextEdit()->height() >= 3 * lineHeight);
        // The cursor goes to the end first, so that the new text follows "one" and does not land
        // in front of it.
        field->plainTextEdit()->moveCursor(QTextCursor::End);
        // The line break counts towards the limit of 12. "one" and the break use 4 characters,
        // which leaves room for the 8 characters of "two and ", and the rest is refused.
        QTest::keyClick(field->plainTextEdit(), Qt::Key_Return);
        QTest::keyClicks(field->plainTextEdit(), QStringLiteral("two and more"));
        // The length limit holds for the editor too.
        QCOMPARE(field->text(), QStringLiteral("one\ntwo and "));
        QCOMPARE(changes.last(), field->text());
    }

    void readOnlyTextIsGreyedOnlyWithoutTap()
    {
        InputField display({ .value = QStringLiteral("1 May"), .readOnly = true });
        QCOMPARE(display.textStyle().color.alpha(), 128);
        // A tap handler makes a read-only field something to press, so its text stays opaque at
        // alpha 255. Without one the alpha drops to 128.
        InputField picker({ .value = QStringLiteral("1 May"), .onTap = [] {}, .readOnly = true });
        QCOMPARE(picker.textStyle().color.alpha(), 255);
    }

    void tapsReachTheOwnerReadOnlyOrNot()
    {
        WidgetTestWindow w;
        int taps = 0;
        auto* field = placed(w, new InputField({ .onTap = [&taps] { ++taps; }, .readOnly = true }));
        WidgetTestWindow::click(field->lineEdit());
        // A click near the corner of the frame has to count just like one on the edit itself.
        WidgetTestWindow::click(field->frame(), QPoint(4, 4));
        QCOMPARE(taps, 2);
    }

    void formValidatesEveryVisibleField()
    {
        FormContainer form;
        auto* column = new QVBoxLayout(&form);
        // The layout makes the fields children of the form, which deletes them along with itself.
        auto* first = new InputField(
            { .value = QStringLiteral("x"), .validator = &digitsOnly, .shakeOnError = true });
        auto* second = new InputField({ .value = QStringLiteral("y"), .validator = &digitsOnly });
        QString saved;
        auto* hidden = new InputField({ .value = QStringLiteral("z"),
            .validator = &digitsOnly,
            .onSaved = [&saved](const QString& text) { saved = text; } });
        column->addWidget(first);
        column->addWidget(second);
        column->addWidget(hidden);
        // The form is never shown in this test, so isVisible() would be false for all three
        // fields. What sets this one apart is the explicit hide().
        hidden->hide();
        // Has to exist before validate() starts the shake, so that the animation runs on fake
        // time.
        FakeClock clock;
        QVERIFY(!form.validate());
        QCOMPARE(first->errorLabel()->text(), QStringLiteral("digits only"));
        QCOMPARE(second->errorLabel()->text(), QStringLiteral("digits only"));
        QVERIFY(!hidden->currentError());
        // The failed field shakes and comes back to rest.
        clock.advance(160);
        // At 160 the field is still displaced, and after 360 in total it is back at exactly zero.
        QVERIFY(first->shakeOffset() != 0.0);
        clock.advance(200);
        QCOMPARE(first->shakeOffset(), 0.0);
        first->setText(QStringLiteral("1"));
        second->setText(QStringLiteral("2"));
        // The hidden field still holds "z", which digitsOnly would reject, so the form passes only
        // because hidden fields are skipped.
        QVERIFY(form.validate());
        hidden->show();
        // Once shown again the field takes part in saving. save() does not validate, so the
        // invalid "z" still reaches onSaved.
        form.save();
        QCOMPARE(saved, QStringLiteral("z"));
    }

    void userInteractionValidatesAfterEachEdit()
    {
        WidgetTestWindow w;
        auto* field = placed(w,
            new InputField({ .value = QStringLiteral("1"),
                .validator = &digitsOnly,
                .autovalidateMode = InputField::AutovalidateMode::onUserInteraction }));
        // Set by code before any typing: not validated.
        field->setText(QStringLiteral("a"));
        QVERIFY(!field->currentError());
        // Puts a valid text back without causing validation, so the next key click is the first
        // user interaction.
        field->setText(QStringLiteral("1"));
        // The text becomes "1x" and fails at once. Backspace restores "1", and validating again
        // after that edit removes the error.
        QTest::keyClicks(field->lineEdit(), QStringLiteral("x"));
        QCOMPARE(field->currentError(), std::optional<QString>(QStringLiteral("digits only")));
        QTest::keyClick(field->lineEdit(), Qt::Key_Backspace);
        QVERIFY(!field->currentError());
    }

    // A field that stops taking characters says so when a character is refused at its limit
    // (not when a text of just that length is typed); an error has the line first, and the
    // note goes with the focus.
    void theLengthLimitIsNamedWhenReached()
    {
        WidgetTestWindow w;
        auto* field = placed(w, new InputField({ .validator = &digitsOnly, .maxLength = 4 }));
        w.window()->activateWindow();
        // The note about the limit goes with the focus, and a widget only gets keyboard focus in
        // an active window.
        QVERIFY(QTest::qWaitForWindowActive(w.window()));
        field->lineEdit()->setFocus();
        QTest::keyClicks(field->lineEdit(), QStringLiteral("1234"));
        QVERIFY(field->errorLabel()->isHidden());
        QTest::keyClicks(field->lineEdit(), QStringLiteral("5"));
        QCOMPARE(field->text(), QStringLiteral("1234"));
        QVERIFY(!field->errorLabel()->isHidden());
        QVERIFY(!field->errorLabel()->text().isEmpty());
        // The note uses the error label but is not an error, so shownError() stays empty and the
        // field does not count as failed.
        QCOMPARE(field->shownError(), std::nullopt);
        // A real error replaces the note on the shared line.
        field->setErrorText(QStringLiteral("taken"));
        QCOMPARE(field->errorLabel()->text(), QStringLiteral("taken"));
        field->setErrorText(std::nullopt);
        field->lineEdit()->clearFocus();
        QVERIFY(field->errorLabel()->isHidden());
    }

    void focusNodeAndFormattersOfTheCaller()
    {
        WidgetTestWindow w;
        FocusNode node;
        QList<bool> focus;
        connect(&node, &FocusNode::focusChanged, this, [&focus](bool has) { focus.append(has); });
        auto* field = placed(w,
            new InputField({ .focusNode = &node,
                .inputFormatters = { FilteringTextInputFormatterExtension::digitWithTwoPlaceDecimal() } }));
        w.window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.window()));
        // Focus is requested through the caller's node, not the edit, and the keys typed
        // afterwards show that the edit really received it.
        node.requestFocus();
        QVERIFY(node.hasFocus());
        QTest::keyClicks(field->lineEdit(), QStringLiteral("1.5x7"));
        QCOMPARE(field->text(), QStringLiteral("1.57"));
        node.unfocus();
        // Gaining and losing focus are reported once each, in that order, with no repeats.
        QCOMPARE(focus, (QList<bool> { true, false }));
    }

    void textFormFieldTWritesTheCallersController()
    {
        TextEditingController controller(QStringLiteral("before"));
        {
            TextFormFieldT field({ .id = QStringLiteral("tid_plain"),
                .controller = &controller,
                .value = QStringLiteral("start"),
                .decoration = { .hintText = QStringLiteral("Type here") } });
            QCOMPARE(field.objectName(), QStringLiteral("tid_plain"));
            // As with InputField, the given value replaces the text that the controller held
            // before.
            QCOMPARE(field.lineEdit()->text(), QStringLiteral("start"));
            QCOMPARE(field.lineEdit()->placeholderText(), QStringLiteral("Type here"));
            // Returns true when the value was taken. The text then travels through the field into
            // the caller's controller.
            QVERIFY(field.setTestValue(QStringLiteral("typed")));
            QCOMPARE(controller.text(), QStringLiteral("typed"));
        }
        // The field has been destroyed at the end of the block, but the controller belongs to the
        // caller and must remain usable.
        controller.setText(QStringLiteral("still mine"));
        QCOMPARE(controller.text(), QStringLiteral("still mine"));
    }
};

QTEST_MAIN(TestInputField)
#include "test_input_field.moc"
