#pragma once

#include <QAbstractButton>
#include <QIcon>

namespace zentavo {

// One round key of the PIN keypad: a digit with its letters under it, an icon or a word. Tab
// reaches it (the kit's focus ring shows), Space, Enter and Return press it; digits typed on it
// go on to the pad around it. An icon key is named by its caller (`setAccessibleName`).
class PinKey : public QAbstractButton {
    Q_OBJECT

public:
    static constexpr int diameter = 64;

    // A digit key: the digit and the phone letters of that digit ("" for none).
    PinKey(const QString& label, const QString& letters, QWidget* parent = nullptr);
    // An icon key (backspace).
    explicit PinKey(const QIcon& icon, QWidget* parent = nullptr);

    const QString& letters() const { return letters_; }
    QSize sizeHint() const override { return QSize(diameter, diameter); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString letters_;
    bool hovered_ = false;
};

} // namespace zentavo
