#pragma once

#include <QWidget>

namespace zentavo {

// A ring filled to a share in green over red, 16 wide, around a 160 by 160 box holding the
// caller's content at its centre.
class ResultCircleIndicator : public QWidget {
    Q_OBJECT

public:
    static constexpr int stroke = 16;
    static constexpr int box = 160;

    // `share` from 0 to 1; takes over `content`.
    ResultCircleIndicator(double share, QWidget* content, QWidget* parent = nullptr);

    double share() const { return share_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double share_;
};

} // namespace zentavo
