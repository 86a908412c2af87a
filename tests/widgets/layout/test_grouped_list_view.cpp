/*
 * Shows a GroupedListView of text groups and integer items in a small window, scrolls it, and
 * checks which widgets exist and where they sit. The header and item builders make plain labels;
 * positions, the pinned header and the built items are read from the PinnedSectionsView that
 * list() returns. The scrolling tests process events after show, before they read or scroll.
 */
#include "widgets/layout/grouped_list_view.h"

#include <QLabel>
#include <QScrollBar>
#include <QTest>

using namespace zentavo;

namespace {

using View = GroupedListView<QString, int>;

// Ten items of 40 px make each section 400 px long without its header, twice the 200 px window, so
// the second header can be scrolled right to the top.
View::Groups twoGroups()
{
    QList<int> first;
    QList<int> second;
    for (int i = 0; i < 10; ++i) {
        first.append(i);
        second.append(100 + i);
    }
    return { { QStringLiteral("Monday"), first }, { QStringLiteral("Tuesday"), second } };
}

QWidget* header(const std::pair<QString, QList<int>>& group, QWidget* parent)
{
    auto* label = new QLabel(group.first, parent);
    label->setObjectName(QStringLiteral("header_") + group.first);
    return label;
}

QWidget* item(const int& value, QWidget* parent)
{
    auto* label = new QLabel(QString::number(value), parent);
    label->setFixedHeight(40);
    return label;
}

} // namespace

class TestGroupedListView : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void noneShowsTheBusyIndicatorAndEmptyTheNoRecordsText()
    {
        View view(std::nullopt, header, item);
        view.resize(300, 200);
        view.show();
        // isVisible needs every ancestor shown as well, so the view is shown before either state
        // is checked.
        QVERIFY(view.findChild<QProgressBar*>(QStringLiteral("grouped_list_loading"))->isVisible());
        view.setGroups(View::Groups {});
        QVERIFY(view.findChild<QLabel*>(QStringLiteral("no_records_message"))->isVisible());
    }

    void theFirstHeaderStaysPinnedUntilTheSecondReachesIt()
    {
        View view(twoGroups(), header, item);
        view.resize(300, 200);
        view.show();
        QCoreApplication::processEvents();
        PinnedSectionsView& list = view.list();
        QScrollBar* bar = list.verticalScrollBar();
        // Taken before scrolling: as a scroll value it brings the second header exactly to the top
        // of the viewport.
        const int secondTop = list.sectionHeader(1)->y();
        bar->setValue(100);
        QCOMPARE(list.pinnedSection(), 0);
        QVERIFY(list.pinnedHeader() && list.pinnedHeader()->isVisible());
        QCOMPARE(list.pinnedHeader()->y(), 0);
        // The second header 20 px below the top pushes the pinned one up by 28.
        bar->setValue(secondTop - 20);
        QCOMPARE(list.pinnedSection(), 0);
        // This holds for a header 48 px high: 20 - 48 = -28.
        QCOMPARE(list.pinnedHeader()->y(), -28);
        bar->setValue(secondTop + 10);
        QCOMPARE(list.pinnedSection(), 1);
        QCOMPARE(qobject_cast<QLabel*>(list.pinnedHeader())->text(), QStringLiteral("Tuesday"));
        QCOMPARE(list.pinnedHeader()->y(), 0);
    }

    void aThousandItemsBuildOnlyNearTheViewport()
    {
        View::Groups groups;
        for (int g = 0; g < 20; ++g) {
            QList<int> items;
            for (int i = 0; i < 50; ++i)
                items.append(g * 50 + i);
            groups.append({ QStringLiteral("Day %1").arg(g), items });
        }
        // Declared before the view, so it outlives the builder that holds a reference to it.
        int itemsBuilt = 0;
        View view(groups, header, [&itemsBuilt](const int& value, QWidget* parent) {
            ++itemsBuilt;
            return item(value, parent);
        });
        view.resize(300, 400);
        view.show();
        QCoreApplication::processEvents();
        PinnedSectionsView& list = view.list();
        // Rows of 40 px that fit the viewport and the overscan above and below it, plus two for
        // rows cut at the ends.
        const int nearby = (list.viewport()->height() + 2 * PinnedSectionsView::overscanPixels) / 40 + 2;
        QVERIFY2(list.builtItemCount() <= nearby, qPrintable(QString::number(list.builtItemCount())));
        // Counts builder calls, including any for widgets since dropped, so the bound is looser
        // than for the widgets present, yet must not grow with the list.
        QVERIFY(itemsBuilt < 3 * nearby);

        QTest::keyClick(list.verticalScrollBar(), Qt::Key_End);
        QCoreApplication::processEvents();
        QVERIFY(list.builtItemCount() <= nearby);
        QWidget* last = list.itemWidget(19, 49);
        QVERIFY(last);
        QCOMPARE(qobject_cast<QLabel*>(last)->text(), QStringLiteral("999"));
        // QRect::bottom() is top + height - 1, so an item flush with the lower edge ends at the
        // viewport's height - 1.
        const QRect lastInView(last->mapTo(list.viewport(), QPoint()), last->size());
        QCOMPARE(lastInView.bottom(), list.viewport()->height() - 1);
        QVERIFY(list.pinnedHeader() && list.pinnedHeader()->isVisible());
        // The last section's items alone take 50 * 40 = 2000 px, so at the end its own header is
        // far above the view and only the pinned one can show.
        QCOMPARE(qobject_cast<QLabel*>(list.pinnedHeader())->text(), QStringLiteral("Day 19"));
    }

    void withoutStickyHeadersNothingIsPinned()
    {
        View view(twoGroups(), header, item, {}, false);
        view.resize(300, 200);
        view.show();
        QCoreApplication::processEvents();
        // The same offset at which the sticky list above shows its first header pinned.
        view.list().verticalScrollBar()->setValue(100);
        QVERIFY(!view.list().pinnedHeader() || !view.list().pinnedHeader()->isVisible());
    }
};

QTEST_MAIN(TestGroupedListView)
#include "test_grouped_list_view.moc"
