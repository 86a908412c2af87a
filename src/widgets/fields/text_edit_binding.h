#pragma once

#include "foundation/text_input_formatter.h"
#include "widgets/fields/text_editing_controller.h"

#include <QList>
#include <QObject>
#include <QPointer>

class QLineEdit;
class QPlainTextEdit;

namespace zentavo {

// Keeps an editor and a controller in step: the editor shows the controller's text from the
// start (silently), every edit and cursor move goes to the controller, and a text or
// selection set on the controller shows in the editor. For a plain-text editor it also applies
// the formatters and the length limit a line edit applies through its validator.
class TextEditBinding : public QObject {
    Q_OBJECT

public:
    TextEditBinding(TextEditingController* controller, QLineEdit* edit, QObject* parent);
    TextEditBinding(TextEditingController* controller, QPlainTextEdit* edit,
        QList<TextInputFormatter> formatters, int maxLength, QObject* parent);

private:
    void connectController();
    void editorChanged();
    void controllerTextChanged();
    void controllerSelectionChanged();
    void filterPlainText();

    QPointer<TextEditingController> controller_;
    QLineEdit* line_ = nullptr;
    QPlainTextEdit* plain_ = nullptr;
    QList<TextInputFormatter> formatters_;
    int maxLength_ = -1;
    QString lastPlainText_;
    bool syncing_ = false;
};

} // namespace zentavo
