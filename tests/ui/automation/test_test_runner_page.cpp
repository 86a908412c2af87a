/*
 * Opens the runner page on a test store that reads the rig's staff store, and checks the tests it
 * offers, their export and its handling of a failed read. A test prepares stored documents or an
 * injected fault first and opens the page afterwards, since opening starts the read. The store
 * object lasts for the whole test function while pages come and go, so a list read for one page
 * can still be offered by the next.
 */
#include "cloud/fault_injector.h"
#include "foundation/json_codec.h"
#include "support/ui/testing_rig.h"
#include "ui/automation/firebase_test_store.h"
#include "ui/automation/test_controller_custom.h"
#include "ui/automation/test_runner_page.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>

using namespace zentavo;
using testing::WidgetTestWindow;

// The runner's page: the stored tests it can load, their export, and what it shows when they
// cannot be read.
class TestTestRunnerPage : public QObject {
    Q_OBJECT

    std::unique_ptr<TestingRig> rig_;
    std::unique_ptr<FirebaseTestStore> store_;
    std::unique_ptr<TestControllerCustom> controller_;

    // Shows a new page and waits until its first read has ended, in success or failure. A timeout
    // gives just a warning; the caller's own checks then fail on what is missing.
    TestRunnerPage* open()
    {
        auto* page = new TestRunnerPage(*store_, *controller_, rig_->screens.files);
        QSignalSpy loaded(page, &TestRunnerPage::loaded);
        rig_->show(page, 900);
        // A read the store answers at once may have ended before the spy listened.
        if (!rig_->screens.settle([this, &loaded] {
                return loaded.size() == 1 || !find(QStringLiteral("tid_runner_loading"));
            }))
            qWarning("the page did not load");
        return page;
    }
    // Searches the whole window, not one page, so an earlier page has to be deleted before the
    // next is opened or its widgets could be found instead.
    QWidget* find(const QString& id) const { return rig_->screens.pins.window->find(id); }

private Q_SLOTS:
    void init()
    {
        rig_ = std::make_unique<TestingRig>();
        store_ = std::make_unique<FirebaseTestStore>(rig_->staffStore, LogService::instance(),
            rig_->screens.pins.time(), QStringLiteral("web_automation"));
        controller_ = std::make_unique<TestControllerCustom>(TestControllerCustom::Dependencies {
            .registry = TestStepRegistry::withBuiltIns(),
            .uploads = *rig_->uploads,
            .time = rig_->screens.pins.time(),
            .log = LogService::instance(),
        });
    }
    // The store and the controller were built from parts of the rig, so they are released before
    // it.
    void cleanup()
    {
        controller_.reset();
        store_.reset();
        rig_.reset();
    }

    // The loadable tests with Run and Export; an export goes to the save dialog.
    void theTestsAndTheirExport()
    {
        TestRunnerPage* page = open();
        // Nothing is stored yet: the page says so, and "run all" is there but disabled.
        QVERIFY(find(QStringLiteral("tid_runner_empty")));
        QVERIFY(!find(QStringLiteral("tid_runner_run_all"))->isEnabled());
        delete page;

        // The document goes into the collection whose name the store was given in init; under
        // another name the page would not list it.
        rig_->putTest(QStringLiteral("web_automation"), QStringLiteral("t1"),
            JsonCodec::parse(R"({"name": "Opens", "suiteName": "Login", "steps": [{"id": "tap"}]})").toMap());
        page = open();
        QCOMPARE(page->tests()->size(), qsizetype(1));
        QVERIFY(find(QStringLiteral("tid_runner_run_all"))->isEnabled());
        QVERIFY(find(QStringLiteral("tid_runner_run_0")));
        // The spy has to exist before the click, or a signal sent during the click would be
        // missed.
        QSignalSpy exported(page, &TestRunnerPage::exported);
        WidgetTestWindow::click(find(QStringLiteral("tid_runner_export_0")));
        QVERIFY(rig_->screens.settle([&exported] { return exported.size() == 1; }));
        QCOMPARE(exported.first().first(), QVariant(true));
        // The suggested name joins the suite and the test name, "Login" and "Opens", and adds the
        // extension.
        QCOMPARE(rig_->screens.files.saves.first().suggestedName, QStringLiteral("Login - Opens.json"));
        delete page;
    }

    // A read that fails says so; once a read has succeeded, its list stays on offer with the reason.
    void aFailedRead()
    {
        rig_->putTest(QStringLiteral("web_automation"), QStringLiteral("t1"),
            JsonCodec::parse(R"({"name": "Opens", "steps": [{"id": "tap"}]})").toMap());
        // The fault has to be set before the page opens, because opening sends the query. It hits
        // one query, so the retry below gets through.
        rig_->screens.faults().failNext(FaultInjector::Operation::Query, QStringLiteral("web_automation"),
            QStringLiteral("permission-denied"));
        TestRunnerPage* page = open();
        QVERIFY(find(QStringLiteral("tid_runner_error")));
        // tests() is empty as an optional, which means "not read"; a successful read of no tests
        // would give an empty list instead.
        QVERIFY(!page->tests());
        WidgetTestWindow::click(find(QStringLiteral("tid_runner_retry")));
        QVERIFY(rig_->screens.settle([page] { return page->tests().has_value(); }));
        delete page;

        // The retry has filled the store's list. The same fault now meets a store that has
        // something to offer, so the new page shows the list with a note.
        rig_->screens.faults().failNext(FaultInjector::Operation::Query, QStringLiteral("web_automation"),
            QStringLiteral("permission-denied"));
        page = open();
        QCOMPARE(page->tests()->size(), qsizetype(1));
        QVERIFY(find(QStringLiteral("tid_runner_note")));
        QVERIFY(find(QStringLiteral("tid_runner_run_0")));
        delete page;
    }
};

QTEST_MAIN(TestTestRunnerPage)
#include "test_test_runner_page.moc"
