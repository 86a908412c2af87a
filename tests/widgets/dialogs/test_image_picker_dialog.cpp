/*
 * Drives ImagePickerDialog end to end with Qt Test: searching, choosing, applying, deleting,
 * uploading, and closing while work is pending. Before each test, init() builds the gallery,
 * translation, storage and upload services around a fake HTTP client, clock and file chooser, then
 * seeds four shared pictures and one family picture. openAndSearch() shows the dialog and waits
 * for both galleries; the tests then act through widgets found by name and check the dialog, the
 * toasts and the stored documents. Search pauses and reply delays follow the fake clock, so a test
 * must advance it before waiting for a result.
 */
#include "cloud/fault_injector.h"
#include "cloud/firebase_storage.h"
#include "cloud/firebase_storage_provider_impl.h"
#include "cloud/storage_buckets.h"
#include "cloud/storage_fault_injector.h"
#include "cloud/storage_folder.h"
#include "foundation/json_codec.h"
#include "foundation/log_service.h"
#include "hub/global_data_holder.h"
#include "services/image_gallery_service.h"
#include "services/translate_service.h"
#include "support/cloud/fake_http_client.h"
#include "support/foundation/fake_file_chooser.h"
#include "support/services/content_fixture.h"
#include "support/widgets/widget_test_window.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/dialogs/image_picker_dialog.h"
#include "widgets/dialogs/mobile_confirm_dialog.h"
#include "widgets/fields/input_field.h"
#include "widgets/images/activity_image_widget_new.h"
#include "widgets/images/image_upload_utils.h"
#include "widgets/overlay/dismissible_toast.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QtTest>

using namespace zentavo;
using zentavo::testing::WidgetTestWindow;

namespace {

// Used both to build TranslateService and to register the fake route. The two must agree, or
// requests would miss the route.
const QString translateBase = QStringLiteral("http://translate.test");
const QString accountId = QStringLiteral("acc-1");
// The path contains the value of accountId. Change both together, or the dialog would look in
// another gallery than the one seeded here.
const QString accountGallery = QStringLiteral("accounts/acc-1/image_gallery");
const QString searchId = QStringLiteral("global::search");

// Leaving out lastUsedAt means the picture was never used, which sorts it behind the used ones in
// search results.
ImageGalleryPicture picture(const QString& id, const QString& url, const QStringList& stems,
    std::optional<Timestamp> lastUsedAt = std::nullopt)
{
    return ImageGalleryPicture({ .id = id, .url = url, .stems = stems, .lastUsedAt = lastUsedAt });
}

// The shared gallery every test starts with, and one family picture without stems.
const QList<ImageGalleryPicture>& sharedPictures()
{
    // The expected lists in the tests follow from this table. A query with the stems "read" and
    // "book" matches a, b and d; b was used at 300, a at 100 and d never, so the order is b, a, d.
    // Changing a stem or a time here changes those expectations.
    static const QList<ImageGalleryPicture> pictures {
        picture(QStringLiteral("a"), QStringLiteral("u/a"), { QStringLiteral("read") }, Timestamp(100, 0)),
        picture(QStringLiteral("b"), QStringLiteral("u/b"), { QStringLiteral("book") }, Timestamp(300, 0)),
        picture(QStringLiteral("c"), QStringLiteral("u/c"), { QStringLiteral("swim") }),
        picture(
            QStringLiteral("d"), QStringLiteral("u/d"), { QStringLiteral("book"), QStringLiteral("read") }),
    };
    return pictures;
}
// Having no stems, this picture cannot match a query. It stays among the other pictures, which is
// why many size checks add one to the shared count.
const ImageGalleryPicture& familyPicture()
{
    static const ImageGalleryPicture own = picture(QStringLiteral("e"), QStringLiteral("u/e"), {});
    return own;
}

// A list that was not computed yet and an empty one both give an empty result. Where the
// difference matters, a test must check has_value() as well; passes() does so before it returns.
QStringList urls(const std::optional<QList<ImageGalleryPicture>>& pictures)
{
    QStringList list;
    for (const ImageGalleryPicture& p : pictures.value_or(QList<ImageGalleryPicture>()))
        list << p.url();
    return list;
}

// What openPicker() learns about the dialog's answer. The default result is also the answer for
// "keep", so closed is needed to tell an unanswered dialog from one that was closed without a
// change.
struct Shown {
    bool closed = false;
    ImagePickerDialog::Result result;
    // Optional because the continuation needs a weak pointer to this struct, so the struct has to
    // exist before the task can be made.
    std::optional<QCoro::Task<void>> task;
};

} // namespace

// Qt Test uses one object for all the tests and calls init() and cleanup() around each test
// function and each data row. Members therefore carry state over unless one of the two replaces or
// resets it.
class TestImagePickerDialog : public QObject {
    Q_OBJECT

    std::unique_ptr<ContentFixture> fixture_;
    std::unique_ptr<LogService> log_;
    std::unique_ptr<ImageGalleryService> gallery_;
    std::unique_ptr<FakeHttpClient> http_;
    std::unique_ptr<TranslateService> translate_;
    std::unique_ptr<QTemporaryDir> files_;
    // Shared with the storage context, so a test can queue upload failures after the storage has
    // been built.
    std::shared_ptr<StorageFaultInjector> storageFaults_;
    std::unique_ptr<FirebaseStorageProviderImpl> storage_;
    std::unique_ptr<FakeFileChooser> chooser_;
    std::unique_ptr<ImageUploadUtils> uploads_;
    std::unique_ptr<GlobalDataHolder> holder_;
    std::unique_ptr<WidgetTestWindow> window_;
    // Replaced by each openPicker() call. The dialog's continuation holds it weakly.
    std::shared_ptr<Shown> shown_;
    // Becomes null by itself when the dialog is deleted, which lets a test wait for the deletion
    // without touching a dangling pointer.
    QPointer<ImagePickerDialog> dialog_;
    // Translations the fake server knows; any other text is answered with a server error.
    QHash<QString, QString> translations_;

