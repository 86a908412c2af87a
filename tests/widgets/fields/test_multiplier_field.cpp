/*
 * Checks a field that offers preset multipliers in a dropdown and shows a number input when the
 * custom row is chosen. MultiplierRig installs fixed texts, builds the field with a start value
 * and collects what it reports as strings. The tests then choose rows or type numbers, and compare
 * the visible input, its error and the reports. Choosing a row is followed by settle(), because
 * the number input comes and goes with the choice.
 */
#include "support/foundation/scoped_localisations.h"
#include "support/widgets/widget_test_window.h"
#include "widgets/fields/input_dropdown_field.h"
#include "widgets/fields/input_field.h"
#include "widgets/fields/multiplier_field.h"

#include <QLineEdit>
#include <QVBoxLayout>
#include <QtTest>

using namespace zentavo;
using zentavo::testing::ScopedLocalisations;
using zentavo::testing::WidgetTestWindow;

namespace {

// Each row is a group, a key and a text. The {} in the limit messages is filled with the limit,
// which gives "At most 10.0" and "At least 0.01" in the tables below.
const ScopedLocalisations::Rows multiplierRows {
    { QStringLiteral("multiplier_field"), QStringLiteral("mult_0"), QStringLiteral("Free") },
    { QStringLiteral("multiplier_field"), QStringLiteral("mult_05"), QStringLiteral("Half") },
    { QStringLiteral("multiplier_field"), QStringLiteral("mult_1"), QStringLiteral("Normal") },
    { QStringLiteral("multiplier_field"), QStringLiteral("mult_x"), QStringLiteral("Custom") },
    { QStringLiteral("multiplier_dialog"), QStringLiteral("multiplier"), QStringLiteral("Multiplier") },
    { QStringLiteral("app_constants"), QStringLiteral("error_message_required"), QStringLiteral("Required") },
    { QStringLiteral("app_constants"), QStringLiteral("error_max_limit"), QStringLiteral("At most {}") },
    { QStringLiteral("global"), QStringLiteral("error_min_limit"), QStringLiteral("At least {}") },
    { QStringLiteral("app_constants"), QStringLiteral("error_message_number_two_decimals"),
        QStringLiteral("Two decimals at most") },
};

// The texts are declared first, so they are in force before the field is built and are dropped
// after the window has gone. The field takes its labels while it is being created, so the order
// matters.
struct MultiplierRig {
    ScopedLocalisations texts { multiplierRows };
    WidgetTestWindow window;
    QStringList reports;
    MultiplierField* field = nullptr;

    explicit MultiplierRig(double value)
    {
        field = new MultiplierField({ .id = QStringLiteral("tid_multiplier"),
            .value = value,
            .onChanged = [this](const QString& text) { reports.append(text); } });
        (new QVBoxLayout(window.page()))->addWidget(field);
        WidgetTestWindow::settle();
    }

    InputDropdownFieldBase* dropdown() const
    {
        return window.find<InputDropdownFieldBase>(QStringLiteral("tid_multiplier_dropdown"));
    }
    // Looked up afresh on each call, since the input may not exist. Tests read a null result as
    // "no custom input shown", so type() may be called only while the custom row is active.
    InputField* number() const { return window.find<InputField>(QStringLiteral("tid_multiplier")); }

    // Empties the input with a real key press before typing, so that the "empty" row, which types
    // nothing, still causes a change. The keys then arrive one by one, and each intermediate text
    // is checked and possibly reported.
    void type(const QString& text)
    {
        QLineEdit* edit = number()->lineEdit();
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
    }
};

} // namespace

