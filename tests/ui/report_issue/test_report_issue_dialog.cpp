/*
 * Drives ReportIssueDialog through its widgets and checks what ends up in the document store and
 * in file storage. A typical test opens the dialog for one IssueType, types a title, picks files
 * by preparing the picker's answer, submits, and then reads the reports back from the store. The
 * rig supplies the window, services, clock, file picker and the means to make an upload or a write
 * fail. open() has to run before the helpers that tap, type or pick, since they look for their
 * controls in the rig's window.
 */
#include "cloud/fault_injector.h"
#include "foundation/timestamp.h"
#include "support/cloud/store_fixture.h"
#include "support/ui/shared_boards_rig.h"
#include "ui/report_issue/report_issue_dialog.h"
#include "widgets/fields/checkbox_text_field.h"
#include "widgets/fields/input_field.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTest>

using namespace zentavo;
using testing::WidgetTestWindow;

// A family's report of a bug, an improvement or a feature request, with its attachments.
class TestReportIssueDialog : public QObject {
    Q_OBJECT

    std::unique_ptr<SharedBoardsRig> rig_;
    // Set by open() and deleted by cleanup(). A test that deletes the dialog itself has to set
    // this back to null, or cleanup() would delete it a second time.
    ReportIssueDialog* dialog_ = nullptr;

    // Searches the whole window by object name. Tests read a null result as "not shown", so the
    // same call checks that a control is absent.
    template <class T = QWidget> T* find(const QString& name)
    {
        return rig_->screens.pins.window->find<T>(name);
    }
    // A failed check here marks the test as failed but returns only from tap(); the test itself
    // runs on to its next line. The same holds for the checks in the other helpers.
    void tap(const QString& id)
    {
        QWidget* control = find(id);
        QVERIFY2(control, qPrintable(id));
        WidgetTestWindow::click(control);
    }
    // The new dialog is not ready at once, so the helper waits for initialised() before a test
    // types or submits.
    void open(IssueType type)
    {
        dialog_ = new ReportIssueDialog(*rig_->services, type);
        rig_->show(dialog_, 620);
        QVERIFY(rig_->screens.settle([this] { return dialog_->initialised(); }));
    }
    // Sends key events to the inner line edit instead of setting its text, so the title arrives as
    // a person's typing would. An empty title sends no key.
    void typeTitle(const QString& title)
    {
        auto* field = find<InputField>(QStringLiteral("tid_title"));
        QVERIFY(field);
        field->lineEdit()->setFocus();
        QTest::keyClicks(field->lineEdit(), title);
    }
    // The picker's answer has to be in place before the tap, because the tap is what opens the
    // picker. Pictures and videos have a button each.
    void pick(const QString& path, bool video = false)
    {
        rig_->screens.files.openAnswer = path;
        tap(video ? QStringLiteral("tid_btn_report_issue_dialog_video")
                  : QStringLiteral("tid_btn_report_issue_dialog"));
        WidgetTestWindow::settle();
    }
    // The cancel button is looked up inside the row found by its key: the rows use the same button
    // name, so a search of the whole window could hit another row's.
    void removeAttachment(const QString& key)
    {
        QWidget* row = find(QStringLiteral("tid_attachment_") + key);
        QVERIFY2(row, qPrintable(key));
        auto* cancel = row->findChild<QWidget*>(QStringLiteral("tid_cancel"));
        QVERIFY(cancel);
        WidgetTestWindow::click(cancel);
    }
    // Submits and waits until the dialog stored its report or gave up.
    void submit()
    {
        // The wait also ends when the dialog refused to start saving, so a caller has to check for
        // itself whether a report was stored.
        tap(QStringLiteral("global::submit"));
        QVERIFY(rig_->screens.settle([this] { return !dialog_->saving(); }));
        WidgetTestWindow::settle();
    }
    QList<DocumentSnapshot> reports() const
    {
        return rig_->screens.pins.hub.store.readAll(QStringLiteral("report_issue"));
    }
    // Without an error label the answer is an empty string, so a test expecting a message fails on
    // the comparison and not on a null pointer.
    QString errorShown()
    {
        auto* label = find<QLabel>(QStringLiteral("report_issue_error"));
        return label ? label->text() : QString();
    }

private Q_SLOTS:
    // Qt Test calls init() and cleanup() around each row of a data-driven test too, so no report,
    // file or injected failure carries over from one row to the next.
    void init() { rig_ = std::make_unique<SharedBoardsRig>(); }
    // The dialog goes first, while the services it was built on still exist. Deleting null does
    // nothing, so tests that open no dialog, such as fileSizes(), can end here too.
    void cleanup()
    {
        delete dialog_;
        dialog_ = nullptr;
        rig_.reset();
    }