    // Time in the fixture moves only when a test advances this clock. The QTRY macros wait in real
    // time and cannot make a search pause or a delayed reply run out.
    FakeClock& clock() { return fixture_->clock; }

    // Writes as admin and waits for the outcome. The picture must have an id, since it names the
    // document; seeding an id again replaces that picture and leaves the count as it was.
    void seed(const QString& collection, const ImageGalleryPicture& p)
    {
        const Outcome<void> written = StoreFixture::await(
            CollectionReference(fixture_->store.admin, collection).doc(*p.id()).set(p.forRequest()));
        // A failed QVERIFY leaves this helper alone: the test is marked as failed, but the caller
        // carries on.
        QVERIFY(written.ok());
    }

    // Reads the store directly instead of the dialog's lists, so a test can tell what was written
    // from what is displayed. A missing document gives nullopt.
    std::optional<ImageGalleryPicture> stored(const QString& collection, const QString& id)
    {
        const std::optional<DocumentMap> data = fixture_->store.read(collection, id);
        if (!data)
            return std::nullopt;
        return ImageGalleryPicture::fromDocumentSnapshot(id, *data, *log_);
    }

    // Registers the fake translation endpoint. To change the delay in the middle of a test, clear
    // the routes first and call this again; a request that is already pending keeps its old delay.
    void routeTranslations(qint64 delayMs = 0)
    {
        // The handler looks into translations_ when it is called, so a text inserted after the
        // route was registered is known as well.
        http_->respond(
            "POST", QUrl(translateBase + QStringLiteral("/translate")),
            [this](const HttpRequest& request) -> Outcome<HttpReply> {
                const QString text
                    = JsonCodec::parse(request.body).toMap().find(QStringLiteral("q"))->toText();
                HttpReply reply;
                // The error reply makes the dialog fall back to the query as typed. Tests with
                // English queries rely on this and add no translation for them.
                if (!translations_.contains(text)) {
                    reply.status = 500;
                    return reply;
                }
                reply.status = 200;
                reply.body = JsonCodec::serialize(DocumentValue(
                    DocumentMap { { QStringLiteral("translatedText"), translations_.value(text) } }));
                return reply;
            },
            delayMs);
    }

    // Shows the dialog without waiting for the galleries. Tests whose galleries differ from the
    // seeded ones call this directly, because openAndSearch() waits for the seeded counts.
    void openPicker(
        std::optional<QString> current = std::nullopt, std::optional<QString> initial = std::nullopt)
    {
        auto* dialog = new ImagePickerDialog(
            ImagePickerDialog::Services {
                .gallery = *gallery_,
                .translate = *translate_,
                .time = fixture_->time,
                .uploads = *uploads_,
            },
            std::move(current), std::move(initial), holder_.get());
        dialog_ = dialog;
        // A fresh object for each opening, made before the task because the continuation below
        // takes a weak pointer to it.
        shown_ = std::make_shared<Shown>();
        // The task is stored inside Shown. A strong pointer in the continuation would make the two
        // own each other, so the continuation holds a weak one and drops the result once shown_
        // has been reset.
        shown_->task.emplace(
            ImagePickerDialog::showPicker(window_->window(), dialog)
                .then([weak = std::weak_ptr<Shown>(shown_)](ImagePickerDialog::Result result) {
                    if (const auto alive = weak.lock()) {
                        alive->closed = true;
                        alive->result = std::move(result);
                    }
                }));
        WidgetTestWindow::settle();
    }

    // Opens the picker over the seeded galleries and waits for the first search pass.
    void openAndSearch(
        std::optional<QString> current = std::nullopt, std::optional<QString> initial = std::nullopt)
    {
        openPicker(std::move(current), std::move(initial));
        // Both galleries have to arrive before the clock moves. A delivery that changes a count
        // starts another pass, so an early search could finish with incomplete lists.
        QTRY_COMPARE(dialog_->imageGalleryPictures().size(), sharedPictures().size());
        QTRY_COMPARE(dialog_->accountImageGalleryPictures().size(), 1);
        passes();
    }

    // Lets the pause after typing run out and the pass complete.
    void passes()
    {
        // The pause runs on the fake clock, while the replies and store deliveries after it need
        // the event loop. Hence one advance followed by a wait.
        clock().advance(ImagePickerDialog::searchDelayMs);
        // isLoading() alone is not enough: before the first pass the results are still unset, and
        // that must not count as finished.
        QTRY_VERIFY(dialog_->searchResults().has_value() && !dialog_->isLoading());
        WidgetTestWindow::settle();
    }

    // Replaces the text with real key events, so the dialog sees one change per character as with
    // a user. The clock is not moved, so the search starts only once the caller advances it,
    // usually through passes().
    void type(const QString& text)
    {
        QLineEdit* edit = window_->find<InputField>(searchId)->lineEdit();
        edit->clear();
        QTest::keyClicks(edit, text);
        WidgetTestWindow::settle();
    }

    // Searches the whole test window and returns null when nothing matches. The tests use that
    // null to check that a widget is absent.
    template <class T = QWidget> T* find(const QString& name) const { return window_->find<T>(name); }

