/*
 * Seeds reports and votes into a rig, shows the board in a test window, and checks the rows, their
 * order, the votes left, voting, the report dialogs and the preview. Each test gets a fresh rig
 * from init(), puts its data there first, and then calls open(), which builds the board and waits
 * for its data. Checks read either the table's state, through shown(), or widgets looked up by id
 * in the window. Results can arrive after a delay, so steps wait on a condition with advanceUntil
 * before they assert.
 */
#include "support/ui/shared_boards_rig.h"
#include "ui/ideas_and_issues/ideas_and_issues_screen_mobile_web.h"
#include "widgets/table/advanced_table_widget.h"

#include <QLabel>
#include <QTest>

using namespace zentavo;
using testing::WidgetTestWindow;

namespace {

// A row of the board by its test id.
QWidget* boardRow(QWidget* root, const QString& id)
{
    // Matches the testId property, not the object name. A hidden row is skipped, so null means
    // either that the row doesn't exist or that it isn't on screen.
    for (QWidget* child : root->findChildren<QWidget*>()) {
        if (child->property("testId").toString() == id && child->isVisible())
            return child;
    }
    return nullptr;
}

} // namespace

// The board of reports: what a family and staff see, in which order, and the votes left.
class TestIdeasAndIssuesScreenMobileWeb : public QObject {
    Q_OBJECT

    std::unique_ptr<SharedBoardsRig> rig_;
    // Null until open() creates it. The test deletes it itself in cleanup(), ahead of the rig.
    IdeasAndIssuesScreenMobileWeb* board_ = nullptr;

    // Searches the whole window, not just the board.
    template <class T = QWidget> T* find(const QString& name)
    {
        return rig_->screens.pins.window->find<T>(name);
    }
    // A failed check in here returns from tap() only; the calling test runs on, so its own checks
    // must still catch the missing effect.
    void tap(const QString& id)
    {
        // The result of the wait is dropped because the lookup is repeated below, where a failure
        // can name the missing id.
        rig_->screens.advanceUntil([this, &id] { return find(id) != nullptr; });
        QWidget* control = find(id);
        QVERIFY2(control, qPrintable(id));
        WidgetTestWindow::click(control);
    }
    void open()
    {
        board_ = new IdeasAndIssuesScreenMobileWeb(*rig_->board);
        rig_->show(board_, 1100);
        // An empty list of rows counts as loaded, because only its presence is tested. Tests that
        // need certain rows therefore wait for them again after open().
        QVERIFY(rig_->screens.advanceUntil([this] {
            return board_->table() && board_->table()->state().rows().has_value()
                && board_->votesLeft().has_value();
        }));
    }
    // Rows that haven't loaded read as an empty list, the same as a board without reports, so an
    // empty result alone doesn't prove that loading has finished.
    QStringList shown() const
    {
        QStringList ids;
        for (const ReportIssue& issue : board_->table()->state().rows().value_or(QList<ReportIssue> {}))
            ids.append(issue.id().value_or(QString()));
        return ids;
    }
    // The usual board: two open, one scheduled, the family's own under review, one released.
    void putBoard()
    {
        // The last number is the votes. open3 goes in before open5, so an order by votes can be
        // told from the order of insertion; sched has fewer votes than either, so only its status
        // can put it first.
        rig_->putIssue(
            QStringLiteral("open3"), QStringLiteral("Open three"), IssueStatus::OPEN_FOR_VOTING, 3);
        rig_->putIssue(QStringLiteral("open5"), QStringLiteral("Open five"), IssueStatus::OPEN_FOR_VOTING, 5);
        rig_->putIssue(QStringLiteral("sched"), QStringLiteral("Scheduled"), IssueStatus::SCHEDULED, 1);
        rig_->putIssue(QStringLiteral("mine"), QStringLiteral("Own review"), IssueStatus::UNDER_REVIEW, 0);
        rig_->putIssue(QStringLiteral("done"), QStringLiteral("Released"), IssueStatus::RELEASED, 9);
        // The only report put under another account; it separates what staff see from what a
        // parent sees.
        rig_->putIssue(QStringLiteral("theirs"), QStringLiteral("Their review"), IssueStatus::UNDER_REVIEW, 0,
            SharedBoardsRig::otherAccount);
    }

private Q_SLOTS:
    void init() { rig_ = std::make_unique<SharedBoardsRig>(); }
    void cleanup()
    {
        // The board was built on an object owned by the rig, so it has to go first. Clearing the
        // pointer keeps a later cleanup() from deleting it twice if that test never calls open().
        delete board_;
        board_ = nullptr;
        rig_.reset();
    }

