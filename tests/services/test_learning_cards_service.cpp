/*
 * Checks the parents' learning cards: the fixed table, which cards an account is offered, and how
 * progress is written back. An account carries three id lists (started, waiting for review,
 * completed), and LearningCardsService derives the offered cards from them together with the table
 * and the release notes of the running version. Progress calls compute new lists from the account
 * they are given and save them to its document, which the tests then read straight from the store.
 * Each test runs on a new store and temporary folder made by init, and start can rebuild the
 * preferences and the service with other package information.
 */
#include "services/learning_cards_service.h"

#include "foundation/app_shared_preferences.h"
#include "foundation/log_service.h"
#include "model/account.h"
#include "services/account_service.h"
#include "services/disk_file_cache.h"
#include "support/cloud/fake_http_client.h"
#include "support/cloud/store_fixture.h"
#include "support/foundation/finish_task.h"
#include "support/foundation/scoped_localisations.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace zentavo;
using zentavo::testing::ScopedLocalisations;

namespace {

// Used both as the running version and as the key of the release notes; the what's-new card
// depends on the two agreeing.
const QString version = QStringLiteral("2.5.0");
const QString notesRow = QStringLiteral("Faster start-up");
// A marker put into the three lists of the stored document by init. Finding it after a call proves
// that this list was not written.
const QStringList stored { QStringLiteral("stored") };

// Builds an account in memory only. Its lists may differ from those in the document acc-1, which
// lets the write tests tell a rewritten list from an untouched one.
Account accountWith(const QStringList& started, const QStringList& waiting, const QStringList& completed)
{
    Account::Fields fields;
    fields.startedLearningCards = started;
    fields.waitingReviewLearningCards = waiting;
    fields.completedLearningCards = completed;
    return Account(QStringLiteral("acc-1"), fields);
}

// The ids of the table in table order, less those given. With "4.0" left out, 17 of the 18 remain.
QStringList allBut(const QStringList& left)
{
    QStringList ids;
    for (const LearningCard& card : LearningCardsService::generalList()) {
        if (!left.contains(card.id()))
            ids.append(card.id());
    }
    return ids;
}

// Without a status the whole list counts; with one, only cards in that state. The order of the
// cards is kept, so comparisons check the order too.
QStringList idsOf(const QList<LearningCardsService::AvailableCard>& cards,
    std::optional<LearningCardStatus> status = std::nullopt)
{
    QStringList ids;
    for (const auto& card : cards) {
        if (!status || card.second() == *status)
            ids.append(card.first().id());
    }
    return ids;
}

// Turns a stored list into plain strings without sorting or removing repeats, so duplicates in the
// document would show.
QStringList listAt(const DocumentMap& document, const QString& key)
{
    QStringList ids;
    for (const DocumentValue& value : document.value(key).toList())
        ids.append(value.toText());
    return ids;
}

// Tells writes() which of three service calls a row is about.
enum class Write { Started, ReadyForReview, MarkCompleted };

} // namespace

// Lets the enum be a column of the test data table.
Q_DECLARE_METATYPE(Write)

class TestLearningCardsService : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<StoreFixture> store_;
    std::unique_ptr<QTemporaryDir> folder_;
    std::unique_ptr<AppSharedPreferences> preferences_;
    std::unique_ptr<AccountService> accounts_;
    std::unique_ptr<FakeHttpClient> http_;
    std::unique_ptr<DiskFileCache> files_;
    // Built from the accounts, the preferences and the file cache above, which this class keeps
    // owning; the cache is passed as a plain pointer.
    std::unique_ptr<LearningCardsService> service_;

    // The old service goes first, because it was given a reference to the preferences that the
    // next line replaces. Passing nullopt makes a service that knows no running version.
    void start(std::optional<PackageInfo> package)
    {
        service_.reset();
        preferences_ = std::make_unique<AppSharedPreferences>([package] { return package; });
        preferences_->initialize(folder_->path());
        service_ = std::make_unique<LearningCardsService>(*accounts_, *preferences_, files_.get());
    }

    // Two rows of page, key and text. The first gives the running version its notes; the second is
    // the subtitle pattern, whose {} is filled with the version to give "Version 2.5.0".
    ScopedLocalisations::Rows releaseNotes() const
    {
        return { { LearningCardsService::releaseNotesPage, version, notesRow },
            { LearningCardsService::cardsPage, QStringLiteral("what_is_new_subtitle"),
                QStringLiteral("Version {}") } };
    }

