/*
 * Drives the avatar editor through a real window, with a storage fixture, a fake file chooser and
 * a fake image source standing in for the outside world. A test builds an avatar for one member,
 * shows the editor inline or opens it as a popup sheet, and clicks cells found by object name.
 * What the editor hands to its change callback lands in a shared list, and the tests compare that
 * list with the editor's own state, the stored files and the error toasts. An optional stored
 * error makes the same callback fail, which is how the failing save is played through. The
 * fixtures are rebuilt before each test and row, in the order they depend on one another.
 */
#include "support/cloud/local_storage_fixture.h"
#include "support/foundation/fake_clock.h"
#include "support/foundation/fake_file_chooser.h"
#include "support/foundation/finish_task.h"
#include "support/foundation/gate.h"
#include "support/widgets/fake_network_image_source.h"
#include "support/widgets/widget_test_window.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/editors/edit_avatar_image_widget.h"
#include "widgets/images/avatar_image_widget_new.h"
#include "widgets/images/image_upload_utils.h"
#include "widgets/overlay/dismissible_toast.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using namespace zentavo;
using testing::WidgetTestWindow;

namespace {

// The last part of the path is the id that member() gives its avatar, so a new upload for that
// member goes to the same place, avatar/a1.png. init() registers this address with the fake image
// source.
const QString ownPicture = QStringLiteral("https://storage.test/avatar/a1.png");

// The colour is ARGB with the alpha first: 0x3D19B24A has alpha 0x3D (61 of 255), red 0x19, green
// 0xB2 and blue 0x4A.
Avatar member(std::optional<QString> img, quint32 colour = 0x3D19B24A)
{
    return Avatar(
        QStringLiteral("a1"), { .img = std::move(img), .bgColor = colour, .name = QStringLiteral("Anna") });
}

QByteArray pngBytes()
{
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(Qt::green);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The format has to be named, because a buffer has no file name from which QImage could derive
    // it.
    image.save(&buffer, "PNG");
    return bytes;
}

// A file dialog that stays open until the test lets it answer.
class HeldFileChooser : public FakeFileChooser {
public:
    QCoro::Task<std::optional<QString>> openFile(QString title, QString filter) override
    {
        // The request is recorded before the wait, so opens counts a dialog that is still pending.
        // openAnswer is read only after the gate lets the call through, so a test may set it until
        // then.
        opens.append({ title, filter });
        co_await gate.passage();
        co_return openAnswer;
    }
    // init() opens it straight away so that most tests get their answer without waiting. A test
    // that needs a pending dialog installs a new chooser and opens the gate itself.
    Gate gate;
};

// Runs the event loop until the condition holds (the storage's writes end in later turns).
bool settleUntil(const std::function<bool()>& condition)
{
    // The condition is checked before each turn, so one that already holds costs no turn. The cap
    // of 50 turns makes an upload that never ends fail the calling test instead of hanging it.
    for (int turn = 0; turn < 50 && !condition(); ++turn)
        WidgetTestWindow::settle();
    // Evaluated once more because the last turn may have been the one that fulfilled it; after a
    // timeout this is what returns false.
    return condition();
}

// The visible widget of that name inside `root`.
template <class T = QWidget> T* visible(QWidget* root, const QString& name)
{
    // findChildren searches all levels below root and matches the name exactly. isVisible() is
    // also false when an ancestor is hidden, so cells of a closed sheet are skipped and the result
    // is null when nothing is on screen.
    for (T* widget : root->findChildren<T*>(name)) {
        if (widget->isVisible())
            return widget;
    }
    return nullptr;
}

} // namespace

class TestEditAvatarImageWidget : public QObject {
    Q_OBJECT

    std::unique_ptr<LocalStorageFixture> files_;
    std::unique_ptr<HeldFileChooser> chooser_;
    // Built from the storage and *chooser_, so whoever replaces chooser_ must rebuild this as
    // well.
    std::unique_ptr<ImageUploadUtils> uploads_;
    std::unique_ptr<FakeNetworkImageSource> images_;
    std::unique_ptr<WidgetTestWindow> window_;
    // Holds the avatars passed to the change callback in call order, including those whose save
    // was then answered with an error.
    QList<Avatar> reported_;
    // Looked up when the callback runs, not when it is created, so it can be set at any moment
    // before the save. Empty means that saving succeeds.
    std::optional<Error> saveFailure_;

