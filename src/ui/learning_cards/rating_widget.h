#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QToolButton;

namespace zentavo {

// The rating laid across a learning card that waits for review: a title over five stars and a
// check mark. A rating of 3 or more is given at once; 1 and 2 first ask what could be better,
// and a cancelled question takes the stars back.
class RatingWidget : public QWidget {
    Q_OBJECT

public:
    // A rating of 1 to 5 and, for a low one, what the parent wrote.
    using OnRated = std::function<void(int rating, std::optional<QString> comment)>;

    explicit RatingWidget(OnRated onRated, QWidget* parent = nullptr);
    ~RatingWidget() override;

    int rating() const { return rating_; }
    // The star of value 1 to 5.
    QToolButton* star(int value) const { return stars_.value(value - 1); }

    void sendRate(int value);

private:
    QCoro::Task<void> elaborate(int value);
    void showStars();

    OnRated onRated_;
    int rating_ = 0;
    QList<QToolButton*> stars_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace zentavo
