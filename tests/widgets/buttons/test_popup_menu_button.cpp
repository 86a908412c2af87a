/*
 * Opens a popup menu of three numbered entries and checks its layout, its position and the ways to
 * choose or to leave. The fixture builds the page and collects chosen values in a list, so a test
 * can tell a choice from a plain close. Keys are sent to the menu's panel, which is looked up by
 * its id while the menu is open.
 */
#include "support/widgets/widget_test_window.h"
#include "widgets/buttons/custom_menu.h"
#include "widgets/buttons/popup_menu_button.h"
#include "widgets/buttons/popup_menu_entry.h"

#include <QLabel>
#include <QVBoxLayout>
#include <QtTest>

using namespace zentavo;
using zentavo::testing::WidgetTestWindow;

namespace {
// A page with a three-entry menu at (40, 40) that writes down what was chosen.
struct MenuFixture {
    // The selection callback holds this, so the fixture must stay where it was built. The page is
    // the button's parent and deletes it.
    explicit MenuFixture(bool dividers = true)
    {
        button = new PopupMenuButton(
            {
                .trigger = new QLabel(QStringLiteral("Open")),
                .tooltip = QStringLiteral("Actions"),
                .offset = QPoint(0, 8),
                .entries =
                    [] {
                        // Entry i gets the value i and the id tid_entry_i; the value is what a
                        // test later finds in chosen.
                        QList<PopupMenuEntry*> entries;
                        for (int i = 0; i < 3; ++i)
                            entries.append(new PopupMenuItemT<int>(QStringLiteral("tid_entry_%1").arg(i), i,
                                new QLabel(QStringLiteral("Entry %1").arg(i))));
                        return entries;
                    },
                .dividers = dividers,
                .onSelected =
                    [this](PopupMenuEntry& entry) {
                        // The cast holds because the builder above makes nothing but items with an
                        // int value.
                        chosen.append(static_cast<PopupMenuItemT<int>&>(entry).value());
                    },
            },
            window.page());
        button->move(40, 40);
        button->show();
        WidgetTestWindow::settle();
    }

    // A QVERIFY that fails in here returns from this helper alone, and the calling test runs on.
    void open()
    {
        WidgetTestWindow::click(button->anchor());
        QVERIFY(button->isOpen());
    }

    QWidget* panel() const { return window.find(QStringLiteral("popup_menu_panel")); }

    WidgetTestWindow window;
    PopupMenuButton* button = nullptr;
    QList<int> chosen;
};
} // namespace

class TestPopupMenuButton : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void entriesAreFortyEightHighWithDividersBetween()
    {
        MenuFixture menu;
        menu.open();
        const QList<PopupMenuEntry*> entries = menu.button->entries();
        QCOMPARE(entries.size(), 3);
        for (PopupMenuEntry* entry : entries) {
            QCOMPARE(entry->height(), 48);
            QVERIFY(entry->isVisible());
        }
        // Dividers stand between entries and not at the ends: three entries give two.
        QCOMPARE(menu.button->dividers().size(), 2);
        for (QWidget* divider : menu.button->dividers())
            QCOMPARE(divider->height(), 1);
        // Each entry's content carries the entry's id.
        QCOMPARE(entries.at(1)->id(), std::optional<QString>(QStringLiteral("tid_entry_1")));
        QVERIFY(menu.window.find(QStringLiteral("tid_entry_1")));
        MenuFixture plain(false);
        plain.open();
        QCOMPARE(plain.button->dividers().size(), 0);
    }

    void theCardOpensBelowTheTriggerByTheOffset()
    {
        MenuFixture menu;
        menu.open();
        auto* card = menu.window.find<QFrame>(QStringLiteral("custom_menu_card"));
        QVERIFY(card);
        const QPoint trigger = menu.button->mapTo(menu.window.window(), QPoint(0, 0));
        // The offset counts from the trigger's top left corner. pos() is relative to the card's
        // parent, so the comparison needs that parent to start at the window's origin.
        QCOMPARE(card->pos(), trigger + QPoint(0, 8));
    }

    void aTapChoosesAndCloses()
    {
        MenuFixture menu;
        menu.open();
        WidgetTestWindow::click(menu.button->entries().at(1));
        QCOMPARE(menu.chosen, QList<int> { 1 });
        QVERIFY(!menu.button->isOpen());
        QVERIFY(!menu.window.find(QStringLiteral("popup_menu_panel")));
    }

    void arrowsAndEnterChoose()
    {
        MenuFixture menu;
        menu.open();
        QWidget* panel = menu.panel();
        QVERIFY(panel);
        // The highlight starts at -1, so four presses lead to 0, 1, 2 and again 2: it stops at the
        // last entry and does not wrap. Up then leads to 1, which Return chooses.
        QTest::keyClick(panel, Qt::Key_Down);
        QTest::keyClick(panel, Qt::Key_Down);
        QTest::keyClick(panel, Qt::Key_Down);
        QTest::keyClick(panel, Qt::Key_Down);
        QCOMPARE(menu.button->highlighted(), 2);
        QVERIFY(menu.button->entries().at(2)->isHighlighted());
        QTest::keyClick(panel, Qt::Key_Up);
        QTest::keyClick(panel, Qt::Key_Return);
        WidgetTestWindow::settle();
        QCOMPARE(menu.chosen, QList<int> { 1 });
        QVERIFY(!menu.button->isOpen());
        // A new opening starts without a highlight, and Enter then chooses nothing (the pointer
        // is moved off the card's place first: an entry under it would take the highlight).
        QTest::mouseMove(menu.window.window(), QPoint(700, 500));
        menu.button->open();
        QCOMPARE(menu.button->highlighted(), -1);
        QTest::keyClick(menu.panel(), Qt::Key_Return);
        QVERIFY(menu.button->isOpen());
        QCOMPARE(menu.chosen.size(), 1);
    }

    void escapeAndATapOutsideChooseNothing()
    {
        MenuFixture menu;
        menu.open();
        // Entry 0 is highlighted first, so that Escape is seen to drop a choice that Return would
        // have made.
        QTest::keyClick(menu.panel(), Qt::Key_Down);
        QTest::keyClick(menu.panel(), Qt::Key_Escape);
        WidgetTestWindow::settle();
        QVERIFY(!menu.button->isOpen());
        menu.open();
        QWidget* entry = menu.window.find(QStringLiteral("custom_menu_entry"));
        QVERIFY(entry);
        WidgetTestWindow::click(entry, QPoint(700, 500));
        QVERIFY(!menu.button->isOpen());
        QVERIFY(menu.chosen.isEmpty());
    }

    void theKeysReachTheOpenMenu()
    {
        MenuFixture menu;
        menu.open();
        WidgetTestWindow::settle();
        // Focus may arrive a few event-loop turns late, so the check is repeated until it holds or
        // times out.
        QTRY_COMPARE(QApplication::focusWidget(), menu.panel());
    }
};

QTEST_MAIN(TestPopupMenuButton)
#include "test_popup_menu_button.moc"
