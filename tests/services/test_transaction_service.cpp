/*
 * Tests TransactionService against a store fixture in which account a1 is selected at first. Write
 * tests call the service and then read the raw documents back; listing tests put raw documents in
 * place and record what the service's streams emit. The helpers entry and stored supply a common
 * starting document, so a test states only the keys in which its own differs. The selected account
 * comes from f_->ids, and some tests push another account or none there to see how the service
 * reacts.
 */
#include "foundation/custom_date_range.h"
#include "foundation/log_service.h"
#include "services/transaction_service.h"
#include "support/foundation/finish_task.h"
#include "support/model/captured_log.h"
#include "support/services/account_store_fixture.h"
#include "support/services/stream_recorder.h"

#include <QtTest>

using namespace zentavo;

namespace {

using Entries = QList<LedgerTransaction>;

// The table test relies on these defaults: the entry belongs to c1, and second 1000 lies inside
// its range of 100 to 2000.
LedgerTransaction entry(
    const QString& id, const QString& avatarId = QStringLiteral("c1"), qint64 createdSeconds = 1000)
{
    LedgerTransaction::Fields fields;
    fields.accountId = QStringLiteral("a1");
    fields.action = QStringLiteral("tokens-add");
    fields.avatarMap = DocumentMap { { avatarId, QString() } };
    fields.avatarId = avatarId;
    fields.createdAt = Timestamp(createdSeconds, 0);
    fields.description = QStringLiteral("pocket money");
    fields.given = ActivityReward(0, 0, 0, 5);
    return LedgerTransaction(id, fields);
}

// A stored weekday schedule.
DocumentList scheduled()
{
    // recurringCalendars holds a list, so the calendar is wrapped in one; a single element makes
    // the entry scheduled instead of pending.
    return DocumentList { Calendar::instanceWeekdays(Timestamp(1000, 0)).forRequest() };
}

QStringList idsOf(const Entries& entries)
{
    // Sorted so that a comparison depends on which entries came, not on their order in the stream.
    // Expected lists must therefore be written in alphabetical order.
    QStringList ids;
    for (const LedgerTransaction& transaction : entries)
        ids.append(transaction.id());
    ids.sort();
    return ids;
}

// A readable entry document with the given keys changed or removed (a null value in
// `without` removes the key).
DocumentMap stored(const QString& id, const DocumentMap& changes, const QStringList& without = {})
{
    // Starts from the full request form, where doneAt and recurringCalendars are present even
    // without a value. Removal runs after the inserts, so a key named in both arguments ends up
    // absent.
    DocumentMap data = entry(id).forRequest();
    for (const auto& [key, value] : changes)
        data.insert(key, value);
    for (const QString& key : without)
        data.remove(key);
    return data;
}

} // namespace

class TestTransactionService : public QObject {
    Q_OBJECT

    std::unique_ptr<AccountStoreFixture> f_;
    // Built from the fixture's provider and ids, so it has to be destroyed before f_; cleanup
    // keeps to that order too.
    std::unique_ptr<TransactionService> service_;

    // This stays the ledger of a1 when another account is selected, which
    // followsTheSelectedAccount depends on.
    CollectionReference ledger() { return f_->collection(QStringLiteral("transactions")); }
    void put(const QString& id, const DocumentMap& data)
    {
        QVERIFY(StoreFixture::await(ledger().doc(id).set(data)).ok());
    }
    QList<DocumentSnapshot> documents() { return StoreFixture::await(ledger().get()).value().documents(); }

private Q_SLOTS:
    // Qt Test calls this before each test function and each data row, so every row of
    // tableStreamFilters gets its own fixture and service.
    void init()
    {
        f_ = std::make_unique<AccountStoreFixture>();
        service_ = std::make_unique<TransactionService>(f_->provider, f_->ids, LogService::instance());
    }
    void cleanup()
    {
        service_.reset();
        f_.reset();
    }

