/*
 * Checks the file picker, the name rules and the uploads of ImageUploadUtils against a local
 * storage fixture. Paths come from the fixture's folder, uploads run as coroutines that finish()
 * drives to their end, and stored() then shows what arrived in the storage. The retry test keeps
 * its upload unfinished instead and steps the fake clock through the pauses. Storage faults are
 * queued in the fixture before the upload starts, one for each try that should fail.
 */
#include "support/cloud/local_storage_fixture.h"
#include "support/foundation/fake_clock.h"
#include "support/foundation/fake_file_chooser.h"
#include "support/foundation/finish_task.h"
#include "support/foundation/gate.h"
#include "widgets/images/image_upload_utils.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace zentavo;

namespace {

// A file dialog that stays open until the test lets it answer.
class HeldFileChooser : public FakeFileChooser {
public:
    QCoro::Task<std::optional<QString>> openFile(QString title, QString filter) override
    {
        // The request is recorded before the wait, so a test can count the open dialogs while none
        // has answered yet.
        opens.append({ title, filter });
        co_await gate.passage();
        // The answer is read only after the gate has opened, so a test may still change it while
        // the dialog is held.
        co_return openAnswer;
    }
    // Once opened it stays open: a later dialog on the same chooser answers without another
    // open().
    Gate gate;
};

// Shared between the retry test and the callback of its upload. Keeping the task here lets the
// upload go on while the test steps the clock, and result stays empty until the upload has ended
// for good.
struct Outcomes {
    std::optional<Outcome<QString>> result;
    std::optional<QCoro::Task<void>> task;
};

} // namespace

class TestImageUploadUtils : public QObject {
    Q_OBJECT

    std::unique_ptr<LocalStorageFixture> files_;
    FakeFileChooser chooser_;

    // The default content is no real picture. That is enough, because these uploads take the type
    // from the file name and do not decode the bytes.
    QString file(const QString& name, const QByteArray& bytes = QByteArray("picture"))
    {
        return files_->file(name, bytes);
    }
    std::shared_ptr<FirebaseStorage> storage() const { return files_->storage(); }
    // Empty when no object exists at that path, which is how the retry test sees that nothing was
    // uploaded.
    std::optional<StorageObjectMetadata> stored(const QString& path) { return files_->stored(path); }

private Q_SLOTS:
    // Qt Test runs this before every test and every data row, so stored objects, queued faults and
    // recorded dialogs never reach the next row.
    void init()
    {
        files_ = std::make_unique<LocalStorageFixture>();
        chooser_ = FakeFileChooser();
    }
    void cleanup() { files_.reset(); }

