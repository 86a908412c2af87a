/*
 * Runs the file chooser and the URL opener against real Qt. A call starts a task, the test finds
 * the dialog among the top-level windows and answers it in code, and a callback stores the result
 * in an optional. Dialog results need the event loop, so they are awaited with QTRY_VERIFY. The
 * opener test registers a handler for a URL scheme of its own, so the address comes back to this
 * object instead of going to another program.
 */
#include "widgets/platform/qt_file_chooser.h"
#include "widgets/platform/qt_url_opener.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTest>

using namespace zentavo;

namespace {

// The tests hold no pointer to the dialog, so it is looked up among the top-level widgets. Hidden
// dialogs are passed over, so one left from an earlier request is not taken for the current one.
// Null means that none is showing.
QFileDialog* openDialog()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<QFileDialog*>(widget); dialog && dialog->isVisible()) {
            return dialog;
        }
    }
    return nullptr;
}

} // namespace

// The Qt seams against Qt's own dialogs on the offscreen platform; the user is played by
// choosing a file in the dialog and accepting or rejecting it.
class TestQtFileChooser : public QObject {
    Q_OBJECT

    QList<QUrl> m_handled;

public Q_SLOTS:
    // Public on purpose: Qt Test runs private slots as tests, and this one is a callback.
    void handleUrl(const QUrl& url) { m_handled << url; }

private Q_SLOTS:
    void savesTheBytesWhereTheUserChose()
    {
        QTemporaryDir dir;
        QtFileChooser chooser;
        std::optional<Outcome<bool>> outcome;
        auto task = chooser
                        .saveBytes(QStringLiteral("Save JSON file"), "{\"x\":1}",
                            QStringLiteral("backup.json"), QStringLiteral("JSON files (*.json)"))
                        .then([&](Outcome<bool> o) { outcome = o; });
        QFileDialog* dialog = openDialog();
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Save JSON file"));
        QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptSave);
        // In the user's folder, never the program's working folder.
        QCOMPARE(dialog->directory().absolutePath(), QDir(QtFileChooser::startFolder()).absolutePath());
        const QString path = dir.filePath(QStringLiteral("backup.json"));
        dialog->selectFile(path);
        // QFileDialog makes its accept() protected, so the call goes through the public QDialog
        // slot. Virtual dispatch still runs the file dialog's own version.
        static_cast<QDialog*>(dialog)->accept(); // as the dialog's own button does
        QTRY_VERIFY(outcome.has_value());
        QVERIFY(outcome->ok());
        QCOMPARE(outcome->value(), true);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("{\"x\":1}"));
    }

    void cancelledSaveWritesNothing()
    {
        QtFileChooser chooser;
        std::optional<Outcome<bool>> outcome;
        auto task = chooser.saveBytes(QStringLiteral("Save"), "{}", QStringLiteral("x.json"), QString())
                        .then([&](Outcome<bool> o) { outcome = o; });
        QFileDialog* dialog = openDialog();
        QVERIFY(dialog);
        dialog->reject();
        QTRY_VERIFY(outcome.has_value());
        // Cancelling is not an error: the outcome is ok and its value, false, says that nothing
        // was saved.
        QVERIFY(outcome->ok());
        QCOMPARE(outcome->value(), false);
    }

    void opensAnExistingFileOrNothing()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("apps.json"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The file may stay empty, but it must be there, since a dialog in ExistingFile mode does
        // not accept a name that does not exist.
        file.close();
        QtFileChooser chooser;

        // The outer optional tells whether the callback has run, the inner one what it was given.
        // A cancelled dialog therefore ends as a filled outer optional around an empty inner one.
        std::optional<std::optional<QString>> chosen;
        auto task = chooser.openFile(QStringLiteral("Open"), QStringLiteral("JSON files (*.json)"))
                        .then([&](std::optional<QString> p) { chosen = p; });
        QFileDialog* dialog = openDialog();
        QVERIFY(dialog);
        QCOMPARE(dialog->fileMode(), QFileDialog::ExistingFile);
        dialog->selectFile(path);
        static_cast<QDialog*>(dialog)->accept(); // as the dialog's own button does
        QTRY_VERIFY(chosen.has_value());
        QCOMPARE(*chosen, std::optional<QString>(path));

        // Without the reset the wait below would pass at once on the first dialog's answer.
        chosen.reset();
        auto cancelled
            = chooser.openFile(QStringLiteral("Open"), QString()).then([&](std::optional<QString> p) {
                  chosen = p;
              });
        dialog = openDialog();
        QVERIFY(dialog);
        dialog->reject();
        QTRY_VERIFY(chosen.has_value());
        QCOMPARE(*chosen, std::nullopt);
    }

    // The documents folder where there is one, else the home folder.
    void dialogsStartInTheUsersFolder()
    {
        QTemporaryDir home;
        const QByteArray oldHome = qgetenv("HOME");
        qputenv("HOME", home.path().toUtf8());
        // The new home has no Documents folder yet, so the home folder itself is the answer. After
        // the mkdir below the same call must give Documents, so the folder has to be looked up
        // anew on each call.
        QCOMPARE(QtFileChooser::startFolder(), QDir::homePath());
        QVERIFY(QDir(home.path()).mkdir(QStringLiteral("Documents")));
        QCOMPARE(QtFileChooser::startFolder(), home.filePath(QStringLiteral("Documents")));
        QVERIFY(QtFileChooser::startFolder() != QDir::currentPath());
        qputenv("HOME", oldHome);
    }

    void urlOpenerHandsTheAddressToTheSchemeHandler()
    {
        QDesktopServices::setUrlHandler(QStringLiteral("zentavo-test"), this, "handleUrl");
        QtUrlOpener opener;
        std::optional<bool> accepted;
        const QUrl url(QStringLiteral("zentavo-test://main?a=42"));
        auto task = opener.openUrl(url).then([&](bool v) { accepted = v; });
        QDesktopServices::unsetUrlHandler(QStringLiteral("zentavo-test"));
        // There is no wait here: the answer must be in by the time then() has returned.
        QCOMPARE(accepted, std::optional<bool>(true));
        QCOMPARE(m_handled, QList<QUrl> { url });
    }
};

QTEST_MAIN(TestQtFileChooser)
#include "test_qt_file_chooser.moc"
