/*
 * Checks the base class of the screens and the matching store: how they start, copy values from
 * the shared holder, ask for a render and let go on dispose(). A change made through updState()
 * runs at once when the program is idle and waits while it is busy; the render itself comes with a
 * later turn of the event loop. Tests therefore run events before they count renders. Two small
 * screens stand in for real ones: one reports whether it has loaded, the other replaces its fields
 * at every build to test the focus.
 */
#include "foundation/app_shared_preferences.h"
#include "foundation/time_service.h"
#include "foundation/ui_busy.h"
#include "foundation/uncaught_error_registry.h"
#include "hub/global_data_holder.h"
#include "widgets/state/base_state.h"
#include "widgets/state/base_store.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <memory>
#include <stdexcept>

using namespace zentavo;

namespace {

// A screen that shows a loading text until its data is in, then its content.
class ProbeScreen : public BaseState {
public:
    // With failPostInit set, loading throws, and the screen should stay at its loading text.
    explicit ProbeScreen(GlobalDataHolder* holder, bool failPostInit = false)
        : BaseState(holder)
        , failPostInit_(failPostInit)
    {
        auto* layout = new QVBoxLayout(this);
        label_ = new QLabel(QStringLiteral("loading"), this);
        layout->addWidget(label_);
    }
    QString shown() const { return label_->text(); }
    int builds = 0;

protected:
    QCoro::Task<void> postInit() override
    {
        if (failPostInit_)
            throw std::runtime_error("no data");
        // This makes the function a coroutine, so the exception above is kept in the returned task
        // and reaches whoever awaits it.
        co_return;
    }
    void build() override
    {
        ++builds;
        // The text depends on initialised(), so a build that came before loading was done would
        // still show "loading".
        label_->setText(initialised() ? QStringLiteral("content") : QStringLiteral("loading"));
    }

private:
    bool failPostInit_;
    QLabel* label_;
};

// A form that builds its fields again on every change, as an editor does when an error line
// comes or goes: each typed key replaces the name field, and "add" a row that wants the focus.
class RebuildingForm : public BaseState {
public:
    explicit RebuildingForm(GlobalDataHolder* holder)
        : BaseState(holder)
    {
        column_ = new QVBoxLayout(this);
        // This field lies outside the box that is rebuilt. It lives on through every build and
        // would catch keys that lost their own field.
        auto* other = new QLineEdit(this);
        other->setObjectName(QStringLiteral("other"));
        column_->addWidget(other);
    }
    QString name;
    QStringList rows;
    bool focusNewRow = false;

    QLineEdit* field(const QString& objectName) const { return findChild<QLineEdit*>(objectName); }

protected:
    void build() override
    {
        // Deleted at once, not later, so that findChild() cannot meet an old field with the same
        // name. At the first build the pointer is null and this does nothing.
        delete box_;
        box_ = new QWidget;
        box_->setObjectName(QStringLiteral("form_box"));
        auto* inner = new QVBoxLayout(box_);
        auto* edit = new QLineEdit(name, box_);
        edit->setObjectName(QStringLiteral("name"));
        // textEdited comes from typing only, so filling a new field with text from code does not
        // set off another build.
        connect(edit, &QLineEdit::textEdited, this,
            [this](const QString& typed) { updState([this, typed] { name = typed; }); });
        inner->addWidget(edit);
        for (int i = 0; i < rows.size(); ++i) {
            auto* row = new QLineEdit(rows.at(i), box_);
            row->setObjectName(QStringLiteral("row"));
            // The index is copied into the lambda and stays right until the next build, which
            // makes new rows with new connections.
            connect(row, &QLineEdit::textEdited, this,
                [this, i](const QString& typed) { updState([this, i, typed] { rows[i] = typed; }); });
            inner->addWidget(row);
            // Only the last row asks for the focus, being the one just added.
            if (focusNewRow && i == rows.size() - 1)
                focusAfterBuild(row);
        }
        // Cleared after use; otherwise every later build would pull the focus back to the last
        // row.
        focusNewRow = false;
        // The layout gives the box its parent here, so the form owns it from now on.
        column_->addWidget(box_);
    }

private:
    QVBoxLayout* column_;
    QPointer<QWidget> box_;
};

// Types as a keyboard does: each key to whatever holds the focus, the program running between.
bool keyIn(const QString& text)
{
    // The focus is looked up again for each key, because the key before may have replaced the
    // field. If nothing holds the focus the result is false, so a lost focus fails the test
    // instead of dropping keys unseen.
    for (const QChar c : text) {
        QWidget* focused = QApplication::focusWidget();
        if (!focused)
            return false;
        QTest::keyClick(focused, c.toLatin1());
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
    return true;
}

} // namespace

class TestBaseState : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<AppSharedPreferences> prefs_;
    std::unique_ptr<TimeService> time_;
    std::unique_ptr<GlobalDataHolder> holder_;

