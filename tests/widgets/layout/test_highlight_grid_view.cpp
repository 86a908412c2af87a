/*
 * Checks which cells of a HighlightGridView shine as new, which cells survive a new list, and how
 * many are built at all. A fake clock and a time service are made afresh for each test, and grid()
 * builds a shown view whose items are dated back from the clock's starting time. A test then calls
 * setItems, perhaps several times on one view, and reads cells by their place in the list. No test
 * waits in real time for a shine to end; the clock is moved instead.
 */
#include "foundation/app_shared_preferences.h"
#include "foundation/time_service.h"
#include "support/foundation/fake_clock.h"
#include "widgets/layout/highlight_grid_view.h"

#include <QLabel>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>

using namespace zentavo;

namespace {
// Both the fake clock's start and the origin of the items' ages, so an age of 1'000 means one
// second old when a test begins.
const qint64 nowMs = 1'772'900'000'000;

// The age is turned into a fixed timestamp by grid(); a negative one puts the item in the future.
struct Item {
    QString id;
    qint64 ageMs;
};
} // namespace

class TestHighlightGridView : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    AppSharedPreferences prefs_;
    std::unique_ptr<FakeClock> clock_;
    std::unique_ptr<TimeService> time_;

    // Tests keep the returned view in a local, so it is gone before cleanup() destroys the time
    // service it was given. Without `sameItem` the view gets an empty function.
    std::unique_ptr<HighlightGridView<Item>> grid(std::function<bool(const Item&, const Item&)> sameItem = {})
    {
        typename HighlightGridView<Item>::Params params;
        params.sameItem = std::move(sameItem);
        params.itemBuilder = [](const Item& item, QWidget* parent) { return new QLabel(item.id, parent); };
        params.idOf = [](const Item& item) { return item.id; };
        params.timeOf
            = [](const Item& item) { return Timestamp::fromMillisecondsSinceEpoch(nowMs - item.ageMs); };
        auto view = std::make_unique<HighlightGridView<Item>>(params, *time_);
        view->resize(400, 600);
        view->show();
        return view;
    }

    static QList<bool> shining(const HighlightGridView<Item>& view, int count)
    {
        QList<bool> result;
        for (int i = 0; i < count; ++i)
            result.append(view.isShining(i));
        return result;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        prefs_.initialize(dir_.path());
    }
    void init()
    {
        clock_ = std::make_unique<FakeClock>(nowMs);
        time_ = std::make_unique<TimeService>(prefs_);
    }
    void cleanup()
    {
        // The reverse of the order in init(), so the clock is there for the service's whole life.
        time_.reset();
        clock_.reset();
    }

    void onlyItemsYoungerThanTheWindowShine()
    {
        auto view = grid();
        // The window is ten seconds and its end is excluded: 9'900 shines and 10'000 does not. An
        // item dated five seconds ahead counts as young.
        view->setItems({ { "a", 9'900 }, { "b", 10'000 }, { "c", -5'000 }, { "d", 60'000 } });
        QCOMPARE(shining(*view, 4), QList<bool>({ true, false, true, false }));
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        view->grab().save(QStringLiteral("/tmp/tk_highlight_grid.png"));
    }

    void aShortRowKeepsTheColumnsWidths()
    {
        auto view = grid();
        view->setItems({ { "a", 60'000 } });
        // Two columns fit in 400 px, and a lone item must not stretch over both.
        QVERIFY(view->cell(0)->width() <= view->viewport()->width() / 2);
    }

    void anItemShinesOncePerStayInTheList()
    {
        auto view = grid();
        view->setItems({ { "a", 1'000 }, { "b", 60'000 } });
        QVERIFY(view->isShining(0));
        // Still only one second old, but its id was in the previous list, so it does not shine
        // again.
        view->setItems({ { "a", 1'000 }, { "b", 60'000 } });
        QVERIFY(!view->isShining(0));
        // Leaving the list makes the view forget "a"; on its return it counts as new and, at two
        // seconds old, shines.
        view->setItems({ { "b", 60'000 } });
        view->setItems({ { "b", 60'000 }, { "a", 2'000 } });
        QCOMPARE(shining(*view, 2), QList<bool>({ false, true }));
    }

    void twoNewItemsOfOneIdShineOnce()
    {
        auto view = grid();
        // Both are young enough, but the first takes the shine for their shared id.
        view->setItems({ { "a", 1'000 }, { "a", 2'000 } });
        QCOMPARE(shining(*view, 2), QList<bool>({ true, false }));
    }

    // A new list keeps the cells of unchanged items (also where they moved up), builds the
    // changed and new ones, lays them out in the list's order, and lets the removed go.
    void aNewListKeepsTheCellsOfUnchangedItems()
    {
        // The age is part of the comparison, so an item with the same id and another age counts as
        // changed.
        auto view = grid([](const Item& a, const Item& b) { return a.id == b.id && a.ageMs == b.ageMs; });
        view->setItems({ { "a", 60'000 }, { "b", 60'000 }, { "c", 60'000 }, { "d", 60'000 } });
        const QList<QWidget*> first { view->cell(0), view->cell(1), view->cell(2), view->cell(3) };
        // QPointers turn null when their widget is destroyed, which shows below that the old cells
        // of "b" and "c" are really gone.
        const QPointer<QWidget> removed = first.at(1);
        const QPointer<QWidget> changed = first.at(2);
        // "a" stays at 0, "c" is rebuilt at 1 for its new age, "d" moves from 3 to 2 with its
        // cell, and "e" is new at 3.
        view->setItems({ { "a", 60'000 }, { "c", 70'000 }, { "d", 60'000 }, { "e", 60'000 } });
        QCOMPARE(view->count(), 4);
        QCOMPARE(view->cell(0), first.at(0));
        QVERIFY(view->cell(1) != changed.data());
        QCOMPARE(qobject_cast<QLabel*>(view->cell(1))->text(), QStringLiteral("c"));
        QCOMPARE(view->cell(2), first.at(3));
        QCOMPARE(qobject_cast<QLabel*>(view->cell(3))->text(), QStringLiteral("e"));
        // Two to a row: place 2 starts the second row under place 0, and place 3 stands to its
        // right.
        QCOMPARE(view->cell(2)->x(), view->cell(0)->x());
        QVERIFY(view->cell(2)->y() > view->cell(1)->y());
        QCOMPARE(view->cell(3)->y(), view->cell(2)->y());
        QVERIFY(view->cell(3)->x() > view->cell(2)->x());
        // Deferred deletions normally wait for the event loop, so they are delivered by hand
        // before the pointers are checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!removed);
        QVERIFY(!changed);

        // The same list again keeps every cell.
        view->setItems({ { "a", 60'000 }, { "c", 70'000 }, { "d", 60'000 }, { "e", 60'000 } });
        QCOMPARE(view->cell(2), first.at(3));
        QCOMPARE(view->count(), 4);
    }

    // A long list makes the cells near the view only, more as it scrolls; a new item made
    // once scrolled into view still shines, and a kept item keeps its cell wherever it is.
    void aLongListMakesOnlyTheCellsNearTheView()
    {
        auto view = grid([](const Item& a, const Item& b) { return a.id == b.id && a.ageMs == b.ageMs; });
        QList<Item> items;
        for (int i = 0; i < 100; ++i)
            items.append({ QString::number(i), i == 90 ? 1'000 : 60'000 });
        view->setItems(items);
        QCOMPARE(view->count(), 100);
        // 600 px of 128 px rows, two to a row: five rows in view and one below.
        QVERIFY(view->builtCount() >= 8 && view->builtCount() <= 12);
        QVERIFY(view->cell(0));
        QVERIFY(!view->cell(90));
        // Young enough to shine, but without a cell there is nothing shining yet.
        QVERIFY(!view->isShining(90));
        // The content is as high as all 50 rows from the start, so the scroll bar covers the whole
        // list though few cells exist.
        QVERIFY(view->widget()->height() >= 50 * 120);

        view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
        QVERIFY(view->cell(99));
        QCOMPARE(qobject_cast<QLabel*>(view->cell(99))->text(), QStringLiteral("99"));
        QVERIFY(view->isShining(90));
        QCOMPARE(view->cell(98)->y(), view->cell(99)->y());
        QVERIFY(view->cell(99)->x() > view->cell(98)->x());
        QVERIFY(view->cell(99)->y() > view->cell(0)->y());
        // Cell 0 is still there after the jump to the end, so built cells are kept, while those in
        // the stretch jumped over are mostly not made.
        QVERIFY(view->builtCount() < 40);

        const QPointer<QWidget> first = view->cell(0);
        const QPointer<QWidget> last = view->cell(99);
        // Each later item moves up one place: 99 becomes 98 and so changes to the left column, and
        // the shining 90 becomes 89.
        items.removeAt(1);
        view->setItems(items);
        QCOMPARE(view->cell(0), first.data());
        QCOMPARE(view->cell(98), last.data());
        QCOMPARE(view->cell(98)->x(), view->cell(0)->x());
        // The new item's kept cell, one place up, goes on shining.
        QVERIFY(view->isShining(89));
    }

    void theShineSweepsThenFadesAndEnds()
    {
        // By 0.7 the band has gone from -1.5 to 10.5 and is still fully opaque; what is left of
        // the run takes its opacity to 0.
        QCOMPARE(HighlightShine::bandCentre(0), -1.5);
        QCOMPARE(HighlightShine::bandCentre(0.7), 10.5);
        QCOMPARE(HighlightShine::bandOpacity(0.7), 1.0);
        QCOMPARE(HighlightShine::bandOpacity(1.0), 0.0);
        auto view = grid();
        view->setItems({ { "a", 0 } });
        QVERIFY(view->isShining(0));
        // At two seconds old the item is still within the ten-second window, so it is the shine
        // running out that ends it, not the item's age.
        clock_->advance(2'000);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!view->isShining(0));
    }
};

QTEST_MAIN(TestHighlightGridView)
#include "test_highlight_grid_view.moc"
