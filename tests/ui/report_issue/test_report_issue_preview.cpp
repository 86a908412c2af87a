/*
 * Runs ReportIssuePreview against a live store: a test puts reports and votes there, opens the
 * preview on one report, acts through its controls, and checks the store, the toasts and the
 * preview's signals. The preview has two views of a report: storedIssue() follows the store, while
 * shownIssue() has the unsaved edits of staff laid over it. Several tests change the store while
 * the preview is open to see that the two stay apart until a save. Tests for staff call asStaff()
 * before open(). A report's votes number and its vote documents are put in separately, so their
 * counts may differ in a test.
 */
#include "foundation/document_map.h"
#include "support/cloud/store_fixture.h"
#include "support/ui/shared_boards_rig.h"
#include "ui/report_issue/report_issue_preview.h"
#include "widgets/fields/input_dropdown_field.h"
#include "widgets/fields/input_field.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace zentavo;
using testing::WidgetTestWindow;

// The data-driven tests below carry these types in their columns, which addColumn and QFETCH can
// do only for types known to Qt's meta-type system.
Q_DECLARE_METATYPE(IssueStatus)
Q_DECLARE_METATYPE(std::optional<IssueStatus>)

// One report, live: a family's vote, staff's edits, the voters' addresses and deletion.
class TestReportIssuePreview : public QObject {
    Q_OBJECT

    std::unique_ptr<SharedBoardsRig> rig_;
    ReportIssuePreview* preview_ = nullptr;

    template <class T = QWidget> T* find(const QString& name)
    {
        return rig_->screens.pins.window->find<T>(name);
    }
    void tap(const QString& id)
    {
        QWidget* control = find(id);
        QVERIFY2(control, qPrintable(id));
        WidgetTestWindow::click(control);
    }
    // Waits until the report has arrived, so the id must be in the store already. Tests of the
    // loading state build the preview themselves for that reason.
    void open(const QString& id)
    {
        preview_ = new ReportIssuePreview(*rig_->services, id);
        rig_->show(preview_, 620);
        QVERIFY(rig_->screens.settle([this] { return preview_->shownIssue().has_value(); }));
        WidgetTestWindow::settle();
    }
    // Writes through the store's admin access, past the preview, as if somebody else had changed
    // the report. Only the given fields change.
    void update(const QString& id, const DocumentMap& fields)
    {
        QVERIFY(StoreFixture::await(
            rig_->screens.pins.hub.store.admin->doc(QStringLiteral("report_issue/") + id).update(fields))
                    .ok());
    }
    // The cast gives null both when there is no pill and when the pill is not a button, so either
    // case reads "(none)".
    QString votesShown()
    {
        auto* pill = find(QStringLiteral("tid_vote_pill"));
        auto* button = qobject_cast<QPushButton*>(pill);
        return button ? button->text() : QStringLiteral("(none)");
    }
    // The choice is passed as the enum's numeric value, so the dropdown has to number its entries
    // the way IssueStatus does.
    void chooseStatus(IssueStatus status)
    {
        auto* field = find<InputDropdownField<IssueStatus>>(QStringLiteral("global::status"));
        QVERIFY(field);
        field->choose(int(status));
        WidgetTestWindow::settle();
    }
    // Reduces the votes to account and released flag, so a test can compare the votes of a report
    // in one step.
    QHash<QString, bool> released(const QString& issueId) const
    {
        QHash<QString, bool> flags;
        const QHash<QString, DocumentMap> votes = rig_->votesOf(issueId);
        for (auto it = votes.cbegin(); it != votes.cend(); ++it)
            flags.insert(it.key(), it.value().value("released").toBool());
        return flags;
    }

private Q_SLOTS:
    void init() { rig_ = std::make_unique<SharedBoardsRig>(); }
    // The preview follows the store live, so it has to go before the rig that owns the store.
    void cleanup()
    {
        delete preview_;
        preview_ = nullptr;
        rig_.reset();
    }