    // Looks inside the picker only, so a button with the same name in another dialog of the window
    // cannot be taken for it.
    ProgressButton* applyButton() const
    {
        return dialog_->findChild<ProgressButton*>(QStringLiteral("tid_dialog_submit"));
    }

    // Filters by type because success and error toasts can be in the window at the same time and
    // the tests count them separately.
    QStringList toastTexts(ToastType type) const
    {
        QStringList texts;
        for (DismissibleToast* toast : window_->window()->findChildren<DismissibleToast*>()) {
            if (toast->type() == type)
                texts << toast->text();
        }
        return texts;
    }

    // Returns null when no confirmation is open. A closing one is found until it is really
    // deleted, so tests wait with QTRY_VERIFY for it to go.
    MobileConfirmDialog* confirmation() const
    {
        const QList<MobileConfirmDialog*> open = window_->window()->findChildren<MobileConfirmDialog*>();
        return open.isEmpty() ? nullptr : open.first();
    }

    // Creates a small file for the fake chooser to return. It lies in files_, so it disappears
    // together with that temporary directory.
    QString writeFile(const QString& name)
    {
        const QString path = files_->filePath(name);
        QFile out(path);
        // QVERIFY returns without a value and cannot be used in a function that returns a string,
        // so a failure here ends the whole run.
        if (!out.open(QIODevice::WriteOnly))
            qFatal("cannot write the test file");
        out.write("\x89PNG picture");
        return path;
    }

private Q_SLOTS:
    // Builds each object after the ones it depends on, and the fixture before them all. The
    // galleries are seeded last, before any test can open the dialog.
    void init()
    {
        fixture_ = std::make_unique<ContentFixture>();
        log_ = std::make_unique<LogService>([] { return nullptr; });
        // Swallows log lines, so expected failures do not clutter the test output.
        log_->setSink([](const QString&) {});
        gallery_ = std::make_unique<ImageGalleryService>(*fixture_, *log_);
        http_ = std::make_unique<FakeHttpClient>();
        translate_ = std::make_unique<TranslateService>(*http_, QUrl(translateBase), QStringLiteral("key"));
        // The table belongs to the test object and would otherwise keep the entries of the
        // previous test.
        translations_.clear();
        routeTranslations();

        files_ = std::make_unique<QTemporaryDir>();
        storageFaults_ = std::make_shared<StorageFaultInjector>();
        FirebaseStorage::Context context;
        context.folder = std::make_shared<StorageFolder>(files_->filePath(QStringLiteral("storage")));
        context.buckets = std::make_shared<StorageBuckets>(
            StorageBuckets { QStringLiteral("main"), QStringLiteral("logs"), QStringLiteral("share") });
        context.endpoint = QUrl(QStringLiteral("http://127.0.0.1:8780/storage"));
        context.principal = [] { return Principal::admin(); };
        context.faults = storageFaults_;
        storage_ = std::make_unique<FirebaseStorageProviderImpl>(context);
        chooser_ = std::make_unique<FakeFileChooser>();
        uploads_ = std::make_unique<ImageUploadUtils>(storage_->storage(), *chooser_);

        holder_ = std::make_unique<GlobalDataHolder>(fixture_->time, fixture_->prefs);
        // The default user is a manager with an account. Tests for other users add a different
        // value before they open the picker.
        holder_->accountId().add(accountId);
        holder_->isManager().add(true);
        window_ = std::make_unique<WidgetTestWindow>(QSize(900, 900));

        for (const ImageGalleryPicture& p : sharedPictures())
            seed(ImageGalleryService::collectionName, p);
        seed(accountGallery, familyPicture());
    }

    // Takes things down in the reverse direction: each object goes before the ones it was built
    // from. files_ is not reset here, so the directory outlives the storage that writes into it
    // and is replaced by the next init().
    void cleanup()
    {
        // The window goes first, because the dialog works with the gallery, translation and upload
        // services reset below. Settling afterwards lets pending deletions run while those
        // services still exist.
        window_.reset();
        WidgetTestWindow::settle();
        shown_.reset();
        holder_.reset();
        uploads_.reset();
        chooser_.reset();
        storage_.reset();
        translate_.reset();
        http_.reset();
        gallery_.reset();
        log_.reset();
        fixture_.reset();
    }

    void aBlankQueryListsEveryPictureAsOtherPictures()
    {
        openAndSearch();
        // A blank query gives an empty but computed list, so everything falls to the other
        // pictures and neither section heading is needed.
        QCOMPARE(urls(dialog_->searchResults()), QStringList());
        // The family's pictures first, then the shared ones in the order delivered.
        QCOMPARE(urls(dialog_->otherPictures()),
            (QStringList { QStringLiteral("u/e"), QStringLiteral("u/a"), QStringLiteral("u/b"),
                QStringLiteral("u/c"), QStringLiteral("u/d") }));
        QVERIFY(!find(QStringLiteral("image_picker_no_matching")));
        QVERIFY(!find(QStringLiteral("image_picker_search_results")));
        QVERIFY(!find(QStringLiteral("image_picker_other_images")));
        QVERIFY(!find(QStringLiteral("image_picker_loading")));
        QVERIFY(find(QStringLiteral("image_tile:u/c")));
        // Nothing to translate.
        QCOMPARE(http_->requests().size(), 0);
    }