    // Who filed it is taken when the dialog opens; nothing of it is trimmed or left out.
    void theStoredReportFieldByField()
    {
        open(IssueType::FEATURE_REQUEST);
        QSignalSpy saved(dialog_, &ReportIssueDialog::saved);
        typeTitle(QStringLiteral(" Dark mode "));
        // A feature request offers no choice of platform, sampled here by the Web box, and is
        // stored with an empty affectedPlatforms list.
        QVERIFY(!find(QStringLiteral("tid_checkbox_Web")));
        submit();
        QCOMPARE(saved.size(), 1);
        QCOMPARE(reports().size(), qsizetype(1));
        const DocumentMap stored = reports().first().data();
        // Values the test does not fix, such as deviceOS, are taken from the stored report itself
        // and so match by construction; some of them get their own checks below. The others are
        // compared for real. createdAt must equal the rig's clock, which therefore must not move
        // between the write and this line.
        const DocumentMap expected {
            { "title", " Dark mode " },
            { "category", "FEATURE_REQUEST" },
            { "accountName", stored.value("accountName") },
            { "accountId", PinFamily::account },
            { "loggedUserName", stored.value("loggedUserName") },
            { "loggedUserId", stored.value("loggedUserId") },
            { "avatarName", stored.value("avatarName") },
            { "avatarId", PinFamily::parent },
            { "deviceId", PinFamily::pc },
            { "deviceOS", stored.value("deviceOS") },
            { "description", "" },
            { "affectedPlatforms", DocumentList {} },
            { "attachedImages", DocumentList {} },
            { "tags", DocumentList {} },
            { "votes", 0 },
            { "status", "UNDER_REVIEW" },
            { "createdAt", Timestamp::fromMillisecondsSinceEpoch(rig_->screens.clock().nowMs()) },
        };
        QCOMPARE(stored, expected);
        QVERIFY(stored.value("accountName").isText() && !stored.value("accountName").toText().isEmpty());
        QVERIFY(stored.value("avatarName").isText());
        QVERIFY(stored.value("deviceOS").isText());
        // No signed-in user is known to this PC's hub here: the field is null, not "".
        QVERIFY(stored.value("loggedUserId").isNull() || !stored.value("loggedUserId").toText().isEmpty());
    }

    void aBugNeedsAPlatform()
    {
        open(IssueType::BUG);
        typeTitle(QStringLiteral("Crash on start"));
        submit();
        QCOMPARE(errorShown(), QStringLiteral("global::select_one_platform"));
        QVERIFY(reports().isEmpty());
        auto* web = find<CheckboxTextField>(QStringLiteral("tid_checkbox_Web"));
        QVERIFY(web);
        // Ticking one box is enough to take the error away, without another submit.
        WidgetTestWindow::click(web);
        WidgetTestWindow::settle();
        QVERIFY(!find(QStringLiteral("report_issue_error")));
        WidgetTestWindow::click(find(QStringLiteral("tid_checkbox_iOS")));
        submit();
        QCOMPARE(reports().size(), qsizetype(1));
        QCOMPARE(reports().first().data().value("affectedPlatforms"),
            DocumentValue(DocumentList { "Web", "iOS" }));
    }

