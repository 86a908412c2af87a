/*
 * Checks how the quiz service saves questions, draws random samples, reads questions by id and
 * refuses writers without the right to write. Every stored question carries two random text keys,
 * and a sample is taken around a pivot in the order of one of them, by two queries whose results
 * are joined. Most tests save through the service first and then read back through it or straight
 * from the store.
 */
#include "services/quiz_service.h"

#include "cloud/document_database.h"
#include "cloud/fault_injector.h"
#include "foundation/log_service.h"
#include "support/foundation/finish_task.h"
#include "support/services/content_fixture.h"

#include <QSet>
#include <QTest>

using namespace zentavo;

class TestQuizService : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ContentFixture> fixture_;
    // Uses *fixture_, so it is created after the fixture and released before it.
    std::unique_ptr<QuizService> service_;

    // Makes a question without an id, so each save adds a new document.
    QuizQuestion question(const QString& text, const QStringList& audiences)
    {
        return QuizQuestion::newInstance(fixture_->time.now())
            .copyWith(QuizQuestion::Changes { .publishedTo = audiences, .questionText = text });
    }

    // Stores a question under a chosen id with chosen keys, so that a test decides where it stands
    // in the sampling order. save() keeps keys that are already there.
    void seedWithKeys(const QString& id, const QString& key0, const QString& key1)
    {
        QuizQuestion stored
            = question(id, { QStringLiteral("PUBLIC") })
                  .copyWith(QuizQuestion::Changes { .id = [id] { return std::optional<QString>(id); },
                      .random = QHash<QString, QString> {
                          { QStringLiteral("0"), key0 }, { QStringLiteral("1"), key1 } } });
        QVERIFY(finish(service_->save(stored)).ok());
    }

