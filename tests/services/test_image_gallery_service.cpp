/*
 * Checks how ImageGalleryService picks a picture for a set of word stems, and when it reads the
 * gallery or answers from its cache. Pictures are seeded directly in the store, past the service,
 * so a difference between store and cache can be produced on purpose. Scripted faults on the next
 * query or write then show whether the service touched the store at all. Each test gets a new
 * store, log and service from init, and the captured log lines tell which failures were reported.
 */
#include "services/image_gallery_service.h"

#include "cloud/document_database.h"
#include "cloud/fault_injector.h"
#include "foundation/log_service.h"
#include "support/foundation/finish_task.h"
#include "support/services/content_fixture.h"

#include <QTest>

using namespace zentavo;

namespace {

ImageGalleryPicture picture(const QString& id, const QString& url, const QStringList& stems,
    std::optional<Timestamp> lastUsedAt = std::nullopt)
{
    return ImageGalleryPicture({ .id = id, .url = url, .stems = stems, .lastUsedAt = lastUsedAt });
}

// Gives nullopt both for no match and for a picture without an id, so the seeded pictures need ids
// to be told apart from no match.
std::optional<QString> idOf(const std::optional<ImageGalleryPicture>& picture)
{
    return picture ? picture->id() : std::nullopt;
}

} // namespace

// Needed for the list to travel through the test data table, which stores its cells by meta type.
Q_DECLARE_METATYPE(QList<ImageGalleryPicture>)

class TestImageGalleryService : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ContentFixture> fixture_;
    std::unique_ptr<LogService> log_;
    std::unique_ptr<ImageGalleryService> service_;
    QStringList lines_;

    // Writes with the admin access and not through the service, so the service's cache is not
    // told. The collection is given by path, which lets the same helper fill the nested gallery of
    // an account.
    void seed(const QString& collection, const QString& id, const DocumentMap& data)
    {
        const Outcome<void> written
            = StoreFixture::await(CollectionReference(fixture_->store.admin, collection).doc(id).set(data));
        QVERIFY(written.ok());
    }

    // Needs a picture with an id, since the optional is dereferenced to name the document.
    void seed(const ImageGalleryPicture& picture)
    {
        seed(ImageGalleryService::collectionName, *picture.id(), picture.forRequest());
    }

    std::optional<QString> bestFor(const QStringList& stems)
    {
        return idOf(finish(service_->findBestMatch(stems)));
    }

    // Keeps the lines that name the service. Lines about an unreadable document name
    // ImageGalleryPicture instead and are counted separately.
    QStringList errorLines() const { return lines_.filter(QStringLiteral("ImageGalleryService")); }

