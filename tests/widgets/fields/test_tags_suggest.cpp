/*
 * Exercises a tag input that shows chosen values as chips and offers the remaining suggestions in
 * a list. TagsRig starts with Music chosen out of three suggestions and writes each callback into
 * a journal, so a test can check both the values and the order of the calls. The tests type, press
 * Enter or arrow keys and click, then compare the selected values, the offered list and the
 * journal. Typing needs a focused input in an active window, which the rig's constructor waits
 * for.
 */
#include "support/widgets/widget_test_window.h"
#include "widgets/fields/tags_suggest.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

using namespace zentavo;
using zentavo::testing::WidgetTestWindow;

namespace {

const QString sport = QStringLiteral("Sport");
const QString music = QStringLiteral("Music");
const QString reading = QStringLiteral("Reading");

// The callbacks capture this rig and append to its journal, so it has to stay at the address where
// it was built. The three flags choose between accepting new values, read-only display and having
// a removal callback.
struct TagsRig {
    WidgetTestWindow window { QSize(600, 600) };
    QStringList journal;
    TagsSuggest<QString>* field = nullptr;

    explicit TagsRig(bool allowNew = false, bool readOnly = false, bool withRemoval = true)
    {
        TagsSuggest<QString>::Params params {
            .tagLabel = [](const QString& tag) { return tag; },
            .suggestions = { sport, music, reading },
            .tags = { music },
            .allowAddNewOne = allowNew,
            .readOnly = readOnly,
            .onTagSubmitted = [](const QString& text) { return text.trimmed(); },
            .onTagAdded =
                [this](const QString& tag, const QList<QString>& tags) {
                    // Both values go into one arg() call, which fills the places in a single pass.
                    // A tag that itself contained "%2" would therefore not be taken for a place to
                    // fill.
                    journal.append(QStringLiteral("added %1: %2").arg(tag, tags.join(QLatin1Char(','))));
                },
            .onChanged =
                [this](const QList<QString>& tags) {
                    journal.append(QStringLiteral("changed: %1").arg(tags.join(QLatin1Char(','))));
                },
        };
        // Without this flag the callback stays unset, which readOnlyShowsOnlyChips uses: there the
        // delete button depends on whether a removal callback exists.
        if (withRemoval)
            params.onTagRemoved = [this](const QString& tag, const QList<QString>& tags) {
                journal.append(QStringLiteral("removed %1: %2").arg(tag, tags.join(QLatin1Char(','))));
            };
        field = new TagsSuggest<QString>(params);
        auto* layout = new QVBoxLayout(window.page());
        layout->addWidget(field);
        layout->addStretch(1);
        WidgetTestWindow::settle();
        window.window()->activateWindow();
        // Keyboard focus exists only in an active window, and activation may take a while, so the
        // rig waits for it. On failure QVERIFY returns from the constructor; as it is the last
        // step, no setup is skipped.
        QVERIFY(QTest::qWaitForWindowActive(window.window()));
    }

    QLineEdit* input() const { return window.find<QLineEdit>(QStringLiteral("tid_search_tag")); }

    // Returns the entries' texts, or an empty list when there is no suggestion list at all. Tests
    // cannot tell "no list" from "a list without entries" by this result.
    QStringList offered() const
    {
        QStringList shown;
        if (QWidget* list = window.window()->findChild<QWidget*>(QStringLiteral("tags_suggest_list")))
            for (QLabel* entry : list->findChildren<QLabel*>())
                shown.append(entry->text());
        return shown;
    }
};

} // namespace

