#pragma once

#include <QWidget>

namespace zentavo {

class CircularCachedNetworkAvatar;

// The older member picture of the staff console's component demo: a blue disc holding two
// white rounded frames around a CircularCachedNetworkAvatar without picture or name, so it
// reads "N/A" on blue.
class AvatarImageWidget : public QWidget {
    Q_OBJECT

public:
    explicit AvatarImageWidget(double size = 120, QWidget* parent = nullptr);

    CircularCachedNetworkAvatar* avatar() const { return avatar_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double size_;
    CircularCachedNetworkAvatar* avatar_;
};

} // namespace zentavo
