#pragma once

#include "foundation/file_chooser.h"

#include <QPointer>
#include <QWidget>

class QFileDialog;

namespace zentavo {

// The system's file dialogs behind FileChooser. Each dialog is window-modal to the parent
// and shown without a nested event loop; the task completes when the user closes it. It opens
// in the user's documents folder, on the kit's white ground with room for its list.
// Saving goes through QSaveFile, so a failed write leaves any old file untouched.
class QtFileChooser : public FileChooser {
public:
    // The code of the Error a failed save gives.
    static const QString writeFailedCode;

    explicit QtFileChooser(QWidget* parent = nullptr);

    // Where a dialog opens: the user's documents folder, else the home folder (never the
    // program's working folder).
    static QString startFolder();

    QCoro::Task<Outcome<bool>> saveBytes(
        QString title, QByteArray bytes, QString suggestedName, QString filter) override;
    QCoro::Task<std::optional<QString>> openFile(QString title, QString filter) override;

private:
    QCoro::Task<std::optional<QString>> ask(
        bool forSaving, QString title, QString suggestedName, QString filter);

    QPointer<QWidget> m_parent;
};

} // namespace zentavo
