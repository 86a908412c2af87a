/*
 * Checks the single-choice and multi-choice dropdowns: what they show, what they report to their
 * owner, and what they ignore. The single field is built in each slot and driven by row index, row
 * text or raw events. The multi field comes from MultiRig, which records reported selections and
 * writes the tick state into the row labels, so that both can be compared as plain text. A rule
 * passed to the multi field may rewrite a selection before it is reported, and several slots trace
 * what that rule is given as the previous and the next selection.
 */
#include "support/widgets/widget_test_window.h"
#include "widgets/fields/dropdown_item.h"
#include "widgets/fields/input_dropdown_field.h"
#include "widgets/fields/multi_dropdown_field.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QtTest>

using namespace zentavo;
using zentavo::testing::WidgetTestWindow;

namespace {

const QString wholeFamily = QStringLiteral("All");

// The rule of the block dialog's mode field: ticking the all-modes entry unticks the rest,
// ticking a mode unticks the all-modes entry.
std::optional<QStringList> allModesRule(const QStringList& previous, const QStringList& next)
{
    // Tells a fresh tick from an old one: the entry counts as just ticked only if the previous
    // selection lacked it. From Play to Play and All, the result is All alone.
    if (!previous.contains(wholeFamily) && next.contains(wholeFamily))
        return QStringList { wholeFamily };
    // The entry was there before and something has joined it, so it gives way: All and Play become
    // Play. The size test leaves a selection of All alone as it is.
    if (previous.contains(wholeFamily) && next.size() >= 2) {
        QStringList rest = next;
        rest.removeAll(wholeFamily);
        return rest;
    }
    return next;
}

// Holds a multi field on a shown page together with the list of its reports. The callback captures
// this, so a rig has to stay where it was built and must not be copied or moved.
struct MultiRig {
    WidgetTestWindow window { QSize(600, 600) };
    QList<QStringList> reports;
    MultiDropdownField<QString>* field = nullptr;

    MultiRig(QStringList items, QStringList selected,
        std::function<std::optional<QStringList>(const QStringList&, const QStringList&)> adjust = {},
        QWidget* prefix = nullptr)
    {
        field = new MultiDropdownField<QString>({
            .id = QStringLiteral("tid_modes"),
            .label = QStringLiteral("Modes"),
            .prefixIcon = prefix,
            .items = items,
            .selectedItems = selected,
            .itemLabel = [](const QString& item) { return item; },
            .selectedItemBuilder = [](const QString& item) { return new QLabel(item); },
            .listItemBuilder =
                [](const QString& item, bool selected) {
                    // The tick state goes into the text because rowTexts() reads nothing but
                    // labels.
                    return new QLabel((selected ? QStringLiteral("[x] ") : QStringLiteral("[ ] ")) + item);
                },
            .adjustSelection = std::move(adjust),
            .onChanged = [this](const QStringList& values) { reports.append(values); },
        });
        auto* layout = new QVBoxLayout(window.page());
        layout->addWidget(field);
        layout->addStretch(1);
        WidgetTestWindow::settle();
    }

    // Takes the first label in each row, so it relies on the list builder above putting one there.
    QStringList rowTexts() const
    {
        QStringList texts;
        for (QWidget* row : field->rows())
            texts.append(row->findChild<QLabel*>()->text());
        return texts;
    }

    // The number is the position in the items, and the list has to be open for its row to be
    // clicked; slots call open() first.
    void tick(int row) { WidgetTestWindow::click(field->rows().at(row)); }
};

} // namespace