    QString file(const QString& name, const QByteArray& bytes) { return files_->file(name, bytes); }

    EditAvatarImageOverlay::OnChanged recorder()
    {
        // The body never awaits, and QCoro tasks start eagerly, so the avatar is in reported_ by
        // the time the call returns to the editor.
        return [this](Avatar avatar) -> QCoro::Task<Outcome<void>> {
            reported_ << avatar;
            if (saveFailure_)
                co_return *saveFailure_;
            co_return Outcome<void>::success();
        };
    }

    EditAvatarImageWidget* make(const Avatar& avatar, AvatarImageEditViewType type)
    {
        // The widget receives a raw pointer to uploads_, which is why cleanup() drops the window
        // before the upload helper.
        auto* widget = new EditAvatarImageWidget(
            { .avatar = avatar, .viewType = type, .onChanged = recorder(), .uploads = uploads_.get() },
            window_->page());
        widget->resize(560, 700);
        // Showing and settling must come before any lookup, since visible() ignores widgets that
        // are not yet on screen.
        widget->show();
        WidgetTestWindow::settle();
        return widget;
    }

    static void tap(QWidget* root, const QString& name)
    {
        QWidget* cell = visible(root, name);
        // On a missing cell this records the failure under the cell's name and returns from tap()
        // alone; the calling test carries on with its next line.
        QVERIFY2(cell, qPrintable(name));
        WidgetTestWindow::click(cell);
    }

    QStringList errorToasts() const
    {
        QStringList texts;
        // Searches the whole window rather than the editor and does not filter by visibility, so
        // each error toast that still exists is counted.
        for (DismissibleToast* toast : window_->window()->findChildren<DismissibleToast*>()) {
            if (toast->type() == ToastType::ERROR)
                texts << toast->text();
        }
        return texts;
    }

    EditAvatarImageOverlay* openSheet(EditAvatarImageWidget* widget)
    {
        AvatarImageWidgetNew* preview = widget->preview();
        // The badge is clicked at its centre, in the preview's own coordinates; toPoint() rounds
        // the position to whole pixels. The result is null if no sheet became visible, so callers
        // can verify it.
        WidgetTestWindow::click(preview, preview->badgeRect().center().toPoint());
        return visible<EditAvatarImageOverlay>(window_->window(), QStringLiteral("edit_avatar_overlay"));
    }

private Q_SLOTS:
    void init()
    {
        files_ = std::make_unique<LocalStorageFixture>();
        chooser_ = std::make_unique<HeldFileChooser>();
        // Opened before any widget exists, so a picker started by a test answers without being
        // held.
        chooser_->gate.open();
        uploads_ = std::make_unique<ImageUploadUtils>(files_->storage(), *chooser_);
        images_ = std::make_unique<FakeNetworkImageSource>();
        images_->answer(ownPicture, Qt::red);
        window_ = std::make_unique<WidgetTestWindow>(QSize(700, 900));
        // Qt Test runs all functions and data rows on one object, so reports and a planned failure
        // would leak into the next test without these resets.
        reported_.clear();
        saveFailure_.reset();
    }
    void cleanup()
    {
        // The window goes first because its widgets use the objects below; the rest follows in the
        // reverse order of init(), the upload helper before the chooser and storage it was built
        // from.
        window_.reset();
        images_.reset();
        uploads_.reset();
        chooser_.reset();
        files_.reset();
    }