    // Scheduled first, then open for voting, then under review, each by most votes; released
    // reports only once the filter asks for them.
    void defaultFilterAndOrder()
    {
        putBoard();
        open();
        QVERIFY(rig_->screens.advanceUntil([this] { return !shown().isEmpty(); }));
        QCOMPARE(shown(), (QStringList { "sched", "open5", "open3", "mine" }));
        // Checks the widgets as well as the state: a listed report has a visible row, and a
        // filtered one has none.
        QVERIFY(boardRow(board_, QStringLiteral("tid_issue_open5")));
        QVERIFY(!boardRow(board_, QStringLiteral("tid_issue_done")));
        // One filter for each status, all on the same column. A report has a single status, yet
        // reports still come through, so filters on one column act as alternatives and don't
        // narrow each other.
        QList<TableFilter> filters;
        for (IssueStatus status : { IssueStatus::OPEN_FOR_VOTING, IssueStatus::SCHEDULED,
                 IssueStatus::UNDER_REVIEW, IssueStatus::RELEASED })
            filters.append(TableFilter(QStringLiteral("global::status"),
                FilterValue(CellValue::ofEnum(status, IssueParser::title(status)))));
        board_->table()->state().setColumnFilters(QStringLiteral("global::status"), filters);
        QVERIFY(rig_->screens.advanceUntil([this] { return shown().contains(QStringLiteral("done")); }));
        // Once released reports are let in, they stand ahead of the scheduled ones.
        QCOMPARE(shown().first(), QStringLiteral("done"));
    }

    // Another family's report under review is staff's to see; so is the column of dates.
    void anotherFamilysReportUnderReview_data()
    {
        QTest::addColumn<bool>("staff");
        QTest::newRow("parent") << false;
        QTest::newRow("staff") << true;
    }
    void anotherFamilysReportUnderReview()
    {
        QFETCH(bool, staff);
        putBoard();
        // The role is set before open(), so the board is built for staff from the start.
        if (staff)
            rig_->asStaff();
        open();
        // Waits for a report that both roles see. Without it, the check that "theirs" is absent
        // could pass on a list that is still empty.
        QVERIFY(rig_->screens.advanceUntil([this] { return shown().contains(QStringLiteral("mine")); }));
        QCOMPARE(shown().contains(QStringLiteral("theirs")), staff);
        QCOMPARE(board_->table()->state().params().columns.size(), qsizetype(staff ? 5 : 4));
    }

    // The expected number is 5 less the unreleased votes, and never below zero: 2 unreleased and 3
    // released give 3, while 6 unreleased give 0 and not -1.
    void votesLeft_data()
    {
        QTest::addColumn<int>("unreleased");
        QTest::addColumn<int>("released");
        QTest::addColumn<QString>("left");
        QTest::newRow("none") << 0 << 0 << "5 votes left";
        QTest::newRow("released do not count") << 2 << 3 << "3 votes left";
        QTest::newRow("over the limit") << 6 << 0 << "0 votes left";
    }
    void votesLeft()
    {
        QFETCH(int, unreleased);
        QFETCH(int, released);
        QFETCH(QString, left);
        // The expected label is English text, so the language is fixed before the board is built.
        rig_->screens.pinEnglish();
        for (int i = 0; i < unreleased + released; ++i) {
            const QString id = rig_->putIssue(QStringLiteral("r") + QString::number(i),
                QStringLiteral("Report"), IssueStatus::OPEN_FOR_VOTING, 1);
            // The last argument marks the vote as released. With 2 unreleased and 3 released,
            // votes 0 and 1 pass false and votes 2 to 4 pass true. The reports themselves all stay
            // open for voting, so the mark on the vote decides what counts.
            rig_->putVote(id, PinFamily::account, {}, i >= unreleased);
        }
        open();
        QVERIFY(
            rig_->screens.advanceUntil([this] { return find(QStringLiteral("tid_votes_left")) != nullptr; }));
        QCOMPARE(find<QLabel>(QStringLiteral("tid_votes_left"))->text(), left);
    }

