/*
 * Reads the stored tests and offers them for running and exporting. The constructor starts load(),
 * which swaps the page's single entry from a spinner to the list or to a failure with a retry
 * button, and ends by emitting loaded(). The rows' buttons refer to tests by their index in
 * tests_, the list that run(), runAll() and exportTest() all check first. A run closes the page
 * before the controller starts, so whatever it needs is copied out beforehand. The two coroutines
 * can outlive the page and check for that after each wait.
 */
#include "ui/automation/test_runner_page.h"

#include "foundation/toast_sink.h"
#include "ui/automation/firebase_test_store.h"
#include "ui/automation/test_controller_custom.h"
#include "ui/automation/test_report_look.h"
#include "ui/automation/test_report_page_frame.h"
#include "widgets/buttons/button_styles.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/navigation/navigator.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"
#include "widgets/theme/material_icon_font.h"
#include "widgets/waiting/spinner_widget.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace zentavo {

namespace {

// The runner's pages are the test tooling's own, in English.
ProgressButton* runnerButton(
    const QString& id, const QString& text, char32_t glyph, std::function<void()> onPressed, QWidget* parent)
{
    // The fixed size makes the runner's buttons equal, so Export and Run line up from card to
    // card.
    return new ProgressButton(
        ProgressButton::Params {
            .id = id,
            .onPressed = std::move(onPressed),
            .styles = ButtonStyles::PRIMARY_OUTLINED(),
            .text = text,
            .icon = MaterialIconFont::icon(glyph, KitPalette::color(KitPalette::accentBlue), 18),
            .height = 36,
            .width = 112,
        },
        parent);
}

PlainLabel* runnerNote(const QString& text, const QString& id, QWidget* parent)
{
    auto* note = new PlainLabel(text, parent);
    note->setObjectName(id);
    note->setAlignment(Qt::AlignCenter);
    note->setWordWrap(true);
    KitTextStyle::regular(14, KitPalette::color(KitPalette::mutedGrey)).applyTo(note);
    return note;
}

} // namespace