class TestTagsSuggest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Matching ignores case and looks anywhere in the word: "SP" finds Sport and "ing" finds
    // Reading. "mus" would match Music, but that one is already chosen. The first row types
    // nothing, so focus alone has to open the list.
    void suggestionsFollowTheTypedText_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("offered");
        QTest::newRow("nothing typed") << QString() << QStringList { sport, reading };
        QTest::newRow("capitals") << QStringLiteral("SP") << QStringList { sport };
        QTest::newRow("inside the word") << QStringLiteral("ing") << QStringList { reading };
        QTest::newRow("a chosen one is not offered") << QStringLiteral("mus") << QStringList {};
    }

    void suggestionsFollowTheTypedText()
    {
        QFETCH(QString, typed);
        TagsRig rig;
        rig.input()->setFocus();
        QTest::keyClicks(rig.input(), typed);
        WidgetTestWindow::settle();
        QTEST(rig.offered(), "offered");
    }

    void enterWithoutNewValuesTakesOnlyASuggestion()
    {
        TagsRig rig;
        rig.input()->setFocus();
        // "Chess" matches no suggestion and new values are not allowed, so Enter does nothing: the
        // text stays in the input and no callback runs.
        QTest::keyClicks(rig.input(), QStringLiteral("Chess"));
        QTest::keyClick(rig.input(), Qt::Key_Return);
        QCOMPARE(rig.field->selectedValues(), QList<QString> { music });
        QCOMPARE(rig.input()->text(), QStringLiteral("Chess"));
        QVERIFY(rig.journal.isEmpty());
        rig.input()->clear();
        QTest::keyClicks(rig.input(), QStringLiteral("rea"));
        QTest::keyClick(rig.input(), Qt::Key_Return);
        QCOMPARE(rig.field->selectedValues(), (QList<QString> { music, reading }));
        QVERIFY(rig.input()->text().isEmpty());
        // An addition makes two calls, first the added one and then the changed one, and both
        // already receive the list with the new tag in it.
        QCOMPARE(rig.journal,
            (QStringList {
                QStringLiteral("added Reading: Music,Reading"), QStringLiteral("changed: Music,Reading") }));
    }

    void enterWithNewValuesTakesTheHighlightedAndTheTyped()
    {
        TagsRig rig(true);
        rig.input()->setFocus();
        QTest::keyClicks(rig.input(), QStringLiteral("Chess"));
        QTest::keyClick(rig.input(), Qt::Key_Return);
        QCOMPARE(rig.field->selectedValues(), (QList<QString> { music, QStringLiteral("Chess") }));
        rig.input()->setFocus();
        QTest::keyClicks(rig.input(), QStringLiteral("Spo"));
        QTest::keyClick(rig.input(), Qt::Key_Return);
        // With new values allowed, Enter takes the highlighted suggestion first and then the typed
        // text as a tag of its own. "Spo" highlights Sport, so one key press adds both. "Chess"
        // above had no match and added a single tag.
        QCOMPARE(rig.field->selectedValues(),
            (QList<QString> { music, QStringLiteral("Chess"), sport, QStringLiteral("Spo") }));
    }

    // Enter leaves the focus in the emptied input: the next tag is typed at once; the options
    // come back with the next key (none lies over the buttons meanwhile).
    void tagAfterTagIsTypedWithoutLeavingTheInput()
    {
        TagsRig rig(true);
        rig.input()->setFocus();
        for (const QString& tag : { QStringLiteral("Chess"), QStringLiteral("Pets") }) {
            for (const QChar c : tag) {
                // Each key goes to whichever widget has the focus, not straight to the input. If
                // the suggestion list or a new chip took the focus, the typed letters would go
                // astray and the test would notice.
                QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
                WidgetTestWindow::settle();
            }
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            WidgetTestWindow::settle();
            QCOMPARE(QApplication::focusWidget(), rig.input());
            QVERIFY(rig.input()->text().isEmpty());
        }
        QCOMPARE(rig.field->selectedValues(),
            (QList<QString> { music, QStringLiteral("Chess"), QStringLiteral("Pets") }));
        QVERIFY(rig.offered().isEmpty());
        // Music is already chosen, which leaves Sport and Reading to offer, and of these only
        // Reading contains an "e".
        QTest::keyClick(rig.input(), 'e');
        WidgetTestWindow::settle();
        QCOMPARE(rig.offered(), (QStringList { reading }));
    }

    void arrowsMoveTheHighlight()
    {
        TagsRig rig;
        rig.input()->setFocus();
        WidgetTestWindow::settle();
        // Music is left out, so the list is Sport, Reading and the highlight starts on Sport at
        // index 0. One Down moves it to Reading, which Enter then takes.
        QCOMPARE(rig.field->highlighted(), 0);
        QTest::keyClick(rig.input(), Qt::Key_Down);
        QTest::keyClick(rig.input(), Qt::Key_Return);
        QCOMPARE(rig.field->selectedValues(), (QList<QString> { music, reading }));
    }

    void chipsAndSuggestionsCarryTheLabelIds()
    {
        TagsRig rig;
        QVERIFY(rig.window.find<QLabel>(QStringLiteral("tid_Music")));
        rig.input()->setFocus();
        WidgetTestWindow::settle();
        // Chips and list entries share one id scheme, "tid_" plus the label. Sport is not chosen
        // yet, so this id finds the list entry; after the click it would name the chip.
        auto* entry = rig.window.find<QLabel>(QStringLiteral("tid_Sport"));
        QVERIFY(entry);
        WidgetTestWindow::click(entry);
        QCOMPARE(rig.field->selectedValues(), (QList<QString> { music, sport }));
        WidgetTestWindow::click(rig.window.find<QToolButton>(QStringLiteral("tid_delete_Music")));
        QCOMPARE(rig.field->selectedValues(), QList<QString> { sport });
        // The first two journal entries come from adding Sport, so the comparison skips them.
        // Removal follows the same pattern: the specific call first, then the changed one, both
        // with the list that is left.
        QCOMPARE(rig.journal.mid(2),
            (QStringList { QStringLiteral("removed Music: Sport"), QStringLiteral("changed: Sport") }));
    }

    void readOnlyShowsOnlyChips_data()
    {
        QTest::addColumn<bool>("withRemoval");
        QTest::newRow("with a removal callback") << true;
        QTest::newRow("without one") << false;
    }

    void readOnlyShowsOnlyChips()
    {
        QFETCH(bool, withRemoval);
        TagsRig rig(false, true, withRemoval);
        QVERIFY(!rig.input());
        QVERIFY(rig.window.find<QLabel>(QStringLiteral("tid_Music")));
        // Read-only mode removes the input, but a chip keeps its delete button as long as a
        // removal callback is set.
        QCOMPARE(rig.window.find<QToolButton>(QStringLiteral("tid_delete_Music")) != nullptr, withRemoval);
        // Read-only, the owner's values are the ones shown.
        rig.field->setTags({ sport });
        WidgetTestWindow::settle();
        QVERIFY(rig.window.find<QLabel>(QStringLiteral("tid_Sport")));
        QVERIFY(!rig.window.find<QLabel>(QStringLiteral("tid_Music")));
    }

    void testStepsPickASuggestionIgnoringCase()
    {
        TagsRig rig;
        // The input is handed out as a QLineEdit, while the test interface is a separate base
        // class, so a dynamic_cast is needed to reach it. It gives null if the widget does not
        // implement Testable.
        auto* input = dynamic_cast<Testable*>(rig.input());
        QVERIFY(input);
        QVERIFY(input->setTestValue(QStringLiteral("sport")));
        // A value that matches no suggestion is refused with false and leaves the selection as it
        // was, while "sport" above selects Sport in its own spelling.
        QVERIFY(!input->setTestValue(QStringLiteral("chess")));
        QCOMPARE(rig.field->selectedValues(), (QList<QString> { music, sport }));
    }
};

QTEST_MAIN(TestTagsSuggest)
#include "test_tags_suggest.moc"