    void theCellsShowTheCurrentChoice_data()
    {
        QTest::addColumn<std::optional<QString>>("img");
        QTest::addColumn<quint32>("colour");
        QTest::addColumn<QString>("selectedCell");
        // Expected both for the edit badge on the own-picture cell and for whether the editor
        // holds a custom cloud image.
        QTest::addColumn<bool>("ownBadge");
        // An empty string means that no palette entry equals the avatar's colour.
        QTest::addColumn<QString>("selectedColour");
        QTest::newRow("built-in") << std::optional<QString>("_CAU_005.png") << quint32(0x3D19B24A)
                                  << QStringLiteral("tid_avatar_image__CAU_005.png") << false
                                  << QStringLiteral("tid_avatar_color_3D19B24A");
        // The leading blank and the capitals in scheme and host must not stop the editor from
        // recognising the address as the member's own picture.
        QTest::newRow("own picture, a blank and capitals")
            << std::optional<QString>(" HTTPS://STORAGE.TEST/avatar/a1.png") << quint32(0x3DE91C63)
            << QStringLiteral("tid_avatar_image_own") << true << QStringLiteral("tid_avatar_color_3DE91C63");
        QTest::newRow("none") << std::optional<QString>() << quint32(0x3D008CEA)
                              << QStringLiteral("tid_avatar_image_none") << false
                              << QStringLiteral("tid_avatar_color_3D008CEA");
        // 0xFF19B24A and the palette's 0x3D19B24A differ only in alpha. All 32 bits are compared,
        // so this row matches no palette entry.
        QTest::newRow("a colour from outside the palette, same colour at full alpha")
            << std::optional<QString>() << quint32(0xFF19B24A) << QStringLiteral("tid_avatar_image_none")
            << false << QString();
    }
    void theCellsShowTheCurrentChoice()
    {
        QFETCH(std::optional<QString>, img);
        QFETCH(quint32, colour);
        QFETCH(QString, selectedCell);
        QFETCH(bool, ownBadge);
        QFETCH(QString, selectedColour);
        EditAvatarImageWidget* widget = make(member(img, colour), AvatarImageEditViewType::INLINE);
        EditAvatarImageOverlay* editor = widget->inlineEditor();
        QStringList selected;
        // Goes over all avatar widgets in the editor, so comparing with a list of one also proves
        // that no second cell is marked.
        for (AvatarImageWidgetNew* cell : editor->findChildren<AvatarImageWidgetNew*>()) {
            if (cell->isVisible() && cell->params().isSelected)
                selected << cell->objectName();
        }
        QCOMPARE(selected, QStringList { selectedCell });
        QCOMPARE(
            visible<AvatarImageWidgetNew>(editor, QStringLiteral("tid_avatar_image_own"))->hasEditBadge(),
            ownBadge);
        QCOMPARE(editor->customCloudImage().has_value(), ownBadge);
        QStringList colours;
        for (const quint32 c : EditAvatarImageOverlay::backgroundPalette()) {
            // The cell name carries the ARGB value in capital hex digits: 0x3D19B24A becomes
            // tid_avatar_color_3D19B24A. QString::number yields small letters, hence toUpper().
            const QString name = QStringLiteral("tid_avatar_color_") + QString::number(c, 16).toUpper();
            QVERIFY(visible(editor, name));
            if (c == colour)
                colours << name;
        }
        QCOMPARE(colours.join(QString()), selectedColour);
        // Merely showing an avatar must not count as a change, even when its address is written
        // unusually or its colour is not in the palette.
        QVERIFY(reported_.isEmpty());
    }

    void theCellsFollowTheWidth()
    {
        EditAvatarImageWidget* widget = make(member(std::nullopt), AvatarImageEditViewType::INLINE);
        QCOMPARE(EditAvatarImageOverlay::pictureCellSide(560), 65);
        QCOMPARE(EditAvatarImageOverlay::colourCellSide(560), 56);
        EditAvatarImageOverlay* editor = widget->inlineEditor();
        // The expected side is computed from the editor's real width, which need not equal the 560
        // given to the surrounding widget.
        QCOMPARE(visible(editor, QStringLiteral("tid_avatar_image_none"))->width(),
            EditAvatarImageOverlay::pictureCellSide(editor->width()));
    }