    // At five unreleased votes the family can still take one back, but not cast a sixth.
    void atTheLimitOwnVoteGoesAndAnotherIsRefused()
    {
        // Four votes here and the one on "mine" below make the five of the limit.
        for (int i = 1; i <= 4; ++i) {
            const QString id = rig_->putIssue(QStringLiteral("held") + QString::number(i),
                QStringLiteral("Held"), IssueStatus::OPEN_FOR_VOTING, 1);
            rig_->putVote(id, PinFamily::account);
        }
        rig_->putIssue(QStringLiteral("mine"), QStringLiteral("Mine"), IssueStatus::OPEN_FOR_VOTING, 3);
        rig_->putVote(QStringLiteral("mine"), PinFamily::account);
        rig_->putIssue(QStringLiteral("other"), QStringLiteral("Other"), IssueStatus::OPEN_FOR_VOTING, 7);

        open(QStringLiteral("other"));
        // The limit can be judged only once the family's votes are counted; a tap before that
        // would not test the refusal.
        QVERIFY(rig_->screens.settle([this] { return preview_->voteCount() == 5; }));
        WidgetTestWindow::settle();
        tap(QStringLiteral("tid_vote_pill"));
        QTRY_COMPARE(rig_->screens.toasts.shown.size(), qsizetype(1));
        QVERIFY(rig_->screens.toasts.shown.first().startsWith(
            QStringLiteral("WARNING global::max_votes_reached")));
        // The refusal leaves the store as it was: no vote document and still 7 votes on the
        // report.
        QVERIFY(rig_->votesOf(QStringLiteral("other")).isEmpty());
        QCOMPARE(rig_->issue(QStringLiteral("other"))->value("votes"), DocumentValue(7));
        // open() assigns the next preview right away, so the pointer is not set to null in
        // between.
        delete preview_;

        open(QStringLiteral("mine"));
        QVERIFY(rig_->screens.settle([this] { return preview_->voted(); }));
        WidgetTestWindow::settle();
        QCOMPARE(votesShown(), QStringLiteral("3"));
        tap(QStringLiteral("tid_vote_pill"));
        // The count goes from 3 to 2 although the report had a single vote document: it is lowered
        // by one, not counted anew from the documents, which would give 0.
        QVERIFY(rig_->screens.settle(
            [this] { return !preview_->voted() && votesShown() == QStringLiteral("2"); }));
        QVERIFY(rig_->votesOf(QStringLiteral("mine")).isEmpty());
        // Still the one toast of the refusal: taking a vote back shows none.
        QCOMPARE(rig_->screens.toasts.shown.size(), qsizetype(1));
    }

    void aParentSeesNoPillOnAReportNotOpen_data()
    {
        QTest::addColumn<IssueStatus>("status");
        QTest::newRow("under review") << IssueStatus::UNDER_REVIEW;
        QTest::newRow("scheduled") << IssueStatus::SCHEDULED;
        QTest::newRow("released") << IssueStatus::RELEASED;
    }
    void aParentSeesNoPillOnAReportNotOpen()
    {
        QFETCH(IssueStatus, status);
        rig_->putIssue(QStringLiteral("r1"), QStringLiteral("Report"), status, 4);
        open(QStringLiteral("r1"));
        QVERIFY(!find(QStringLiteral("tid_vote_pill")));
        // A badge tells the stage where the pill would be. The save button, the remove button and
        // the title field are controls for staff, and this test does not call asStaff().
        QVERIFY(find(QStringLiteral("tid_status_badge")));
        QVERIFY(!find(QStringLiteral("global::save")));
        QVERIFY(!find(QStringLiteral("report_issue_remove2")));
        QVERIFY(!find(QStringLiteral("tid_title")));
    }

    // The report's body has its room from the start, so the card, opened in the middle of the
    // window, does not grow when the report comes.
    void theCardKeepsItsHeightWhileTheReportLoads()
    {
        // open() cannot be used here, as it would wait for a report that is stored only further
        // down.
        preview_ = new ReportIssuePreview(*rig_->services, QStringLiteral("later"));
        rig_->show(preview_, 620);
        rig_->screens.pins.hub.pump();
        QVERIFY(find(QStringLiteral("report_issue_preview_loading")));
        // Measured while the indicator shows; the same height must come back once the report has
        // replaced it.
        const int loading = preview_->sizeHint().height();
        // Stored after the preview was shown, so the report reaches it as a live change and not
        // with the first read.
        rig_->putIssue(QStringLiteral("later"), QStringLiteral("Later"), IssueStatus::OPEN_FOR_VOTING, 1);
        QVERIFY(rig_->screens.settle([this] { return preview_->shownIssue().has_value(); }));
        WidgetTestWindow::settle();
        QVERIFY(!find(QStringLiteral("report_issue_preview_loading")));
        QCOMPARE(preview_->sizeHint().height(), loading);
    }