class TestDropdownFields : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The label rests inside the empty field and floats once a row is chosen. Row height decides
    // the dense look: the default of 48 is dense, 56 is not.
    void singleLabelFloatsOnceChosen()
    {
        WidgetTestWindow w;
        QList<std::optional<QString>> reports;
        auto* field = new InputDropdownField<QString>({
            .id = QStringLiteral("tid_month"),
            .label = QStringLiteral("Month"),
            .items = { QStringLiteral("May"), QStringLiteral("June") },
            .onChanged = [&reports](const std::optional<QString>& value) { reports.append(value); },
            .itemLabel = [](const QString& month) { return month; },
        });
        (new QVBoxLayout(w.page()))->addWidget(field);
        WidgetTestWindow::settle();
        QVERIFY(!field->isLabelFloating());
        QVERIFY(field->isDense());
        QCOMPARE(field->itemHeight(), 48);
        // A test step picks a row by its text.
        QVERIFY(field->setTestValue(QStringLiteral("June")));
        QVERIFY(field->isLabelFloating());
        QCOMPARE(field->comboBox()->currentIndex(), 1);
        QCOMPARE(reports, (QList<std::optional<QString>> { QStringLiteral("June") }));
        InputDropdownField<QString> tall({ .items = { QStringLiteral("a") }, .itemHeight = 56 });
        QVERIFY(!tall.isDense());
        QCOMPARE(tall.itemHeight(), 56);
    }

    // A field whose rows are built (a picture and texts) shows the chosen row in its button, as
    // the open list showed it; not an empty box under a floated label.
    void theChosenBuiltRowIsShown_data()
    {
        QTest::addColumn<bool>("openedFirst");
        QTest::newRow("chosen from the open list") << true;
        QTest::newRow("given by the owner") << false;
    }
    // The chosen row can reach the button in two ways. In one, the list has been opened and closed
    // before the choice, so its rows were already built; in the other, the value is there from the
    // start and the list has never been opened.
    void theChosenBuiltRowIsShown()
    {
        QFETCH(bool, openedFirst);
        WidgetTestWindow w;
        // The search further down wants this exact colour, so the swatch is filled with it flat,
        // without blending.
        const QColor mark(200, 30, 40);
        auto* field = new InputDropdownField<QString>({
            .id = QStringLiteral("tid_dropdown_select_activity"),
            .label = QStringLiteral("Choose an activity"),
            .items = { QStringLiteral("Read"), QStringLiteral("Tidy") },
            .value = openedFirst ? std::nullopt : std::optional<QString>(QStringLiteral("Tidy")),
            .itemLabel = [](const QString& item) { return item; },
            .itemBuilder = [mark](const QString& item) -> QWidget* {
                auto* row = new QWidget;
                auto* line = new QHBoxLayout(row);
                line->setContentsMargins(0, 0, 0, 0);
                auto* swatch = new QLabel;
                swatch->setFixedSize(40, 40);
                swatch->setAutoFillBackground(true);
                QPalette palette = swatch->palette();
                palette.setColor(QPalette::Window, mark);
                swatch->setPalette(palette);
                line->addWidget(swatch);
                line->addWidget(new QLabel(item), 1);
                return row;
            },
            .itemHeight = 56,
        });
        (new QVBoxLayout(w.page()))->addWidget(field);
        WidgetTestWindow::settle();
        if (openedFirst) {
            field->comboBox()->showPopup();
            WidgetTestWindow::settle();
            field->comboBox()->hidePopup();
            QVERIFY(field->setTestValue(QStringLiteral("Tidy")));
        }
        WidgetTestWindow::settle();
        // What the window's backing store holds, as painted on screen.
        QVERIFY(QTest::qWaitForWindowExposed(w.window()));
        // Reads the window from the screen. Calling grab() on the widget would paint it afresh and
        // could show a row that never reached the window.
        const QImage shown = w.window()->screen()->grabWindow(w.window()->winId()).toImage();
        const QRect button(field->comboBox()->mapTo(w.window(), QPoint(0, 0)), field->comboBox()->size());
        bool swatchShown = false;
        // Scans only the button's rectangle, mapped to window coordinates, and stops at the first
        // matching pixel. One is enough, as the swatch is the only thing given this colour here.
        for (int y = button.top(); y <= button.bottom() && !swatchShown; ++y) {
            for (int x = button.left(); x <= button.right() && !swatchShown; ++x)
                swatchShown = shown.pixelColor(x, y) == mark;
        }
        QVERIFY(swatchShown);
    }

    // choose() takes a position, so 2 picks the value 3. Passing 1 again repeats what the owner
    // gave before and leaves the choice standing; passing 2 is a new value and replaces it. The
    // field therefore has to keep the owner's last value apart from the current one.
    void theUsersChoiceSurvivesARebuildWithTheSameValue()
    {
        QList<std::optional<int>> reports;
        InputDropdownField<int> field({
            .items = { 1, 2, 3 },
            .value = 1,
            .onChanged = [&reports](const std::optional<int>& value) { reports.append(value); },
            .itemLabel = [](const int& n) { return QString::number(n); },
        });
        field.choose(2);
        field.setValue(1);
        QCOMPARE(field.currentValue(), std::optional<int>(3));
        field.setValue(2);
        QCOMPARE(field.currentValue(), std::optional<int>(2));
        // The owner's change is not a choice of the user.
        QCOMPARE(reports, (QList<std::optional<int>> { 3 }));
    }

    // A wheel turned over the field chooses nothing and is left to what lies around it (the
    // form's scroll area): a form that writes each choice at once would otherwise store
    // whatever the wheel passed over.
    void aWheelOverTheFieldChoosesNothing()
    {
        WidgetTestWindow w;
        QList<std::optional<int>> reports;
        auto* field = new InputDropdownField<int>({
            .items = { 1, 2, 3 },
            .value = 1,
            .onChanged = [&reports](const std::optional<int>& value) { reports.append(value); },
            .itemLabel = [](const int& n) { return QString::number(n); },
        });
        (new QVBoxLayout(w.page()))->addWidget(field);
        w.window()->show();
        WidgetTestWindow::settle();
        QComboBox* combo = field->comboBox();
        const QPointF at(combo->width() / 2.0, combo->height() / 2.0);
        // The turns are uneven on purpose of the final check: a combo box that obeyed them would
        // go down, up and down and end on the second row, not back on the first.
        for (const int delta : { -120, 120, -120 }) {
            QWheelEvent wheel(at, combo->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(combo, &wheel);
            // An event left unaccepted is passed on to the parent widgets, which is how a
            // surrounding scroll area gets to scroll.
            QVERIFY(!wheel.isAccepted());
        }
        WidgetTestWindow::settle();
        QCOMPARE(field->currentValue(), std::optional<int>(1));
        QCOMPARE(combo->currentIndex(), 0);
        QVERIFY(reports.isEmpty());
    }

    // choose(1) points at the second item, so an obeyed call would change the value from 1 to 2.
    // Read-only has to hold for calls from code as well as for clicks.
    void readOnlySingleDoesNotOpenAndStaysGrey()
    {
        InputDropdownField<int> field({ .items = { 1, 2 },
            .value = 1,
            .itemLabel = [](const int& n) { return QString::number(n); },
            .readOnly = true });
        QVERIFY(!field.comboBox()->isEnabled());
        field.choose(1);
        QCOMPARE(field.currentValue(), std::optional<int>(1));
        QCOMPARE(field.currentBorder().borderSide().color, QColor::fromRgba(0xFFE5E7EB));
    }

    // Ticking All on top of Anna and Ben offers the rule all three, and it answers with All alone.
    // The rows and the chips must follow the rule's answer, not the raw click.
    void wholeFamilyReplacesTheChildren()
    {
        const auto familyRule
            = [](const QStringList&, const QStringList& next) -> std::optional<QStringList> {
            if (next.contains(wholeFamily))
                return QStringList { wholeFamily };
            return next;
        };
        MultiRig rig({ wholeFamily, QStringLiteral("Anna"), QStringLiteral("Ben") },
            { QStringLiteral("Anna"), QStringLiteral("Ben") }, familyRule);
        rig.field->open();
        rig.tick(0);
        QCOMPARE(rig.reports, (QList<QStringList> { { wholeFamily } }));
        QCOMPARE(rig.rowTexts(),
            (QStringList {
                QStringLiteral("[x] All"), QStringLiteral("[ ] Anna"), QStringLiteral("[ ] Ben") }));
        QCOMPARE(rig.field->chips().size(), 1);
    }

    // The previous selection handed to the rule must be the one now shown. After the first tick
    // that is Play, so ticking All gives All. Were it still the initial All, the rule would see
    // All joined by Play, strip it and report Play again.
    void theNextChangeIsComparedWithTheSelectionShown()
    {
        MultiRig rig(
            { wholeFamily, QStringLiteral("Play"), QStringLiteral("Study") }, { wholeFamily }, &allModesRule);
        rig.field->open();
        rig.tick(1);
        QCOMPARE(rig.reports.last(), QStringList { QStringLiteral("Play") });
        QCOMPARE(rig.field->remembered(), QList<int> { 1 });
        // Ticking the all-modes entry again leaves it alone, as the rule asks.
        rig.tick(0);
        QCOMPARE(rig.reports.last(), QStringList { wholeFamily });
        QCOMPARE(rig.rowTexts(),
            (QStringList {
                QStringLiteral("[x] All"), QStringLiteral("[ ] Play"), QStringLiteral("[ ] Study") }));
        QCOMPARE(rig.reports.size(), 2);
    }

    // Equality looks at the label and not at the value, and the hash has to agree with it or sets
    // and hash tables would keep both entries. In the list, ticking the second Anna selects
    // position 0, the first with that label, and marks both rows. Unticking either one empties the
    // selection.
    void equalLabelsAreOneChoice()
    {
        QCOMPARE((DropdownItem<int> { 1, QStringLiteral("Anna") }),
            (DropdownItem<int> { 2, QStringLiteral("Anna") }));
        QVERIFY((DropdownItem<int> { 1, QStringLiteral("Anna") })
            != (DropdownItem<int> { 1, QStringLiteral("Ben") }));
        QCOMPARE(qHash(DropdownItem<int> { 1, QStringLiteral("Anna") }),
            qHash(DropdownItem<int> { 2, QStringLiteral("Anna") }));
        MultiRig rig({ QStringLiteral("Anna"), QStringLiteral("Ben"), QStringLiteral("Anna") }, {});
        rig.field->open();
        rig.tick(2);
        QCOMPARE(rig.rowTexts(),
            (QStringList {
                QStringLiteral("[x] Anna"), QStringLiteral("[ ] Ben"), QStringLiteral("[x] Anna") }));
        QCOMPARE(rig.field->selection(), QList<int> { 0 });
        rig.tick(0);
        QCOMPARE(rig.reports.last(), QStringList {});
    }

    // With a prefix icon and nothing selected, the label starts at 46 to clear the icon; after a
    // choice it sits at 10.
    void openingDropsTheFocusAndTheLabelMovesWithTheSelection()
    {
        auto* prefix = new QLabel(QStringLiteral("@"));
        MultiRig rig({ QStringLiteral("Play"), QStringLiteral("Study") }, {}, {}, prefix);
        auto* other = new QLineEdit(rig.window.page());
        rig.window.page()->layout()->addWidget(other);
        WidgetTestWindow::settle();
        rig.window.window()->activateWindow();
        // A widget has the focus only in an active window, so without this wait the check on the
        // line edit could fail for the wrong reason.
        QVERIFY(QTest::qWaitForWindowActive(rig.window.window()));
        other->setFocus();
        QVERIFY(other->hasFocus());
        QCOMPARE(rig.field->labelIndent(), 46);
        WidgetTestWindow::click(rig.field, QPoint(rig.field->width() / 2, 20));
        QVERIFY(rig.field->isOpen());
        QVERIFY(!other->hasFocus());
        rig.tick(1);
        QCOMPARE(rig.field->labelIndent(), 10);
        // A tap outside the list closes it.
        const QPoint outside(590, 590);
        // The popup covers the window beyond the list too, so the widget found near the corner is
        // the popup itself. The click is mapped into its coordinates and lands outside the list.
        QWidget* top = rig.window.window()->childAt(outside);
        QCOMPARE(top->objectName(), QStringLiteral("multi_dropdown_popup"));
        WidgetTestWindow::click(top, top->mapFrom(rig.window.window(), outside));
        QVERIFY(!rig.field->isOpen());
    }

    // Read-only blocks opening but not showing: the error text and the selected label can still be
    // read.
    void readOnlyMultiDoesNotOpen()
    {
        WidgetTestWindow w;
        auto* field = new MultiDropdownField<QString>({ .items = { QStringLiteral("Play") },
            .selectedItems = { QStringLiteral("Play") },
            .itemLabel = [](const QString& item) { return item; },
            .readOnly = true,
            .errorText = QStringLiteral("Pick a mode") });
        (new QVBoxLayout(w.page()))->addWidget(field);
        WidgetTestWindow::settle();
        WidgetTestWindow::click(field, QPoint(field->width() / 2, 20));
        QVERIFY(!field->isOpen());
        QCOMPARE(field->errorLabel()->text(), QStringLiteral("Pick a mode"));
        QCOMPARE(field->testValue(), std::optional<QString>(QStringLiteral("Play")));
    }
};

// The test class carries Q_OBJECT and is defined in a .cpp, so its generated moc code has to be
// included after it.
QTEST_MAIN(TestDropdownFields)
#include "test_dropdown_fields.moc"