    // The desktop programs are platforms a bug can affect too: this one on Linux PCs.
    void aBugCanNameTheDesktopPlatforms()
    {
        open(IssueType::BUG);
        typeTitle(QStringLiteral("The lock stays"));
        for (const char* name : { "Windows", "macOS" })
            QVERIFY2(find(QStringLiteral("tid_checkbox_") + QLatin1String(name)), name);
        // Linux alone is ticked, so the stored list must hold it and neither of the two platforms
        // the loop only looked for.
        WidgetTestWindow::click(find(QStringLiteral("tid_checkbox_Linux")));
        WidgetTestWindow::settle();
        submit();
        QCOMPARE(reports().size(), qsizetype(1));
        QCOMPARE(
            reports().first().data().value("affectedPlatforms"), DocumentValue(DocumentList { "Linux" }));
    }

    void aBlankTitleSendsNothing_data()
    {
        QTest::addColumn<QString>("title");
        // Nothing typed and three blanks must end alike: blanks around a text are kept, but blanks
        // alone do not count as a title.
        QTest::newRow("empty") << QString();
        QTest::newRow("blanks") << QStringLiteral("   ");
    }
    void aBlankTitleSendsNothing()
    {
        QFETCH(QString, title);
        open(IssueType::IMPROVEMENT);
        // The picture shows the order of work: if files went up before the title was checked,
        // storedAttachments() below would not be empty.
        pick(rig_->picture(QStringLiteral("a.png")));
        typeTitle(title);
        // Taps directly instead of calling submit(), which would wait for a save to end and so
        // could hide that one had begun.
        tap(QStringLiteral("global::submit"));
        WidgetTestWindow::settle();
        QVERIFY(!dialog_->saving());
        QCOMPARE(find<InputField>(QStringLiteral("tid_title"))->shownError(),
            std::optional<QString>(QStringLiteral("app_constants::error_message_required")));
        QVERIFY(reports().isEmpty());
        QVERIFY(rig_->storedAttachments().isEmpty());
    }

    // Pictures and videos share one numbering, and go up in the order they were picked.
    void attachmentsAreKeyedAndUploadedInOrder()
    {
        open(IssueType::IMPROVEMENT);
        typeTitle(QStringLiteral("Pictures"));
        pick(rig_->picture(QStringLiteral("first.png")));
        pick(rig_->picture(QStringLiteral("second.jpg")));
        pick(rig_->file(QStringLiteral("clip.mp4"), QByteArray(2000, 'v')), true);
        QCOMPARE(dialog_->attachmentKeys(), (QStringList { "Image #1", "Image #2", "Video #3" }));
        QCOMPARE(rig_->screens.files.opens.size(), qsizetype(3));
        submit();
        QCOMPARE(reports().size(), qsizetype(1));
        const DocumentList addresses = reports().first().data().value("attachedImages").toList();
        QCOMPARE(addresses.size(), qsizetype(3));
        const QStringList names { "first.png", "second.jpg", "clip.mp4" };
        // Position i must hold the file picked i-th; only the file name within the address is
        // known to the test.
        for (qsizetype i = 0; i < names.size(); ++i)
            QVERIFY2(addresses.at(i).toText().contains(names.at(i)), qPrintable(addresses.at(i).toText()));
        QCOMPARE(rig_->storedAttachments().size(), qsizetype(3));
    }

    // The next key counts what is held: after a removal it may be taken, and the new file drops.
    void aTakenKeyDropsTheNewFile()
    {
        open(IssueType::IMPROVEMENT);
        pick(rig_->picture(QStringLiteral("one.png")));
        pick(rig_->picture(QStringLiteral("two.png")));
        removeAttachment(QStringLiteral("Image #1"));
        QCOMPARE(dialog_->attachmentKeys(), QStringList { "Image #2" });
        // One file is held, so the next number is 1 + 1 = 2. Image #2 is taken already, so
        // three.png is dropped and the list stays as it was.
        pick(rig_->picture(QStringLiteral("three.png")));
        QCOMPARE(dialog_->attachmentKeys(), QStringList { "Image #2" });
        QVERIFY(find(QStringLiteral("tid_attachment_Image #2")));
        // A cancelled picker adds nothing either.
        rig_->screens.files.openAnswer.reset();
        tap(QStringLiteral("tid_btn_report_issue_dialog_video"));
        QCOMPARE(dialog_->attachmentKeys(), QStringList { "Image #2" });
    }