    void anUnknownReportKeepsTheIndicator()
    {
        // To the preview an id without a report is no error: it goes on showing the indicator and
        // has no issue to show.
        preview_ = new ReportIssuePreview(*rig_->services, QStringLiteral("nowhere"));
        rig_->show(preview_, 620);
        rig_->screens.pins.hub.pump();
        QVERIFY(find(QStringLiteral("report_issue_preview_loading")));
        QVERIFY(!preview_->shownIssue());
    }

    // The change of stage is judged against what is stored when staff save, also when another
    // member of staff moved the report meanwhile.
    void votesFollowTheChangeOfStage_data()
    {
        // "from" is the status when the preview opens, "meanwhile" what a colleague saves first,
        // "to" what is chosen here. SCHEDULED and RELEASED are the stages in which votes are
        // released: entering them sets the flag, leaving them clears it, and a move that stays on
        // one side leaves it alone.
        QTest::addColumn<IssueStatus>("from");
        QTest::addColumn<std::optional<IssueStatus>>("meanwhile");
        QTest::addColumn<IssueStatus>("to");
        QTest::addColumn<bool>("releasedBefore");
        QTest::addColumn<bool>("releasedAfter");
        // Typed, because a data row accepts only values of exactly the column's type, and a bare
        // std::nullopt has another one.
        const std::optional<IssueStatus> none;
        QTest::newRow("open to scheduled releases")
            << IssueStatus::OPEN_FOR_VOTING << none << IssueStatus::SCHEDULED << false << true;
        QTest::newRow("scheduled to open counts again")
            << IssueStatus::SCHEDULED << none << IssueStatus::OPEN_FOR_VOTING << true << false;
        QTest::newRow("scheduled to released stays released")
            << IssueStatus::SCHEDULED << none << IssueStatus::RELEASED << true << true;
        QTest::newRow("under review to open untouched")
            << IssueStatus::UNDER_REVIEW << none << IssueStatus::OPEN_FOR_VOTING << false << false;
        // The colleague's save turns the flags from false to true. Going from SCHEDULED to
        // UNDER_REVIEW then clears them. Judged from OPEN_FOR_VOTING, the status at opening, there
        // would be no stage to leave and the flags would stay true.
        QTest::newRow("scheduled by another meanwhile, then under review")
            << IssueStatus::OPEN_FOR_VOTING << std::optional(IssueStatus::SCHEDULED)
            << IssueStatus::UNDER_REVIEW << false << false;
        // The flags go from true to false with the colleague's save and back to true with this
        // one. Judged from the status at opening, SCHEDULED to SCHEDULED would be no change and
        // leave them false.
        QTest::newRow("opened by another meanwhile, then scheduled")
            << IssueStatus::SCHEDULED << std::optional(IssueStatus::OPEN_FOR_VOTING) << IssueStatus::SCHEDULED
            << true << true;
    }
    void votesFollowTheChangeOfStage()
    {
        QFETCH(IssueStatus, from);
        QFETCH(std::optional<IssueStatus>, meanwhile);
        QFETCH(IssueStatus, to);
        QFETCH(bool, releasedBefore);
        QFETCH(bool, releasedAfter);
        rig_->asStaff();
        rig_->putIssue(QStringLiteral("r1"), QStringLiteral("Report"), from, 2);
        rig_->putVote(QStringLiteral("r1"), PinFamily::account, {}, releasedBefore);
        rig_->putVote(QStringLiteral("r1"), SharedBoardsRig::otherAccount, {}, releasedBefore);
        open(QStringLiteral("r1"));
        // Chosen before the colleague's change comes in, which must not undo it. In the last row
        // the choice equals the loaded status and still has to hold.
        chooseStatus(to);
        if (meanwhile) {
            // Another member of staff saves first, with what their save does to the votes.
            update(QStringLiteral("r1"), { { "status", valueName(*meanwhile) } });
            const bool nowReleased
                = *meanwhile == IssueStatus::SCHEDULED || *meanwhile == IssueStatus::RELEASED;
            rig_->putVote(QStringLiteral("r1"), PinFamily::account, {}, nowReleased);
            rig_->putVote(QStringLiteral("r1"), SharedBoardsRig::otherAccount, {}, nowReleased);
            // The save must not be tapped before the colleague's change has reached the preview,
            // or the test would not cover the case it names.
            QVERIFY(rig_->screens.settle([&] { return preview_->storedIssue()->status() == *meanwhile; }));
            QCOMPARE(preview_->shownIssue()->status(), to);
        }
        QSignalSpy saved(preview_, &ReportIssuePreview::saved);
        tap(QStringLiteral("global::save"));
        QVERIFY(rig_->screens.settle([&] { return saved.size() == 1; }));
        QCOMPARE(rig_->issue(QStringLiteral("r1"))->value("status"), DocumentValue(valueName(to)));
        // The votes of both accounts are checked: a change of stage concerns the report, so
        // another family's vote moves as well.
        const QHash<QString, bool> expected { { PinFamily::account, releasedAfter },
            { SharedBoardsRig::otherAccount, releasedAfter } };
        QCOMPARE(released(QStringLiteral("r1")), expected);
        QVERIFY(rig_->screens.toasts.shown.contains(
            QStringLiteral("SUCCESS report_issue_dialog::issue_updated")));
    }

