#pragma once

#include <QAccessibleWidget>

namespace zentavo {

class MobilePinVerifyView;

// What assistive tools see of the PIN pad, which takes typed digits itself: a password entry
// named by the pad's title ("Enter your PIN"), described by its warning, whose value tells how
// many digits are typed (never which).
class PinPadAccessible : public QAccessibleWidget {
public:
    explicit PinPadAccessible(MobilePinVerifyView* pad);

    // Registers the interface with Qt's accessibility once; every pad calls it.
    static void install();

    QString text(QAccessible::Text type) const override;
    QAccessible::State state() const override;

private:
    MobilePinVerifyView* pad() const;
};

} // namespace zentavo
