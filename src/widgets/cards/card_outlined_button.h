#pragma once

#include <QColor>
#include <QWidget>

class QLabel;

namespace zentavo {

// The small counter pill of the children's cards: a white pill holding a tinted one, with the
// count in a filled circle and the label beside it. Display only.
class CardOutlinedButton : public QWidget {
    Q_OBJECT

public:
    CardOutlinedButton(QColor color, QColor textColor, int count, QString label, QWidget* parent = nullptr);

    QLabel* countLabel() const { return count_; }
    QLabel* label() const { return label_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor color_;
    QLabel* count_ = nullptr;
    QLabel* label_ = nullptr;
};

} // namespace zentavo
