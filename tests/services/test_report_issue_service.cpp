#include "services/report_issue_service.h"

#include "cloud/document_database.h"
#include "cloud/sqlite_document_store.h"
#include "foundation/log_service.h"
#include "support/foundation/finish_task.h"
#include "support/model/captured_log.h"
#include "support/services/content_fixture.h"

#include <QTest>

using namespace zentavo;

namespace {

ReportIssue report(const QString& accountId, IssueStatus status, const QString& title)
{
    return ReportIssue(ReportIssue::Fields { .title = title,
        .accountName = QStringLiteral("Family ") + accountId,
        .accountId = accountId,
        .loggedUserName = QStringLiteral("Ann"),
        .loggedUserId = QStringLiteral("u-") + accountId,
        .avatarName = QStringLiteral("Kid"),
        .avatarId = QStringLiteral("av-") + accountId,
        .deviceId = QStringLiteral("pc-") + accountId,
        .deviceOS = QStringLiteral("windows"),
        .description = QStringLiteral("Something about ") + title,
        .affectedPlatforms = { QStringLiteral("Win32") },
        .attachedImages = { QStringLiteral("https://files.example/") + title },
        .tags = { QStringLiteral("ui") },
        .status = status });
}

// A second program on the same store file: an engine of its own.
class SecondProgram : public FirestoreProvider {
public:
    explicit SecondProgram(const QString& filePath)
        : database_(
            DocumentDatabase::create(SqliteDocumentStore::open(filePath).takeValue(), Principal::admin()))
    {
    }
    std::shared_ptr<DocumentDatabase> firestore() const override { return database_; }

private:
    std::shared_ptr<DocumentDatabase> database_;
};

} // namespace

Q_DECLARE_METATYPE(zentavo::IssueType)
Q_DECLARE_METATYPE(zentavo::IssueStatus)

class TestReportIssueService : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ContentFixture> fixture_;
    std::unique_ptr<ReportIssueService> service_;

    QString addReport(const ReportIssue& issue)
    {
        const auto before = fixture_->store.readAll(ReportIssueService::issuesCollection);
        if (!finish(service_->add(issue)).ok())
            return {};
        for (const DocumentSnapshot& document :
            fixture_->store.readAll(ReportIssueService::issuesCollection)) {
            if (!before.contains(document))
                return document.id();
        }
        return {};
    }

    qint64 votesOf(const QString& issueId)
    {
        return fixture_->store.read(ReportIssueService::issuesCollection, issueId)
            ->value(QStringLiteral("votes"))
            .toInteger();
    }