    void addWithoutIdMakesANewDocumentAndWithIdReplacesThatOne();
    void updateKeepsTheBackendsKeysAndCreatesAMissingDocument();
    void withoutAccountNothingIsWrittenOrListed();
    void followsTheSelectedAccount();
    void writeFailureIsReportedAndLogged();
    void removeDeletesTheEntryAndReportsItsOutcome();
    void pendingEntriesNeedStoredNullAndEmptyCalendars();
    void pendingListStopsAtTheLimitWithAWarning();
    void unreadableEntryIsSkippedAndLogged();
    void tableStreamFilters_data();
    void tableStreamFilters();
    void recurrentStreamListsScheduledEntries();
    void writesJoinACallersBatch();
};

void TestTransactionService::addWithoutIdMakesANewDocumentAndWithIdReplacesThatOne()
{
    QVERIFY(finish(service_->add(entry(QString()))).ok());
    QList<DocumentSnapshot> all = documents();
    QCOMPARE(all.size(), 1);
    QVERIFY(!all.first().id().isEmpty());
    // The stored data equals the request form of an entry with no id, so the new id is the
    // document's name only and not one of its keys.
    QCOMPARE(all.first().data(), entry(QString()).forRequest());

    put(QStringLiteral("t1"), stored(QStringLiteral("t1"), { { "description", "old" } }));
    QVERIFY(finish(service_->add(entry(QStringLiteral("t1")))).ok());
    all = documents();
    // Two documents, the one with the made id and t1: the second add wrote over the old t1.
    QCOMPARE(all.size(), 2);
    const DocumentMap t1 = StoreFixture::await(ledger().doc(QStringLiteral("t1")).get()).value().data();
    QCOMPARE(t1.value(QStringLiteral("description")), DocumentValue(QStringLiteral("pocket money")));
}

void TestTransactionService::updateKeepsTheBackendsKeysAndCreatesAMissingDocument()
{
    // The document as the backend leaves it: result, success, concreteTypes and resultPoints are
    // keys that update must not touch. avatarMap gets a second key, c9, to tell a replaced map
    // from a merged one.
    DocumentMap settled = stored(QStringLiteral("t1"),
        { { "result", "applied" }, { "success", true }, { "concreteTypes", DocumentList { "TOKENS" } },
            { "resultPoints", ActivityReward(0, 0, 0, 5).forRequest() },
            { "avatarMap", DocumentMap { { "c1", "" }, { "c9", "" } } } });
    put(QStringLiteral("t1"), settled);

    // Built afresh and not read from the store, so it carries none of the settled values; an
    // update that wrote the whole document would lose them.
    const LedgerTransaction changed
        = entry(QStringLiteral("t1")).copyWith({ .description = QStringLiteral("edited") });
    QVERIFY(finish(service_->update(changed)).ok());

    const DocumentMap after = StoreFixture::await(ledger().doc(QStringLiteral("t1")).get()).value().data();
    QCOMPARE(after.value(QStringLiteral("description")), DocumentValue(QStringLiteral("edited")));
    QCOMPARE(after.value(QStringLiteral("result")), DocumentValue(QStringLiteral("applied")));
    QCOMPARE(after.value(QStringLiteral("success")), DocumentValue(true));
    QCOMPARE(after.value(QStringLiteral("concreteTypes")), DocumentValue(DocumentList { "TOKENS" }));
    QVERIFY(after.find(QStringLiteral("resultPoints")) != nullptr);
    // A key of the request form is replaced whole, not merged: c9 is gone.
    QCOMPARE(after.value(QStringLiteral("avatarMap")), DocumentValue(DocumentMap { { "c1", "" } }));

    // There is no t2 yet, so update creates it, and with nothing to keep the result is exactly the
    // request form.
    QVERIFY(finish(service_->update(entry(QStringLiteral("t2")))).ok());
    QCOMPARE(StoreFixture::await(ledger().doc(QStringLiteral("t2")).get()).value().data(),
        entry(QStringLiteral("t2")).forRequest());
}

