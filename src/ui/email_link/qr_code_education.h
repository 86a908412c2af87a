#pragma once

#include <QWidget>

namespace zentavo {

// The help page on signing a PC in with the phone's QR code ("/qr_code_education"): a title
// and the help text (markdown, usually an animated picture) from the localisation.
class QRCodeEducation : public QWidget {
    Q_OBJECT

public:
    static constexpr int helpWidth = 300;

    explicit QRCodeEducation(QWidget* parent = nullptr);
};

} // namespace zentavo