    // The pill of a report already voted takes the vote back at the limit; any other is refused.
    void votingFromTheBoard()
    {
        // Five votes use up the whole allowance before the board opens.
        for (int i = 0; i < 5; ++i) {
            const QString id = rig_->putIssue(QStringLiteral("v") + QString::number(i),
                QStringLiteral("Voted"), IssueStatus::OPEN_FOR_VOTING, 1);
            rig_->putVote(id, PinFamily::account);
        }
        rig_->putIssue(QStringLiteral("new"), QStringLiteral("New"), IssueStatus::OPEN_FOR_VOTING, 3);
        open();
        // With no votes left, the tap brings a warning and stores no vote.
        tap(QStringLiteral("tid_vote_new"));
        QTRY_COMPARE(rig_->screens.toasts.shown.size(), qsizetype(1));
        QVERIFY(rig_->screens.toasts.shown.first().startsWith(
            QStringLiteral("WARNING global::max_votes_reached")));
        QVERIFY(rig_->votesOf(QStringLiteral("new")).isEmpty());
        // A report already voted for still reacts at the limit: its vote is removed, which frees
        // one.
        tap(QStringLiteral("tid_vote_v0"));
        QVERIFY(rig_->screens.advanceUntil([this] { return board_->votesLeft() == std::optional<int>(1); }));
        QVERIFY(rig_->votesOf(QStringLiteral("v0")).isEmpty());
        // The report's own count must fall along with the stored vote, here from the seeded 1 to
        // 0.
        QCOMPARE(rig_->issue(QStringLiteral("v0"))->value("votes"), DocumentValue(0));
        // The same pill that was refused above now works, since one vote is free, and takes the
        // number left back to 0.
        tap(QStringLiteral("tid_vote_new"));
        QVERIFY(rig_->screens.advanceUntil([this] { return board_->votesLeft() == std::optional<int>(0); }));
        QCOMPARE(rig_->votesOf(QStringLiteral("new")).size(), qsizetype(1));
    }

    // The thanks come only when the dialog closed with its report stored.
    void reportDialogsAndThanks_data()
    {
        // An invalid QVariant in the result column stands for a dialog closed without storing
        // anything.
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QVariant>("result");
        QTest::addColumn<QStringList>("toasts");
        QTest::newRow("bug stored") << "ideas_issues_view::report_an_issue"
                                    << "BUG" << QVariant(true)
                                    << QStringList { "SUCCESS global::thank_you_for_reporting_issue" };
        QTest::newRow("feature stored") << "ideas_issues_view::request_feature"
                                        << "FEATURE_REQUEST" << QVariant(true)
                                        << QStringList { "SUCCESS global::thank_you_for_requesting_feature" };
        QTest::newRow("improvement closed unsaved") << "ideas_issues_view::improvement"
                                                    << "IMPROVEMENT" << QVariant() << QStringList {};
    }
    void reportDialogsAndThanks()
    {
        QFETCH(QString, button);
        QFETCH(QString, type);
        QFETCH(QVariant, result);
        QFETCH(QStringList, toasts);
        open();
        // The answer is keyed by the dialog's name and has to be in place before the tap that
        // opens it.
        if (result.isValid())
            rig_->screens.openers.results.insert(QStringLiteral("ReportIssueDialog"), result);
        tap(button);
        // The unsaved case expects no toast, which leaves nothing to wait for, so pending work is
        // settled before the lists are compared.
        WidgetTestWindow::settle();
        // Comparing the whole list also proves that one tap opened exactly one dialog.
        QCOMPARE(
            rig_->screens.openers.calls, QStringList { QStringLiteral("ReportIssueDialog type=") + type });
        QCOMPARE(rig_->screens.toasts.shown, toasts);
    }

    void aRowOpensItsPreview()
    {
        putBoard();
        open();
        // The click needs a visible row widget, so this waits for that and not just for the loaded
        // state that open() checks.
        QVERIFY(rig_->screens.advanceUntil(
            [this] { return boardRow(board_, QStringLiteral("tid_issue_open3")); }));
        QWidget* row = boardRow(board_, QStringLiteral("tid_issue_open3"));
        QVERIFY(row);
        WidgetTestWindow::click(row, QPoint(20, 20));
        QCOMPARE(rig_->screens.openers.calls, QStringList { "ReportIssuePreview issueId=open3" });
    }
};

// The class is declared in a source file, so the generated moc code has to be included below for
// its slots to be found and run.
QTEST_MAIN(TestIdeasAndIssuesScreenMobileWeb)
#include "test_ideas_and_issues_screen_mobile_web.moc"