void TestTransactionService::withoutAccountNothingIsWrittenOrListed()
{
    // With no account selected, writes end in an error outcome, while the stream calls return an
    // empty result that a caller must test before dereferencing.
    f_->ids.accountId().add(std::nullopt);
    const Outcome<void> added = finish(service_->add(entry(QString())));
    QVERIFY(!added.ok());
    QCOMPARE(added.error().code(), QStringLiteral("failed-precondition"));
    QVERIFY(!finish(service_->update(entry(QStringLiteral("t1")))).ok());
    QVERIFY(!service_->unprocessedTransactions());
    CustomDateRange range;
    QVERIFY(!service_->transactionTableStream(std::nullopt, range, {}, 1000));
    QVERIFY(!service_->transactionRecurrentTableStream(std::nullopt, {}, 1000));
    // Looks into the ledger of a1: a refused write must not land in the account that was selected
    // before.
    QVERIFY(f_->documents(QStringLiteral("transactions")).isEmpty());
}

void TestTransactionService::followsTheSelectedAccount()
{
    // The service was built while a1 was selected and is not rebuilt, so it has to look the
    // account up when add is called.
    f_->ids.accountId().add(QStringLiteral("a2"));
    QVERIFY(finish(service_->add(entry(QString()))).ok());
    QVERIFY(documents().isEmpty());
    QCOMPARE(
        StoreFixture::await(f_->store.admin->collection(QStringLiteral("accounts/a2/transactions")).get())
            .value()
            .size(),
        1);
}

void TestTransactionService::writeFailureIsReportedAndLogged()
{
    testing::CapturedLog log;
    // The fault is set on the collection, since the id of the new document is not known
    // beforehand.
    f_->store.store->faults().failNext(FaultInjector::Operation::Write,
        QStringLiteral("accounts/a1/transactions"), QStringLiteral("unavailable"));
    const Outcome<void> added = finish(service_->add(entry(QString())));
    QVERIFY(!added.ok());
    QCOMPARE(added.error().code(), QStringLiteral("unavailable"));
    QVERIFY(documents().isEmpty());
    QCOMPARE(log.count(QStringLiteral("TransactionService")), 1);
    QCOMPARE(log.count(QStringLiteral("add")), 1);
}

void TestTransactionService::removeDeletesTheEntryAndReportsItsOutcome()
{
    put(QStringLiteral("t1"), stored(QStringLiteral("t1"), {}));
    put(QStringLiteral("t2"), stored(QStringLiteral("t2"), {}));
    QVERIFY(finish(service_->remove(QStringLiteral("t1"))).ok());
    QStringList left;
    for (const DocumentSnapshot& document : documents())
        left.append(document.id());
    QCOMPARE(left, QStringList { QStringLiteral("t2") });

    // Capturing starts after the successful removal, so the count below covers the failing one
    // alone. That failure must also leave t2 in place.
    testing::CapturedLog log;
    f_->store.store->faults().failNext(FaultInjector::Operation::Write,
        QStringLiteral("accounts/a1/transactions/t2"), QStringLiteral("unavailable"));
    const Outcome<void> failed = finish(service_->remove(QStringLiteral("t2")));
    QVERIFY(!failed.ok());
    QCOMPARE(failed.error().code(), QStringLiteral("unavailable"));
    QCOMPARE(documents().size(), 1);
    QCOMPARE(log.count(QStringLiteral("remove")), 1);

    f_->ids.accountId().add(std::nullopt);
    const Outcome<void> refused = finish(service_->remove(QStringLiteral("t2")));
    QCOMPARE(refused.error().code(), QStringLiteral("failed-precondition"));
}

// A missing key is not the same as a stored null or an empty list: no-done-key and no-calendar-key
// stay out of the list, just as done does with its timestamp and scheduled with its calendar. Only
// the unchanged entry remains.
void TestTransactionService::pendingEntriesNeedStoredNullAndEmptyCalendars()
{
    put(QStringLiteral("pending"), stored(QStringLiteral("pending"), {}));
    put(QStringLiteral("done"), stored(QStringLiteral("done"), { { "doneAt", Timestamp(5, 0) } }));
    put(QStringLiteral("no-done-key"),
        stored(QStringLiteral("no-done-key"), {}, { QStringLiteral("doneAt") }));
    put(QStringLiteral("no-calendar-key"),
        stored(QStringLiteral("no-calendar-key"), {}, { QStringLiteral("recurringCalendars") }));
    put(QStringLiteral("scheduled"),
        stored(QStringLiteral("scheduled"), { { "recurringCalendars", scheduled() } }));

    const auto stream = service_->unprocessedTransactions();
    QVERIFY(stream);
    StreamRecorder<Entries> recorder(*stream);
    QVERIFY(recorder.waitForValues(1));
    QCOMPARE(idsOf(recorder.last()), QStringList { QStringLiteral("pending") });

    // Settled by the backend: it leaves the list.
    QVERIFY(
        StoreFixture::await(ledger().doc(QStringLiteral("pending")).update({ { "doneAt", Timestamp(9, 0) } }))
            .ok());
    // The count includes the first list, so 2 means one more value after the update. The stream
    // has to send an empty list, not fall silent.
    QVERIFY(recorder.waitForValues(2));
    QVERIFY(recorder.last().isEmpty());
}

