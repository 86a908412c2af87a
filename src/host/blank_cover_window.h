#pragma once

#include <QRasterWindow>

class QScreen;

namespace zentavo {

// A black, frameless window over a whole screen: while the program is locked, the screens
// other than the one holding the lock window show nothing else.
class BlankCoverWindow : public QRasterWindow {
    Q_OBJECT
public:
    explicit BlankCoverWindow(QScreen* screen);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace zentavo
