/*
 * Checks small layout, drawing and input helpers through their results, mostly as tables of input
 * and expected output. The wrapping helpers share one rule, a last flag that, when false, hands
 * the element back untouched, and one test takes them through it in turn. The percentage formatter
 * is tried twice, first as a plain function from old and typed text to shown text, then on a real
 * line edit with key strokes.
 */
#include "widgets/fields/percentage_input_formatter.h"
#include "widgets/images/diagonal_cross_painter.h"
#include "widgets/images/grey_scale_effect.h"
#include "widgets/layout/ui_extension.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace zentavo;
using UIExtension::PaddingArgs;

Q_DECLARE_METATYPE(PaddingArgs)

class TestUiExtension : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void paddingRule_data()
    {
        QTest::addColumn<PaddingArgs>("args");
        QTest::addColumn<QMargins>("margins");
        // A single side beats all: left takes 2, the other three take 8.
        QTest::newRow("all 8, left 2") << PaddingArgs { .all = 8, .left = 2 } << QMargins(2, 8, 8, 8);
        // horizontal has no say once all is set, so the left and right margins are 8 and not 4.
        QTest::newRow("horizontal 4, all 8")
            << PaddingArgs { .all = 8, .horizontal = 4 } << QMargins(8, 8, 8, 8);
        QTest::newRow("nothing") << PaddingArgs {} << QMargins(0, 0, 0, 0);
        // Without all the axes apply, and a single side still beats its axis: top takes 6 from
        // vertical, bottom its own 1.
        QTest::newRow("axes") << PaddingArgs { .horizontal = 4, .vertical = 6, .bottom = 1 }
                              << QMargins(4, 6, 4, 1);
        QTest::newRow("padding wins")
            << PaddingArgs { .all = 8, .left = 2, .padding = QMargins(1, 2, 3, 4) } << QMargins(1, 2, 3, 4);
    }

    void paddingRule()
    {
        QFETCH(PaddingArgs, args);
        QTEST(UIExtension::paddingOf(args), "margins");
    }

    void sizedBoxRule()
    {
        // The third value fills in for a missing width or height, so 10 with 40 behind it gives 10
        // by 40. With nothing at all both sides are -1, as in a default QSize.
        QCOMPARE(UIExtension::sizedBoxOf(std::nullopt, std::nullopt, 40), QSize(40, 40));
        QCOMPARE(UIExtension::sizedBoxOf(10, std::nullopt, 40), QSize(10, 40));
        QCOMPARE(UIExtension::sizedBoxOf(std::nullopt, std::nullopt, std::nullopt), QSize(-1, -1));
    }

    void wrapOffAndFlagOffGiveTheElementItself()
    {
        // One label serves all the calls: with the flag off none may leave an effect, a tooltip or
        // a name on it, which the checks further down confirm.
        QLabel label;
        QCOMPARE(UIExtension::addPadding(&label, { .all = 3 }, false), &label);
        QCOMPARE(UIExtension::wrapSizedBox(&label, 1, 1, 1, false), &label);
        QCOMPARE(UIExtension::wrapBlockedTap(
                     &label, [] {}, false),
            &label);
        QCOMPARE(UIExtension::wrapInterceptTap(
                     &label, [] {}, false),
            &label);
        QCOMPARE(UIExtension::makeItGrey(&label, false), &label);
        QVERIFY(!label.graphicsEffect());
        QCOMPARE(UIExtension::wrapCrossed(&label, Qt::red, false), &label);
        QCOMPARE(UIExtension::wrapInkWell(
                     &label, [] {}, QStringLiteral("tid_x"), false),
            &label);
        QCOMPARE(UIExtension::highlightOnHover(&label, false), &label);
        QCOMPARE(UIExtension::wrapSimpleTooltip(&label, QStringLiteral("tip"), false), &label);
        QVERIFY(label.toolTip().isEmpty());
        QCOMPARE(label.objectName(), QString());
    }

    void blockedTapRunsTheActionInsteadOfTheElement()
    {
        int element = 0;
        int action = 0;
        auto* button = new QPushButton(QStringLiteral("greyed"));
        connect(button, &QPushButton::clicked, [&element] { ++element; });
        std::unique_ptr<QWidget> blocked(UIExtension::wrapBlockedTap(
            button, [&action] { ++action; }, true));
        blocked->resize(200, 60);
        blocked->show();
        // mouseClick goes straight to the widget it is given, so childAt() first finds what lies
        // on top in the middle of the 200 by 60 area. Clicking the button itself would pass the
        // blocker by.
        QTest::mouseClick(blocked->childAt(QPoint(100, 30)), Qt::LeftButton);
        QCOMPARE(action, 1);
        QCOMPARE(element, 0);
    }

    void inkWellWithoutIdHasNoTestId()
    {
        QLabel* label = new QLabel;
        std::unique_ptr<QWidget> plain(UIExtension::wrapInkWell(label, [] {}));
        QCOMPARE(plain->objectName(), QString());
        std::unique_ptr<QWidget> named(UIExtension::wrapInkWell(
            new QLabel, [] {}, QStringLiteral("tid_card")));
        QCOMPARE(named->objectName(), QStringLiteral("tid_card"));
    }

    void tooltipsUseMarkdownOnlyWhenNeeded_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("markdown");
        // A percent sign is plain text; an asterisk, an opening bracket or an equals sign is
        // enough to choose Markdown.
        QTest::newRow("50% off") << "50% off" << false;
        QTest::newRow("asterisk") << "a *bold* word" << true;
        QTest::newRow("opening bracket") << "see [help" << true;
        QTest::newRow("equals") << "a = b" << true;
    }

    void tooltipsUseMarkdownOnlyWhenNeeded()
    {
        QFETCH(QString, message);
        QTEST(UIExtension::tooltipIsMarkdown(message), "markdown");
        QLabel label;
        UIExtension::wrapSimpleTooltip(&label, message);
        QVERIFY(label.toolTip().contains(QStringLiteral("260px")));
    }

    void greyIsTheLuminance()
    {
        // The results match weights of 0.2126, 0.7152 and 0.0722: 255 of red gives 54.2, stored as
        // 54, green 182.4 and blue 18.4. Alpha passes through unchanged.
        QCOMPARE(GreyScaleEffect::grey(qRgba(255, 0, 0, 128)), qRgba(54, 54, 54, 128));
        QCOMPARE(GreyScaleEffect::grey(qRgba(0, 255, 0, 255)), qRgba(182, 182, 182, 255));
        QCOMPARE(GreyScaleEffect::grey(qRgba(0, 0, 255, 10)), qRgba(18, 18, 18, 10));
    }

    void diagonalStrokeIsCentredAndAsTallAsTheArea()
    {
        // The stroke runs as far across as it does down: 20 high means 10 to either side of the
        // middle at 50, from 60 at the top to 40 at the bottom.
        QCOMPARE(DiagonalCrossPainter::strokeFor(QSizeF(100, 20)), QLineF(60, 0, 40, 20));
        DiagonalCrossPainter red(Qt::red);
        QVERIFY(!red.shouldRepaint(DiagonalCrossPainter(Qt::red)));
        QVERIFY(red.shouldRepaint(DiagonalCrossPainter(Qt::blue)));
    }

    void percentageFormatter_data()
    {
        QTest::addColumn<QString>("old");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        // 950 exceeds the maximum of 900, so the edit is refused as a whole and the old text comes
        // back.
        QTest::newRow("over the maximum") << "95%"
                                          << "950%"
                                          << "95%";
        QTest::newRow("a number") << ""
                                  << "12"
                                  << "12%";
        QTest::newRow("everything deleted") << "12%"
                                            << ""
                                            << "%";
        // A minus alone must get through, or no negative number could be typed from the left.
        QTest::newRow("lone minus") << "%"
                                    << "-%"
                                    << "-%";
        // The lower bound itself is accepted; in the next row -101 is refused and the old -10%
        // stays.
        QTest::newRow("minimum") << "-10%"
                                 << "-100%"
                                 << "-100%";
        QTest::newRow("below the minimum") << "-10%"
                                           << "-101%"
                                           << "-10%";
        QTest::newRow("letters") << "5%"
                                 << "5a%"
                                 << "5%";
        QTest::newRow("blanks dropped") << "5%"
                                        << "5 0%"
                                        << "50%";
    }

    void percentageFormatter()
    {
        QFETCH(QString, old);
        QFETCH(QString, typed);
        const PercentageInputFormatter formatter(QStringLiteral("%"), -100, 900);
        const auto result = formatter.formatEditUpdate(
            { .text = old }, { .text = typed, .selectionStart = 1, .selectionEnd = 1 });
        QTEST(result.text, "shown");
    }

    void percentageFormatterOnALineEditKeepsTheOldText()
    {
        QLineEdit edit;
        // The formatter is a temporary and is gone after this line, so apply() has to leave on the
        // line edit all that later key strokes need.
        PercentageInputFormatter(QStringLiteral("%"), -100, 900).apply(&edit);
        edit.show();
        QTest::keyClicks(&edit, QStringLiteral("95"));
        QCOMPARE(edit.text(), QStringLiteral("95%"));
        QTest::keyClicks(&edit, QStringLiteral("0"));
        QCOMPARE(edit.text(), QStringLiteral("95%"));
        // The cursor stays before the suffix.
        QCOMPARE(edit.cursorPosition(), 2);
    }

    void letSkipsAbsentValues()
    {
        int calls = 0;
        const auto none = LetExtension::let(std::optional<int>(), [&calls](int v) {
            ++calls;
            return v * 2;
        });
        QCOMPARE(none, std::nullopt);
        QCOMPARE(calls, 0);
        QCOMPARE(
            LetExtension::let(std::optional<int>(4), [](int v) { return v * 2; }), std::optional<int>(8));
    }
};

QTEST_MAIN(TestUiExtension)
#include "test_ui_extension.moc"