void TestTransactionService::pendingListStopsAtTheLimitWithAWarning()
{
    WriteBatch batch = f_->store.admin->batch();
    // One entry more than the limit, 101 where the limit is 100, so that there is something to cut
    // off. Padding gives the ids t000 to t100.
    for (int i = 0; i < TransactionService::unprocessedLimit + 1; ++i) {
        const QString id = QStringLiteral("t%1").arg(i, 3, 10, QLatin1Char('0'));
        batch.set(ledger().doc(id), stored(id, {}));
    }
    QVERIFY(StoreFixture::await(batch.commit()).ok());

    testing::CapturedLog log;
    StreamRecorder<Entries> recorder(*service_->unprocessedTransactions());
    QVERIFY(recorder.waitForValues(1));
    QCOMPARE(recorder.last().size(), TransactionService::unprocessedLimit);
    QCOMPARE(log.count(QStringLiteral("reached the limit of 100")), 1);
}

void TestTransactionService::unreadableEntryIsSkippedAndLogged()
{
    put(QStringLiteral("good"), stored(QStringLiteral("good"), {}));
    // Without given the document cannot be read as an entry. It must neither end the stream with
    // an error nor hold back the good one, and the log names its full path so that it can be
    // found.
    put(QStringLiteral("bad"), stored(QStringLiteral("bad"), {}, { QStringLiteral("given") }));

    testing::CapturedLog log;
    StreamRecorder<Entries> recorder(*service_->unprocessedTransactions());
    QVERIFY(recorder.waitForValues(1));
    QCOMPARE(idsOf(recorder.last()), QStringList { QStringLiteral("good") });
    QVERIFY(recorder.errors().isEmpty());
    QCOMPARE(log.count(QStringLiteral("accounts/a1/transactions/bad")), 1);
}

void TestTransactionService::tableStreamFilters_data()
{
    QTest::addColumn<std::optional<QString>>("avatarId");
    QTest::addColumn<QList<ConcreteType>>("types");
    QTest::addColumn<QStringList>("expected");

    // No child and no types means no filtering on either. The entries before, after and scheduled
    // are missing from all four rows.
    QTest::newRow("everything in range") << std::optional<QString>() << QList<ConcreteType> {}
                                         << QStringList { "gems", "money", "other-child", "untyped" };
    QTest::newRow("one child") << std::optional<QString>(QStringLiteral("c1")) << QList<ConcreteType> {}
                               << QStringList { "gems", "money", "untyped" };
    // One shared type is enough: gems holds GEMS and TOKENS and still matches GEMS alone. An entry
    // without types, such as untyped, drops out once a type is asked for.
    QTest::newRow("gems only") << std::optional<QString>() << QList<ConcreteType> { ConcreteType::GEMS }
                               << QStringList { "gems", "other-child" };
    QTest::newRow("gems or money for c1")
        << std::optional<QString>(QStringLiteral("c1"))
        << QList<ConcreteType> { ConcreteType::GEMS, ConcreteType::MONEY } << QStringList { "gems", "money" };
}