private Q_SLOTS:
    void init()
    {
        fixture_ = std::make_unique<ContentFixture>();
        service_ = std::make_unique<QuizService>(*fixture_, LogService::instance());
    }

    void cleanup()
    {
        service_.reset();
        fixture_.reset();
    }

    // Follows one question through three saves: the first creates its id and keys, the second
    // changes the text only, and the third, without an id, creates another document.
    void newQuestionIsSavedWithTwoKeysOnce()
    {
        QVERIFY(finish(service_->save(QuizQuestion::newInstance(fixture_->time.now()))).ok());
        const QList<DocumentSnapshot> stored = fixture_->store.readAll(QuizService::collectionName);
        QCOMPARE(stored.size(), 1);
        const QuizQuestion read
            = QuizQuestion::fromDocumentSnapshot(stored.first().id(), stored.first().data());
        QCOMPARE(read.fields().publishedTo, QStringList { QStringLiteral("PUBLIC") });
        QCOMPARE(read.fields().kidAge, (QList<qint64> { 7, 8, 9, 10 }));
        QVERIFY(read.random().has_value());
        const QString key0 = read.random()->value(QStringLiteral("0"));
        QCOMPARE(key0.size(), 20);
        // Two equal keys would place the question at the same spot in both orders, and the second
        // key would add nothing.
        QVERIFY(key0 != read.random()->value(QStringLiteral("1")));

        // Saved again, the keys stay.
        QVERIFY(finish(
            service_->save(read.copyWith(QuizQuestion::Changes { .questionText = QStringLiteral("Why?") })))
                    .ok());
        const QuizQuestion again = QuizQuestion::fromDocumentSnapshot(
            read.id().value(), *fixture_->store.read(QuizService::collectionName, read.id().value()));
        // New keys on each save would move the question in the sampling order whenever its text is
        // edited.
        QCOMPARE(again.random(), read.random());
        QCOMPARE(again.fields().questionText, QStringLiteral("Why?"));

        // A copy without an id becomes a new question; the source stays.
        QVERIFY(finish(service_->save(read.copyWith(QuizQuestion::Changes { .id = [] {
            // The change is a function so that "set the id to nothing" differs from "leave the id
            // alone": here it is present and returns an empty optional.
            return std::optional<QString>();
        } }))).ok());
        QCOMPARE(fixture_->store.readAll(QuizService::collectionName).size(), 2);
    }

    // Names are matched with their case, and unknown text gives a default instead of an error:
    // INFORMATION for the type, EASY for the difficulty.
    void enumsReadExactly()
    {
        QCOMPARE(QuestionTypeExtension::from(QStringLiteral("select_one")), QuizQuestionType::INFORMATION);
        QCOMPARE(QuestionTypeExtension::from(QStringLiteral("SELECT_ONE")), QuizQuestionType::SELECT_ONE);
        QCOMPARE(QuizDifficultyExtension::from(QStringLiteral("EXTREME")), QuizDifficulty::EASY);
        QCOMPARE(QuizDifficultyExtension::from(QStringLiteral("HARD")), QuizDifficulty::HARD);
    }

    void smallPoolGivesEachQuestionOnce()
    {
        for (const QString& text : { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c") })
            QVERIFY(finish(service_->save(question(text, { QStringLiteral("PUBLIC") }))).ok());
        // Saved for another audience, so it must be missing from every sample below.
        QVERIFY(finish(service_->save(question(QStringLiteral("mine"), { QStringLiteral("ACCOUNT") }))).ok());

        // The draw is random, so one round could come out right by luck.
        for (int round = 0; round < 5; ++round) {
            const Outcome<QList<QuizQuestion>> sample
                = finish(service_->getRandomQuestions(10, { QStringLiteral("PUBLIC") }));
            QVERIFY(sample.ok());
            QSet<QString> texts;
            for (const QuizQuestion& each : sample.value())
                texts.insert(each.fields().questionText);
            // The set hides duplicates; together with a list size of 3 it proves that each
            // question came exactly once, although 10 were asked for.
            QCOMPARE(sample.value().size(), 3);
            QCOMPARE(
                texts, (QSet<QString> { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c") }));
        }
    }

    void questionAtThePivotIsGivenOnce()
    {
        // Both queries find a question whose key is the pivot itself.
        const QString key = QStringLiteral("MMMMMMMMMMMMMMMMMMMM");
        seedWithKeys(QStringLiteral("q1"), key, key);
        // "0" sorts before "M", so q2 lies below the pivot while q1 sits right on it. A sample of
        // 10 has room for both.
        seedWithKeys(QStringLiteral("q2"), QStringLiteral("00000000000000000000"),
            QStringLiteral("00000000000000000000"));
        // Both keys of a question are equal, so the result must be the same whichever key is used
        // for the order.
        for (int keyIndex : { 0, 1 }) {
            const Outcome<QList<QuizQuestion>> sample
                = finish(service_->sampleAround(10, { QStringLiteral("PUBLIC") }, key, keyIndex));
            QVERIFY(sample.ok());
            QSet<QString> ids;
            for (const QuizQuestion& each : sample.value())
                ids.insert(each.id().value());
            // If q1 were taken from both queries, the list would have 3 entries but only 2 ids.
            QCOMPARE(ids.size(), sample.value().size());
            QCOMPARE(ids, (QSet<QString> { QStringLiteral("q1"), QStringLiteral("q2") }));
        }
    }

    // Named questions come in the order they were named, each once; unknown ids are left out,
    // and more ids than one query takes are read in slices.
    void questionsByIdsKeepTheNamedOrder()
    {
        QStringList named;
        for (int i = 0; i < 35; ++i) {
            // Padded to two digits, q00 to q34. Prepending turns the order round, so the named
            // order differs from the order of the ids.
            const QString id = QStringLiteral("q%1").arg(i, 2, 10, QLatin1Char('0'));
            seedWithKeys(id, id, id);
            named.prepend(id);
        }
        named.insert(3, QStringLiteral("gone"));
        // A second mention of the first id. The 37 names now hold 35 known questions, and q00 must
        // still come last, so the first mention decides the place.
        named.append(QStringLiteral("q34"));
        const Outcome<QList<QuizQuestion>> read = finish(service_->questionsByIds(named));
        QVERIFY(read.ok());
        QStringList ids;
        for (const QuizQuestion& q : read.value())
            ids.append(*q.id());
        QCOMPARE(ids.size(), 35);
        QCOMPARE(ids.first(), QStringLiteral("q34"));
        QCOMPARE(ids.last(), QStringLiteral("q00"));
        QVERIFY(finish(service_->questionsByIds({ QStringLiteral("gone") })).value().isEmpty());
    }

    void aFailedByIdReadFails()
    {
        seedWithKeys(QStringLiteral("q1"), QStringLiteral("a"), QStringLiteral("b"));
        // Makes the next query on this collection fail, and only that one.
        fixture_->store.store->faults().failNext(
            FaultInjector::Operation::Query, QuizService::collectionName, QStringLiteral("unavailable"));
        // The failure must reach the caller: an empty list would look the same as ids that don't
        // exist.
        QVERIFY(!finish(service_->questionsByIds({ QStringLiteral("q1") })).ok());
    }

    void othersMayNotWriteTheBank()
    {
        // A principal with an empty claims map, so nothing marks it as allowed to write questions.
        fixture_->actAs(Principal::user(QStringLiteral("parent"), DocumentMap()));
        service_ = std::make_unique<QuizService>(*fixture_, LogService::instance());
        QVERIFY(!finish(service_->save(question(QStringLiteral("a"), { QStringLiteral("PUBLIC") }))).ok());
        // Read from the store itself, so the check does not rely on what the service reports.
        QVERIFY(fixture_->store.readAll(QuizService::collectionName).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestQuizService)
#include "test_quiz_service.moc"
