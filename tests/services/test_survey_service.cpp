/*
 * Tests how surveys are parsed, stored, listed, voted on and removed. The parsing test calls
 * static Survey functions; the others use a SurveyService built on a ContentFixture and look into
 * its store to see what was written. Both objects are made anew for every test function, so no
 * votes carry over. Service calls that return a task go through finish() before their result is
 * checked.
 */
#include "services/survey_service.h"

#include "cloud/document_database.h"
#include "foundation/log_service.h"
#include "support/foundation/finish_task.h"
#include "support/services/content_fixture.h"

#include <QTest>

using namespace zentavo;

class TestSurveyService : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ContentFixture> fixture_;
    std::unique_ptr<SurveyService> service_;

private Q_SLOTS:
    void init()
    {
        fixture_ = std::make_unique<ContentFixture>();
        service_ = std::make_unique<SurveyService>(*fixture_, LogService::instance(), fixture_->time);
    }

    void cleanup()
    {
        service_.reset();
        fixture_.reset();
    }

    void optionsAndBody_data()
    {
        QTest::addColumn<QString>("content");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("body");
        // An option line is a dash or star followed by a blank and text, and blanks around it are
        // dropped. The bare dash and -x do not fit, so they stay in the body.
        QTest::newRow("marks, blanks, a bare dash and a dash without blank")
            << QStringLiteral("Which do you like?\n- Apples\n  * Pears  \n-   Plums\n-\n-x")
            << QStringList { QStringLiteral("Apples"), QStringLiteral("Pears"), QStringLiteral("Plums") }
            << QStringLiteral("Which do you like?\n-\n-x");
        // The first option still ends in a carriage return and is therefore not taken as an
        // option. The body keeps the return after its first line but loses the trailing one.
        QTest::newRow("carriage return ends no option")
            << QStringLiteral("Pick one\r\n- Yes\r\n- No") << QStringList { QStringLiteral("No") }
            << QStringLiteral("Pick one\r\n- Yes");
        QTest::newRow("no options") << QStringLiteral("  Just a question  ") << QStringList()
                                    << QStringLiteral("Just a question");
    }

    void optionsAndBody()
    {
        QFETCH(QString, content);
        QFETCH(QStringList, options);
        QFETCH(QString, body);
        QCOMPARE(Survey::optionsOf(content), options);
        QCOMPARE(Survey::bodyOf(content), body);
    }

    void firstVoteStands()
    {
        QCOMPARE(finish(service_->vote(QStringLiteral("s1"), QStringLiteral("av1"), QStringLiteral("acc"), 2,
                            QStringLiteral("a@example.com")))
                     .value(),
            true);
        // The same survey and avatar again: the call completes with the value false, and the
        // stored index stays 2 instead of becoming 0.
        QCOMPARE(finish(service_->vote(QStringLiteral("s1"), QStringLiteral("av1"), QStringLiteral("acc"), 0,
                            std::nullopt))
                     .value(),
            false);
        // The vote's document id is the survey id and the avatar id joined by an underscore.
        const std::optional<DocumentMap> stored
            = fixture_->store.read(SurveyService::votesCollection, QStringLiteral("s1_av1"));
        QVERIFY(stored.has_value());
        QCOMPARE(stored->value(QStringLiteral("optionIndex")), DocumentValue(2));
        QCOMPARE(stored->value(QStringLiteral("userEmail")), DocumentValue(QStringLiteral("a@example.com")));
    }

    void missingIdsDoNothing()
    {
        // An empty id is not an error: vote() yields false, the other two calls report ok, and
        // neither collection gets a document.
        QCOMPARE(
            finish(service_->vote(QStringLiteral("s1"), QStringLiteral("av1"), QString(), 1, std::nullopt))
                .value(),
            false);
        QVERIFY(finish(service_->setEnabled(QString(), true)).ok());
        QVERIFY(finish(service_->remove(QString())).ok());
        QVERIFY(fixture_->store.readAll(SurveyService::votesCollection).isEmpty());
        QVERIFY(fixture_->store.readAll(SurveyService::surveysCollection).isEmpty());
    }

    void surveysNewestFirstUndatedLast()
    {
        // Writes straight to the store, since add() stamps createdAt and an undated survey is
        // needed too. A QVERIFY that fails in here returns from the lambda only, so the test is
        // marked failed but runs on.
        const auto seed = [this](const QString& id, const DocumentMap& data) {
            QVERIFY(
                finish(fixture_->store.admin->collection(SurveyService::surveysCollection).doc(id).set(data))
                    .ok());
        };
        // The ids sort in the opposite order to the expected list, so sorting by id would fail the
        // test.
        seed(QStringLiteral("a-undated"),
            DocumentMap { { QStringLiteral("mapKey"), QStringLiteral("s::u") } });
        seed(QStringLiteral("b-old"),
            DocumentMap { { QStringLiteral("createdAt"), Timestamp::fromMillisecondsSinceEpoch(1000) } });
        seed(QStringLiteral("c-new"),
            DocumentMap { { QStringLiteral("createdAt"), Timestamp::fromMillisecondsSinceEpoch(5000) } });

        QStringList order;
        const StreamSubscription subscription
            = service_->getAllSurveys().listen([&order](const QList<Survey>& surveys) {
                  order.clear();
                  for (const Survey& survey : surveys)
                      order.append(survey.id());
              });
        QTRY_COMPARE(order,
            (QStringList { QStringLiteral("c-new"), QStringLiteral("b-old"), QStringLiteral("a-undated") }));
    }

    void addStampsAndDeleteTakesTheVotes()
    {
        QVERIFY(finish(service_->add(Survey(
                           Survey::Fields { .mapKey = QStringLiteral("surveys::q1"), .enabled = true })))
                    .ok());
        const QList<DocumentSnapshot> stored = fixture_->store.readAll(SurveyService::surveysCollection);
        QCOMPARE(stored.size(), 1);
        QCOMPARE(
            stored.first().data().value(QStringLiteral("createdAt")), DocumentValue(fixture_->time.now()));
        const QString id = stored.first().id();
        // Votes from two avatars, so remove() has to find more than one document for the survey.
        QVERIFY(finish(service_->vote(id, QStringLiteral("av1"), QStringLiteral("acc"), 0, std::nullopt))
                    .value());
        QVERIFY(finish(service_->vote(id, QStringLiteral("av2"), QStringLiteral("acc"), 1, std::nullopt))
                    .value());

        QVERIFY(finish(service_->remove(id)).ok());
        QVERIFY(fixture_->store.readAll(SurveyService::surveysCollection).isEmpty());
        QVERIFY(fixture_->store.readAll(SurveyService::votesCollection).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestSurveyService)
#include "test_survey_service.moc"
