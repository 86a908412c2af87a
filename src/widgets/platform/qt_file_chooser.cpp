/*
 * Shows Qt's file dialogs from coroutines and writes bytes to the chosen path. saveBytes() and
 * openFile() both go through ask(), which opens a dialog, suspends until it is finished and gives
 * a path or nothing. Nothing counts as a cancel, which saveBytes() reports as false; only a failed
 * write becomes an Error.
 */
#include "widgets/platform/qt_file_chooser.h"

#include "foundation/error.h"

#include "widgets/theme/kit_palette.h"

#include <QCoro/QCoroSignal>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace zentavo {

const QString QtFileChooser::writeFailedCode = QStringLiteral("file_write_failed");

namespace {

constexpr QSize fileDialogSize(820, 520);

} // namespace

QtFileChooser::QtFileChooser(QWidget* parent)
    : m_parent(parent)
{
}

QCoro::Task<Outcome<bool>> QtFileChooser::saveBytes(
    QString title, QByteArray bytes, QString suggestedName, QString filter)
{
    const std::optional<QString> path = co_await ask(true, title, suggestedName, filter);
    if (!path) {
        co_return Outcome<bool>(false);
    }
    QSaveFile file(*path);
    // The chain stops at its first failure. A short write therefore never reaches commit(), the
    // step that puts the new content in place of the old file.
    const bool written
        = file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
    if (!written) {
        co_return Outcome<bool>(Error(writeFailedCode, QStringLiteral("The file could not be written"),
            *path + QStringLiteral(": ") + file.errorString()));
    }
    co_return Outcome<bool>(true);
}

QString QtFileChooser::startFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The system can name a documents folder that does not exist, so the folder itself is checked
    // too.
    if (!documents.isEmpty() && QFileInfo(documents).isDir())
        return documents;
    return QDir::homePath();
}

QCoro::Task<std::optional<QString>> QtFileChooser::openFile(QString title, QString filter)
{
    co_return co_await ask(false, title, QString(), filter);
}

QCoro::Task<std::optional<QString>> QtFileChooser::ask(
    bool forSaving, QString title, QString suggestedName, QString filter)
{
    // Owned by the parent when there is one; deleted below either way.
    QPointer<QFileDialog> dialog = new QFileDialog(m_parent, title, startFolder(), filter);
    // Where no platform dialog stands in, Qt's own takes the window's grey: the kit's white
    // ground, as the program's dialogs have, and room for a list of files.
    QPalette ground = dialog->palette();
    ground.setColor(QPalette::Window, KitPalette::color(KitPalette::white));
    ground.setColor(QPalette::Base, KitPalette::color(KitPalette::white));
    ground.setColor(QPalette::Button, KitPalette::color(KitPalette::white));
    dialog->setPalette(ground);
    dialog->resize(fileDialogSize);
    if (forSaving) {
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        // AnyFile lets the user name a file that does not exist yet; opening asks for an existing
        // one.
        dialog->setFileMode(QFileDialog::AnyFile);
        dialog->selectFile(suggestedName);
    } else {
        dialog->setAcceptMode(QFileDialog::AcceptOpen);
        dialog->setFileMode(QFileDialog::ExistingFile);
    }
    dialog->open();
    const int result = co_await qCoro(dialog.data(), &QDialog::finished);
    // The dialog can be destroyed while this coroutine is suspended, for instance along with its
    // parent. The QPointer is then null, and the answer is the same as for a cancel.
    if (!dialog) {
        co_return std::nullopt;
    }
    // Read before the dialog is given up. deleteLater() is used because this code may be resumed
    // from inside the dialog's own finished signal.
    const QStringList chosen = dialog->selectedFiles();
    dialog->deleteLater();
    if (result != QDialog::Accepted || chosen.isEmpty()) {
        co_return std::nullopt;
    }
    co_return chosen.first();
}

} // namespace zentavo
