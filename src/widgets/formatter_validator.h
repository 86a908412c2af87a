#pragma once

#include "foundation/text_input_formatter.h"

#include <QValidator>

class QLineEdit;

namespace zentavo {

// Applies a TextInputFormatter to a QLineEdit on each edit: the kept parts replace the typed
// text, and an edit with no matching part is undone, leaving the previous text.
class FormatterValidator : public QValidator {
    Q_OBJECT

public:
    FormatterValidator(TextInputFormatter formatter, QObject* parent = nullptr);

    // Installs a formatter on `edit`, owned by it.
    static FormatterValidator* apply(QLineEdit* edit, const TextInputFormatter& formatter);

    State validate(QString& input, int& position) const override;

private:
    TextInputFormatter formatter_;
};

} // namespace zentavo
