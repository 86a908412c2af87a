#pragma once

#include "foundation/text_input_formatter.h"

#include <QList>
#include <QValidator>

class QLineEdit;

namespace zentavo {

// Applies TextInputFormatters to a QLineEdit on each edit, one after the other: the kept parts
// replace the typed text, and an edit that a formatter finds no matching part in is undone,
// leaving the previous text.
class FormatterValidator : public QValidator {
    Q_OBJECT

public:
    explicit FormatterValidator(QList<TextInputFormatter> formatters, QObject* parent = nullptr);

    // Installs formatters on `edit`, owned by it.
    static FormatterValidator* apply(QLineEdit* edit, const TextInputFormatter& formatter);
    static FormatterValidator* apply(QLineEdit* edit, const QList<TextInputFormatter>& formatters);

    // The text the formatters keep of `input`, or nothing when one of them keeps no part.
    static std::optional<QString> filter(const QList<TextInputFormatter>& formatters, const QString& input);

    State validate(QString& input, int& position) const override;

private:
    QList<TextInputFormatter> formatters_;
};

} // namespace zentavo