    // A vote arriving while staff type leaves what they typed; what they left follows the store.
    void typedTitleSurvivesAVote()
    {
        rig_->asStaff();
        rig_->putIssue(QStringLiteral("r1"), QStringLiteral("Old title"), IssueStatus::OPEN_FOR_VOTING, 1);
        open(QStringLiteral("r1"));
        auto* title = find<InputField>(QStringLiteral("tid_title"));
        QVERIFY(title);
        // With the old text selected, the first key replaces it; otherwise the new title would be
        // added to the old one.
        title->lineEdit()->selectAll();
        QTest::keyClicks(title->lineEdit(), QStringLiteral("New title"));
        // Changes two fields that staff have not touched. Edits are kept per field, so only the
        // typed title may stay as it is.
        update(QStringLiteral("r1"), { { "votes", 2 }, { "description", "Changed elsewhere" } });
        QVERIFY(rig_->screens.settle([this] { return preview_->storedIssue()->votes() == 2; }));
        WidgetTestWindow::settle();
        QCOMPARE(title->text(), QStringLiteral("New title"));
        QCOMPARE(preview_->shownIssue()->title(), QStringLiteral("New title"));
        QCOMPARE(preview_->shownIssue()->description(), QStringLiteral("Changed elsewhere"));
        QCOMPARE(votesShown(), QStringLiteral("2"));
        tap(QStringLiteral("global::save"));
        QVERIFY(rig_->screens.settle([this] {
            return rig_->issue(QStringLiteral("r1"))->value("title") == DocumentValue("New title");
        }));
        // The save must not write back the description from the time the preview opened.
        QCOMPARE(rig_->issue(QStringLiteral("r1"))->value("description"), DocumentValue("Changed elsewhere"));
    }

    void aBlankTitleWritesNothing()
    {
        rig_->asStaff();
        rig_->putIssue(QStringLiteral("r1"), QStringLiteral("Keep"), IssueStatus::UNDER_REVIEW);
        open(QStringLiteral("r1"));
        auto* title = find<InputField>(QStringLiteral("tid_title"));
        title->lineEdit()->selectAll();
        QTest::keyClicks(title->lineEdit(), QStringLiteral("  "));
        // A valid change beside the blank title: the save is refused as a whole, so the status
        // must not be written either.
        chooseStatus(IssueStatus::OPEN_FOR_VOTING);
        tap(QStringLiteral("global::save"));
        WidgetTestWindow::settle();
        QCOMPARE(title->shownError(),
            std::optional<QString>(QStringLiteral("app_constants::error_message_required")));
        // Gives a write that had been started after all the chance to reach the store before the
        // checks.
        rig_->screens.pins.hub.pump();
        QCOMPARE(rig_->issue(QStringLiteral("r1"))->value("title"), DocumentValue("Keep"));
        QCOMPARE(rig_->issue(QStringLiteral("r1"))->value("status"), DocumentValue("UNDER_REVIEW"));
    }