class TestMultiplierField : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void presetOrCustomAtStart()
    {
        MultiplierRig preset(1.0);
        QCOMPARE(preset.dropdown()->currentIndex(), 2);
        QCOMPARE(preset.dropdown()->rowText(2), QStringLiteral("Normal"));
        QVERIFY(!preset.number());
        // 1.5 matches none of the presets 0, 0.5 and 1, so the field starts on the custom row with
        // the number already filled in.
        MultiplierRig custom(1.5);
        QCOMPARE(custom.dropdown()->rowText(custom.dropdown()->currentIndex()), QStringLiteral("Custom"));
        QCOMPARE(custom.number()->text(), QStringLiteral("1.5"));
    }

    void choosingCustomShowsTheValueAndReportsNothing()
    {
        MultiplierRig rig(0.5);
        // Row 3 is the custom one. The input takes over the preset's 0.5, and as the value is
        // still the same, nothing is reported.
        rig.dropdown()->choose(3);
        WidgetTestWindow::settle();
        QVERIFY(rig.field->isCustom());
        QCOMPARE(rig.number()->text(), QStringLiteral("0.5"));
        QVERIFY(rig.reports.isEmpty());
    }

    void typedNumbersAreCheckedAndOnlyValidOnesReported_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<std::optional<QString>>("error");
        QTest::addColumn<QStringList>("reports");
        // "1" is valid and is reported, then "12" exceeds the limit and is not. The report list
        // therefore stops at the last valid text, while the input keeps showing "12".
        QTest::newRow("above ten") << QStringLiteral("12") << QStringLiteral("12")
                                   << std::optional<QString>(QStringLiteral("At most 10.0"))
                                   << QStringList { QStringLiteral("1") };
        QTest::newRow("zero") << QStringLiteral("0") << QStringLiteral("0")
                              << std::optional<QString>(QStringLiteral("At least 0.01")) << QStringList {};
        QTest::newRow("empty") << QString() << QString() << std::optional<QString>(QStringLiteral("Required"))
                               << QStringList {};
        // What is typed stays as typed: a third decimal or a letter is refused with its message
        // (only the valid numbers before it were reported), never dropped.
        const std::optional<QString> twoDecimals(QStringLiteral("Two decimals at most"));
        // Reports carry the text as typed, not a normalised number, so the unfinished "1." counts
        // as valid and appears in the list.
        QTest::newRow("a third decimal") << QStringLiteral("1.234") << QStringLiteral("1.234") << twoDecimals
                                         << QStringList { QStringLiteral("1"), QStringLiteral("1."),
                                                QStringLiteral("1.2"), QStringLiteral("1.23") };
        QTest::newRow("a letter after 1.5")
            << QStringLiteral("1.5x") << QStringLiteral("1.5x") << twoDecimals
            << QStringList { QStringLiteral("1"), QStringLiteral("1."), QStringLiteral("1.5") };
        QTest::newRow("a fifth character")
            << QStringLiteral("2.255") << QStringLiteral("2.255") << twoDecimals
            << QStringList { QStringLiteral("2"), QStringLiteral("2."), QStringLiteral("2.2"),
                   QStringLiteral("2.25") };
    }

    void typedNumbersAreCheckedAndOnlyValidOnesReported()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(std::optional<QString>, error);
        QFETCH(QStringList, reports);
        MultiplierRig rig(1.5);
        rig.type(typed);
        QCOMPARE(rig.number()->text(), shown);
        QCOMPARE(rig.number()->currentError(), error);
        QCOMPARE(rig.reports, reports);
    }

    // Presets are reported as text with one decimal, so free is "0.0" and not "0". The start value
    // 2.0 is no preset, which guarantees that an input is there to be hidden.
    void aPresetAfterCustomHidesTheInputAndReportsIt_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("reported");
        QTest::newRow("free") << 0 << QStringLiteral("0.0");
        QTest::newRow("half") << 1 << QStringLiteral("0.5");
        QTest::newRow("normal") << 2 << QStringLiteral("1.0");
    }

    void aPresetAfterCustomHidesTheInputAndReportsIt()
    {
        QFETCH(int, row);
        QFETCH(QString, reported);
        MultiplierRig rig(2.0);
        QVERIFY(rig.number());
        rig.dropdown()->choose(row);
        WidgetTestWindow::settle();
        QVERIFY(!rig.number());
        QCOMPARE(rig.reports, QStringList { reported });
    }

    void labelsKeepTheLanguageOfCreation()
    {
        MultiplierRig rig(1.0);
        // The text is replaced after the field was built. The row still reads "Normal", so the
        // dropdown does not look its labels up again.
        rig.texts.setDefault(
            { { QStringLiteral("multiplier_field"), QStringLiteral("mult_1"), QStringLiteral("Changed") } });
        QCOMPARE(rig.dropdown()->rowText(2), QStringLiteral("Normal"));
    }
};

QTEST_MAIN(TestMultiplierField)
#include "test_multiplier_field.moc"
