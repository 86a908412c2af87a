#include "foundation/app_shared_preferences.h"
#include "foundation/time_service.h"
#include "support/foundation/fake_clock.h"
#include "widgets/layout/highlight_grid_view.h"

#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>

using namespace zentavo;

namespace {
const qint64 nowMs = 1'772'900'000'000;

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

    std::unique_ptr<HighlightGridView<Item>> grid()
    {
        typename HighlightGridView<Item>::Params params;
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
        time_.reset();
        clock_.reset();
    }

    void onlyItemsYoungerThanTheWindowShine()
    {
        auto view = grid();
        view->setItems({ { "a", 9'900 }, { "b", 10'000 }, { "c", -5'000 }, { "d", 60'000 } });
        QCOMPARE(shining(*view, 4), QList<bool>({ true, false, true, false }));
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        view->grab().save(QStringLiteral("/tmp/tk_highlight_grid.png"));
    }

    void aShortRowKeepsTheColumnsWidths()
    {
        auto view = grid();
        view->setItems({ { "a", 60'000 } });
        view->widget()->layout()->activate();
        QVERIFY(view->cell(0)->width() <= view->viewport()->width() / 2);
    }

    void anItemShinesOncePerStayInTheList()
    {
        auto view = grid();
        view->setItems({ { "a", 1'000 }, { "b", 60'000 } });
        QVERIFY(view->isShining(0));
        view->setItems({ { "a", 1'000 }, { "b", 60'000 } });
        QVERIFY(!view->isShining(0));
        view->setItems({ { "b", 60'000 } });
        view->setItems({ { "b", 60'000 }, { "a", 2'000 } });
        QCOMPARE(shining(*view, 2), QList<bool>({ false, true }));
    }

    void twoNewItemsOfOneIdShineOnce()
    {
        auto view = grid();
        view->setItems({ { "a", 1'000 }, { "a", 2'000 } });
        QCOMPARE(shining(*view, 2), QList<bool>({ true, false }));
    }

    void theShineSweepsThenFadesAndEnds()
    {
        QCOMPARE(HighlightShine::bandCentre(0), -1.5);
        QCOMPARE(HighlightShine::bandCentre(0.7), 10.5);
        QCOMPARE(HighlightShine::bandOpacity(0.7), 1.0);
        QCOMPARE(HighlightShine::bandOpacity(1.0), 0.0);
        auto view = grid();
        view->setItems({ { "a", 0 } });
        QVERIFY(view->isShining(0));
        clock_->advance(2'000);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!view->isShining(0));
    }
};

QTEST_MAIN(TestHighlightGridView)
#include "test_highlight_grid_view.moc"