private Q_SLOTS:
    void init()
    {
        fixture_ = std::make_unique<ContentFixture>();
        service_ = std::make_unique<ReportIssueService>(*fixture_, LogService::instance(), fixture_->time);
    }

    void cleanup()
    {
        service_.reset();
        fixture_.reset();
    }

    void reading_data()
    {
        QTest::addColumn<DocumentMap>("stored");
        QTest::addColumn<QString>("title");
        QTest::addColumn<IssueType>("category");
        QTest::addColumn<IssueStatus>("status");
        const QString long45 = QStringLiteral("The timer stops when the screen is locked.. x");
        QTest::newRow("title from 45 characters")
            << DocumentMap { { QStringLiteral("description"), long45 } } << long45.left(30) << IssueType::BUG
            << IssueStatus::UNDER_REVIEW;
        QTest::newRow("title from 12 characters")
            << DocumentMap { { QStringLiteral("description"), QStringLiteral("Short words.") },
                   { QStringLiteral("category"), QStringLiteral("feature_request") },
                   { QStringLiteral("status"), QStringLiteral("Released") } }
            << QStringLiteral("Short words.") << IssueType::FEATURE_REQUEST << IssueStatus::RELEASED;
        QTest::newRow("unknown names") << DocumentMap { { QStringLiteral("title"), QStringLiteral("T") },
            { QStringLiteral("category"), QStringLiteral("complaint") },
            { QStringLiteral("status"), QStringLiteral("done") } }
                                       << QStringLiteral("T") << IssueType::BUG << IssueStatus::UNDER_REVIEW;
    }

    void reading()
    {
        QFETCH(DocumentMap, stored);
        QFETCH(QString, title);
        QFETCH(IssueType, category);
        QFETCH(IssueStatus, status);
        const ReportIssue read = ReportIssue::fromDocumentSnapshot(QStringLiteral("r"), stored);
        QCOMPARE(read.title(), title);
        QCOMPARE(read.category(), category);
        QCOMPARE(read.status(), status);
    }

    void boardShowsOtherFamiliesOnlyWhatTheBoardNeeds()
    {
        const QString ownReview
            = addReport(report(QStringLiteral("A"), IssueStatus::UNDER_REVIEW, QStringLiteral("a1")));
        const QString otherReview
            = addReport(report(QStringLiteral("B"), IssueStatus::UNDER_REVIEW, QStringLiteral("b1")));
        const QString otherOpen
            = addReport(report(QStringLiteral("B"), IssueStatus::OPEN_FOR_VOTING, QStringLiteral("b2")));

        QList<ReportIssue> seen;
        int deliveries = 0;
        const StreamSubscription forA = service_->getAllIssues(QStringLiteral("A"), false)
                                            .listen([&](const QList<ReportIssue>& issues) {
                                                seen = issues;
                                                ++deliveries;
                                            });
        QTRY_COMPARE(deliveries, 1);
        QCOMPARE(seen.size(), 2);
        for (const ReportIssue& issue : seen) {
            QVERIFY(issue.id() != otherReview);
            if (issue.id() == ownReview) {
                QCOMPARE(issue.fields().loggedUserId, QStringLiteral("u-A"));
                continue;
            }
            QCOMPARE(issue.id(), std::optional<QString>(otherOpen));
            QCOMPARE(issue.title(), QStringLiteral("b2"));
            QCOMPARE(issue.fields().tags, QStringList { QStringLiteral("ui") });
            QCOMPARE(issue.fields().affectedPlatforms, QStringList { QStringLiteral("Win32") });
            QVERIFY(issue.fields().createdAt.has_value());
            for (const QString& hidden : { issue.fields().accountName, issue.fields().accountId,
                     issue.fields().loggedUserName, issue.fields().loggedUserId, issue.fields().avatarName,
                     issue.fields().avatarId, issue.fields().deviceId, issue.fields().deviceOS })
                QVERIFY2(hidden.isEmpty(), qPrintable(hidden));
            QVERIFY(issue.fields().attachedImages.isEmpty());
        }

        int staffDeliveries = 0;
        QList<ReportIssue> staffSeen;
        const StreamSubscription forStaff
            = service_->getAllIssues(QStringLiteral("A"), true).listen([&](const QList<ReportIssue>& issues) {
                  staffSeen = issues;
                  ++staffDeliveries;
              });
        QTRY_COMPARE(staffDeliveries, 1);
        QCOMPARE(staffSeen.size(), 3);
        for (const ReportIssue& issue : staffSeen)
            QVERIFY(!issue.fields().loggedUserId.isEmpty());
    }

    void toggleTwiceRestoresCountAndDocuments()
    {
        const QString issue
            = addReport(report(QStringLiteral("A"), IssueStatus::OPEN_FOR_VOTING, QStringLiteral("a")));
        QCOMPARE(
            finish(service_->toggleVote(issue, QStringLiteral("B"), QStringLiteral("b@example.com"))).value(),
            1);
        QCOMPARE(votesOf(issue), 1);
        const std::optional<DocumentMap> vote
            = fixture_->store.read(ReportIssueService::votesCollection, issue + QStringLiteral("_B"));
        QVERIFY(vote.has_value());
        QCOMPARE(vote->value(QStringLiteral("userEmail")), DocumentValue(QStringLiteral("b@example.com")));

        QCOMPARE(
            finish(service_->toggleVote(issue, QStringLiteral("B"), QStringLiteral("b@example.com"))).value(),
            -1);
        QCOMPARE(votesOf(issue), 0);
        QVERIFY(fixture_->store.readAll(ReportIssueService::votesCollection).isEmpty());
    }

    void sixthUnreleasedVoteIsRefused()
    {
        QStringList issues;
        for (int i = 0; i < 6; ++i)
            issues.append(
                addReport(report(QStringLiteral("A"), IssueStatus::OPEN_FOR_VOTING, QString::number(i))));
        for (int i = 0; i < 5; ++i)
            QCOMPARE(finish(service_->toggleVote(issues.at(i), QStringLiteral("B"), QString())).value(), 1);

        const Outcome<int> sixth = finish(service_->toggleVote(issues.at(5), QStringLiteral("B"), QString()));
        QVERIFY(!sixth.ok());
        QCOMPARE(sixth.error().message(), ReportIssueService::maxVotesReached);
        QCOMPARE(votesOf(issues.at(5)), 0);

        // Released votes give the account its votes back; taking one back is always allowed.
        QVERIFY(finish(service_->releaseVotesForIssue(issues.at(0))).ok());
        QCOMPARE(finish(service_->toggleVote(issues.at(5), QStringLiteral("B"), QString())).value(), 1);
        QCOMPARE(finish(service_->toggleVote(issues.at(0), QStringLiteral("B"), QString())).value(), -1);
        QCOMPARE(votesOf(issues.at(0)), 0);
    }

    void votesCastAtOnceByTwoProgramsStayWithinTheLimit()
    {
        QStringList issues;
        for (int i = 0; i < 6; ++i)
            issues.append(
                addReport(report(QStringLiteral("A"), IssueStatus::OPEN_FOR_VOTING, QString::number(i))));
        for (int i = 0; i < 4; ++i)
            QCOMPARE(finish(service_->toggleVote(issues.at(i), QStringLiteral("B"), QString())).value(), 1);
        SecondProgram other(fixture_->store.filePath());
        ReportIssueService otherService(other, LogService::instance(), fixture_->time);

        // This program has counted four votes and is held just before its commit...
        fixture_->store.store->faults().delayNextWrite(ReportIssueService::votesCollection, 100);
        QCoro::Task<Outcome<int>> held = service_->toggleVote(issues.at(4), QStringLiteral("B"), QString());
        // ...while the other program casts the fifth.
        QCOMPARE(finish(otherService.toggleVote(issues.at(5), QStringLiteral("B"), QString())).value(), 1);
        fixture_->clock.advance(100);
        const Outcome<int> late = finish(std::move(held));
        QVERIFY(!late.ok());
        QCOMPARE(late.error().message(), ReportIssueService::maxVotesReached);
        QCOMPARE(fixture_->store.readAll(ReportIssueService::votesCollection).size(), 5);
        QCOMPARE(votesOf(issues.at(4)), 0);
    }

    void releaseAndResetLoops()
    {
        const QString issue
            = addReport(report(QStringLiteral("A"), IssueStatus::OPEN_FOR_VOTING, QStringLiteral("a")));
        for (const QString& account : { QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D") })
            QCOMPARE(finish(service_->toggleVote(issue, account, QString())).value(), 1);

        QVERIFY(finish(service_->releaseVotesForIssue(issue)).ok());
        const Outcome<QList<ReportVote>> released = finish(service_->getVotesForIssue(issue));
        for (const ReportVote& vote : released.value())
            QVERIFY(vote.released());
        QCOMPARE(votesOf(issue), 3);

        QVERIFY(finish(service_->resetVotesForIssue(issue)).ok());
        const QList<ReportVote> votes = finish(service_->getVotesForIssue(issue)).value();
        QCOMPARE(votes.size(), 3);
        for (const ReportVote& vote : votes)
            QVERIFY(!vote.released());
    }

    void emptyIdsDoNothing()
    {
        const QString issue
            = addReport(report(QStringLiteral("A"), IssueStatus::OPEN_FOR_VOTING, QStringLiteral("a")));
        QVERIFY(finish(
            service_->update(QString(), DocumentMap { { QStringLiteral("title"), QStringLiteral("x") } }))
                    .ok());
        QVERIFY(finish(service_->remove(QString())).ok());
        QCOMPARE(finish(service_->toggleVote(QString(), QStringLiteral("B"), QString())).value(), 0);
        QCOMPARE(fixture_->store.readAll(ReportIssueService::issuesCollection).size(), 1);
        QVERIFY(fixture_->store.readAll(ReportIssueService::votesCollection).isEmpty());
        Q_UNUSED(issue)
    }

    void deleteRemovesTheReportAndItsVotes()
    {
        const QString issue
            = addReport(report(QStringLiteral("A"), IssueStatus::OPEN_FOR_VOTING, QStringLiteral("a")));
        QCOMPARE(finish(service_->toggleVote(issue, QStringLiteral("B"), QString())).value(), 1);
        QVERIFY(finish(service_->remove(issue)).ok());
        QVERIFY(fixture_->store.readAll(ReportIssueService::issuesCollection).isEmpty());
        QVERIFY(fixture_->store.readAll(ReportIssueService::votesCollection).isEmpty());
    }

    void failedAddIsReported()
    {
        fixture_->actAs(Principal::signedOut());
        service_ = std::make_unique<ReportIssueService>(*fixture_, LogService::instance(), fixture_->time);
        testing::CapturedLog log;
        QVERIFY(!finish(
            service_->add(report(QStringLiteral("A"), IssueStatus::UNDER_REVIEW, QStringLiteral("a"))))
                     .ok());
        QCOMPARE(log.count(QStringLiteral("ReportIssueService")), 1);
    }
};

QTEST_GUILESS_MAIN(TestReportIssueService)
#include "test_report_issue_service.moc"
