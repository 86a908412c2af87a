/*
 * Drives a scrolling list of headed sections, whose headers and items are built by factories, and
 * checks where the built widgets lie. The tests show the list, give it sections, and call settle()
 * after each change so that posted layout work and deferred deletions are done before anything is
 * measured. builtByTop() then reads the positions from the content widget itself. Between them the
 * tests cover scrolling, sections without headers, items measured late and items that grow.
 */
#include "widgets/layout/pinned_sections_view.h"

#include <QLabel>
#include <QScrollBar>
#include <QTest>

#include <map>

using namespace zentavo;

namespace {

// 3 sections of 100 items; item i of a section is 20 + (i % 5) * 20 high, or a wrapped text.
PinnedSectionsView::Sections threeSections(bool wrapped)
{
    PinnedSectionsView::Sections sections;
    sections.itemCounts = { 100, 100, 100 };
    sections.header = [](int section, QWidget* parent) {
        return new QLabel(QStringLiteral("Section %1").arg(section), parent);
    };
    // Captures the flag by value, because the factory is called long after this function has
    // returned.
    sections.item = [wrapped](int section, int item, QWidget* parent) {
        auto* label = new QLabel(QStringLiteral("%1.%2").arg(section).arg(item), parent);
        if (wrapped) {
            label->setWordWrap(true);
            // Between 5 and 11 words: item 9 gets 5 + 9 % 7 = 7. The height then depends on the
            // width the list gives the label.
            label->setText(QString(QStringLiteral("word ")).repeated(5 + item % 7));
        } else {
            // Heights run 20, 40, 60, 80, 100 and start over: item 7 has 7 % 5 = 2 and is 60 high.
            label->setFixedHeight(20 + (item % 5) * 20);
        }
        return label;
    };
    return sections;
}

// The built headers and items in the order they lie, by their top in the content.
std::map<int, QWidget*> builtByTop(PinnedSectionsView& list)
{
    // Keyed by the top, so of two widgets at the same height just one is kept. The list must be
    // shown first, as isVisible() is false under a hidden parent.
    std::map<int, QWidget*> byTop;
    for (QWidget* child : list.widget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->isVisible())
            byTop[child->y()] = child;
    }
    return byTop;
}

