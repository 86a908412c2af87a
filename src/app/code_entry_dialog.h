#pragma once

#include <QCoro/QCoroTask>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace zentavo {

// A small prompt for a secret code: a title, a hidden entry, a message line and two buttons.
// The entry is checked when confirmed; a right one closes the enclosing popup with true, a
// wrong one shows the checker's message and keeps the prompt open; cancel closes with false.
// The entered text is never shown back or kept after a check.
class CodeEntryDialog : public QWidget {
    Q_OBJECT

public:
    // None when the entry is right, else the message to show.
    using Check = std::function<QCoro::Task<std::optional<QString>>(QString entered)>;

    CodeEntryDialog(const QString& title, const QString& hint, const QString& confirmText, Check check,
        QWidget* parent = nullptr);
    ~CodeEntryDialog() override;

    QLineEdit* entry() const { return entry_; }
    QLabel* message() const { return message_; }
    QPushButton* confirmButton() const { return confirm_; }
    QPushButton* cancelButton() const { return cancel_; }

Q_SIGNALS:
    // After the popup was asked to close, with the result.
    void finished(bool right);

private:
    QCoro::Task<void> submit();
    void finish(bool right);

    Check check_;
    QLineEdit* entry_;
    QLabel* message_;
    QPushButton* confirm_;
    QPushButton* cancel_;
    bool checking_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace zentavo
