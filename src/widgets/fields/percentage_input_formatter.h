#pragma once

#include <QString>

class QLineEdit;
class QValidator;

namespace zentavo {

// Keeps a whole number in [minimum, maximum] followed by a suffix ("%"). An edit that leaves
// anything else is refused and the old text stays; a blank field shows the suffix alone and a
// lone minus sign the minus and the suffix.
class PercentageInputFormatter {
public:
    struct EditValue {
        QString text {};
        int selectionStart = 0;
        int selectionEnd = 0;
        // The composing range: empty, at the end of the number.
        int composingStart = -1;
        int composingEnd = -1;
        bool operator==(const EditValue&) const = default;
    };

    PercentageInputFormatter(QString suffix, int minimum, int maximum);

    EditValue formatEditUpdate(const EditValue& oldValue, const EditValue& newValue) const;

    // Installs the formatter on `edit`, owned by it.
    QValidator* apply(QLineEdit* edit) const;

private:
    QString suffix_;
    int minimum_;
    int maximum_;
};

} // namespace zentavo
