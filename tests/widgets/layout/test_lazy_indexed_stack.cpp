/*
 * Checks that a page's factory runs when its index is first shown and not again afterwards. The
 * factories append their index to the shared built_ list, which init() empties before each test
 * function, so the list gives the order of building.
 */
#include "widgets/layout/lazy_indexed_stack.h"

#include <QLabel>
#include <QTest>

using namespace zentavo;

class TestLazyIndexedStack : public QObject {
    Q_OBJECT

    QList<int> built_;

    QList<LazyIndexedStack::PageFactory> pages(int count)
    {
        QList<LazyIndexedStack::PageFactory> result;
        for (int i = 0; i < count; ++i)
            result.append([this, i](QWidget* parent) {
                built_.append(i);
                return new QLabel(QStringLiteral("Page %1").arg(i), parent);
            });
        return result;
    }

private Q_SLOTS:
    void init() { built_.clear(); }

    void pagesAreBuiltOnFirstShowAndKept()
    {
        LazyIndexedStack stack(pages(3), 0);
        QCOMPARE(built_, QList<int>({ 0 }));
        QWidget* first = stack.page(0);
        stack.setIndex(2);
        QCOMPARE(built_, QList<int>({ 0, 2 }));
        QVERIFY(!stack.page(1));
        QCOMPARE(stack.page(0), first);
        stack.setIndex(0);
        // Going back to page 0 adds nothing to the list, and the pointer taken before still
        // matches: hiding a page did not destroy it.
        QCOMPARE(built_, QList<int>({ 0, 2 }));
        QCOMPARE(stack.page(0), first);
        stack.setIndex(1);
        QCOMPARE(built_, QList<int>({ 0, 2, 1 }));
    }

    void fewerPagesForgetTheIndexesThatNoLongerExist()
    {
        LazyIndexedStack stack(pages(3), 2);
        // With 2 and then 0 shown, the shorter list must drop index 2 and add the new current
        // index 1.
        stack.setIndex(0);
        stack.setPages(pages(2), 1);
        QCOMPARE(stack.shownIndexes(), QSet<int>({ 0, 1 }));
        QVERIFY(!stack.page(2));
    }
};

QTEST_MAIN(TestLazyIndexedStack)
#include "test_lazy_indexed_stack.moc"
