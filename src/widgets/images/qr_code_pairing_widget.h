#pragma once

#include "foundation/stream_subscription.h"
#include "widgets/images/qr_matrix.h"
#include "widgets/images/rectangular_progress_painter.h"

#include <QColor>
#include <QImage>
#include <QWidget>
#include <optional>

class QLabel;

namespace zentavo {

class PairingCodeService;
class ProgressButton;
class SpinnerWidget;

// The square on the PC's sign-in screen with the current pairing code as a QR code, a border
// that shrinks over the code's 60 s life, a seconds badge in the last 5 s, a spinner while a
// code is asked for and, after a failed request, a message with a retry button; under the
// square the code as text, which a parent types on another PC to link this one. It takes part
// in the pairing service from the first time it is shown until it goes.
class QrCodePairingWidget : public QWidget {
    Q_OBJECT

public:
    static constexpr int strokeWidth = 4;
    static constexpr int badgeFromSeconds = 5;
    // The line under the square that shows the code as text.
    static constexpr int codeLineHeight = 28;
    static constexpr QRgb orange = 0xFFF58F00;
    static constexpr QRgb red = 0xFFF8290D;

    struct Params {
        int size = 144;
        QColor color = Qt::white;
        // The square lies straight on a GradientBackground, nothing painted between: it paints
        // the gradient under itself and is opaque, so that a tick repaints it alone.
        bool onGradient = false;
    };

    enum class Shown { spinner, code, failure };

    QrCodePairingWidget(PairingCodeService& service, Params params, QWidget* parent = nullptr);
    ~QrCodePairingWidget() override;

    Shown shown() const;
    int secondsLeft() const { return secondsLeft_; }
    // The border's colour for the seconds left: white, orange from half-time, red from a quarter.
    static QColor progressColour(int secondsLeft);
    // The border as it is painted now.
    RectangularProgressPainter progressPainter() const;
    // The shown code's modules, or none.
    const std::optional<QrMatrix>& matrix() const { return matrix_; }
    // The text the shown QR code holds ("" without a code).
    const QString& encodedText() const { return encoded_; }
    // The shown code's picture at the size the square paints it on this screen (null without
    // a code), made once for each code and size.
    QImage codePicture();

    QSize sizeHint() const override { return QSize(params_.size, params_.size + codeLineHeight); }

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void start();
    void refresh();
    // Shows, fills or hides the seconds badge for the seconds left.
    void refreshBadge();
    void setSecondsLeft(int seconds);

    PairingCodeService& service_;
    Params params_;
    bool started_ = false;
    int secondsLeft_ = 60;
    StreamSubscription countdown_;
    QString encoded_;
    std::optional<QrMatrix> matrix_;
    // The shown code's modules as a picture, made once a code.
    QImage codeImage_;
    // codeImage_ at the size it is painted; remade with a new code or pixel ratio.
    QImage codePicture_;
    SpinnerWidget* spinner_;
    QWidget* failure_;
    ProgressButton* retry_;
    QLabel* badge_;
    // The colour the badge's style sheet holds.
    QString badgeColour_;
    QLabel* codeText_;
};

} // namespace zentavo