    void searchMatchesAnyCommonStem_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("results");
        QTest::addColumn<bool>("noMatching");
        // Only "Lesen" gets a translation in this test, so this row also searches with its own
        // words. Stemming gives "read" and "book", and matching one of them is enough: b and a
        // have one each, d has both but was never used and comes last.
        QTest::newRow("English words, most recently used first, never used last")
            << QStringLiteral("reading books")
            << QStringList { QStringLiteral("u/b"), QStringLiteral("u/a"), QStringLiteral("u/d") } << false;
        QTest::newRow("translated query matches the English stems")
            << QStringLiteral("Lesen") << QStringList { QStringLiteral("u/a"), QStringLiteral("u/d") }
            << false;
        QTest::newRow("translation fails: the query itself")
            << QStringLiteral("swimming") << QStringList { QStringLiteral("u/c") } << false;
        // Both words are one character long, so no stem is left. That counts as a search without a
        // match, unlike a blank query, and shows the message.
        QTest::newRow("no stem longer than one character") << QStringLiteral("a b") << QStringList() << true;
        QTest::newRow("stems without a picture") << QStringLiteral("zebra") << QStringList() << true;
    }
    void searchMatchesAnyCommonStem()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, results);
        QFETCH(bool, noMatching);
        // "Lesen" becomes "reading", whose stem "read" is carried by a and d.
        translations_.insert(QStringLiteral("Lesen"), QStringLiteral("reading"));
        openAndSearch();
        type(query);
        passes();
        // One translation per pause, however many keys were typed.
        QCOMPARE(http_->requests().size(), 1);
        QCOMPARE(urls(dialog_->searchResults()), results);
        // The two lists share out all five pictures. For "reading books" that is three results and
        // two others, c and e.
        QCOMPARE(dialog_->otherPictures()->size() + results.size(), sharedPictures().size() + 1);
        for (const QString& url : results)
            QVERIFY(!dialog_->otherPictures()->contains(picture(QString(), url, {})));
        QCOMPARE(find(QStringLiteral("image_picker_no_matching")) != nullptr, noMatching);
        QCOMPARE(find(QStringLiteral("image_picker_search_results")) != nullptr, !results.isEmpty());
        QCOMPARE(find(QStringLiteral("image_picker_other_images")) != nullptr, !results.isEmpty());
    }

    void theInitialSearchTextIsSearchedFirst()
    {
        openAndSearch(std::nullopt, QStringLiteral("Books"));
        QCOMPARE(find<InputField>(searchId)->text(), QStringLiteral("Books"));
        // lastQuery() keeps the text as entered, although the search itself matches "Books" with
        // the stem "book".
        QCOMPARE(dialog_->lastQuery(), QStringLiteral("Books"));
        QCOMPARE(
            urls(dialog_->searchResults()), (QStringList { QStringLiteral("u/b"), QStringLiteral("u/d") }));
    }

    void aLatePassForAnOlderQueryDoesNotReplaceTheLists()
    {
        openAndSearch();
        translations_.insert(QStringLiteral("Lesen"), QStringLiteral("reading"));
        http_->clearRoutes();
        // The delay has to be longer than the search pause that passes() advances below, or the
        // old reply would arrive before the new query has finished.
        routeTranslations(3000);
        type(QStringLiteral("Lesen"));
        clock().advance(ImagePickerDialog::searchDelayMs);
        QTRY_COMPARE(http_->pendingCount(), 1);
        QVERIFY(dialog_->isLoading());

        // Gives the next request an immediate reply while the one for "Lesen" stays pending, so
        // the replies arrive in the opposite order to the queries.
        http_->clearRoutes();
        routeTranslations();
        type(QStringLiteral("swimming"));
        passes();
        QCOMPARE(urls(dialog_->searchResults()), QStringList { QStringLiteral("u/c") });

        // The translation of the older query arrives now and is not shown.
        clock().advance(3000);
        QTRY_COMPARE(http_->pendingCount(), 0);
        WidgetTestWindow::settle();
        // Had the late reply been used, the list would now show a and d, the matches for
        // "reading".
        QCOMPARE(urls(dialog_->searchResults()), QStringList { QStringLiteral("u/c") });
        QVERIFY(!dialog_->isLoading());
        QVERIFY(find(QStringLiteral("image_tile:u/c")));
    }

    void theSearchSuffixSpinsWhileSearchingAndClears()
    {
        openAndSearch();
        // Without text and without focus there is nothing to clear, so the suffix is absent.
        QVERIFY(!find(QStringLiteral("image_picker_search_suffix")));
        http_->clearRoutes();
        routeTranslations(1000);
        type(QStringLiteral("swimming"));
        QVERIFY(find(QStringLiteral("image_picker_search_clear")));
        // The pause ends but the reply is still 1000 ms away. That keeps the dialog loading long
        // enough to see the spinner take the place of the clear button.
        clock().advance(ImagePickerDialog::searchDelayMs);
        QTRY_VERIFY(find(QStringLiteral("image_picker_search_spinner")));
        QVERIFY(!find(QStringLiteral("image_picker_search_clear")));
        clock().advance(1000);
        QTRY_VERIFY(!dialog_->isLoading());

        // The spinner clears as well.
        type(QStringLiteral("reading"));
        clock().advance(ImagePickerDialog::searchDelayMs);
        QTRY_VERIFY(find(QStringLiteral("image_picker_search_spinner")));
        WidgetTestWindow::click(find(QStringLiteral("image_picker_search_spinner")));
        QCOMPARE(find<InputField>(searchId)->text(), QString());
        // The blank pass runs; the translation for "reading" ends after it and is not shown.
        clock().advance(1000);
        QTRY_COMPARE(http_->pendingCount(), 0);
        QTRY_VERIFY(!dialog_->isLoading());
        QCOMPARE(urls(dialog_->searchResults()), QStringList());
        http_->clearRoutes();
        routeTranslations();
        // A full search after the cancelled one shows that no loading state was left behind and
        // that the clear button comes back.
        type(QStringLiteral("swimming"));
        passes();
        QTRY_VERIFY(!dialog_->isLoading());
        WidgetTestWindow::settle();
        QVERIFY(!find(QStringLiteral("image_picker_search_spinner")));
        QCOMPARE(urls(dialog_->searchResults()), QStringList { QStringLiteral("u/c") });

        WidgetTestWindow::click(find(QStringLiteral("image_picker_search_clear")));
        QCOMPARE(find<InputField>(searchId)->text(), QString());
        QVERIFY(!find(QStringLiteral("image_picker_search_suffix")));
        passes();
        QCOMPARE(urls(dialog_->searchResults()), QStringList());
        QCOMPARE(dialog_->otherPictures()->size(), sharedPictures().size() + 1);
    }

    void theSearchFocusHidesThePreview()
    {
        openAndSearch(QStringLiteral("u/a"));
        auto* box = dialog_->findChild<QWidget*>(QStringLiteral("image_picker_preview_box"));
        const int shown = ImagePickerDialog::previewSide + 12;
        QCOMPARE(box->height(), shown);
        // Qt gives keyboard focus only to widgets in the active window, so hasFocus() below would
        // stay false without this.
        QApplication::setActiveWindow(window_->window());
        QLineEdit* edit = find<InputField>(searchId)->lineEdit();
        WidgetTestWindow::click(edit);
        QTRY_VERIFY(edit->hasFocus());
        WidgetTestWindow::settle();
        // Focus alone shows the suffix.
        QVERIFY(find(QStringLiteral("image_picker_search_clear")));
        // The height changes through an animation on the fake clock. It reaches its end value once
        // the full duration has passed, both for hiding and for showing again.
        clock().advance(ImagePickerDialog::previewAnimationMs);
        QCOMPARE(box->height(), 0);
        edit->clearFocus();
        WidgetTestWindow::settle();
        clock().advance(ImagePickerDialog::previewAnimationMs);
        QCOMPARE(box->height(), shown);
        QVERIFY(!find(QStringLiteral("image_picker_search_suffix")));
    }

    // An empty stampedId means that no picture may be stamped. No seeded id is empty, so the loop
    // in the test then expects every shared picture to be unchanged.
    void applyStampsOnlyAnotherSharedPicture_data()
    {
        QTest::addColumn<std::optional<QString>>("current");
        QTest::addColumn<QString>("tapped");
        QTest::addColumn<QString>("stampedId");
        QTest::newRow("the item's own shared picture")
            << std::optional<QString>(QStringLiteral("u/a")) << QStringLiteral("u/a") << QString();
        QTest::newRow("another shared picture")
            << std::optional<QString>(QStringLiteral("u/a")) << QStringLiteral("u/b") << QStringLiteral("b");
        QTest::newRow("a shared picture for an item without one")
            << std::optional<QString>() << QStringLiteral("u/c") << QStringLiteral("c");
        QTest::newRow("a family picture") << std::optional<QString>() << QStringLiteral("u/e") << QString();
    }
    void applyStampsOnlyAnotherSharedPicture()
    {
        QFETCH(std::optional<QString>, current);
        QFETCH(QString, tapped);
        QFETCH(QString, stampedId);
        // The corrected clock runs an hour ahead of the device.
        fixture_->time.setTimeZone(std::nullopt, 3600);
        openAndSearch(current);
        WidgetTestWindow::click(find(QStringLiteral("image_tile:") + tapped));
        QCOMPARE(dialog_->selectedImage(), std::optional<QString>(tapped));
        // Taken before the click. The fake clock stands still from here on, so the stored stamp
        // must equal this value exactly.
        const Timestamp correctedNow = fixture_->time.now();
        // If both clocks agreed, a stamp taken from the device's time would pass the test
        // unnoticed.
        QVERIFY(correctedNow != Timestamp::fromMillisecondsSinceEpoch(clock().nowMs()));
        WidgetTestWindow::click(applyButton());
        QTRY_VERIFY(shown_->closed);
        QCOMPARE(shown_->result, ImagePickerDialog::Result(std::optional<QString>(tapped)));

        for (const ImageGalleryPicture& original : sharedPictures()) {
            const QString id = *original.id();
            if (id == stampedId) {
                // The dialog can close before the stamp is written, so this comparison has to
                // wait.
                QTRY_COMPARE(stored(ImageGalleryService::collectionName, id)->lastUsedAt(),
                    std::optional<Timestamp>(correctedNow));
                // Stamping must change the time of use and leave the stems alone, or the picture
                // could no longer be found by search.
                QCOMPARE(stored(ImageGalleryService::collectionName, id)->stems(), original.stems());
            } else {
                QCOMPARE(
                    stored(ImageGalleryService::collectionName, id)->lastUsedAt(), original.lastUsedAt());
            }
        }
        QCOMPARE(stored(accountGallery, QStringLiteral("e"))->lastUsedAt(), std::optional<Timestamp>());
    }

    void theResultSaysKeepRemoveOrUse_data()
    {
        QTest::addColumn<std::optional<QString>>("current");
        QTest::addColumn<QString>("pressed");
        QTest::addColumn<ImagePickerDialog::Result>("result");
        // The result has two levels. An empty outer value means keep, a set outer value with an
        // empty inner one means remove, and an inner URL means use that picture.
        const ImagePickerDialog::Result remove { std::optional<QString>() };
        QTest::newRow("close button: keep") << std::optional<QString>(QStringLiteral("u/a"))
                                            << QStringLiteral("tid_close") << ImagePickerDialog::Result();
        QTest::newRow("cleared selection: remove")
            << std::optional<QString>(QStringLiteral("u/a")) << QStringLiteral("image_picker_clear_selection")
            << remove;
        // An empty pressed value means that nothing is clicked before applying. Applying without a
        // selection removes, even if the item had no picture before.
        QTest::newRow("nothing chosen: remove") << std::optional<QString>() << QString() << remove;
        QTest::newRow("kept selection: use it")
            << std::optional<QString>(QStringLiteral("u/a")) << QString()
            << ImagePickerDialog::Result(std::optional<QString>(QStringLiteral("u/a")));
    }
    void theResultSaysKeepRemoveOrUse()
    {
        QFETCH(std::optional<QString>, current);
        QFETCH(QString, pressed);
        QFETCH(ImagePickerDialog::Result, result);
        openAndSearch(current);
        if (!pressed.isEmpty())
            WidgetTestWindow::click(dialog_->findChild<QWidget*>(pressed));
        // The close button has already answered. Clearing the selection leaves the dialog open, so
        // that row still needs the apply button.
        if (!shown_->closed)
            WidgetTestWindow::click(applyButton());
        QTRY_VERIFY(shown_->closed);
        QCOMPARE(shown_->result, result);
    }

    void theClearActionShowsOnlyWithASelection()
    {
        openAndSearch();
        QVERIFY(find(QStringLiteral("image_picker_preview")));
        QVERIFY(!find(QStringLiteral("image_picker_clear_selection")));
        WidgetTestWindow::click(find(QStringLiteral("image_tile:u/b")));
        QVERIFY(find(QStringLiteral("image_picker_clear_selection")));
        // The border marks the tile that is currently selected.
        QVERIFY(find<ActivityImageWidgetNew>(QStringLiteral("image_tile:u/b"))->borderColour().has_value());
    }

    void deletingTheSelectedFamilyPictureClearsTheSelection()
    {
        // The picture to delete is also the current one, so its removal has to clear the selection
        // too. Otherwise applying would return the URL of a deleted picture.
        openAndSearch(QStringLiteral("u/e"));
        WidgetTestWindow::click(find(QStringLiteral("image_delete:u/e")));
        QVERIFY(confirmation());
        QVERIFY(!confirmation()->isHeld());
        WidgetTestWindow::click(confirmation()->confirmButton());
        QTRY_VERIFY(!confirmation());
        QTRY_VERIFY(!stored(accountGallery, QStringLiteral("e")).has_value());
        QVERIFY(!dialog_->selectedImage().has_value());
        QCOMPARE(toastTexts(ToastType::SUCCESS),
            QStringList { QStringLiteral("page_image_gallery::image_removed_toast") });
        QCOMPARE(toastTexts(ToastType::ERROR), QStringList());
        // The gallery delivers one picture fewer: the family picture leaves the lists.
        passes();
        QTRY_VERIFY(!dialog_->otherPictures()->contains(familyPicture()));
        QVERIFY(!shown_->closed);
    }

    void aFailedDeleteKeepsTheConfirmationOpenAndSaysSo()
    {
        openAndSearch(QStringLiteral("u/e"));
        // Fails a single write. The first confirmation runs into it and the second click below
        // goes through.
        fixture_->store.store->faults().failNext(
            FaultInjector::Operation::Write, accountGallery, QStringLiteral("unavailable"));
        WidgetTestWindow::click(find(QStringLiteral("image_delete:u/e")));
        WidgetTestWindow::click(confirmation()->confirmButton());
        QTRY_COMPARE(toastTexts(ToastType::ERROR).size(), 1);
        WidgetTestWindow::settle();
        QVERIFY(confirmation());
        QVERIFY(confirmation()->isVisible());
        // No success message may appear before the write has succeeded, and the document and the
        // selection must both still be there.
        QCOMPARE(toastTexts(ToastType::SUCCESS), QStringList());
        QVERIFY(stored(accountGallery, QStringLiteral("e")).has_value());
        QCOMPARE(dialog_->selectedImage(), std::optional<QString>(QStringLiteral("u/e")));

        // A second try that succeeds removes it and only then says so.
        WidgetTestWindow::click(confirmation()->confirmButton());
        QTRY_VERIFY(!confirmation());
        QVERIFY(!stored(accountGallery, QStringLiteral("e")).has_value());
        QCOMPARE(toastTexts(ToastType::SUCCESS),
            QStringList { QStringLiteral("page_image_gallery::image_removed_toast") });
        QVERIFY(!shown_->closed);
    }

    void aGalleryChangeKeepingTheCountIsNotShown()
    {
        openAndSearch();
        type(QStringLiteral("swimming"));
        passes();
        // Compared again below: an ignored gallery change must not cost another translation
        // request.
        const qsizetype translations = http_->requests().size();
        seed(ImageGalleryService::collectionName,
            picture(
                QStringLiteral("a"), QStringLiteral("u/a"), { QStringLiteral("swim") }, Timestamp(900, 0)));
        // Waits until the service has the new stems. Only then does the dialog's old list show
        // that it ignored the change and not that the change was late.
        QTRY_COMPARE(gallery_->cachedPictures()->first().stems(), QStringList { QStringLiteral("swim") });
        clock().advance(ImagePickerDialog::searchDelayMs);
        WidgetTestWindow::settle();
        QCOMPARE(dialog_->imageGalleryPictures().first().stems(), QStringList { QStringLiteral("read") });
        QCOMPARE(urls(dialog_->searchResults()), QStringList { QStringLiteral("u/c") });
        QCOMPARE(http_->requests().size(), translations);

        // A new picture changes the count: searched again with everything delivered.
        seed(ImageGalleryService::collectionName,
            picture(
                QStringLiteral("f"), QStringLiteral("u/f"), { QStringLiteral("swim") }, Timestamp(50, 0)));
        QTRY_COMPARE(dialog_->imageGalleryPictures().size(), sharedPictures().size() + 1);
        passes();
        // The search now uses the changed picture a as well: a was used at 900, f at 50 and c
        // never.
        QTRY_COMPARE(urls(dialog_->searchResults()),
            (QStringList { QStringLiteral("u/a"), QStringLiteral("u/f"), QStringLiteral("u/c") }));
    }

    void aGalleryChangeIsNotLostToTypingBeforeItsPass()
    {
        openAndSearch();
        type(QStringLiteral("swimming"));
        passes();
        seed(accountGallery, picture(QStringLiteral("g"), QStringLiteral("u/g"), {}));
        // The delivery has arrived, but its pass still waits for the clock. Typing now restarts
        // the pause, so one pass has to cover both changes.
        QTRY_COMPARE(dialog_->accountImageGalleryPictures().size(), 2);
        // Typed before the gallery's pass runs; the results stay the same.
        type(QStringLiteral("swims"));
        passes();
        // The results equal the previous ones, so a dialog that compared only the results would
        // leave the new picture out of the other pictures.
        QCOMPARE(urls(dialog_->searchResults()), QStringList { QStringLiteral("u/c") });
        QVERIFY(urls(dialog_->otherPictures()).contains(QStringLiteral("u/g")));
        QVERIFY(find(QStringLiteral("image_tile:u/g")));
    }

    void whatArrivesAfterTheDialogClosedIsDropped()
    {
        openAndSearch();
        http_->clearRoutes();
        routeTranslations(3000);
        chooser_->openAnswer = writeFile(QStringLiteral("dog.gif"));
        // One failed try keeps the upload going after the dialog has closed. The retry comes after
        // 2 s, within the 3000 ms advanced at the end.
        storageFaults_->failNext(StorageFaultInjector::Operation::Upload, QStringLiteral("unavailable"));
        WidgetTestWindow::click(find(QStringLiteral("image_picker_add")));
        type(QStringLiteral("swimming"));
        clock().advance(ImagePickerDialog::searchDelayMs);
        QTRY_COMPARE(http_->pendingCount(), 1);
        WidgetTestWindow::click(find(QStringLiteral("tid_close")));
        QTRY_VERIFY(shown_->closed);
        // Closing is reported through the task, while the dialog is deleted separately. The test
        // needs both done before the late replies arrive.
        QTRY_VERIFY(!dialog_);
        // Closing keeps the item's picture, whatever was still being searched or uploaded.
        QVERIFY(!shown_->result.has_value());

        // The translation and the upload end with no dialog to show them.
        clock().advance(3000);
        QTRY_COMPARE(http_->pendingCount(), 0);
        // A picture stored after all still gets its family record.
        QTRY_COMPARE(fixture_->store.readAll(accountGallery).size(), 2);
        QCOMPARE(toastTexts(ToastType::ERROR), QStringList());
    }

    void theLoadingImageStaysUntilAGalleryHasPictures()
    {
        // Fresh galleries: nothing in the shared one and nothing of this family.
        for (const ImageGalleryPicture& p : sharedPictures())
            QVERIFY(StoreFixture::await(
                CollectionReference(fixture_->store.admin, ImageGalleryService::collectionName)
                    .doc(*p.id())
                    .remove())
                        .ok());
        QVERIFY(StoreFixture::await(
            CollectionReference(fixture_->store.admin, accountGallery).doc(QStringLiteral("e")).remove())
                    .ok());
        openPicker();
        // Several search pauses go by without a pass completing, which shows that the dialog is
        // waiting for pictures and not merely for the timer.
        clock().advance(ImagePickerDialog::searchDelayMs * 4);
        WidgetTestWindow::settle();
        QVERIFY(find(QStringLiteral("image_picker_loading")));
        QVERIFY(!find(QStringLiteral("image_picker_lists")));
        // Unset, not empty: no search has completed. One picture in either gallery is enough to
        // end this state, as the next step shows with the shared one.
        QVERIFY(!dialog_->searchResults().has_value());

        seed(ImageGalleryService::collectionName, sharedPictures().first());
        QTRY_COMPARE(dialog_->imageGalleryPictures().size(), 1);
        passes();
        QVERIFY(!find(QStringLiteral("image_picker_loading")));
        QVERIFY(find(QStringLiteral("image_tile:u/a")));
    }

    void onlyManagersAddAndDelete_data()
    {
        QTest::addColumn<bool>("manager");
        QTest::newRow("manager") << true;
        QTest::newRow("not a manager") << false;
    }
    void onlyManagersAddAndDelete()
    {
        QFETCH(bool, manager);
        // Replaces the manager value from init() before the dialog is opened.
        holder_->isManager().add(manager);
        openAndSearch();
        // The family picture is used for the delete check because its tile gets a delete button
        // for managers. Both controls follow the same permission.
        QCOMPARE(find(QStringLiteral("image_picker_add")) != nullptr, manager);
        QCOMPARE(find(QStringLiteral("image_delete:u/e")) != nullptr, manager);
        // Shared pictures are never deleted here.
        QVERIFY(!find(QStringLiteral("image_delete:u/a")));
    }

    void anUploadIsRecordedAndSelectedOnlyOnceStored_data()
    {
        QTest::addColumn<int>("failures");
        QTest::newRow("stored at the third try") << 2;
        QTest::newRow("three failed tries") << 3;
    }
    void anUploadIsRecordedAndSelectedOnlyOnceStored()
    {
        QFETCH(int, failures);
        // With three tries, two failures leave one that succeeds, since 2 < 3. Three failures use
        // them all up.
        const bool stores = failures < ImageUploadUtils::backgroundTries;
        openAndSearch(QStringLiteral("u/a"));
        chooser_->openAnswer = writeFile(QStringLiteral("cat.png"));
        // Each call queues one more failure, and each upload try uses up one.
        for (int i = 0; i < failures; ++i)
            storageFaults_->failNext(StorageFaultInjector::Operation::Upload, QStringLiteral("unavailable"));
        // Must be registered before the warning appears. Qt Test also fails the test if the
        // announced message does not come, so this checks the warning too.
        if (!stores)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Failed after 3 attempts")));
        WidgetTestWindow::click(find(QStringLiteral("image_picker_add")));
        QCOMPARE(chooser_->opens.size(), 1);
        for (const QString& ext : ImagePickerDialog::allowedExtensions())
            QVERIFY(chooser_->opens.first().filter.contains(ext));
        // Nothing is written while the upload is still trying: tries 2 s and 4 s apart.
        for (const qint64 pause : { 2000, 4000 }) {
            // Lets the current try fail before checking. The first round follows try one and the
            // second follows try two, so the last advance of 4 s starts the third try, which
            // decides the outcome.
            WidgetTestWindow::settle();
            QCOMPARE(fixture_->store.readAll(accountGallery).size(), 1);
            QCOMPARE(dialog_->selectedImage(), std::optional<QString>(QStringLiteral("u/a")));
            QCOMPARE(toastTexts(ToastType::ERROR), QStringList());
            clock().advance(pause);
        }
        if (stores) {
            QTRY_COMPARE(fixture_->store.readAll(accountGallery).size(), 2);
            QTRY_VERIFY(dialog_->selectedImage() != std::optional<QString>(QStringLiteral("u/a")));
            const QString url = *dialog_->selectedImage();
            // The slash in the object name is percent-encoded in the URL. The name is made of 36
            // hex digits and dashes, and the extension is taken from the chosen file.
            QVERIFY2(
                QRegularExpression(QStringLiteral("activity%2F[0-9a-f-]{36}\\.png")).match(url).hasMatch(),
                qPrintable(url));
            bool recorded = false;
            for (const DocumentSnapshot& document : fixture_->store.readAll(accountGallery)) {
                const std::optional<ImageGalleryPicture> p
                    = ImageGalleryPicture::fromDocumentSnapshot(document.id(), document.data(), *log_);
                // Looks the record up by URL because its document id is not known to the test.
                if (p && p->url() == url) {
                    recorded = true;
                    QCOMPARE(p->stems(), QStringList());
                    QCOMPARE(p->lastUsedAt(), std::optional<Timestamp>());
                }
            }
            QVERIFY(recorded);
            QCOMPARE(toastTexts(ToastType::ERROR), QStringList());
            // The new family picture lists among the other pictures, never among the results.
            QTRY_COMPARE(dialog_->accountImageGalleryPictures().size(), 2);
            passes();
            QVERIFY(urls(dialog_->otherPictures()).contains(url));
        } else {
            QTRY_COMPARE(toastTexts(ToastType::ERROR).size(), 1);
            WidgetTestWindow::settle();
            // After the last failure there is one error toast, no new record, and the earlier
            // selection is kept.
            QCOMPARE(fixture_->store.readAll(accountGallery).size(), 1);
            QCOMPARE(dialog_->selectedImage(), std::optional<QString>(QStringLiteral("u/a")));
        }
        QVERIFY(!shown_->closed);
    }

    void withoutAnAccountOnlyTheSharedGalleryShowsAndNothingIsAdded()
    {
        // Replaces the account set by init(). The family gallery is then not read at all, although
        // its picture is still in the store.
        holder_->accountId().add(std::nullopt);
        openPicker();
        QTRY_COMPARE(dialog_->imageGalleryPictures().size(), sharedPictures().size());
        passes();
        QVERIFY(dialog_->accountImageGalleryPictures().isEmpty());
        QCOMPARE(dialog_->otherPictures()->size(), sharedPictures().size());
        WidgetTestWindow::click(find(QStringLiteral("image_picker_add")));
        WidgetTestWindow::settle();
        // The add button is there because the user is a manager, but without an account the click
        // stops before the file chooser opens.
        QVERIFY(chooser_->opens.isEmpty());
    }

    void noFileChosenUploadsNothing()
    {
        openAndSearch();
        WidgetTestWindow::click(find(QStringLiteral("image_picker_add")));
        WidgetTestWindow::settle();
        // openAnswer was left unset, so the chooser was opened but returned no file. The gallery
        // and the selection must stay as they were.
        QCOMPARE(chooser_->opens.size(), 1);
        QCOMPARE(fixture_->store.readAll(accountGallery).size(), 1);
        QVERIFY(!dialog_->selectedImage().has_value());
    }
};

// Provides main() with a QApplication, which the widgets need. As the Q_OBJECT class is declared
// in a source file, its moc output has to be included below for the program to link.
QTEST_MAIN(TestImagePickerDialog)
#include "test_image_picker_dialog.moc"
