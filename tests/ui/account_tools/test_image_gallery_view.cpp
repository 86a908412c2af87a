/*
 * Checks the picture gallery from the store to the screen: pictures are put into the rig's store,
 * the view lists them through its model, and the dialog adds, edits or deletes them. Words are
 * reduced to stems both when a picture is saved and when a search is typed, so the expected values
 * here are stems and not the words entered. Results are read from the store and the storage
 * directly as well as from the view, to show what was really written. Most steps end later than
 * the click that starts them, so each is awaited before the next.
 */
#include "support/foundation/wait_until.h"
#include "support/ui/console_rig.h"
#include "ui/account_tools/gallery_column_selector.h"
#include "ui/account_tools/image_gallery_dialog.h"
#include "ui/account_tools/image_gallery_model.h"
#include "ui/account_tools/image_gallery_tile.h"
#include "ui/account_tools/image_gallery_view.h"
#include "widgets/fields/input_field.h"
#include "widgets/layout/lazy_card_grid.h"

#include <QAbstractItemModelTester>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

using namespace zentavo;

namespace {

// Builds the document through the picture class itself, so the seeded data has the same form as
// what that class sends.
DocumentMap pictureOf(
    const QString& url, const QStringList& stems, std::optional<qint64> usedMs = std::nullopt)
{
    // Designated initialisers must follow the order in which the fields are declared. Without a
    // time, the last use stays empty, which marks a picture never chosen.
    return ImageGalleryPicture(
        ImageGalleryPicture::Fields { .url = url,
            .stems = stems,
            .lastUsedAt
            = usedMs ? std::optional(Timestamp::fromMillisecondsSinceEpoch(*usedMs)) : std::nullopt })
        .forRequest();
}

} // namespace

// The shared picture gallery and its dialog.
class TestImageGalleryView : public QObject {
    Q_OBJECT

    std::unique_ptr<ConsoleRig> rig_;
    // Becomes null when the view is destroyed; the test does not own the view through it.
    QPointer<ImageGalleryView> view_;

    // The stems are stored exactly as given, so callers must pass "dog" and not "dogs". Leaving
    // out the time makes a picture that was never chosen.
    void put(
        const QString& id, const QString& url, const QStringList& stems, std::optional<qint64> usedMs = {})
    {
        rig_->screens.pins.hub.put(QStringLiteral("image_gallery/") + id, pictureOf(url, stems, usedMs));
    }
    // Waits for the exact number of rows, so the count must equal the pictures put in before.
    void open(int count)
    {
        view_ = new ImageGalleryView(*rig_->tools);
        rig_->show(view_);
        QVERIFY(rig_->settle([this, count] { return view_->model().rowCount() == count; }));
    }
    // Reads the pictures after ordering and search, in the order in which they are shown.
    QStringList shownUrls() const
    {
        QStringList urls;
        for (const ImageGalleryPicture& p : view_->shownPictures())
            urls.append(p.url());
        return urls;
    }
    // Goes past the view to the store, so it tells what was saved even while the view has not
    // caught up.
    QList<DocumentMap> stored() const
    {
        QList<DocumentMap> all;
        for (const DocumentSnapshot& s :
            rig_->screens.pins.hub.store.readAll(QStringLiteral("image_gallery")))
            all.append(s.data());
        return all;
    }
    // Null while no dialog is open; the tests use that to wait both for its appearance and for its
    // closing.
    ImageGalleryDialog* dialog() const
    {
        return rig_->window().find<ImageGalleryDialog>(QStringLiteral("ImageGalleryDialog"));
    }
    // Fails by itself and prints the missing id, so callers need no check of their own.
    void press(const QString& id)
    {
        QWidget* control = rig_->window().find(id);
        QVERIFY2(control, qPrintable(id));
        testing::WidgetTestWindow::click(control);
    }
    // Needs an open dialog. The text already there is removed first, since the dialog proposes
    // words of its own.
    void type(const QString& text)
    {
        QPlainTextEdit* editor = dialog()->textField()->plainTextEdit();
        editor->selectAll();
        QTest::keyClick(editor, Qt::Key_Backspace);
        QTest::keyClicks(editor, text);
    }

private Q_SLOTS:
    void init() { rig_ = std::make_unique<ConsoleRig>(); }
    void cleanup() { rig_.reset(); }

