#pragma once

#include <QWidget>

namespace zentavo {

class InputField;

// Asks what a low rating of a learning card is about. It closes with the typed text (possibly
// empty) when sent, and with nothing when cancelled.
class ElaborateDialog : public QWidget {
    Q_OBJECT

public:
    explicit ElaborateDialog(QWidget* parent = nullptr);

    const QString& feedback() const { return feedback_; }
    InputField* field() const { return field_; }

private:
    QString feedback_;
    InputField* field_ = nullptr;
};

} // namespace zentavo
