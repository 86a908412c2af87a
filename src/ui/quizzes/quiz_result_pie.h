#pragma once

#include <QWidget>

namespace zentavo {

// The quiz summary's pie of right and wrong answers: a green slice for the right ones and a red
// one for the wrong ones (each only when above 0), each with its count in white bold. Painted
// here: one pie does not need a chart library.
class QuizResultPie : public QWidget {
    Q_OBJECT

public:
    static constexpr int pieHeight = 200;

    QuizResultPie(int right, int wrong, QWidget* parent = nullptr);

    int right() const { return right_; }
    int wrong() const { return wrong_; }
    // The slices drawn, in order: "right" and "wrong" for those above 0.
    QStringList slices() const;

    QSize sizeHint() const override { return QSize(pieHeight, pieHeight); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int right_;
    int wrong_;
};

} // namespace zentavo
