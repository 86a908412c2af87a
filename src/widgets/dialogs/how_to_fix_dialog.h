#pragma once

#include <QCoro/QCoroTask>
#include <QDialog>

class QLabel;
class QPushButton;
class QToolButton;

namespace zentavo {

// Help for a device problem: the guide text shown as markdown, a close button in the corner
// and an OK button; at most 600 logical pixels wide.
class HowToFixDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int maxWidth = 600;

    explicit HowToFixDialog(const QString& text, QWidget* parent = nullptr);

    QLabel* textLabel() const { return text_; }
    QPushButton* okButton() const { return ok_; }
    QToolButton* closeButton() const { return close_; }

    // Shows the guide over the window of `context` and completes when it has been closed.
    [[nodiscard]] static QCoro::Task<void> showGuide(QWidget* context, QString text);

private:
    QLabel* text_;
    QPushButton* ok_;
    QToolButton* close_;
};

} // namespace zentavo