    // The last chosen first; the never chosen after every chosen one.
    void theOrderAndTheSearchByStems()
    {
        // Stored in an order different from the expected one, so an unsorted list would fail.
        put(QStringLiteral("p1"), QStringLiteral("http://pics/never"), { "dog", "sleep" });
        put(QStringLiteral("p2"), QStringLiteral("http://pics/old"), { "cat" }, 1'000);
        put(QStringLiteral("p3"), QStringLiteral("http://pics/new"), { "run", "park" }, 2'000);
        put(QStringLiteral("p4"), QStringLiteral("http://pics/fish"), { "fish" });
        open(4);
        // Listens to the model through the changes that follow and reports any broken model rule
        // as a test failure.
        QAbstractItemModelTester tester(
            &view_->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        const QStringList ordered = shownUrls();
        QCOMPARE(ordered.mid(0, 2), (QStringList { "http://pics/new", "http://pics/old" }));
        // Between two pictures never chosen no order is promised, so they are compared as a set.
        QCOMPARE(QSet<QString>(ordered.cbegin() + 2, ordered.cend()),
            (QSet<QString> { "http://pics/never", "http://pics/fish" }));
        // "Running dogs" becomes the stems "run" and "dog". One picture has the first and another
        // the second, so a single common stem is enough, and the order by last use is kept.
        QTest::keyClicks(view_->searchField()->lineEdit(), QStringLiteral("Running dogs"));
        QCOMPARE(shownUrls(), (QStringList { "http://pics/new", "http://pics/never" }));
        // A search of one-letter words keeps every picture.
        view_->searchField()->lineEdit()->clear();
        // One-letter words are dropped, which leaves nothing to search for, and then all four
        // pictures stay.
        QTest::keyClicks(view_->searchField()->lineEdit(), QStringLiteral("a b"));
        QCOMPARE(shownUrls().size(), 4);
    }

    // A spinner until the first list, the no-records text for an empty gallery or a search
    // that finds nothing, the grid otherwise.
    void theGalleryShowsItsStates()
    {
        put(QStringLiteral("p1"), QStringLiteral("http://pics/dog"), { "dog" });
        view_ = new ImageGalleryView(*rig_->tools);
        // Checked before the view is shown and before any waiting, while the first list has not
        // yet arrived.
        QVERIFY(view_->isLoading());
        QVERIFY(view_->shownPart()->findChild<QWidget*>(QStringLiteral("gallery_loading")));
        rig_->show(view_);
        QVERIFY(rig_->settle([this] { return view_->model().rowCount() == 1; }));
        QCOMPARE(view_->shownPart(), view_->grid());
        // No picture has the stem of "horses", so the message takes the grid's place; clearing the
        // field brings the same grid back.
        QTest::keyClicks(view_->searchField()->lineEdit(), QStringLiteral("horses"));
        QCOMPARE(view_->shownPart()->objectName(), QStringLiteral("no_records_message"));
        view_->searchField()->lineEdit()->clear();
        QCOMPARE(view_->shownPart(), view_->grid());
    }

    // Four to a row at first; the first two icons both give two; tiles fill the width.
    void theColumnsFollowTheSelector_data()
    {
        QTest::addColumn<int>("icon");
        QTest::addColumn<int>("columns");
        QTest::newRow("first") << 1 << 2;
        QTest::newRow("second") << 2 << 2;
        QTest::newRow("third") << 3 << 3;
        QTest::newRow("fourth") << 4 << 4;
    }
    void theColumnsFollowTheSelector()
    {
        QFETCH(int, icon);
        QFETCH(int, columns);
        // Twelve pictures fill whole rows at two, three and four columns.
        for (int i = 0; i < 12; ++i)
            put(QStringLiteral("p%1").arg(i), QStringLiteral("http://pics/%1").arg(i), { "dog" });
        open(12);
        QCOMPARE(view_->columns(), ImageGalleryView::initialColumns);
        press(GalleryColumnSelector::iconId(icon));
        QCOMPARE(view_->columns(), columns);
        // The width comes from the viewport, the area in which the tiles are really laid out.
        const int width = view_->grid()->viewport()->width();
        // The grid builds its cards lazily, so the second card can be asked for only after some
        // have been built.
        QVERIFY(rig_->settle([this] { return view_->grid()->builtCount() > 0; }));
        QCOMPARE(view_->grid()->cellWidth(), ImageGalleryView::tileSide(width, columns));
        // Ten pixels are set aside per column before dividing: at 1000 wide, three columns give
        // (1000 - 30) / 3 = 323 in whole numbers, and four give 240.
        QCOMPARE(ImageGalleryView::tileSide(1000, columns), (1000 - 10 * columns) / columns);
        QWidget* second = view_->grid()->cardAt(1);
        QVERIFY(second);
        QCOMPARE(second->width(), view_->grid()->cellWidth());
        // Tiles are square, so the height follows from the column count too.
        QCOMPARE(second->height(), second->width());
    }

    // A picked file proposes its name as the words; its stems are stored, and the file under a
    // new id in lower case.
    void aPictureIsAddedFromItsFile()
    {
        open(0);
        // Set before the preview is pressed, because that press is what asks for a file.
        rig_->screens.files.openAnswer = rig_->file(QStringLiteral("Happy Cat.PNG"));
        press(QStringLiteral("tid_add_image"));
        QVERIFY(rig_->settle([this] { return dialog() != nullptr; }));
        press(QStringLiteral("tid_image_preview"));
        QVERIFY(rig_->settle([this] { return dialog()->pickedFile().has_value(); }));
        QCOMPARE(dialog()->textField()->text(), QStringLiteral("Happy Cat"));
        press(QStringLiteral("tid_dialog_submit"));
        // The dialog closes and the document appears at different moments, so both are awaited
        // before the store is read.
        QVERIFY(rig_->settle([this] { return !dialog() && stored().size() == 1; }));
        const DocumentMap picture = stored().first();
        // "Happy Cat" is saved as the stems "happi" and "cat", in alphabetical order and not in
        // the order typed.
        QCOMPARE(picture.value(QStringLiteral("stems")),
            DocumentValue(DocumentList { DocumentValue("cat"), DocumentValue("happi") }));
        // Adding a picture does not count as choosing it, so it sorts among the never chosen.
        QVERIFY(picture.value(QStringLiteral("lastUsedAt")).isNull());
        const QStringList objects = rig_->objects(QStringLiteral("activity"));
        QCOMPARE(objects.size(), 1);
        // The picked ending ".PNG" is stored as ".png", and the whole object name is lower case.
        QVERIFY(objects.first().endsWith(QStringLiteral(".png")));
        QCOMPARE(objects.first(), objects.first().toLower());
        // Only the part of the object name after its first slash is looked for in the address.
        QVERIFY(picture.value(QStringLiteral("url"))
                    .toText()
                    .contains(objects.first().section(QLatin1Char('/'), 1)));
        QCOMPARE(
            rig_->toasts(), QStringList { QStringLiteral("INFO image_gallery_dialog::image_added_toast") });
        QVERIFY(rig_->settle([this] { return view_->model().rowCount() == 1; }));
        // The folders are dropped, and every ".png" is removed, not just the last one:
        // "a.png.b.png" becomes "a.b".
        QCOMPARE(
            ImageGalleryDialog::wordsOfFileName(QStringLiteral("/x/a.png.b.png")), QStringLiteral("a.b"));
    }

    void editingWithoutANewFileKeepsTheAddress()
    {
        // The time of last use is set so that the test can see whether an edit leaves it alone.
        put(QStringLiteral("p1"), QStringLiteral("http://pics/kept"), { "dog" }, 5'000);
        open(1);
        press(ImageGalleryTile::idOf(view_->shownPictures().first()));
        QVERIFY(rig_->settle([this] { return dialog() != nullptr; }));
        // The dialog opens with the stored stems as its text, since the words first typed are not
        // kept.
        QCOMPARE(dialog()->textField()->text(), QStringLiteral("dog"));
        type(QStringLiteral("Jumping horses"));
        press(QStringLiteral("tid_dialog_submit"));
        QVERIFY(rig_->settle([this] { return !dialog(); }));
        const DocumentMap picture = *rig_->document(QStringLiteral("image_gallery"), QStringLiteral("p1"));
        QCOMPARE(picture.value(QStringLiteral("url")), DocumentValue("http://pics/kept"));
        // "Jumping horses" replaces "dog" completely and is saved as "hors" and "jump", again in
        // alphabetical order.
        QCOMPARE(picture.value(QStringLiteral("stems")),
            DocumentValue(DocumentList { DocumentValue("hors"), DocumentValue("jump") }));
        QCOMPARE(picture.value(QStringLiteral("lastUsedAt")),
            DocumentValue(Timestamp::fromMillisecondsSinceEpoch(5'000)));
        QCOMPARE(
            rig_->toasts(), QStringList { QStringLiteral("INFO image_gallery_dialog::image_updated_toast") });
        // Without a newly picked file nothing is uploaded, and the old address stays in the
        // document.
        QVERIFY(rig_->objects().isEmpty());
    }

    // Words of one letter only, or a new picture without a file: nothing uploaded or written,
    // and the dialog stays.
    void nothingToFindOrToShowWritesNothing_data()
    {
        // Each row leaves out one of the two things a new picture needs: usable words or a file.
        QTest::addColumn<bool>("withFile");
        QTest::addColumn<QString>("words");
        QTest::newRow("one-letter words") << true << QStringLiteral("a b c");
        QTest::newRow("no file") << false << QStringLiteral("dogs");
    }
    void nothingToFindOrToShowWritesNothing()
    {
        QFETCH(bool, withFile);
        QFETCH(QString, words);
        open(0);
        press(QStringLiteral("tid_add_image"));
        QVERIFY(rig_->settle([this] { return dialog() != nullptr; }));
        if (withFile) {
            rig_->screens.files.openAnswer = rig_->file(QStringLiteral("x.png"));
            press(QStringLiteral("tid_image_preview"));
            QVERIFY(rig_->settle([this] { return dialog()->pickedFile().has_value(); }));
        }
        // Overwrites the words proposed from the file name, so that only the row's own words
        // count.
        type(words);
        press(QStringLiteral("tid_dialog_submit"));
        runEventsFor(200); // whatever the store would still deliver
        // That nothing happens cannot be awaited, so these checks come after a fixed time. The
        // dialog stays open for the user to correct the entry.
        QVERIFY(dialog());
        QVERIFY(stored().isEmpty());
        QVERIFY(rig_->objects().isEmpty());
        QVERIFY(rig_->toasts().isEmpty());
    }

    // The toast tells of a removal once it is done; a refused removal is told as an error.
    void aPictureIsDeletedAfterItsConfirmation()
    {
        put(QStringLiteral("p1"), QStringLiteral("http://pics/one"), { "dog" });
        open(1);
        // Only the next write to this one document is refused, so the first confirmation fails and
        // the second goes through.
        rig_->faults().failNext(FaultInjector::Operation::Write, QStringLiteral("image_gallery/p1"),
            QStringLiteral("unavailable"));
        press(ImageGalleryTile::deleteIdOf(view_->shownPictures().first()));
        press(QStringLiteral("tid_dialog_submit"));
        QVERIFY(rig_->settle([this] { return !rig_->toasts().isEmpty(); }));
        QVERIFY(rig_->toasts().first().startsWith(QStringLiteral("ERROR ")));
        // After the refusal the picture is still stored, and the confirmation must still be open,
        // because the next press looks for its submit button again.
        QCOMPARE(stored().size(), 1);
        press(QStringLiteral("tid_dialog_submit"));
        QVERIFY(rig_->settle([this] { return stored().isEmpty(); }));
        QCOMPARE(rig_->toasts().last(), QStringLiteral("INFO page_image_gallery::image_removed_toast"));
        // The view follows the store by itself; nothing here tells it to reload.
        QVERIFY(rig_->settle([this] { return view_->model().rowCount() == 0; }));
    }
};

QTEST_MAIN(TestImageGalleryView)
#include "test_image_gallery_view.moc"