    void inlineReportsEachTapOnce()
    {
        EditAvatarImageWidget* widget = make(member(std::nullopt), AvatarImageEditViewType::INLINE);
        EditAvatarImageOverlay* editor = widget->inlineEditor();
        tap(editor, QStringLiteral("tid_avatar_image__CAU_009.png"));
        QCOMPARE(reported_.size(), 1);
        QCOMPARE(reported_.last().img(), std::optional<QString>("_CAU_009.png"));
        // The second report must carry the picture of the first tap along with the new colour: the
        // editor adds to its running choice instead of starting again from the avatar it was
        // given.
        tap(editor, QStringLiteral("tid_avatar_color_3DB76FF7"));
        QCOMPARE(reported_.size(), 2);
        QCOMPARE(reported_.last().bgColor(), quint32(0x3DB76FF7));
        QCOMPARE(reported_.last().img(), std::optional<QString>("_CAU_009.png"));
        // Removing the picture is a choice of its own and is reported as an empty optional, not as
        // an empty string.
        tap(editor, QStringLiteral("tid_avatar_image_none"));
        QCOMPARE(reported_.size(), 3);
        QCOMPARE(reported_.last().img(), std::optional<QString>());
        // The preview shows the initials on the chosen colour.
        QCOMPARE(editor->preview()->content(), AvatarImageWidgetNew::Content::initials);
        QCOMPARE(editor->preview()->fillColour(), std::optional<QColor>(QColor::fromRgba(0x3DB76FF7)));
    }

    void thePopupIsSilentUntilSave()
    {
        EditAvatarImageWidget* widget = make(member(std::nullopt), AvatarImageEditViewType::POPUP);
        EditAvatarImageOverlay* editor = openSheet(widget);
        QVERIFY(editor);
        tap(editor, QStringLiteral("tid_avatar_image__CAU_002.png"));
        tap(editor, QStringLiteral("tid_avatar_color_3DE0B400"));
        // Two taps have changed the sheet by now, yet nothing may reach the callback before Save;
        // the single report afterwards carries both changes.
        QVERIFY(reported_.isEmpty());
        // Looked up from the window, not from the editor, as is the sheet itself.
        WidgetTestWindow::click(visible(window_->window(), QStringLiteral("global::save")));
        WidgetTestWindow::settle();
        QCOMPARE(reported_.size(), 1);
        QCOMPARE(reported_.first().img(), std::optional<QString>("_CAU_002.png"));
        QCOMPARE(reported_.first().bgColor(), quint32(0x3DE0B400));
        QVERIFY(!visible(window_->window(), QStringLiteral("edit_avatar_overlay")));
        // The preview keeps the avatar it was given until the caller sets the saved one.
        QCOMPARE(widget->preview()->content(), AvatarImageWidgetNew::Content::initials);
    }

    void aFailingSaveKeepsTheSheetOpen()
    {
        // The first argument is the error's code and the second its message; the toast is expected
        // to show the message.
        saveFailure_
            = Error(QStringLiteral("unavailable"), QStringLiteral("The family could not be reached"));
        EditAvatarImageWidget* widget = make(member(std::nullopt), AvatarImageEditViewType::POPUP);
        EditAvatarImageOverlay* editor = openSheet(widget);
        tap(editor, QStringLiteral("tid_avatar_image__CAU_002.png"));
        WidgetTestWindow::click(visible(window_->window(), QStringLiteral("global::save")));
        WidgetTestWindow::settle();
        // The callback did run and recorded the avatar before it returned the error, so one report
        // is expected here as well.
        QCOMPARE(reported_.size(), 1);
        QVERIFY(visible(window_->window(), QStringLiteral("edit_avatar_overlay")));
        QCOMPARE(errorToasts(), QStringList { QStringLiteral("The family could not be reached") });
        // The unsaved picture survives the failure, so the user can press Save again without
        // choosing anew.
        QCOMPARE(editor->avatar().img(), std::optional<QString>("_CAU_002.png"));
    }