void settle()
{
    // Several rounds, because handling one round's events can post new ones. Deferred deletions
    // are sent by hand, as processEvents() may leave them waiting for the event loop.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace

class TestPinnedSectionsView : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void builtEntriesLieEndToEndWhereverTheListIs_data()
    {
        QTest::addColumn<bool>("wrapped");
        QTest::addColumn<int>("width");
        QTest::newRow("items of five heights") << false << 300;
        QTest::newRow("wrapped text, then narrower") << true << 160;
    }
    void builtEntriesLieEndToEndWhereverTheListIs()
    {
        QFETCH(bool, wrapped);
        QFETCH(int, width);
        PinnedSectionsView list;
        list.resize(300, 300);
        list.show();
        list.setSections(threeSections(wrapped), 30, true);
        // Narrowed after the sections are set, so wrapped items have to be measured for the new
        // width; the other row keeps 300.
        list.resize(width, 300);
        settle();
        QScrollBar* bar = list.verticalScrollBar();
        // The positions are worked out once, before scrolling. Measuring items may change the
        // range meanwhile, and the scroll bar clamps a value beyond it. The last two go back up to
        // places above.
        for (int value : { 0, bar->maximum() / 3, bar->maximum() / 2, bar->maximum() - 10, 700, 0 }) {
            bar->setValue(value);
            settle();
            const std::map<int, QWidget*> byTop = builtByTop(list);
            QVERIFY(!byTop.empty());
            // Starts at the first built entry, not at 0, since entries far above the view need not
            // be built. From there each one must begin where the one before ended: a top of 600
            // and a height of 40 put the next at 640.
            int expectedTop = byTop.begin()->first;
            for (const auto& [top, widget] : byTop) {
                QCOMPARE(top, expectedTop);
                QCOMPARE(widget->width(), list.viewport()->width());
                // Headers are left out by their text, as their height is the fixed 30 passed to
                // setSections(), not one that follows from wrapping.
                if (wrapped && !qobject_cast<QLabel*>(widget)->text().startsWith(QStringLiteral("Section")))
                    QCOMPARE(widget->height(), widget->heightForWidth(widget->width()));
                expectedTop = top + widget->height();
            }
            // What is built covers the viewport.
            QVERIFY(byTop.begin()->first <= bar->value());
            // Near the end the content may stop before the viewport does, hence the smaller of the
            // two bottoms.
            QVERIFY(
                expectedTop >= std::min(bar->value() + list.viewport()->height(), list.widget()->height()));
        }
    }

    void theLeadingHeadlessSectionsGetNoHeader_data()
    {
        QTest::addColumn<int>("headless");
        QTest::addColumn<bool>("askLast");
        QTest::addColumn<QList<bool>>("headed");
        QTest::newRow("none headless") << 0 << false << QList<bool> { true, true, true };
        QTest::newRow("the first headless") << 1 << false << QList<bool> { false, true, true };
        // Both rules apply together: the count takes the header from section 0, and hasHeader
        // takes it from section 2.
        QTest::newRow("the first headless, the last asked none")
            << 1 << true << QList<bool> { false, true, false };
        // A count beyond the number of sections must act as if it covered all three.
        QTest::newRow("more headless than sections") << 5 << false << QList<bool> { false, false, false };
    }
    void theLeadingHeadlessSectionsGetNoHeader()
    {
        QFETCH(int, headless);
        QFETCH(bool, askLast);
        QFETCH(QList<bool>, headed);
        PinnedSectionsView list;
        list.resize(300, 100); // lower than the content: the content is as high as its entries
        list.show();
        PinnedSectionsView::Sections sections = threeSections(false);
        sections.itemCounts = { 2, 2, 2 };
        sections.headlessSections = headless;
        if (askLast)
            sections.hasHeader = [](int section) { return section != 2; };
        list.setSections(std::move(sections), 30, false);
        settle();
        int headers = 0;
        for (int section = 0; section < 3; ++section) {
            QCOMPARE(list.sectionHeader(section) != nullptr, headed.at(section));
            headers += headed.at(section) ? 1 : 0;
            QVERIFY(list.itemWidget(section, 1) != nullptr);
        }
        // Every item is 20 + (i % 5) * 20 high: 20 and 40 in each section, under its header.
        QCOMPARE(list.widget()->height(), 3 * 60 + headers * 30);
    }

    void theTopItemStaysWhileTheItemsAboveItAreMeasured()
    {
        PinnedSectionsView list;
        list.resize(300, 300);
        list.show();
        PinnedSectionsView::Sections sections = threeSections(false);
        // The first item is small, so the items not yet built are thought small too.
        sections.item = [](int section, int item, QWidget* parent) {
            auto* label = new QLabel(QStringLiteral("%1.%2").arg(section).arg(item), parent);
            // A true height six times that of the first item, so a guess based on the first is far
            // off.
            label->setFixedHeight(section == 0 && item == 0 ? 10 : 60);
            return label;
        };
        list.setSections(sections, 30, false);
        settle();
        QScrollBar* bar = list.verticalScrollBar();
        bar->setValue(bar->maximum() / 2);
        settle();
        // The item at the top of the viewport, and where it lies in it.
        QWidget* top = nullptr;
        // The top counts as inside and the bottom does not, so where two entries meet at the
        // scroll position the lower one is chosen.
        for (const auto& [y, widget] : builtByTop(list)) {
            if (y <= bar->value() && y + widget->height() > bar->value())
                top = widget;
        }
        QVERIFY(top);
        const int before = top->mapTo(list.viewport(), QPoint()).y();
        // Moving up by a little brings items of unknown height within reach above.
        for (int step = 0; step < 20; ++step) {
            // Steps from the bar's present value, which the list may have moved itself to make up
            // for newly measured items.
            bar->setValue(bar->value() - 30);
            settle();
            // Each step of 30 must move the item down by just 30. An item above thought 10 high
            // and found to be 60 would otherwise push it 50 further.
            QCOMPARE(top->mapTo(list.viewport(), QPoint()).y(), before + 30 * (step + 1));
        }
    }

    void anItemThatGrowsPushesTheOnesBelowIt()
    {
        PinnedSectionsView list;
        list.resize(300, 400);
        list.show();
        list.setSections(threeSections(false), 30, true);
        auto* footer = new QLabel(QStringLiteral("The end"));
        list.setFooter(footer);
        settle();
        QWidget* second = list.itemWidget(0, 1);
        QWidget* third = list.itemWidget(0, 2);
        QVERIFY(second && third);
        const int height = list.widget()->height();
        // Resizes the built widget directly, without telling the list, which has to notice the
        // change itself. Item 1 goes from 40 to 95.
        second->setFixedHeight(second->height() + 55);
        settle();
        QCOMPARE(third->y(), second->y() + second->height());
        // The content grows by the same 55, and the footer must still end at its bottom.
        QCOMPARE(list.widget()->height(), height + 55);
        QCOMPARE(footer->y() + footer->height(), list.widget()->height());
    }
};

QTEST_MAIN(TestPinnedSectionsView)
#include "test_pinned_sections_view.moc"