    void thumbnailsAndSizes()
    {
        open(IssueType::IMPROVEMENT);
        pick(rig_->picture(QStringLiteral("photo.png"), 400, 200));
        // 1536 bytes that hold no picture, with the extension in capitals: the row shows an icon,
        // and 1536 / 1024 gives "1.5 KB".
        pick(rig_->file(QStringLiteral("logo.SVG"), QByteArray(1536, '<')));
        // A picture by name only. Its bytes cannot be decoded, so it is kept with an icon; 1023 is
        // one byte short of the step to KB.
        pick(rig_->file(QStringLiteral("broken.png"), QByteArray(1023, 'x')));
        // A sliver of a picture, a few hundred bytes: scaled whole to the thumbnail's width, it
        // once took seconds and gigabytes.
        pick(rig_->picture(QStringLiteral("sliver.png"), 1, 30000));
        const auto thumb = [this](const QString& key) {
            QWidget* row = find(QStringLiteral("tid_attachment_") + key);
            return row ? row->findChild<QLabel*>(QStringLiteral("tid_thumb")) : nullptr;
        };
        const auto size = [this](const QString& key) {
            QWidget* row = find(QStringLiteral("tid_attachment_") + key);
            return row ? row->findChild<QLabel*>(QStringLiteral("tid_size"))->text() : QString();
        };
        QCOMPARE(thumb("Image #1")->property("thumbKind").toString(), QStringLiteral("image"));
        QCOMPARE(thumb("Image #1")->pixmap().width(), ReportIssueDialog::decodeWidth);
        QCOMPARE(thumb("Image #2")->property("thumbKind").toString(), QStringLiteral("icon"));
        QCOMPARE(size("Image #2"), QStringLiteral("1.5 KB"));
        QCOMPARE(thumb("Image #3")->property("thumbKind").toString(), QStringLiteral("icon"));
        QCOMPARE(size("Image #3"), QStringLiteral("1023 B"));
        QCOMPARE(thumb("Image #4")->property("thumbKind").toString(), QStringLiteral("image"));
        // At full proportions the 1 by 30000 picture would be 30000 times as tall as it is wide.
        // The thumbnail must be a square instead.
        QCOMPARE(thumb("Image #4")->pixmap().size(),
            QSize(ReportIssueDialog::decodeWidth, ReportIssueDialog::decodeWidth));
    }