TestRunnerPage::TestRunnerPage(
    FirebaseTestStore& store, TestControllerCustom& controller, FileChooser& files, QWidget* parent)
    : QWidget(parent)
    , store_(store)
    , controller_(&controller)
    , files_(files)
{
    setObjectName(QStringLiteral("TestRunnerPage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    frame_ = new TestReportPageFrame(QStringLiteral("Tests"), nullptr, this);
    layout->addWidget(frame_);
    runAll_ = runnerButton(
        QStringLiteral("tid_runner_run_all"), QStringLiteral("Run all"), MaterialGlyph::playArrow,
        [this] { runAll(); }, nullptr);
    // Stays off until showTests() finds at least one test to run.
    runAll_->setEnabled(false);
    frame_->addAction(runAll_);
    // Not awaited: the coroutine runs up to its first real wait, so the spinner is in place when
    // the constructor returns. Should the read finish without waiting, loaded() is emitted before
    // a caller has had a chance to connect to it.
    load();
}

// Keeps one entry on the page at a time. Deleting the old widget also takes it out of the frame's
// layout, so the new one takes its place above the stretch.
void TestRunnerPage::showEntry(QWidget* entry)
{
    for (QWidget* old : shown_)
        delete old;
    shown_.clear();
    shown_.append(entry);
    frame_->addEntry(entry);
}

QCoro::Task<void> TestRunnerPage::load()
{
    // The page can be closed while the read is under way. After the co_await no member may be
    // touched until this pointer has been checked.
    QPointer<TestRunnerPage> self(this);
    auto* spinner = new SpinnerWidget(KitPalette::color(KitPalette::brandBlue), 50);
    spinner->setObjectName(QStringLiteral("tid_runner_loading"));
    showEntry(spinner);
    QCoro::Task<Outcome<QList<TestDefinition>>> reading = store_.testReader();
    const Outcome<QList<TestDefinition>> read = co_await std::move(reading);
    if (!self)
        co_return;
    if (!read.ok()) {
        // A run's resets sign the person out, and only staff may read the tests: the list read
        // before stays on offer, with the reason it could not be read again.
        if (const std::optional<QList<TestDefinition>>& earlier = store_.lastRead()) {
            // Copied into tests_ before showTests() is called, so the cards' indexes refer to the
            // list they were built from.
            tests_ = *earlier;
            showTests(
                QStringLiteral("These are the tests as last read; reading them again failed (only staff may "
                               "read them): ")
                + read.error().message());
            // Emitted on every path on which the page is still there, failures included, so that
            // whoever waits for the read to end is not left waiting.
            Q_EMIT loaded();
            co_return;
        }
        // Without any list to fall back on, tests_ is cleared, and run(), runAll() and
        // exportTest() then return at once.
        tests_.reset();
        auto* failed = new QWidget;
        auto* column = new QVBoxLayout(failed);
        // Only staff may read the tests; a reset signs the person out.
        column->addWidget(runnerNote(QStringLiteral("The tests could not be read (only staff may read them; "
                                                    "sign in as staff and try again): ")
                + read.error().message(),
            QStringLiteral("tid_runner_error"), failed));
        column->addWidget(runnerButton(
                              QStringLiteral("tid_runner_retry"), QStringLiteral("Try again"),
                              MaterialGlyph::refresh, [this] { load(); }, failed),
            0, Qt::AlignHCenter);
        showEntry(failed);
        runAll_->setEnabled(false);
        Q_EMIT loaded();
        co_return;
    }
    tests_ = read.value();
    showTests();
    Q_EMIT loaded();
}

// Needs tests_ to be set, since it is read here without a check; both callers in load() assign it
// just before.
void TestRunnerPage::showTests(const QString& note)
{
    const QList<TestDefinition>& tests = *tests_;
    runAll_->setEnabled(!tests.isEmpty());
    if (tests.isEmpty()) {
        showEntry(runnerNote(QStringLiteral("No tests to run: add web tests on the console's testing page."),
            QStringLiteral("tid_runner_empty"), nullptr));
        return;
    }
    auto* list = new QWidget;
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    if (!note.isEmpty())
        column->addWidget(runnerNote(note, QStringLiteral("tid_runner_note"), list));
    // The handlers below capture the index, not the test. It cannot go stale, because load()
    // replaces the cards with the spinner before it changes tests_.
    for (int i = 0; i < tests.size(); ++i) {
        const TestDefinition& test = tests.at(i);
        QFrame* card = TestReportLook::card(QStringLiteral("runner_test_card"), list);
        // The cards share one object name, so this property is what tells them apart: the third
        // card carries "tid_runner_test_2".
        card->setProperty("testId", QStringLiteral("tid_runner_test_") + QString::number(i));
        auto* row = new QHBoxLayout(card);
        row->setContentsMargins(12, 8, 12, 8);
        row->setSpacing(12);
        auto* titles = new QVBoxLayout;
        auto* name = new PlainLabel(test.name, card);
        KitTextStyle::boldFace(16, KitPalette::color(KitPalette::darkText)).applyTo(name);
        titles->addWidget(name);
        // Suite "Login", version 3 and one step give "Login · v3 · 1 step"; without a suite the
        // leading separator goes too, leaving "v3 · 1 step".
        QString details = test.suiteName.value_or(QString());
        details += (details.isEmpty() ? QString() : QStringLiteral(" · ")) + QStringLiteral("v")
            + QString::number(test.version) + QStringLiteral(" · ") + QString::number(test.steps.size())
            + (test.steps.size() == 1 ? QStringLiteral(" step") : QStringLiteral(" steps"));
        auto* line = new PlainLabel(details, card);
        KitTextStyle::regular(13, KitPalette::color(KitPalette::descriptionGrey)).applyTo(line);
        titles->addWidget(line);
        row->addLayout(titles, 1);
        row->addWidget(runnerButton(
            QStringLiteral("tid_runner_export_") + QString::number(i), QStringLiteral("Export"),
            MaterialGlyph::fileDownload, [this, i] { exportTest(i); }, card));
        row->addWidget(runnerButton(
            QStringLiteral("tid_runner_run_") + QString::number(i), QStringLiteral("Run"),
            MaterialGlyph::playArrow, [this, i] { run(i); }, card));
        column->addWidget(card);
    }
    showEntry(list);
}

void TestRunnerPage::closeThenRun(std::function<void(TestControllerCustom&)> start)
{
    // A local copy, because the pop below can take the page and its members with it. From there on
    // only locals are used.
    QPointer<TestControllerCustom> controller = controller_;
    if (!controller)
        return;
    // Outside a navigator there is nothing to pop, and the run is queued all the same.
    if (Navigator* navigator = Navigator::of(this))
        navigator->pop();
    // The run resets and rebuilds the program, this page with it: it starts after the page has
    // gone, from the event loop.
    QMetaObject::invokeMethod(
        controller.data(),
        [controller, start = std::move(start)] {
            // Checked again because the call waits in the event loop, and the controller may have
            // gone in the meantime.
            if (controller)
                start(*controller);
        },
        Qt::QueuedConnection);
}

void TestRunnerPage::run(int index)
{
    // With no list read, an index out of range or no controller left, nothing happens and the page
    // stays open. With three tests, 0 to 2 are accepted.
    if (!tests_ || index < 0 || index >= tests_->size() || !controller_)
        return;
    // The lambda carries its own copy of the test: tests_ belongs to the page, which may be gone
    // when the queued run starts.
    const TestDefinition test = tests_->at(index);
    closeThenRun([test](TestControllerCustom& controller) { controller.execute(test, true); });
}

void TestRunnerPage::runAll()
{
    if (!tests_ || tests_->isEmpty() || !controller_)
        return;
    // Every listed test: the console writes its tests inactive and has no way to change that.
    const QList<TestDefinition> tests = *tests_;
    // The whole list goes to the controller in one queued call, as a copy that does not depend on
    // the page.
    closeThenRun([tests](TestControllerCustom& controller) { controller.runTests(tests); });
}

QCoro::Task<void> TestRunnerPage::exportTest(int index)
{
    if (!tests_ || index < 0 || index >= tests_->size())
        co_return;
    QPointer<TestRunnerPage> self(this);
    // Lives in the coroutine until the write has ended, so a reload that replaces tests_ meanwhile
    // does not affect the export.
    const TestDefinition test = tests_->at(index);
    QCoro::Task<Outcome<bool>> writing = store_.testWriter(files_, test);
    const Outcome<bool> written = co_await std::move(writing);
    // There are three outcomes: a failure shows its reason, a written file is confirmed, and a
    // successful result of false, the cancelled export, shows nothing. The toasts use no member of
    // the page, so they appear even when it has been closed.
    if (!written.ok())
        ToastSink::show(
            QStringLiteral("The test could not be exported: ") + written.error().message(), ToastType::ERROR);
    else if (written.value())
        ToastSink::show(QStringLiteral("Test exported"), ToastType::SUCCESS);
    // Only the signal needs the page. It carries true for a written file alone; a cancelled export
    // and a failed one both send false.
    if (self)
        Q_EMIT exported(written.ok() && written.value());
}

} // namespace zentavo

#include "moc_test_runner_page.cpp"
