#include "widgets/layout/lazy_card_column.h"

#include <QLabel>
#include <QPointer>
#include <QScrollBar>
#include <QTest>

using namespace zentavo;

namespace {

QStringList numbered(int count, const QString& prefix = QStringLiteral("c"))
{
    QStringList ids;
    for (int i = 0; i < count; ++i)
        ids.append(prefix + QString::number(i));
    return ids;
}

void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A shown column 300 px tall whose cards are labels named after their ids, 50 px high unless
// `heightOf` says otherwise; it counts what it builds.
struct Column {
    explicit Column(std::function<int(const QString&)> heightOf = {})
        : view(
            [this, heightOf](const QString& id, QWidget* parent) {
                ++builds;
                auto* card = new QLabel(id, parent);
                card->setObjectName(id);
                card->setFixedHeight(heightOf ? heightOf(id) : 50);
                return card;
            },
            QMargins(8, 8, 8, 8), 10)
    {
        view.resize(240, 300);
        view.show();
    }
    // The built cards' tops in the content, in the order of the ids.
    QList<int> builtTops() const
    {
        QList<int> tops;
        for (const QString& id : view.ids()) {
            if (QWidget* card = view.card(id))
                tops.append(card->y());
        }
        return tops;
    }

    int builds = 0;
    LazyCardColumn view;
};

} // namespace

// The column of mode cards on a member's page: built near the view, kept across lists.
class TestLazyCardColumn : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // 100 cards of 60 px a step in a 300 px view: the five in view and one beyond are built;
    // scrolling builds the ones it reaches and keeps those it leaves.
    void buildsOnlyNearTheViewAndMoreAsItScrolls()
    {
        Column column;
        column.view.setIds(numbered(100));
        settle();
        QCOMPARE(column.view.builtCount(), 6);
        QVERIFY(column.view.card(QStringLiteral("c5")));
        QVERIFY(!column.view.card(QStringLiteral("c6")));
        QCOMPARE(column.view.widget()->height(), 8 + 100 * 60 - 10 + 8);
        column.view.verticalScrollBar()->setValue(8 + 50 * 60);
        settle();
        for (const char* id : { "c49", "c50", "c54", "c55" })
            QVERIFY2(column.view.card(QString::fromLatin1(id)), id);
        QVERIFY(!column.view.card(QStringLiteral("c48")));
        QVERIFY(!column.view.card(QStringLiteral("c56")));
        QCOMPARE(column.view.card(QStringLiteral("c50"))->geometry(),
            QRect(8, 8 + 50 * 60, column.view.viewport()->width() - 16, 50));
        // The first screen's cards stay.
        QVERIFY(column.view.card(QStringLiteral("c0")));
        QCOMPARE(column.view.builtCount(), 6 + 7);
        QCOMPARE(column.builds, column.view.builtCount());
    }

    // A new list keeps every listed card not named as changed, moved to its place; a changed
    // one is built again, a gone one goes and a new one on top is built.
    void newListBuildsOnlyWhatItChanged()
    {
        Column column;
        column.view.setIds(numbered(4));
        settle();
        QPointer<QWidget> kept = column.view.card(QStringLiteral("c0"));
        QPointer<QWidget> changed = column.view.card(QStringLiteral("c1"));
        QPointer<QWidget> gone = column.view.card(QStringLiteral("c3"));
        QCOMPARE(column.builds, 4);
        column.view.setIds(
            { QStringLiteral("n"), QStringLiteral("c0"), QStringLiteral("c1"), QStringLiteral("c2") },
            { QStringLiteral("c1") });
        settle();
        QCOMPARE(column.builds, 4 + 2);
        QVERIFY(kept);
        QCOMPARE(column.view.card(QStringLiteral("c0")), kept.data());
        QCOMPARE(kept->y(), 8 + 60);
        QVERIFY(!changed);
        QVERIFY(column.view.card(QStringLiteral("c1")));
        QVERIFY(!gone);
        QCOMPARE(column.builtTops(), (QList<int> { 8, 8 + 60, 8 + 120, 8 + 180 }));
        column.view.rebuildAll();
        settle();
        QVERIFY(!kept);
        QCOMPARE(column.builds, 4 + 2 + 4);
    }

    // Cards of differing heights under a wrapped head lie end to end wherever the view is,
    // also once a built card grows; the end of the list is the end of its last card.
    void differingHeightsLieEndToEnd()
    {
        Column column([](const QString& id) { return 30 + id.mid(1).toInt() % 4 * 25; });
        auto* head = new QLabel(QString(QStringLiteral("a notice that wraps ")).repeated(8));
        head->setWordWrap(true);
        column.view.setHead(head);
        column.view.setIds(numbered(60));
        settle();
        QScrollBar* bar = column.view.verticalScrollBar();
        const auto endToEnd = [&column] {
            QWidget* last = nullptr;
            for (const QString& id : column.view.ids()) {
                QWidget* card = column.view.card(id);
                // Two cards built one after the other: 10 px apart.
                if (card && last && card->y() != last->geometry().bottom() + 1 + 10)
                    return false;
                last = card;
            }
            return true;
        };
        for (int value : { 0, bar->maximum() / 2, bar->maximum(), 40 }) {
            bar->setValue(value);
            settle();
            QVERIFY2(endToEnd(), qPrintable(QString::number(value)));
        }
        QCOMPARE(column.view.card(QStringLiteral("c0"))->y(), head->geometry().bottom() + 1 + 10);
        bar->setValue(bar->maximum());
        settle();
        QCOMPARE(column.view.card(QStringLiteral("c59"))->geometry().bottom() + 1 + 8,
            column.view.widget()->height());
        QWidget* grown = column.view.card(QStringLiteral("c57"));
        grown->setFixedHeight(grown->height() + 40);
        settle();
        QVERIFY(endToEnd());
        QCOMPARE(column.view.card(QStringLiteral("c59"))->geometry().bottom() + 1 + 8,
            column.view.widget()->height());
    }
};

QTEST_MAIN(TestLazyCardColumn)
#include "test_lazy_card_column.moc"