    void namesAreToldApartByTheirExtension_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("image");
        QTest::addColumn<bool>("video");
        QTest::newRow("upper-case JPEG") << QStringLiteral("photo.JPEG") << true << false;
        QTest::newRow("no dot") << QStringLiteral("photo") << false << false;
        // The extension with its dot is looked for anywhere in the name, not only at its end, and
        // without regard to case. That is why this name counts as an image while a bare "png" does
        // not.
        QTest::newRow(".png inside the name") << QStringLiteral("a.png.backup") << true << false;
        QTest::newRow("video") << QStringLiteral("clip.MOV") << false << true;
        QTest::newRow("extension without its dot") << QStringLiteral("png") << false << false;
    }
    void namesAreToldApartByTheirExtension()
    {
        QFETCH(QString, name);
        QFETCH(bool, image);
        QFETCH(bool, video);
        QCOMPARE(ImageUploadUtils::isImageExtension(name), image);
        QCOMPARE(ImageUploadUtils::isVideoExtension(name), video);
    }

    void contentTypesByTheNamesEnd_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<std::optional<QString>>("type");
        QTest::newRow("png") << QStringLiteral("a/B.PNG")
                             << std::optional<QString>(QStringLiteral("image/png"));
        QTest::newRow("svg") << QStringLiteral("x.svg")
                             << std::optional<QString>(QStringLiteral("image/svg+xml"));
        QTest::newRow("webp") << QStringLiteral("x.webp")
                              << std::optional<QString>(QStringLiteral("image/webp"));
        QTest::newRow("3g2") << QStringLiteral("x.3g2")
                             << std::optional<QString>(QStringLiteral("video/3gpp2"));
        QTest::newRow("jpg") << QStringLiteral("photo.jpg")
                             << std::optional<QString>(QStringLiteral("image/jpeg"));
        QTest::newRow("upper-case JFIF")
            << QStringLiteral("x.JFIF") << std::optional<QString>(QStringLiteral("image/jpeg"));
        QTest::newRow("pjp") << QStringLiteral("x.pjp")
                             << std::optional<QString>(QStringLiteral("image/jpeg"));
        QTest::newRow("pjpeg") << QStringLiteral("x.pjpeg")
                               << std::optional<QString>(QStringLiteral("image/jpeg"));
        // Stricter than the image check above: here the extension must end the name, so a .png in
        // the middle gives no type at all.
        QTest::newRow("png not at the end") << QStringLiteral("x.png.txt") << std::optional<QString>();
    }
    void contentTypesByTheNamesEnd()
    {
        QFETCH(QString, name);
        QFETCH(std::optional<QString>, type);
        QCOMPARE(ImageUploadUtils::contentTypeFor(name), type);
    }

    void oneFileDialogAtATime()
    {
        HeldFileChooser held;
        held.openAnswer = QStringLiteral("/pictures/a.png");
        ImageUploadUtils utils(storage(), held);
        // The task runs at once up to the held gate, so the picker is already busy when the call
        // returns.
        auto first = utils.showFilePickerPopUp(ImageUploadUtils::extImages());
        QVERIFY(utils.pickerBusy());
        // The second call ends at once with no file and opens no dialog; the count of 1 below
        // confirms it.
        QCOMPARE(finish(utils.showFilePickerPopUp(ImageUploadUtils::extImages())), std::optional<QString>());
        QCOMPARE(held.opens.size(), 1);
        QVERIFY(held.opens.first().filter.contains(QStringLiteral("*.jfif")));
        held.gate.open();
        QCOMPARE(finish(std::move(first)), std::optional<QString>(QStringLiteral("/pictures/a.png")));
        QVERIFY(!utils.pickerBusy());

        // An empty answer stands for a cancelled dialog. It must release the picker just as a
        // chosen file does, or no further dialog could be opened.
        held.openAnswer.reset();
        QCOMPARE(finish(utils.showFilePickerPopUp({ QStringLiteral("png") })), std::optional<QString>());
        QCOMPARE(held.opens.size(), 2);
        QVERIFY(!utils.pickerBusy());
    }

    void anAvatarIsStoredUnderItsLowerCasedId()
    {
        ImageUploadUtils utils(storage(), chooser_);
        const Outcome<std::optional<QString>> address
            = finish(utils.uploadAvatar(file(QStringLiteral("Photo.PNG")), QStringLiteral("AvatarID7")));
        QVERIFY(address.ok());
        QVERIFY(address.value());
        // Both the id and the extension are lower-cased: Photo.PNG with AvatarID7 becomes
        // avatar/avatarid7.png. The slash appears as %2F because the object path is a single
        // component of the address.
        QVERIFY(address.value()->contains(QStringLiteral("avatar%2Favatarid7.png")));
        QVERIFY(stored(QStringLiteral("avatar/avatarid7.png")));
        // For this upload a missing file is a value without an address and not an error, unlike
        // the background upload, which reports a failure.
        QCOMPARE(finish(utils.uploadQuiz(
                            files_->dir.filePath(QStringLiteral("missing.png")), QStringLiteral("q1")))
                     .value(),
            std::optional<QString>());
    }

    void theBackgroundUploadKeepsTheFilesOwnType_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("object");
        QTest::addColumn<QString>("type");
        QTest::newRow("png") << QStringLiteral("cat.png") << QStringLiteral("activity/Id 1.png")
                             << QStringLiteral("image/png");
        // Only the extension is lower-cased here. The id keeps its capital and its blank, so
        // cat.SVG with "Id 1" is stored as activity/Id 1.svg.
        QTest::newRow("svg, upper-case extension")
            << QStringLiteral("cat.SVG") << QStringLiteral("activity/Id 1.svg")
            << QStringLiteral("image/svg+xml");
        QTest::newRow("gif") << QStringLiteral("cat.gif") << QStringLiteral("activity/Id 1.gif")
                             << QStringLiteral("image/gif");
        QTest::newRow("webp") << QStringLiteral("cat.webp") << QStringLiteral("activity/Id 1.webp")
                              << QStringLiteral("image/webp");
        QTest::newRow("jpg") << QStringLiteral("cat.jpg") << QStringLiteral("activity/Id 1.jpg")
                             << QStringLiteral("image/jpeg");
    }
    void theBackgroundUploadKeepsTheFilesOwnType()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, object);
        QFETCH(QString, type);
        FakeClock clock;
        ImageUploadUtils utils(storage(), chooser_);
        const Outcome<QString> address
            = finish(utils.uploadActivityImageAsync(file(fileName), QStringLiteral("Id 1")));
        QVERIFY(address.ok());
        // The address must be the one that can be worked out from the object's path alone, without
        // asking the storage.
        QCOMPARE(address.value(), storage()->publicDownloadUrl(object));
        // One component: the folder's slash and the blank are both encoded.
        QVERIFY(address.value().contains(QStringLiteral("activity%2FId%201.")));
        const std::optional<StorageObjectMetadata> metadata = stored(object);
        QVERIFY(metadata);
        QCOMPARE(metadata->contentType, type);
        QVERIFY(metadata->customMetadata.contains(QStringLiteral("uploadedAt")));
    }

    void theBackgroundUploadRetriesTwoThenFourSeconds_data()
    {
        QTest::addColumn<int>("failures");
        QTest::addColumn<bool>("succeeds");
        QTest::newRow("second try succeeds") << 1 << true;
        QTest::newRow("third try succeeds") << 2 << true;
        QTest::newRow("three failures") << 3 << false;
    }
    void theBackgroundUploadRetriesTwoThenFourSeconds()
    {
        QFETCH(int, failures);
        QFETCH(bool, succeeds);
        FakeClock clock;
        ImageUploadUtils utils(storage(), chooser_);
        // Each call queues one more failure, so with 2 the first two tries fail and the third goes
        // through.
        for (int i = 0; i < failures; ++i)
            files_->faults->failNext(StorageFaultInjector::Operation::Upload, QStringLiteral("unavailable"));
        // The warning is expected only when all tries fail. Qt Test also fails the row if the
        // announced message never appears.
        if (!succeeds)
            QTest::ignoreMessage(
                QtWarningMsg, QRegularExpression(QStringLiteral("Failed after 3 attempts: unavailable")));
        auto outcome = std::make_shared<Outcomes>();
        outcome->task.emplace(
            utils.uploadActivityImageAsync(file(QStringLiteral("a.png")), QStringLiteral("pic"))
                .then([outcome](Outcome<QString> result) { outcome->result = result; }));
        // Each failed try but the last is followed by one pause: 2 s, then 4 s.
        const qint64 pauses[] = { 2000, 4000 };
        // Three failures still mean only two pauses, because the last try is not followed by
        // another wait.
        for (int i = 0; i < std::min(failures, 2); ++i) {
            // The upload needs turns of the event loop before it fails and sets its timer, so the
            // test waits for the timer and does not assume it is there.
            QTRY_VERIFY(clock.msUntilNextTimer().has_value());
            QVERIFY(!outcome->result);
            QCOMPARE(*clock.msUntilNextTimer(), pauses[i]);
            // Stops one millisecond short, at 1999 or 3999, to show that the next try does not
            // come early. The last millisecond then releases it.
            clock.advance(pauses[i] - 1);
            QCoreApplication::processEvents();
            QVERIFY(!outcome->result);
            clock.advance(1);
        }
        QTRY_VERIFY(outcome->result.has_value());
        QCOMPARE(outcome->result->ok(), succeeds);
        QCOMPARE(stored(QStringLiteral("activity/pic.png")).has_value(), succeeds);
        if (!succeeds)
            QCOMPARE(outcome->result->error().code(), QStringLiteral("unavailable"));
        // Nothing more is tried.
        clock.advance(60'000);
        // A further try would have to wait on a timer, so none may be left after another minute.
        QCOMPARE(clock.pendingTimers(), 0);
    }

    void anUnreadablePictureFailsWithoutATry()
    {
        FakeClock clock;
        ImageUploadUtils utils(storage(), chooser_);
        const Outcome<QString> address = finish(utils.uploadActivityImageAsync(
            files_->dir.filePath(QStringLiteral("gone.png")), QStringLiteral("x")));
        QVERIFY(!address.ok());
        // The failure comes from reading the file, before the first try. Trying again could not
        // help, so no pause may be waiting.
        QCOMPARE(clock.pendingTimers(), 0);
    }

    void uploadFileReportsItsProgress()
    {
        ImageUploadUtils utils(storage(), chooser_);
        QList<double> fractions;
        // Two full steps and 10 bytes more, so the upload needs a third, short step and the
        // progress has to end on a partial one.
        const QByteArray big(FirebaseStorage::uploadStepBytes * 2 + 10, 'x');
        const Outcome<QString> address = finish(utils.uploadFile(file(QStringLiteral("report.txt"), big),
            QStringLiteral("report_issue/r1.txt"), [&fractions](double f) { fractions << f; }));
        QVERIFY(address.ok());
        QVERIFY(!fractions.isEmpty());
        QCOMPARE(fractions.last(), 1.0);
        // Progress may repeat a value but never go back, and the check above wants it to end at
        // exactly the whole file.
        QVERIFY(std::is_sorted(fractions.cbegin(), fractions.cend()));
    }
};

// Runs without a GUI application, so no display is needed: the tests handle names, bytes and a
// fake chooser and never draw.
QTEST_GUILESS_MAIN(TestImageUploadUtils)
#include "test_image_upload_utils.moc"
