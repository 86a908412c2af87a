#pragma once

#include <QCoro/QCoroTask>
#include <QDialog>

class QLabel;
class QToolButton;

namespace zentavo {

// Help for a device problem: the guide text shown as markdown under a close button, with no
// title and no other buttons; at most 600 logical pixels wide and high (the text scrolls).
// Only the close button ends it: a press beside the dialog does not.
class HowToFixDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int maxWidth = 600;
    static constexpr int maxHeight = 600;

    explicit HowToFixDialog(const QString& text, QWidget* parent = nullptr);

    QLabel* textLabel() const { return text_; }
    QToolButton* closeButton() const { return close_; }

    // Shows the guide over the window of `context` and completes when it has been closed.
    [[nodiscard]] static QCoro::Task<void> showGuide(QWidget* context, QString text);

private:
    QLabel* text_;
    QToolButton* close_;
};

} // namespace zentavo
