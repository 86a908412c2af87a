#pragma once

#include <QCoro/QCoroTask>
#include <QWidget>

namespace zentavo {

class TextButtonT;

// A title and a markdown message with one OK button; a tap outside does not close it.
class OkCancelDialog : public QWidget {
    Q_OBJECT

public:
    OkCancelDialog(const QString& title, const QString& message, QWidget* parent = nullptr);

    // Completes when OK closes the dialog.
    QCoro::Task<void> showConfirmDialog(QWidget* context);
    TextButtonT* okButton() const { return ok_; }

private:
    TextButtonT* ok_;
};

} // namespace zentavo