private Q_SLOTS:
    void init()
    {
        store_ = std::make_unique<StoreFixture>();
        folder_ = std::make_unique<QTemporaryDir>();
        accounts_ = std::make_unique<AccountService>(store_->admin, LogService::instance());
        http_ = std::make_unique<FakeHttpClient>();
        // The pictures get a subfolder of the temporary folder, beside whatever the preferences
        // keep there.
        files_ = std::make_unique<DiskFileCache>(
            *http_, QDir(folder_->path()).filePath(QStringLiteral("cards")));
        // Comes after the folder, the accounts and the file cache, since start uses all three.
        start(PackageInfo { version, QStringLiteral("77") });
        const DocumentMap lists { { QStringLiteral("startedLearningCards"),
                                      QList<DocumentValue> { "stored" } },
            { QStringLiteral("waitingReviewLearningCards"), QList<DocumentValue> { "stored" } },
            { QStringLiteral("completedLearningCards"), QList<DocumentValue> { "stored" } } };
        // The document must exist before a progress call: failedWriteReachesTheCaller shows that a
        // write to a missing account fails.
        QVERIFY(StoreFixture::await(store_->admin->doc(QStringLiteral("accounts/acc-1")).set(lists)).ok());
    }

    // The reverse of the order of need: the service before what it refers to, and the folder after
    // the objects that were given paths in it.
    void cleanup()
    {
        service_.reset();
        files_.reset();
        http_.reset();
        accounts_.reset();
        preferences_.reset();
        folder_.reset();
        store_.reset();
    }

    // "Closed" means that a follow-up id always names a card in the table, so following nextCards
    // cannot lead to an unknown card.
    void tableIsClosed()
    {
        const QList<LearningCard>& table = LearningCardsService::generalList();
        QCOMPARE(table.size(), 18);
        QStringList ids;
        for (const LearningCard& card : table)
            ids.append(card.id());
        // A second pass, because a card may name a follow-up that stands later in the table; the
        // ids have to be complete first.
        for (const LearningCard& card : table) {
            for (const QString& next : card.nextCards())
                QVERIFY2(ids.contains(next), qPrintable(card.id() + " -> " + next));
            QVERIFY(card.image().startsWith(QStringLiteral("parent_learning_cards/")));
            QVERIFY(card.image().endsWith(QStringLiteral(".svg")));
        }
        // Card 4.0 requires the whole table except its last entry, which is itself. A new card
        // therefore has to be added to this requirement too, and before 4.0 in the table.
        const LearningCard last = *LearningCardsService::getCardById(QStringLiteral("4.0"));
        QCOMPARE(QSet<QString>(last.requiredCards()->cbegin(), last.requiredCards()->cend()),
            QSet<QString>(ids.cbegin(), ids.cend() - 1));
        // Exactly one card for each action, so a lookup by action has one possible answer. A new
        // enum value without a card fails here, as does a second card for the same action.
        for (LearningActionEnum action : enumValues<LearningActionEnum>()) {
            QCOMPARE(std::count_if(table.cbegin(), table.cend(),
                         [action](const LearningCard& card) { return card.action() == action; }),
                1);
        }
        // Labels and pages as the card stepper looks them up.
        const LearningCard linking = *LearningCardsService::getCardById(QStringLiteral("0.4"));
        QCOMPARE(
            linking.steps().first().first().joinedKey(), QStringLiteral("tutorials::install_on_kids_device"));
        // A step is a text with an optional button label: the first step of this card has no label
        // and the second one has.
        QVERIFY(!linking.steps().first().second());
        QCOMPARE(linking.steps().at(1).second()->joinedKey(),
            QStringLiteral("parent_learning_cards::0_4_step_1_action"));
        // The what's-new card is made from the release notes and is not part of the table, so a
        // lookup by its id finds nothing.
        QVERIFY(!LearningCardsService::getCardById(QStringLiteral("whats_new_") + version));
    }

    void availableCards_data()
    {
        QTest::addColumn<QStringList>("started");
        QTest::addColumn<QStringList>("waiting");
        QTest::addColumn<QStringList>("completed");
        QTest::addColumn<bool>("notes");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("waitingReview");
        const QStringList none;
        // The cards offered before anything is completed. They stand in table order, which is not
        // numeric: 0.4 comes before 0.1.
        const QStringList roots { "0.09", "0.4", "0.1", "0.2", "0.25", "0.3" };
        const QString whatsNew = QStringLiteral("whats_new_") + version;
        QTest::newRow("fresh account") << none << none << none << false << roots << none;
        QTest::newRow("release notes come first")
            << none << none << none << true << QStringList { whatsNew } + roots << none;
        // Completion is remembered by the id with the version in it, so the notes of another
        // version would have another id and be shown again.
        QTest::newRow("what's new completed")
            << none << none << QStringList { whatsNew } << true << roots << none;
        QTest::newRow("started cards stay active")
            << QStringList { "0.4" } << none << none << false << roots << none;
        // Completing 0.3 takes it out of the list and opens 3.1, 3.2 and 3.3; the other roots stay
        // where they were.
        QTest::newRow("follow-ups take their table places")
            << none << none << QStringList { "0.3" } << false
            << QStringList { "0.09", "0.4", "0.1", "0.2", "0.25", "3.1", "3.2", "3.3" } << none;
        // Waiting for review is enough to open the follow-up 4.1, while 0.4 itself stays visible
        // with its waiting state.
        QTest::newRow("waiting card keeps its place, its follow-ups offered")
            << none << QStringList { "0.4" } << none << false
            << QStringList { "0.09", "0.4", "0.1", "0.2", "0.25", "0.3", "4.1" } << QStringList { "0.4" };
        // With the 17 other cards completed, the requirement of 4.0 is met and it is the one card
        // left.
        QTest::newRow("exactly the required set")
            << none << none << allBut({ "4.0" }) << false << QStringList { "4.0" } << none;
        // The requirement is compared for equality, not for containment: 18 ids against 17
        // required ones do not match, so 4.0 is not offered.
        QTest::newRow("required set with one id more")
            << none << none << allBut({ "4.0" }) + QStringList { "whats_new_1.0.0" } << false << none << none;
        // Waiting cards count towards the requirement: 16 completed and 1 waiting make the 17, so
        // 4.0 appears beside the waiting 3.1.
        QTest::newRow("required set partly waiting")
            << none << QStringList { "3.1" } << allBut({ "4.0", "3.1" }) << false
            << QStringList { "3.1", "4.0" } << QStringList { "3.1" };
        // Without 3.4 there are 16 of the 17 required ids, so 4.0 is held back, and 3.4 does not
        // show up either: the list is empty.
        QTest::newRow("3.4 is never offered")
            << none << none << allBut({ "4.0", "3.4" }) << false << none << none;
    }

    void availableCards()
    {
        QFETCH(QStringList, started);
        QFETCH(QStringList, waiting);
        QFETCH(QStringList, completed);
        QFETCH(bool, notes);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, waitingReview);
        // Has to be a named local: the texts apply while this object lives, and they must still be
        // in place when the cards are computed. With no rows there are no notes and so no
        // what's-new card.
        const ScopedLocalisations texts(notes ? releaseNotes() : ScopedLocalisations::Rows());
        const QList<LearningCardsService::AvailableCard> cards
            = service_->getAvailableCards(accountWith(started, waiting, completed));
        QCOMPARE(idsOf(cards), shown);
        QCOMPARE(idsOf(cards, LearningCardStatus::WAITING_REVIEW), waitingReview);
    }

    void whatsNewCard()
    {
        const ScopedLocalisations texts(releaseNotes());
        // Returned as a list so that "no card" is simply an empty one.
        const QList<LearningCard> cards = service_->whatsNewCard();
        QCOMPARE(cards.size(), 1);
        const LearningCard& card = cards.first();
        QCOMPARE(card.id(), QStringLiteral("whats_new_2.5.0"));
        QCOMPARE(card.subtitle(), std::optional<QString>(QStringLiteral("Version 2.5.0")));
        QCOMPARE(card.steps().size(), 1);
        // The notes are already translated text, so the step holds the text itself, while its
        // button is still a key to look up.
        QCOMPARE(card.steps().first().first().text(), notesRow);
        QCOMPARE(card.steps().first().second()->joinedKey(), QStringLiteral("global::btn_big_ok"));
        QCOMPARE(card.gradient(), std::optional(LearningCard::Gradient { 0xFFB76FF7, 0xFF008CEA }));
        QVERIFY(card.mirrored());
        QVERIFY(!card.needsReview());
        QVERIFY(!card.action());

        // The release notes are still in place here; what is missing is the running version to
        // look them up with.
        start(std::nullopt);
        QVERIFY(service_->whatsNewCard().isEmpty());
    }

    void completedCardsInTableOrder()
    {
        // Waiting cards are listed with the completed ones: 2.1 is included, the merely started
        // 3.1 is not. The what's-new id has no card in the table and drops out, and the result
        // follows the table, not the order in the account.
        const QList<LearningCard> done = service_->getCompletedLearningCards(
            accountWith({ "3.1" }, { "2.1" }, { "whats_new_2.5.0", "0.3", "0.09" }));
        QStringList ids;
        for (const LearningCard& card : done)
            ids.append(card.id());
        QCOMPARE(ids, (QStringList { "0.09", "0.3", "2.1" }));
    }

    // Each row gives the account's lists before the call and the document's lists after it. Where
    // an After column holds the marker stored, the call must not write that list; an empty After
    // list means it was written as empty.
    void writes_data()
    {
        QTest::addColumn<Write>("write");
        QTest::addColumn<QString>("card");
        QTest::addColumn<QStringList>("started");
        QTest::addColumn<QStringList>("waiting");
        QTest::addColumn<QStringList>("completed");
        QTest::addColumn<QStringList>("startedAfter");
        QTest::addColumn<QStringList>("waitingAfter");
        QTest::addColumn<QStringList>("completedAfter");
        const QStringList none;
        QTest::newRow("started: added last") << Write::Started << "0.4" << QStringList { "0.1" } << none
                                             << none << QStringList { "0.1", "0.4" } << stored << stored;
        // The repeats shrink to the first occurrence: 0.4, 0.1, 0.4 becomes 0.4, 0.1.
        QTest::newRow("started twice: written again, once in the list")
            << Write::Started << "0.4" << QStringList { "0.4", "0.1", "0.4" } << none << none
            << QStringList { "0.4", "0.1" } << stored << stored;
        // The card moves from started to the end of waiting, and the completed list is not
        // written.
        QTest::newRow("ready: started card needing review waits")
            << Write::ReadyForReview << "0.4" << QStringList { "0.4", "0.1" } << QStringList { "3.1" } << none
            << QStringList { "0.1" } << QStringList { "3.1", "0.4" } << stored;
        // With 0.4 absent from started, the review is passed over and the card goes to completed.
        // The waiting list is written as well, with 3.1 kept.
        QTest::newRow("ready: never started completes at once")
            << Write::ReadyForReview << "0.4" << none << QStringList { "3.1" } << QStringList { "0.1" }
            << stored << QStringList { "3.1" } << QStringList { "0.1", "0.4" };
        // The waiting list is written as empty, which replaces the marker. The started list is not
        // written, although it names the card.
        QTest::newRow("ready: no review needed completes")
            << Write::ReadyForReview << "0.1" << QStringList { "0.1" } << none << none << stored << none
            << QStringList { "0.1" };
        // Succeeds without touching the document, so the marker remains in the three lists.
        QTest::newRow("ready: already waiting, no write")
            << Write::ReadyForReview << "0.4" << QStringList { "0.4" } << QStringList { "0.4" } << none
            << stored << stored << stored;
        // The card leaves waiting and joins the end of completed. Its entry in started is left
        // alone by this call.
        QTest::newRow("complete: from waiting")
            << Write::MarkCompleted << "0.4" << QStringList { "0.4" } << QStringList { "0.4", "3.1" }
            << QStringList { "0.1" } << stored << QStringList { "3.1" } << QStringList { "0.1", "0.4" };
        QTest::newRow("complete: already completed, no write")
            << Write::MarkCompleted << "0.4" << none << QStringList { "3.1" } << QStringList { "0.4" }
            << stored << stored << stored;
        // The first 0.2 is kept and the later one dropped before 0.3 is added, giving 0.2, 0.1,
        // 0.3.
        QTest::newRow("complete: duplicates dropped in order")
            << Write::MarkCompleted << "0.3" << none << none << QStringList { "0.2", "0.1", "0.2" } << stored
            << none << QStringList { "0.2", "0.1", "0.3" };
    }

    void writes()
    {
        QFETCH(Write, write);
        QFETCH(QString, card);
        QFETCH(QStringList, started);
        QFETCH(QStringList, waiting);
        QFETCH(QStringList, completed);
        QFETCH(QStringList, startedAfter);
        QFETCH(QStringList, waitingAfter);
        QFETCH(QStringList, completedAfter);
        // The new lists are worked out from this object and replace the stored ones: a list that
        // is written no longer contains the marker.
        const Account account = accountWith(started, waiting, completed);
        const LearningCard target = *LearningCardsService::getCardById(card);
        // Each branch yields a task of the same type, and finish runs the chosen one to its
        // outcome.
        const Outcome<void> outcome = finish(write == Write::Started ? service_->started(account, target)
                : write == Write::ReadyForReview ? service_->readyForReview(account, target)
                                                 : service_->markCompleted(account, target));
        // Rows that expect no write must report success too.
        QVERIFY(outcome.ok());
        const DocumentMap document = *store_->read(QStringLiteral("accounts"), QStringLiteral("acc-1"));
        QCOMPARE(listAt(document, QStringLiteral("startedLearningCards")), startedAfter);
        QCOMPARE(listAt(document, QStringLiteral("waitingReviewLearningCards")), waitingAfter);
        QCOMPARE(listAt(document, QStringLiteral("completedLearningCards")), completedAfter);
    }

    // The caller names an action and not a card. ACTIVITY_CREATED leads to 2.1.1, which is started
    // in this account and therefore goes to waiting.
    void readyByActionTakesTheActionsCard()
    {
        const Outcome<void> outcome = finish(service_->readyForReviewByAction(
            accountWith({ "2.1.1" }, {}, {}), LearningActionEnum::ACTIVITY_CREATED));
        QVERIFY(outcome.ok());
        const DocumentMap document = *store_->read(QStringLiteral("accounts"), QStringLiteral("acc-1"));
        QCOMPARE(listAt(document, QStringLiteral("waitingReviewLearningCards")), (QStringList { "2.1.1" }));
    }

    void failedWriteReachesTheCaller()
    {
        // No document exists for this account. The service updates and does not create one, and
        // the failure comes back in the outcome.
        const Outcome<void> outcome = finish(service_->started(Account(QStringLiteral("missing"), {}),
            *LearningCardsService::getCardById(QStringLiteral("0.4"))));
        QVERIFY(!outcome.ok());
    }

    void picturesPreloadedOnce()
    {
        // Two texts with five picture links: a.png appears twice, the ftp link is not fetched, and
        // missing.png will answer 404. That leaves three addresses to ask for.
        const ScopedLocalisations texts(
            { { LearningCardsService::cardsPage, QStringLiteral("0_1_step_1"),
                  QStringLiteral("See ![a](https://img.test/a.png) and "
                                 "![b](http://img.test/b.svg), not ![c](ftp://img.test/c)") },
                { QStringLiteral("tutorials"), QStringLiteral("adv_mode_use"),
                    QStringLiteral(
                        "Again ![a](https://img.test/a.png) ![broken](https://img.test/missing.png)") } });
        http_->reply("GET", QUrl(QStringLiteral("https://img.test/a.png")), 200, "png");
        http_->reply("GET", QUrl(QStringLiteral("http://img.test/b.svg")), 200, "<svg/>");
        http_->reply("GET", QUrl(QStringLiteral("https://img.test/missing.png")), 404);

        service_->preloadImages();
        // Requests and file writes happen after preloadImages has returned, so both are waited
        // for.
        QTRY_COMPARE(http_->requests().size(), 3);
        QTRY_VERIFY(QFile::exists(files_->pathFor(QUrl(QStringLiteral("https://img.test/a.png")))));
        // An error answer must not leave a file behind, or it could later be taken for the
        // picture.
        QVERIFY(!QFile::exists(files_->pathFor(QUrl(QStringLiteral("https://img.test/missing.png")))));
        // A second call adds no request, not even for the picture that failed. Events are
        // processed once more so that a late request would have a chance to show.
        service_->preloadImages();
        QCoreApplication::processEvents();
        QCOMPARE(http_->requests().size(), 3);
    }
};

QTEST_GUILESS_MAIN(TestLearningCardsService)
#include "test_learning_cards_service.moc"