void TestTransactionService::tableStreamFilters()
{
    QFETCH(std::optional<QString>, avatarId);
    QFETCH(QList<ConcreteType>, types);
    QFETCH(QStringList, expected);

    put(QStringLiteral("gems"),
        stored(QStringLiteral("gems"), { { "concreteTypes", DocumentList { "GEMS", "TOKENS" } } }));
    put(QStringLiteral("untyped"), stored(QStringLiteral("untyped"), {}));
    // Only avatarId becomes c2, while avatarMap still has the key c1. The rows for c1 leave this
    // entry out, so the filter goes by avatarId.
    put(QStringLiteral("other-child"),
        stored(QStringLiteral("other-child"),
            { { "avatarId", "c2" }, { "concreteTypes", DocumentList { "GEMS" } } }));
    // Outside the range at either end, at the end itself inside; a scheduled entry never.
    put(QStringLiteral("before"), stored(QStringLiteral("before"), { { "createdAt", Timestamp(99, 0) } }));
    put(QStringLiteral("after"), stored(QStringLiteral("after"), { { "createdAt", Timestamp(2001, 0) } }));
    put(QStringLiteral("scheduled"),
        stored(QStringLiteral("scheduled"), { { "recurringCalendars", scheduled() } }));
    put(QStringLiteral("money"),
        stored(QStringLiteral("money"),
            { { "concreteTypes", DocumentList { "MONEY" } }, { "createdAt", Timestamp(2000, 0) } }));

    // Here money at 2000 lies exactly on the end date and is listed, while before at 99 and after
    // at 2001 each miss the range by one second.
    CustomDateRange range;
    range.setStartDate(Timestamp(100, 0));
    range.setEndDate(Timestamp(2000, 0));
    const auto stream = service_->transactionTableStream(avatarId, range, types, 1000);
    QVERIFY(stream);
    StreamRecorder<Entries> recorder(*stream);
    QVERIFY(recorder.waitForValues(1));
    QVERIFY(recorder.errors().isEmpty());
    QCOMPARE(idsOf(recorder.last()), expected);
}

void TestTransactionService::recurrentStreamListsScheduledEntries()
{
    put(QStringLiteral("once"), stored(QStringLiteral("once"), {}));
    put(QStringLiteral("weekly"),
        stored(QStringLiteral("weekly"),
            { { "recurringCalendars", scheduled() }, { "concreteTypes", DocumentList { "TOKENS" } } }));
    // Fails both conditions of the second stream below, having another child and no TOKENS, but
    // belongs in the unfiltered one.
    put(QStringLiteral("weekly-c2"),
        stored(QStringLiteral("weekly-c2"), { { "avatarId", "c2" }, { "recurringCalendars", scheduled() } }));

    StreamRecorder<Entries> all(*service_->transactionRecurrentTableStream(std::nullopt, {}, 500));
    StreamRecorder<Entries> tokensOfC1(
        *service_->transactionRecurrentTableStream(QStringLiteral("c1"), { ConcreteType::TOKENS }, 500));
    QVERIFY(all.waitForValues(1));
    QVERIFY(tokensOfC1.waitForValues(1));
    QCOMPARE(idsOf(all.last()), (QStringList { "weekly", "weekly-c2" }));
    QCOMPARE(idsOf(tokensOfC1.last()), QStringList { "weekly" });
}

void TestTransactionService::writesJoinACallersBatch()
{
    WriteBatch batch = f_->store.admin->batch();
    batch.set(f_->store.admin->doc(QStringLiteral("accounts/a1/marks/m1")), { { "a", 1 } });
    // Given a batch, add only queues its write and the caller decides when to commit. The ledger
    // is empty until then and holds two entries afterwards; the mark m1 lies in another collection
    // and is not counted.
    QVERIFY(service_->add(entry(QStringLiteral("t1")), batch).ok());
    QVERIFY(service_->add(entry(QString()), batch).ok());
    QVERIFY(documents().isEmpty());
    QVERIFY(StoreFixture::await(batch.commit()).ok());
    QCOMPARE(documents().size(), 2);

    f_->ids.accountId().add(std::nullopt);
    WriteBatch refused = f_->store.admin->batch();
    QVERIFY(!service_->add(entry(QString()), refused).ok());
    // A refused add leaves the batch as it was, so the caller's own writes could still be
    // committed without a stray entry.
    QCOMPARE(refused.size(), 0);
}

QTEST_GUILESS_MAIN(TestTransactionService)
#include "test_transaction_service.moc"
