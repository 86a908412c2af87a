#pragma once

#include <QLabel>

namespace zentavo {

// The program's label: its text is shown as it stands. A plain QLabel guesses at rich text,
// so a name typed as "<b>Kim</b>" would lose its tags and turn bold; this one never guesses.
// A label that is meant to hold markup says so with setTextFormat.
class PlainLabel : public QLabel {
    Q_OBJECT

public:
    explicit PlainLabel(QWidget* parent = nullptr);
    explicit PlainLabel(const QString& text, QWidget* parent = nullptr);
};

} // namespace zentavo