    // Shows the screen and lets its first render pass.
    void showSettled(ProbeScreen& screen)
    {
        screen.show();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

private Q_SLOTS:
    void init()
    {
        // A new folder for each test, so stored preferences do not carry over from one to the
        // next.
        dir_ = std::make_unique<QTemporaryDir>();
        prefs_ = std::make_unique<AppSharedPreferences>();
        prefs_->initialize(dir_->path());
        time_ = std::make_unique<TimeService>(*prefs_);
        holder_ = std::make_unique<GlobalDataHolder>(*time_, *prefs_);
    }
    void cleanup()
    {
        // Goes first: a test's handler refers to a list on that test's stack, which is gone by
        // now.
        UncaughtErrorRegistry::setHandler({});
        // The holder was built from the other two, so it goes before them.
        holder_.reset();
        time_.reset();
        prefs_.reset();
    }

    void showingStartsTheScreenAndShowsItsContent()
    {
        ProbeScreen screen(holder_.get());
        // Before it is shown, the screen has not been built and has the label from its
        // constructor.
        QCOMPARE(screen.shown(), QStringLiteral("loading"));
        showSettled(screen);
        QVERIFY(screen.initialised());
        QCOMPARE(screen.shown(), QStringLiteral("content"));
        // Going from the loading text to the content takes a single render.
        QCOMPARE(screen.renderCount(), 1);
    }

    // A field built again under the typing hand keeps the focus and the cursor: the second
    // row's text goes on where it was, and nothing lands in another field.
    void theFocusStaysInAFieldThatIsBuiltAgain()
    {
        RebuildingForm form(holder_.get());
        form.rows = { QStringLiteral("Leash"), QStringLiteral("Bags") };
        form.show();
        // The focus widget is that of the active window, so keys sent before this would find none.
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        form.field(QStringLiteral("name"))->setFocus();
        // Twelve keys mean twelve new name fields, so the focus has to be carried over each time.
        QVERIFY(keyIn(QStringLiteral("Walk the dog")));
        QCOMPARE(form.name, QStringLiteral("Walk the dog"));
        QCOMPARE(QApplication::focusWidget(), form.field(QStringLiteral("name")));
        // Fetched only now, because the typing above replaced the earlier rows and left old
        // pointers dangling.
        QList<QLineEdit*> rows = form.findChildren<QLineEdit*>(QStringLiteral("row"));
        QCOMPARE(rows.size(), qsizetype(2));
        rows.at(1)->setFocus();
        // The cursor stands between "Ba" and "gs". A new field puts its cursor at the end, so
        // without restoring it x would still land right, but y would come last and give "Baxgsy".
        rows.at(1)->setCursorPosition(2);
        QVERIFY(keyIn(QStringLiteral("xy")));
        QCOMPARE(form.rows, QStringList({ QStringLiteral("Leash"), QStringLiteral("Baxygs") }));
        QCOMPARE(form.field(QStringLiteral("other"))->text(), QString());
        QCOMPARE(form.name, QStringLiteral("Walk the dog"));
    }

    // A build that names the field to type in next gives it the focus, over the one that had it.
    void aBuildCanHandTheFocusToANewField()
    {
        RebuildingForm form(holder_.get());
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        // The name field holds the focus first, so the new row has to win against a field that
        // would otherwise keep it.
        form.field(QStringLiteral("name"))->setFocus();
        form.updState([&form] {
            form.rows.append(QString());
            form.focusNewRow = true;
        });
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QVERIFY(keyIn(QStringLiteral("Ball")));
        QCOMPARE(form.rows, QStringList({ QStringLiteral("Ball") }));
        QCOMPARE(form.name, QString());
    }

    void mirrorsRenderOnlyOnChange_data()
    {
        // The first column picks a case of the switch below, the second is how many renders it
        // should add.
        QTest::addColumn<int>("change");
        QTest::addColumn<int>("renders");
        QTest::newRow("manager false again") << 0 << 0;
        QTest::newRow("manager true") << 1 << 1;
        QTest::newRow("super-admin false while the mirror is false") << 2 << 0;
        QTest::newRow("same account") << 3 << 0;
        QTest::newRow("other account") << 4 << 1;
        QTest::newRow("account to none") << 5 << 1;
    }
    void mirrorsRenderOnlyOnChange()
    {
        QFETCH(int, change);
        QFETCH(int, renders);
        // Set before the screen exists, so the screen must pick up a value that is already there.
        holder_->accountId().add(QStringLiteral("acc-1"));
        ProbeScreen screen(holder_.get());
        showSettled(screen);
        QCOMPARE(screen.accountId(), QStringLiteral("acc-1"));
        QVERIFY(!screen.isSuperAdmin());
        // Taken after the start has settled, so the first render does not count.
        const int before = screen.renderCount();
        switch (change) {
        case 0:
            holder_->isManager().add(false);
            break;
        case 1:
            holder_->isManager().add(true);
            break;
        case 2:
            holder_->isSuperAdmin().add(false);
            break;
        case 3:
            holder_->accountId().add(QStringLiteral("acc-1"));
            break;
        case 4:
            holder_->accountId().add(QStringLiteral("acc-2"));
            break;
        case 5:
            // Having no account is a value of its own, so going from "acc-1" to none is a change
            // and renders.
            holder_->accountId().add(std::nullopt);
            break;
        }
        QCoreApplication::processEvents();
        QCOMPARE(screen.renderCount() - before, renders);
    }

    void severalRequestsInOneTurnRenderOnce()
    {
        ProbeScreen screen(holder_.get());
        showSettled(screen);
        const int before = screen.renderCount();
        QStringList ran;
        screen.updState([&] { ran << "a"; });
        screen.updState([&] { ran << "b"; });
        screen.updState();
        // Changes run at once while idle, in call order.
        QCOMPARE(ran, QStringList({ "a", "b" }));
        QCoreApplication::processEvents();
        // Three requests, one of them without a change, share one render.
        QCOMPARE(screen.renderCount() - before, 1);
    }

    void aRequestDuringARebuildRunsOnceAfterIt()
    {
        ProbeScreen screen(holder_.get());
        showSettled(screen);
        int ran = 0;
        {
            // While this object lives the program counts as busy, and the change is held back
            // until the scope has ended.
            const UiBusy::Scope busy;
            screen.updState([&] { ++ran; });
            QCOMPARE(ran, 0);
        }
        QTRY_COMPARE(ran, 1);
        QCoreApplication::processEvents();
        // Looked at once more after another turn, since the wait above would not notice a second
        // run.
        QCOMPARE(ran, 1);
    }

    void aDeferredRequestNeverRunsAfterTheScreenClosed()
    {
        ProbeScreen screen(holder_.get());
        showSettled(screen);
        int ran = 0;
        {
            const UiBusy::Scope busy;
            screen.updState([&] { ++ran; });
            // Disposed while the request is still waiting, so the request outlives the screen's
            // active life.
            screen.dispose();
        }
        // Wait until the queue is empty; otherwise a count of 0 could just mean that the request
        // had not had its turn.
        QTRY_COMPARE(UiBusy::pendingCount(), 0);
        QCoreApplication::processEvents();
        QCOMPARE(ran, 0);
        // A disposed screen drops a change even when the program is idle.
        screen.updState([&] { ++ran; });
        QCOMPARE(ran, 0);
    }

    void afterDisposeTheHolderNoLongerReachesTheScreen()
    {
        ProbeScreen screen(holder_.get());
        showSettled(screen);
        screen.dispose();
        holder_->isManager().add(true);
        holder_->accountId().add(QStringLiteral("acc-9"));
        // Both copies keep the values they had at dispose().
        QVERIFY(!screen.isManager());
        QVERIFY(!screen.accountId());
        // The screen was the only listener here, so 0 means that it has taken itself off the list.
        QCOMPARE(holder_->isManager().listenerCount(), 0);
    }

    void aFailingPostInitKeepsTheLoadingViewAndIsReportedOnce()
    {
        QStringList reports;
        UncaughtErrorRegistry::setHandler([&](std::exception_ptr error, const QString&) {
            reports << UncaughtErrorRegistry::describe(error);
        });
        ProbeScreen screen(holder_.get(), true);
        showSettled(screen);
        QVERIFY(!screen.initialised());
        QCOMPARE(screen.shown(), QStringLiteral("loading"));
        // Comparing the whole list also catches a second report of the same error.
        QCOMPARE(reports, QStringList({ "no data" }));
    }

    void storeMirrorsAndSignalsChanges()
    {
        // Added before the store exists, so the store must read it at the start; the signal count
        // begins after that.
        holder_->isManager().add(true);
        BaseStore store(*holder_);
        QVERIFY(store.isManager());
        QSignalSpy changed(&store, &BaseStore::changed);
        holder_->isSuperAdmin().add(true);
        // No value reads as false, so after the true above this is a change and is signalled.
        holder_->isSuperAdmin().add(std::nullopt);
        holder_->accountId().add(QStringLiteral("a"));
        QCOMPARE(changed.count(), 3);
        QCOMPARE(changed.at(0).at(0).toString(), QStringLiteral("_BaseStore.isSuperAdmin"));
        QCOMPARE(changed.at(2).at(0).toString(), QStringLiteral("_BaseStore.accountId"));
        QVERIFY(!store.isSuperAdmin());
        store.dispose();
        holder_->accountId().add(QStringLiteral("b"));
        // After dispose() the store keeps its last value and does not follow the holder to "b".
        QCOMPARE(store.accountId(), QStringLiteral("a"));
    }
};

QTEST_MAIN(TestBaseState)
#include "test_base_state.moc"