private Q_SLOTS:
    void init()
    {
        fixture_ = std::make_unique<ContentFixture>();
        lines_.clear();
        // A log of its own, not the shared instance, so the sink collects just what this test's
        // service reports.
        log_ = std::make_unique<LogService>([] { return nullptr; });
        log_->setSink([this](const QString& line) { lines_.append(line); });
        service_ = std::make_unique<ImageGalleryService>(*fixture_, *log_);
    }

    void cleanup()
    {
        // The service was built from references to the fixture and the log, so it goes first.
        service_.reset();
        log_.reset();
        fixture_.reset();
    }

    void bestMatch_data()
    {
        QTest::addColumn<QList<ImageGalleryPicture>>("gallery");
        QTest::addColumn<QStringList>("query");
        QTest::addColumn<std::optional<QString>>("best");
        const QStringList read { QStringLiteral("read") };
        const QStringList readBook { QStringLiteral("book"), QStringLiteral("read") };
        // The score is compared before the time: b shares two stems and wins over a, which shares
        // one but has a time.
        QTest::newRow("most shared stems")
            << QList { picture("a", "u1", read, Timestamp(900, 0)), picture("b", "u2", readBook) } << readBook
            << std::optional<QString>("b");
        // For the query "read", a scores 1 and b scores 2, because the repeated entry in its stems
        // is counted again.
        QTest::newRow("a stem listed twice counts twice")
            << QList { picture("a", "u1", readBook), picture("b", "u2", { "read", "read" }) } << read
            << std::optional<QString>("b");
        QTest::newRow("equal score, later time") << QList { picture("a", "u1", read, Timestamp(100, 0)),
            picture("b", "u2", read, Timestamp(200, 0)) }
                                                 << read << std::optional<QString>("b");
        // Even the small time of 1 s ranks above a picture with no time at all.
        QTest::newRow("equal score, a time beats none")
            << QList { picture("a", "u1", read), picture("b", "u2", read, Timestamp(1, 0)) } << read
            << std::optional<QString>("b");
        QTest::newRow("equal score, none never replaces a time")
            << QList { picture("a", "u1", read, Timestamp(1, 0)), picture("b", "u2", read) } << read
            << std::optional<QString>("a");
        QTest::newRow("equal score, neither has a time: first reached") << QList { picture("a", "u1", read),
            picture("b", "u2", read) } << read << std::optional<QString>("a");
        QTest::newRow("equal times: first reached")
            << QList { picture("a", "u1", read, Timestamp(5, 0)), picture("b", "u2", read, Timestamp(5, 0)) }
            << read << std::optional<QString>("a");
        // The extra nanoseconds are 0.1 ms and 0.9 ms, so both times come to 100'000 whole
        // milliseconds. With no later time among them, the first reached stays.
        QTest::newRow("times within one millisecond are equal")
            << QList { picture("a", "u1", read, Timestamp(100, 100'000)),
                   picture("b", "u2", read, Timestamp(100, 900'000)) }
            << read << std::optional<QString>("a");
        // Candidates are reached in the order of the query's stems, not of the gallery. "book"
        // comes first in the query and leads to b, and the equal score of a does not replace it.
        QTest::newRow("earlier query stem reached first") << QList { picture("a", "u1", read),
            picture("b", "u2", { "book" }) } << readBook << std::optional<QString>("b");
        // Both pictures have the address u1. Once a is reached for it, b is passed over, so its
        // time of 9 s never enters the comparison.
        QTest::newRow("one address counts once, the first reached") << QList { picture("a", "u1", read),
            picture("b", "u1", readBook, Timestamp(9, 0)) } << read << std::optional<QString>("a");
        QTest::newRow("no picture carries a stem")
            << QList { picture("a", "u1", read) } << QStringList { "walk" } << std::optional<QString>();
        QTest::newRow("empty gallery") << QList<ImageGalleryPicture>() << read << std::optional<QString>();
    }

    void bestMatch()
    {
        QFETCH(QList<ImageGalleryPicture>, gallery);
        QFETCH(QStringList, query);
        QFETCH(std::optional<QString>, best);
        // In the rows with two pictures the ids rise in the order of writing, so "first reached"
        // is the same by id as by time of writing.
        for (const ImageGalleryPicture& picture : gallery)
            seed(picture);
        QCOMPARE(bestFor(query), best);
    }

    // The matching picture is there, yet an empty query ends before the gallery is loaded: the
    // cache is still unset afterwards.
    void noStemsReadsNothing()
    {
        seed(picture("a", "u1", { "read" }));
        QCOMPARE(bestFor({}), std::optional<QString>());
        QVERIFY(!service_->cachedPictures());
    }

    void matchesServedFromTheCacheUntilAWrite()
    {
        seed(picture("a", "u1", { "read" }));
        QCOMPARE(bestFor({ "read" }), std::optional<QString>("a"));
        // Written behind the service's back: the cached gallery does not know it yet.
        seed(picture("b", "u2", { "read" }, Timestamp(10, 0)));
        QCOMPARE(bestFor({ "read" }), std::optional<QString>("a"));

        // The added picture carries only "walk" and cannot win the next match. Its write matters
        // because a successful one drops the cache, so the next match reads the store and finds b,
        // whose time beats a's missing one.
        QVERIFY(finish(service_->add(picture({}, "u3", { "walk" }))).ok());
        QVERIFY(!service_->cachedPictures());
        QCOMPARE(bestFor({ "read" }), std::optional<QString>("b"));
        // The two seeded pictures and the added one.
        QCOMPARE(service_->cachedPictures()->size(), 3);
    }

    void failedWriteKeepsTheCacheAndIsLogged()
    {
        seed(picture("a", "u1", { "read" }));
        QCOMPARE(bestFor({ "read" }), std::optional<QString>("a"));
        // A removal counts as a write for the injector, so this makes the next remove fail.
        fixture_->store.store->faults().failNext(FaultInjector::Operation::Write,
            ImageGalleryService::collectionName, QStringLiteral("unavailable"));
        QVERIFY(!finish(service_->remove(QStringLiteral("a"))).ok());
        // Nothing changed in the store, so the cached list still agrees with it and is kept.
        QVERIFY(service_->cachedPictures());
        QCOMPARE(errorLines().size(), 1);
        QVERIFY2(errorLines().first().contains(QStringLiteral("delete")), qPrintable(errorLines().first()));
    }

    void concurrentMatchesShareOneRead()
    {
        seed(picture("a", "u1", { "read" }));
        // The first read fails after a second; a second call that read on its own would succeed.
        fixture_->store.store->faults().failNext(FaultInjector::Operation::Query,
            ImageGalleryService::collectionName, QStringLiteral("unavailable"), 1000);
        // Both calls start before the clock moves, so the second arrives while the first read is
        // still waiting for its delayed failure.
        QCoro::Task<std::optional<ImageGalleryPicture>> first = service_->findBestMatch({ "read" });
        QCoro::Task<std::optional<ImageGalleryPicture>> second = service_->findBestMatch({ "read" });
        fixture_->clock.advance(1000);
        // A failed read reaches the caller as no match; the error itself goes to the log.
        QCOMPARE(idOf(finish(std::move(first))), std::optional<QString>());
        QCOMPARE(idOf(finish(std::move(second))), std::optional<QString>());
        QCOMPARE(errorLines().filter(QStringLiteral("_loadImagesForCollection")).size(), 1);
        // A failed read leaves no cache: the next call reads again.
        QVERIFY(!service_->cachedPictures());
        QCOMPARE(bestFor({ "read" }), std::optional<QString>("a"));
    }

    void liveListsSkipUnreadableDocumentsAndFillTheCache()
    {
        seed(picture("a", "u1", { "read" }));
        // A number in place of the address text makes this document unreadable as a picture.
        seed(ImageGalleryService::collectionName, QStringLiteral("bad"), DocumentMap { { "url", 7 } });
        QList<QList<ImageGalleryPicture>> heard;
        const StreamSubscription listening = service_->stream().listen(
            [&heard](const QList<ImageGalleryPicture>& pictures) { heard.append(pictures); });
        // One delivery with one picture: the unreadable document is left out and does not end the
        // stream or empty the list.
        QTRY_COMPARE(heard.size(), 1);
        QCOMPARE(heard.first().size(), 1);
        QCOMPARE(service_->cachedPictures()->size(), 1);
        QCOMPARE(lines_.filter(QStringLiteral("ImageGalleryPicture")).size(), 1);
        // The delivered list serves matches without a read of its own.
        fixture_->store.store->faults().failNext(FaultInjector::Operation::Query,
            ImageGalleryService::collectionName, QStringLiteral("unavailable"));
        // A query would have met the scripted failure and given no match, so finding a proves that
        // the cache answered.
        QCOMPARE(bestFor({ "read" }), std::optional<QString>("a"));
    }

    void familyGalleriesAreCachedApartAndNeverMatched()
    {
        const CollectionReference family = service_->privateCollection(QStringLiteral("acc-1"));
        QCOMPARE(family.path(), QStringLiteral("accounts/acc-1/image_gallery"));
        seed(family.path(), QStringLiteral("p"), picture("p", "own", { "read" }).forRequest());
        QList<ImageGalleryPicture> heard;
        const StreamSubscription listening
            = service_->streamForAccount(QStringLiteral("acc-1"))
                  .listen([&heard](const QList<ImageGalleryPicture>& pictures) { heard = pictures; });
        QTRY_COMPARE(heard.size(), 1);
        // The account's list has its own cache entry, and hearing it does not set the shared one.
        QCOMPARE(service_->cachedPictures(QStringLiteral("acc-1"))->size(), 1);
        QVERIFY(!service_->cachedPictures());
        // The family picture carries the stem that is asked for, but the search covers the shared
        // gallery, which is empty here.
        QCOMPARE(bestFor({ "read" }), std::optional<QString>());

        // The collection is passed along with the id so that the removal reaches the account's
        // gallery.
        QVERIFY(finish(service_->remove(QStringLiteral("p"), family)).ok());
        QVERIFY(!fixture_->store.read(family.path(), QStringLiteral("p")));
    }

    void updateNeedsAnExistingSharedPicture()
    {
        // Two ways to fail: a picture with no id, and one whose id has no document. Neither
        // creates a document, and each leaves its own log line.
        QVERIFY(!finish(service_->update(picture({}, "u1", { "read" }))).ok());
        QVERIFY(!finish(service_->update(picture("missing", "u1", { "read" }))).ok());
        QCOMPARE(errorLines().filter(QStringLiteral("update")).size(), 2);

        seed(picture("a", "u1", { "read" }));
        QVERIFY(finish(service_->update(picture("a", "u1", { "read" }, Timestamp(50, 0)))).ok());
        const std::optional<DocumentMap> stored
            = fixture_->store.read(ImageGalleryService::collectionName, QStringLiteral("a"));
        // Read back from the store itself, so the check does not depend on the service's cache.
        QCOMPARE(stored->value(QStringLiteral("lastUsedAt")), DocumentValue(Timestamp(50, 0)));
    }
};

QTEST_GUILESS_MAIN(TestImageGalleryService)
#include "test_image_gallery_service.moc"
