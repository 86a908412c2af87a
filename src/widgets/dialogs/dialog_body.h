#pragma once

#include <QFrame>
#include <QMargins>
#include <optional>

namespace zentavo {

// The body of every dialog: white, corners of radius 16, at most 620 wide and 80 % of the
// height of its window tall, with an inset (16 at the top only when none is given).
class DialogBody : public QFrame {
    Q_OBJECT

public:
    // Takes ownership of `content`; `context` names the window whose height counts.
    DialogBody(
        QWidget* content, std::optional<QMargins> padding, const QWidget* context, QWidget* parent = nullptr);

    QWidget* content() const { return content_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* content_;
};

} // namespace zentavo
