#pragma once

#include <QWidget>

namespace zentavo {

class SpinnerWidget;

// The web build's bare address: the blue loading spinner, 50 by 50, centred on the page.
class WebSpinnerPage : public QWidget {
    Q_OBJECT

public:
    explicit WebSpinnerPage(QWidget* parent = nullptr);

    SpinnerWidget* spinner() const { return spinner_; }

private:
    SpinnerWidget* spinner_ = nullptr;
};

} // namespace zentavo