    void copyTheVotersAddresses_data()
    {
        QTest::addColumn<QStringList>("emails");
        QTest::addColumn<QString>("copied");
        QTest::addColumn<QString>("toast");
        // Empty and blank addresses are left out and the others joined by a comma and a space. If
        // none is left, the clipboard keeps its text and a warning is shown.
        QTest::newRow("blanks dropped")
            << QStringList { "a@example.com", "", "  ", "b@example.com" } << "a@example.com, b@example.com"
            << "SUCCESS global::emails_copied";
        QTest::newRow("all blank") << QStringList { "", " " } << "untouched"
                                   << "WARNING global::no_emails_found";
        QTest::newRow("no votes") << QStringList {} << "untouched"
                                  << "WARNING global::no_emails_found";
    }
    void copyTheVotersAddresses()
    {
        QFETCH(QStringList, emails);
        QFETCH(QString, copied);
        QFETCH(QString, toast);
        rig_->asStaff();
        rig_->putIssue(
            QStringLiteral("r1"), QStringLiteral("Report"), IssueStatus::OPEN_FOR_VOTING, emails.size());
        // The accounts are acc-10, acc-11 and so on, which sort as text in the order of the
        // addresses. The first vote is a released one, and its address is expected among the
        // copied ones, so released votes count here too.
        for (qsizetype i = 0; i < emails.size(); ++i)
            rig_->putVote(
                QStringLiteral("r1"), QStringLiteral("acc-") + QString::number(10 + i), emails.at(i), i == 0);
        // The clipboard outlives a row, so each row starts from a known text; finding it again
        // proves that nothing was copied.
        QGuiApplication::clipboard()->setText(QStringLiteral("untouched"));
        open(QStringLiteral("r1"));
        tap(QStringLiteral("global::copy_emails"));
        QVERIFY(rig_->screens.settle([this] { return !rig_->screens.toasts.shown.isEmpty(); }));
        QCOMPARE(rig_->screens.toasts.shown, QStringList { toast });
        QCOMPARE(QGuiApplication::clipboard()->text(), copied);
    }

    void deletingRemovesTheReportAndItsVotes()
    {
        rig_->asStaff();
        rig_->putIssue(QStringLiteral("r1"), QStringLiteral("Gone"), IssueStatus::OPEN_FOR_VOTING, 3);
        rig_->putIssue(QStringLiteral("r2"), QStringLiteral("Stays"), IssueStatus::OPEN_FOR_VOTING, 1);
        // Account a1 votes on both reports, which shows that votes are deleted by report and not
        // by account.
        for (const QString& account : { QStringLiteral("a1"), QStringLiteral("a2"), QStringLiteral("a3") })
            rig_->putVote(QStringLiteral("r1"), account);
        rig_->putVote(QStringLiteral("r2"), QStringLiteral("a1"));
        open(QStringLiteral("r1"));
        QSignalSpy deleted(preview_, &ReportIssuePreview::deleted);
        tap(QStringLiteral("report_issue_remove2"));
        // Removing asks first: nothing is deleted until the confirmation, which takes a moment to
        // appear, is submitted.
        QVERIFY(
            rig_->screens.settle([this] { return find(QStringLiteral("tid_dialog_submit")) != nullptr; }));
        tap(QStringLiteral("tid_dialog_submit"));
        // The deleted signal marks the end of the work, so the report and its votes must both be
        // gone by now.
        QVERIFY(rig_->screens.settle([&] { return deleted.size() == 1; }));
        QVERIFY(!rig_->issue(QStringLiteral("r1")));
        QVERIFY(rig_->votesOf(QStringLiteral("r1")).isEmpty());
        QCOMPARE(rig_->votesOf(QStringLiteral("r2")).size(), qsizetype(1));
        QVERIFY(rig_->screens.toasts.shown.last().startsWith(
            QStringLiteral("SUCCESS report_issue_dialog::issue_deleted")));
    }
};

QTEST_MAIN(TestReportIssuePreview)
#include "test_report_issue_preview.moc"