    void cancelAndCloseReportNothing_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("cancel") << QStringLiteral("global::cancel");
        QTest::newRow("close icon") << QStringLiteral("edit_avatar_overlay_close");
    }
    void cancelAndCloseReportNothing()
    {
        QFETCH(QString, button);
        EditAvatarImageWidget* widget = make(member(std::nullopt), AvatarImageEditViewType::POPUP);
        EditAvatarImageOverlay* editor = openSheet(widget);
        // A change is made first, so that leaving the sheet has something it could wrongly report.
        tap(editor, QStringLiteral("tid_avatar_image__CAU_002.png"));
        WidgetTestWindow::click(visible(window_->window(), button));
        WidgetTestWindow::settle();
        QVERIFY(reported_.isEmpty());
        QVERIFY(!visible(window_->window(), QStringLiteral("edit_avatar_overlay")));
    }

    void anOwnPictureIsUploadedUnderTheLowerCasePath()
    {
        // The capital extension is the point of the test: Photo.PNG must end up as avatar/a1.png,
        // named after the member and not after the picked file.
        chooser_->openAnswer = file(QStringLiteral("Photo.PNG"), pngBytes());
        // The member starts with a built-in picture, so the selection has to move to the uploaded
        // one.
        EditAvatarImageWidget* widget
            = make(member(QStringLiteral("_CAU_001.png")), AvatarImageEditViewType::INLINE);
        EditAvatarImageOverlay* editor = widget->inlineEditor();
        tap(editor, QStringLiteral("tid_avatar_image_own"));
        // The upload ends in later turns of the event loop, so the checks below have to wait for
        // it.
        QVERIFY(settleUntil([editor] { return !editor->isUploading(); }));
        QVERIFY(files_->stored(QStringLiteral("avatar/a1.png")));
        QVERIFY(editor->customCloudImage());
        QCOMPARE(editor->selectedImage(), editor->customCloudImage());
        QCOMPARE(reported_.size(), 1);
        // One upload gives one report, and it carries the address the editor now keeps as its
        // custom image.
        QCOMPARE(reported_.last().img(), editor->customCloudImage());
        QVERIFY(visible<AvatarImageWidgetNew>(editor, QStringLiteral("tid_avatar_image_own"))
                    ->params()
                    .isSelected);
        // A new picture of the same member lands at the same place: the caches forget it.
        QVERIFY(images_->evictions.contains(*editor->customCloudImage()));
    }

    void aPickedFileIsCheckedBeforeUpload_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        // Passed to refusalOf() explicitly, so the size rule can be tried with a limit of 10 bytes
        // instead of a huge file.
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<bool>("accepted");
        const QByteArray svg("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\" height=\"8\">"
                             "<circle cx=\"4\" cy=\"4\" r=\"3\"/></svg>");
        QTest::newRow("a picture") << "me.png" << pngBytes() << qint64(10 * 1024 * 1024) << true;
        QTest::newRow("above the limit") << "me.png" << pngBytes() << qint64(10) << false;
        // The content is a valid picture and still refused, because it does not agree with the
        // extension.
        QTest::newRow("png bytes named jpg") << "me.jpg" << pngBytes() << qint64(10 * 1024 * 1024) << false;
        QTest::newRow("text named png")
            << "me.png" << QByteArray("hello") << qint64(10 * 1024 * 1024) << false;
        // Vector pictures are accepted too, but the next rows' counterpart shows that the
        // extension alone is not enough: "<svg" without a complete document is refused.
        QTest::newRow("a vector picture") << "me.svg" << svg << qint64(10 * 1024 * 1024) << true;
        QTest::newRow("a broken vector picture")
            << "me.svg" << QByteArray("<svg") << qint64(10 * 1024 * 1024) << false;
    }
    void aPickedFileIsCheckedBeforeUpload()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(qint64, limit);
        QFETCH(bool, accepted);
        // refusalOf() returns a value only when it objects, so an empty result means accepted and
        // the test negates has_value().
        QCOMPARE(!EditAvatarImageOverlay::refusalOf(file(name, bytes), limit).has_value(), accepted);
        QCOMPARE(EditAvatarImageOverlay::uploadLimitBytes(), qint64(10 * 1024 * 1024));
    }

    void aRefusedFileIsNotUploaded()
    {
        chooser_->openAnswer = file(QStringLiteral("notes.png"), QByteArray("not a picture"));
        EditAvatarImageWidget* widget = make(member(ownPicture), AvatarImageEditViewType::INLINE);
        EditAvatarImageOverlay* editor = widget->inlineEditor();
        AvatarImageWidgetNew* own
            = visible<AvatarImageWidgetNew>(editor, QStringLiteral("tid_avatar_image_own"));
        // The member already has an own picture, so the click goes to the badge of that cell to
        // pick a replacement.
        WidgetTestWindow::click(own, own->badgeRect().center().toPoint());
        QCOMPARE(errorToasts().size(), 1);
        QVERIFY(!editor->isUploading());
        QVERIFY(!files_->stored(QStringLiteral("avatar/a1.png")));
        // A refusal leaves the earlier picture in place, and since nothing changed, nothing is
        // reported.
        QCOMPARE(editor->customCloudImage(), std::optional<QString>(ownPicture));
        QVERIFY(reported_.isEmpty());
    }

    void aFailedUploadKeepsThePreviousChoice()
    {
        chooser_->openAnswer = file(QStringLiteral("me.png"), pngBytes());
        // Arms one failure for the next upload, so the file passes the checks and the error comes
        // from storage.
        files_->faults->failNext(StorageFaultInjector::Operation::Upload, QStringLiteral("unavailable"));
        EditAvatarImageWidget* widget = make(member(ownPicture), AvatarImageEditViewType::INLINE);
        EditAvatarImageOverlay* editor = widget->inlineEditor();
        // Moves the selection away from the own picture before the upload. The failure must then
        // leave _CAU_003.png selected and not fall back to the own picture.
        tap(editor, QStringLiteral("tid_avatar_image__CAU_003.png"));
        AvatarImageWidgetNew* own
            = visible<AvatarImageWidgetNew>(editor, QStringLiteral("tid_avatar_image_own"));
        WidgetTestWindow::click(own, own->badgeRect().center().toPoint());
        QVERIFY(settleUntil([editor] { return !editor->isUploading(); }));
        QCOMPARE(errorToasts().size(), 1);
        QCOMPARE(editor->selectedImage(), std::optional<QString>("_CAU_003.png"));
        QCOMPARE(editor->customCloudImage(), std::optional<QString>(ownPicture));
        // The one report comes from the tap on the built-in picture; the failed upload adds none.
        QCOMPARE(reported_.size(), 1);
        QVERIFY(!visible<AvatarImageWidgetNew>(editor, QStringLiteral("tid_avatar_image_own"))
                     ->params()
                     .isSelected);
    }

    void twoTapsWhileThePickerIsOpenStartOneUpload()
    {
        // Replaces the chooser whose gate init() had opened. The upload helper is rebuilt right
        // after it, and both happen before make() passes the helper to a widget.
        chooser_ = std::make_unique<HeldFileChooser>();
        uploads_ = std::make_unique<ImageUploadUtils>(files_->storage(), *chooser_);
        chooser_->openAnswer = file(QStringLiteral("me.png"), pngBytes());
        EditAvatarImageWidget* widget = make(member(std::nullopt), AvatarImageEditViewType::INLINE);
        EditAvatarImageOverlay* editor = widget->inlineEditor();
        tap(editor, QStringLiteral("tid_avatar_image_own"));
        tap(editor, QStringLiteral("tid_avatar_image_own"));
        // Both taps came while the first dialog was still waiting at the gate, so a count of one
        // shows that the second tap opened no further dialog.
        QCOMPARE(chooser_->opens.size(), 1);
        chooser_->gate.open();
        QVERIFY(settleUntil([editor] { return editor->customCloudImage().has_value(); }));
        QCOMPARE(reported_.size(), 1);
    }
};

QTEST_MAIN(TestEditAvatarImageWidget)
#include "test_edit_avatar_image_widget.moc"
