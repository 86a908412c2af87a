/*
 * Covers the buttons, the Markdown text view and further rules of the input field at the level of
 * single widgets, without a shared test window. Button tests click real widgets and watch
 * callbacks, with a Gate holding an asynchronous action open so that the loading state can be
 * observed. Markdown tests check when text counts as Markdown, how it is cut and how links are
 * reported. The input field tests cover filtered change reports, the shake curve and the moment at
 * which a new value is applied.
 */
#include "support/foundation/gate.h"
#include "widgets/buttons/button_styles.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/buttons/text_button_t.h"
#include "widgets/buttons/zt_icon_button.h"
#include "widgets/fields/input_field.h"
#include "widgets/text/markdown_text.h"

#include <QLabel>
#include <QLineEdit>
#include <QTextBrowser>
#include <QtTest>

using namespace zentavo;

class TestInputKit : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void progressButtonWithoutActionIsDisabled()
    {
        // With neither a plain nor an asynchronous action there is nothing to run, so the button
        // disables itself.
        ProgressButton none({ .text = QStringLiteral("Save") });
        QVERIFY(!none.isEnabled());
        int presses = 0;
        // Loading does not disable the button. It stays enabled but swallows the click, so the
        // count remains zero.
        ProgressButton loading(
            { .onPressed = [&presses] { ++presses; }, .text = QStringLiteral("Save"), .isLoading = true });
        loading.show();
        QVERIFY(loading.isEnabled());
        QTest::mouseClick(&loading, Qt::LeftButton);
        QCOMPARE(presses, 0);
    }

    void asyncActionStartsFirstAndPlainActionRunsAtOnce()
    {
        // The gate and the list are captured by reference in the button's callbacks, so they are
        // declared before the button and outlive it.
        Gate gate;
        QStringList order;
        ProgressButton button({
            .onPressed = [&order] { order.append(QStringLiteral("plain")); },
            .onPressedAsync = [&]() -> QCoro::Task<Outcome<void>> {
                order.append(QStringLiteral("async started"));
                // The coroutine is suspended here until the gate opens, which lets the test look
                // at the button in mid-action.
                co_await gate.passage();
                order.append(QStringLiteral("async done"));
                co_return Error(QStringLiteral("failed"), QStringLiteral("nope"));
            },
            .text = QStringLiteral("Go"),
        });
        button.show();
        QTest::mouseClick(&button, Qt::LeftButton);
        // One click runs both actions. The asynchronous one runs up to its first suspension, and
        // then the plain one runs before the click returns.
        QCOMPARE(order, (QStringList { QStringLiteral("async started"), QStringLiteral("plain") }));
        QVERIFY(button.isLoadingShown());
        // While the action is pending a further click starts nothing, so the list keeps its two
        // entries.
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(order.size(), 2);
        // The checks below follow without a turn of the event loop, so opening the gate has to run
        // the coroutine to its end within this call.
        gate.open();
        // A failure ends the loading look like a success.
        QVERIFY(!button.isLoadingShown());
        // The outcome must be present as well as failed; an empty one would mean that no action
        // had finished.
        QVERIFY(button.lastOutcome() && !button.lastOutcome()->ok());
    }

    void labelSizeFollowsTheHeight_data()
    {
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("keep");
        QTest::addColumn<double>("size");
        // 46 / 2.875 would be 16, yet 14 is expected there. The ratio does apply to the smaller
        // heights: 36 gives about 12.52 and 28 about 9.74. With keepFontSize, height 28 stays at
        // 14 as well.
        QTest::newRow("46") << 46 << false << 14.0;
        QTest::newRow("36") << 36 << false << 36 / 2.875;
        QTest::newRow("28") << 28 << false << 28 / 2.875;
        QTest::newRow("28, kept") << 28 << true << 14.0;
    }

    void labelSizeFollowsTheHeight()
    {
        QFETCH(int, height);
        QFETCH(bool, keep);
        QFETCH(double, size);
        ProgressButton button({ .styles = ButtonStyles::PRIMARY(), .height = height, .keepFontSize = keep });
        QVERIFY(qFuzzyCompare(button.labelFontSize(), size));
        QCOMPARE(button.height(), height);
    }

    void namedStylesAreSharedAndCustomOnesNew()
    {
        // Comparing addresses shows that each call returns a reference to the same object, not an
        // equal copy.
        QCOMPARE(&ButtonStyles::PRIMARY(), &ButtonStyles::PRIMARY());
        const ButtonStylePair a = ButtonStyles::CUSTOM_OUTLINED(Qt::red);
        const ButtonStylePair b = ButtonStyles::CUSTOM_OUTLINED(Qt::red);
        QVERIFY(&a != &b);
        QCOMPARE(a.border, std::optional<QColor>(QColor(Qt::red)));
        QCOMPARE(ButtonStyles::DANGER().fill, QColor::fromRgba(0xFFF8290D));
    }

    void iconButtonTooltipOnTap()
    {
        // There is no press action here. A tooltip that opens on tap is reason enough for the
        // button to stay enabled.
        ZtIconButton tipOnly(
            { .tooltip = QStringLiteral("What this does"), .triggerMode = ZtIconButton::TriggerMode::tap });
        QVERIFY(tipOnly.isEnabled());
        tipOnly.show();
        QTest::mouseClick(&tipOnly, Qt::LeftButton);
        QVERIFY(tipOnly.tooltipShown());
        // The tap trigger alone is not enough: without a text to show, the button is disabled.
        ZtIconButton empty({ .tooltip = QString(), .triggerMode = ZtIconButton::TriggerMode::tap });
        QVERIFY(!empty.isEnabled());
    }

    void textButtonWithoutActionIsDisabledButNamed()
    {
        // The object name is set even though the button has no action, so it can still be looked
        // up by its id while disabled.
        TextButtonT button(QStringLiteral("tid_btn"), QStringLiteral("Go"), {});
        QVERIFY(!button.isEnabled());
        QCOMPARE(button.objectName(), QStringLiteral("tid_btn"));
    }

    void markdownOnlyWhenAMarkdownCharacterAppears_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("markdown");
        QTest::newRow("plain sentence") << "Brush your teeth" << false;
        // The test looks for single characters, not for valid Markdown syntax. An exclamation
        // mark, an equals sign or a parenthesis in an ordinary sentence is therefore enough,
        // whereas the comma, ampersand, colon and question mark in the last row are not.
        QTest::newRow("exclamation mark") << "Brush your teeth!" << true;
        QTest::newRow("equals sign") << "2 + 2 = 4" << true;
        QTest::newRow("parenthesis") << "teeth (twice)" << true;
        QTest::newRow("escaped name") << "Anna\\_B" << true;
        QTest::newRow("heading") << "# Week" << true;
        QTest::newRow("other punctuation") << "Teeth, hands & face: 5 min?" << false;
    }

    void markdownOnlyWhenAMarkdownCharacterAppears()
    {
        QFETCH(QString, text);
        QTEST(MarkdownText::isMarkdown(text), "markdown");
        MarkdownText view({ .text = text });
        QTEST(view.showsMarkdown(), "markdown");
        // The test value is the source text, unchanged, whichever way the view displays it.
        QCOMPARE(view.testValue(), std::optional<QString>(text));
    }

    void markdownCutsOnlyLongTexts()
    {
        // The 21 letters are cut to the first 10 and the dots come on top, which makes 13
        // characters. A text of exactly the limit stays whole and gets no dots.
        QCOMPARE(
            MarkdownText::cut(QStringLiteral("abcdefghijklmnopqrstu"), 10), QStringLiteral("abcdefghij..."));
        QCOMPARE(MarkdownText::cut(QStringLiteral("abcdefghij"), 10), QStringLiteral("abcdefghij"));
        // A scrollable view has room for everything, so it ignores maxLength and keeps all 21
        // letters.
        MarkdownText scrolling(
            { .text = QStringLiteral("**abcdefghijklmnopqrstu**"), .maxLength = 10, .scrollable = true });
        QVERIFY(scrolling.browser()->toPlainText().contains(QStringLiteral("abcdefghijklmnopqrstu")));
    }

    void markdownKeepsRawHtmlAsTextAndReportsLinks()
    {
        QString tapped;
        MarkdownText view({ .text = QStringLiteral("<b>bold</b> and [help](https://example.org/help)"),
            .onTapLink = [&tapped](const MarkdownText::Link& link) { tapped = link.target; } });
        // With both switched off, QTextBrowser neither opens a link outside the program nor
        // navigates to it. It only emits anchorClicked, which leaves the decision to onTapLink.
        QVERIFY(!view.browser()->openExternalLinks());
        QVERIFY(!view.browser()->openLinks());
        // The tags must be readable as typed and not be turned into bold text.
        QVERIFY(view.browser()->toPlainText().contains(QStringLiteral("<b>bold</b>")));
        // Emitting the signal stands in for a click on the link, so the test needs no position of
        // the link on the screen.
        Q_EMIT view.browser()->anchorClicked(QUrl(QStringLiteral("https://example.org/help")));
        QCOMPARE(tapped, QStringLiteral("https://example.org/help"));
    }

    void inputFieldNotifiesOnlyValidText()
    {
        QStringList changes;
        InputField field({
            .value = QStringLiteral("1"),
            .onChanged = [&changes](const QString& text) { changes.append(text); },
            .validator = [](const std::optional<QString>& text) -> std::optional<QString> {
                bool ok = false;
                text.value_or(QString()).toInt(&ok);
                return ok ? std::nullopt : std::optional<QString>(QStringLiteral("digits only"));
            },
            .notifyOnlyValid = true,
        });
        field.show();
        QVERIFY(changes.isEmpty());
        // "1x" fails the validator, so with notifyOnlyValid the owner hears nothing about this
        // edit.
        QTest::keyClicks(field.lineEdit(), QStringLiteral("x"));
        QVERIFY(changes.isEmpty());
        QVERIFY(!field.validate());
        QCOMPARE(field.errorLabel()->text(), QStringLiteral("digits only"));
        // Back at "1" the text is valid and is reported, although it equals the starting value.
        // Typing 2 then reports "12".
        QTest::keyClick(field.lineEdit(), Qt::Key_Backspace);
        QTest::keyClicks(field.lineEdit(), QStringLiteral("2"));
        QCOMPARE(changes, (QStringList { QStringLiteral("1"), QStringLiteral("12") }));
    }

    void inputFieldShakesOnErrorAndComesToRest()
    {
        // The curve is zero at both ends of its 0 to 1 range, so the field starts and finishes in
        // its normal place.
        QCOMPARE(InputField::shakeOffsetAt(0), 0.0);
        QCOMPARE(InputField::shakeOffsetAt(1), 0.0);
        double widest = 0;
        // Samples the curve at 101 points and keeps the largest distance to either side, which has
        // to come close to 8 without exceeding it.
        for (int i = 0; i <= 100; ++i)
            widest = std::max(widest, std::abs(InputField::shakeOffsetAt(i / 100.0)));
        QVERIFY(widest > 7.5 && widest <= 8.0);
    }

    void readOnlyFieldTakesNewValuesOnTheNextTurn()
    {
        InputField readOnly({ .value = QStringLiteral("1 May"), .readOnly = true });
        // For a read-only field the new value is applied later from the event loop, so the old
        // text is still there right after the call. QTRY_COMPARE runs the loop until the text
        // changes.
        readOnly.setValue(QStringLiteral("2 May"));
        QCOMPARE(readOnly.text(), QStringLiteral("1 May"));
        QTRY_COMPARE(readOnly.text(), QStringLiteral("2 May"));
        InputField editable({ .value = QStringLiteral("mine") });
        editable.setValue(QStringLiteral("theirs"));
        // Gives a delayed write the chance to happen. Without this turn of the loop the check
        // would pass even if the new value were about to replace the user's text.
        QCoreApplication::processEvents();
        QCOMPARE(editable.text(), QStringLiteral("mine"));
        InputField withError({ .errorText = QStringLiteral("taken") });
        QCOMPARE(withError.errorLabel()->text(), QStringLiteral("taken"));
    }
};

QTEST_MAIN(TestInputKit)
#include "test_input_kit.moc"