    void fileSizes_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("text");
        // The unit changes at powers of 1024: 1048576 is 1024 times 1024, and 1073741824 is 1024
        // times that. Bytes are shown whole, the larger units with one decimal.
        QTest::newRow("bytes") << qint64(512) << "512 B";
        QTest::newRow("last of the bytes") << qint64(1023) << "1023 B";
        QTest::newRow("kilobytes") << qint64(1536) << "1.5 KB";
        QTest::newRow("one megabyte") << qint64(1048576) << "1.0 MB";
        QTest::newRow("one gigabyte") << qint64(1073741824) << "1.0 GB";
    }
    void fileSizes()
    {
        QFETCH(qint64, bytes);
        QFETCH(QString, text);
        QCOMPARE(ReportIssueDialog::formatFileSize(bytes), text);
    }

    // With the first of two files sent and half of the second, three quarters are done.
    void progressCountsWholeFilesAndTheCurrentOne()
    {
        // The step text is compared in words below, while other tests compare translation keys.
        rig_->screens.pinEnglish();
        open(IssueType::IMPROVEMENT);
        typeTitle(QStringLiteral("Two files"));
        // The sizes differ widely, which shows that each file weighs the same: (1 + 0.5) / 2 =
        // 0.75, while by bytes it would be about (1000 + 262144) / 525288 = 0.50. The second file
        // must take more than one upload step, or the fraction would go from 0.5 to 1 without
        // passing 0.75.
        pick(rig_->file(QStringLiteral("small.png"), QByteArray(1000, 's')));
        pick(rig_->file(QStringLiteral("large.png"), QByteArray(512 * 1024, 'l')));
        // Set before the tap, which starts the upload; the delay lets advanceUntil() catch the
        // dialog midway.
        rig_->storageFaults().setUploadStepDelay(1000);
        tap(QStringLiteral("global::submit"));
        QVERIFY(dialog_->saving());
        QVERIFY(rig_->screens.advanceUntil(
            [this] { return dialog_->fraction() == std::optional<double>(0.75); }));
        WidgetTestWindow::settle();
        QCOMPARE(
            find<QLabel>(QStringLiteral("report_issue_progress_percent"))->text(), QStringLiteral("75%"));
        QCOMPARE(find<QLabel>(QStringLiteral("report_issue_progress_step"))->text(),
            QStringLiteral("Uploading attachment 2 of 2"));
        // The bar counts in thousandths: 0.75 times 1000 is 750.
        QCOMPARE(find<QProgressBar>(QStringLiteral("report_issue_progress_bar"))->value(), 750);
        QVERIFY(!find(QStringLiteral("report_issue_form")));
        QVERIFY(!find(QStringLiteral("report_issue_close"))->isEnabled());
        QVERIFY(rig_->screens.advanceUntil([this] { return !dialog_->saving(); }));
        QCOMPARE(reports().size(), qsizetype(1));
    }

    void aFailureKeepsTheForm_data()
    {
        // The rows fail at different points: in the first the picture does not go up, in the
        // second it is up already and the write of the report fails.
        QTest::addColumn<bool>("uploadFails");
        QTest::newRow("upload") << true;
        QTest::newRow("storing the report") << false;
    }
    void aFailureKeepsTheForm()
    {
        QFETCH(bool, uploadFails);
        open(IssueType::IMPROVEMENT);
        QSignalSpy saved(dialog_, &ReportIssueDialog::saved);
        typeTitle(QStringLiteral("Keep me"));
        pick(rig_->picture(QStringLiteral("keep.png")));
        if (uploadFails)
            rig_->storageFaults().failNext(
                StorageFaultInjector::Operation::Upload, QStringLiteral("storage/unknown"));
        else
            rig_->screens.faults().failNext(FaultInjector::Operation::Write, QStringLiteral("report_issue"),
                QStringLiteral("unavailable"));
        // Both failures end in the same message, and saved is not emitted for either.
        submit();
        QCOMPARE(saved.size(), 0);
        QCOMPARE(errorShown(), QStringLiteral("report_issue_dialog::upload_failed"));
        QVERIFY(find(QStringLiteral("report_issue_form")));
        QCOMPARE(find<InputField>(QStringLiteral("tid_title"))->text(), QStringLiteral("Keep me"));
        QCOMPARE(dialog_->attachmentKeys(), QStringList { "Image #1" });
        QVERIFY(reports().isEmpty());
        // The next submit uploads again and stores the report.
        submit();
        QCOMPARE(saved.size(), 1);
        QCOMPARE(reports().size(), qsizetype(1));
        // One address, not two: the failed attempt leaves nothing behind in the report of the
        // second.
        QCOMPARE(reports().first().data().value("attachedImages").toList().size(), qsizetype(1));
    }

    // Reports share the drop folder: a file of the same name never replaces another's.
    void twoReportsKeepTwoObjects()
    {
        const QString path = rig_->picture(QStringLiteral("image.png"));
        for (int i = 0; i < 2; ++i) {
            open(IssueType::IMPROVEMENT);
            typeTitle(QStringLiteral("Same picture"));
            pick(path);
            submit();
            delete dialog_;
            dialog_ = nullptr;
        }
        // Each object needs a part of its own between folder and file name; under one shared path
        // the second upload would replace the first and leave a single object.
        const QStringList stored = rig_->storedAttachments();
        QCOMPARE(stored.size(), qsizetype(2));
        for (const QString& object : stored)
            QVERIFY2(object.startsWith("report_issue/") && object.endsWith("/image.png"), qPrintable(object));
        const QList<DocumentSnapshot> filed = reports();
        QCOMPARE(filed.size(), qsizetype(2));
        QVERIFY(filed.at(0).data().value("attachedImages") != filed.at(1).data().value("attachedImages"));
    }
};

// The .moc include has to follow because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestReportIssueDialog)
#include "test_report_issue_dialog.moc"
