#include "widgets/images/qr_code_pairing_widget.h"

#include "foundation/loc_key.h"
#include "services/pairing_code_service.h"
#include "widgets/buttons/button_styles.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/images/image_u.h"
#include "widgets/layout/gradient_background.h"
#include "widgets/layout/paint_bands.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_text_style.h"
#include "widgets/waiting/spinner_widget.h"

#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace zentavo {

namespace {

constexpr QRgb errorRed = 0xFFE53935;

// A filled red circle with a white exclamation mark.
QPixmap errorIcon(int side)
{
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(errorRed));
    p.drawEllipse(QRectF(0, 0, side, side));
    p.setPen(QPen(Qt::white, std::max(2.0, side / 9.0), Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(side / 2.0, side * 0.25), QPointF(side / 2.0, side * 0.58));
    p.drawPoint(QPointF(side / 2.0, side * 0.75));
    return pixmap;
}

} // namespace

QrCodePairingWidget::QrCodePairingWidget(PairingCodeService& service, Params params, QWidget* parent)
    : QWidget(parent)
    , service_(service)
    , params_(params)
{
    setFixedSize(params_.size, params_.size + codeLineHeight);
    // Each tick's repaint would otherwise paint every widget beneath the square first: the
    // page's backgrounds, the scroll area's frames and the window's cover.
    setAttribute(Qt::WA_OpaquePaintEvent, params_.onGradient);

    spinner_ = ImageU::customSpinner(params_.color, 50, this);
    spinner_->setObjectName(QStringLiteral("qr_code_spinner"));
    spinner_->move((params_.size - spinner_->width()) / 2, (params_.size - spinner_->height()) / 2);

    failure_ = new QWidget(this);
    failure_->setObjectName(QStringLiteral("qr_code_failure"));
    failure_->setGeometry(0, 0, params_.size, params_.size);
    auto* column = new QVBoxLayout(failure_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addStretch();
    auto* icon = new PlainLabel(failure_);
    const int iconSide = int(params_.size * 0.3);
    icon->setPixmap(errorIcon(iconSide));
    icon->setFixedSize(iconSide, iconSide);
    column->addWidget(icon, 0, Qt::AlignHCenter);
    auto* message = new PlainLabel(
        LocKey(QStringLiteral("page_login"), QStringLiteral("account_creation_failed_message")).text(),
        failure_);
    message->setObjectName(QStringLiteral("qr_code_failure_message"));
    message->setAlignment(Qt::AlignCenter);
    message->setWordWrap(true);
    message->setStyleSheet(QStringLiteral("color: %1; font-size: 11px;").arg(params_.color.name()));
    column->addWidget(message);
    const LocKey retryKey(QStringLiteral("page_qr_code"), QStringLiteral("retry_btn"));
    retry_ = new ProgressButton(
        ProgressButton::Params {
            .id = retryKey.joinedKey(),
            .onPressed = [this] { service_.generatePairingCode(); },
            .styles = ButtonStyles::TERTIARY(),
            .text = retryKey.text(),
            .height = 36,
            .width = 120,
        },
        failure_);
    column->addWidget(retry_, 0, Qt::AlignHCenter);
    column->addStretch();

    badge_ = new PlainLabel(this);
    badge_->setObjectName(QStringLiteral("qr_code_seconds_badge"));
    badge_->setAlignment(Qt::AlignCenter);

    // The code itself under the square, for a parent who types it on another PC.
    codeText_ = new PlainLabel(this);
    codeText_->setObjectName(QStringLiteral("qr_code_text"));
    codeText_->setAlignment(Qt::AlignCenter);
    QFont font = KitTextStyle::boldFace(18, params_.color).font();
    font.setLetterSpacing(QFont::AbsoluteSpacing, 4);
    KitTextStyle::boldFace(18, params_.color).applyTo(codeText_);
    codeText_->setFont(font);
    codeText_->setGeometry(0, params_.size, params_.size, codeLineHeight);

    refresh();
}

QrCodePairingWidget::~QrCodePairingWidget()
{
    countdown_.cancel();
    if (started_)
        service_.unsubscribe(this);
}

void QrCodePairingWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!started_)
        start();
}

void QrCodePairingWidget::start()
{
    started_ = true;
    secondsLeft_ = service_.countdownSeconds();
    countdown_ = service_.countdownStream().listen([this](const int& seconds) { setSecondsLeft(seconds); });
    service_.subscribe(this, [this] { refresh(); });
    refresh();
}

void QrCodePairingWidget::setSecondsLeft(int seconds)
{
    const RectangularProgressPainter before = progressPainter();
    secondsLeft_ = seconds;
    // A tick of the shown code repaints the stretch of the border it took away, and in the
    // last seconds the badge repaints itself: the whole square each second would redraw the
    // code and the page's background under it, every second the sign-in page is open.
    const bool sameCode = shown() == Shown::code && service_.getQrImageData() == encoded_;
    if (!sameCode) {
        refresh();
        return;
    }
    refreshBadge();
    const QRectF changed = progressPainter().changedArea(before, params_.size);
    if (!changed.isEmpty())
        update(changed.toAlignedRect());
}

void QrCodePairingWidget::refreshBadge()
{
    const bool badge = shown() == Shown::code && secondsLeft_ <= badgeFromSeconds;
    badge_->setVisible(badge);
    if (!badge)
        return;
    const QString text = QString::number(secondsLeft_);
    const QString colour = progressColour(secondsLeft_).name(QColor::HexArgb);
    if (badge_->text() == text && badgeColour_ == colour)
        return;
    badge_->setText(text);
    if (badgeColour_ != colour) {
        badgeColour_ = colour;
        badge_->setStyleSheet(
            QStringLiteral("QLabel { color: white; font-weight: bold; font-size: 11px; background: %1; "
                           "border-radius: 4px; padding: 1px 4px; }")
                .arg(colour));
    }
    badge_->adjustSize();
    badge_->move(params_.size - 4 - badge_->width(), params_.size - 4 - badge_->height());
    badge_->raise();
}

QrCodePairingWidget::Shown QrCodePairingWidget::shown() const
{
    const PairingCodeService::Code& code = service_.pairingCode();
    if (!started_ || !code)
        return Shown::spinner;
    return code->isSome() ? Shown::code : Shown::failure;
}

QColor QrCodePairingWidget::progressColour(int secondsLeft)
{
    const double fraction = secondsLeft / double(PairingCodeService::countdownLength);
    QColor colour = fraction > 0.5 ? QColor(Qt::white)
        : fraction > 0.25          ? QColor::fromRgba(orange)
                                   : QColor::fromRgba(red);
    colour.setAlphaF(0.3f);
    return colour;
}

RectangularProgressPainter QrCodePairingWidget::progressPainter() const
{
    RectangularProgressPainter painter;
    painter.progress = secondsLeft_ / double(PairingCodeService::countdownLength);
    painter.color = progressColour(secondsLeft_);
    painter.strokeWidth = strokeWidth;
    return painter;
}

void QrCodePairingWidget::refresh()
{
    const Shown now = shown();
    spinner_->setVisible(now == Shown::spinner);
    failure_->setVisible(now == Shown::failure);
    const QString text = now == Shown::code ? service_.getQrImageData() : QString();
    if (text != encoded_) {
        encoded_ = text;
        matrix_ = QrMatrix::encode(text);
        // Made once a code: every tick's repaint draws a part of it.
        codeImage_ = matrix_ ? matrix_->image(params_.color) : QImage();
        codePicture_ = QImage();
    }
    const QString code = now == Shown::code ? service_.pairingCode()->value() : QString();
    if (codeText_->text() != code)
        codeText_->setText(code);
    codeText_->setVisible(!code.isEmpty());
    refreshBadge();
    update();
}

QImage QrCodePairingWidget::codePicture()
{
    if (codeImage_.isNull())
        return {};
    const qreal ratio = devicePixelRatioF();
    if (!codePicture_.isNull() && codePicture_.devicePixelRatio() == ratio)
        return codePicture_;
    // Scaled as the square's painter scales the modules, square and unsmoothed, so that
    // painted one to one it shows the same pixels: scaling them at each repaint cost a
    // twentieth of what the idle sign-in page costs.
    const int side = static_cast<int>(std::lround((params_.size - 8) * ratio));
    QImage picture(side, side, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    {
        QPainter p(&picture);
        p.setRenderHint(QPainter::SmoothPixmapTransform, false);
        // In bands, as the square's own paint: a new code then wakes none of Qt's painting threads.
        for (const QRect& band : PaintBands::of(QRegion(picture.rect()))) {
            p.setClipRect(band);
            p.drawImage(QRect(0, 0, side, side), codeImage_);
        }
    }
    picture.setDevicePixelRatio(ratio);
    codePicture_ = picture;
    return codePicture_;
}

void QrCodePairingWidget::paintEvent(QPaintEvent* event)
{
    const bool code = shown() == Shown::code && matrix_;
    if (!code && !params_.onGradient)
        return;
    QPainter p(this);
    if (params_.onGradient)
        GradientBackground::paintBehind(p, this, event->region());
    if (!code)
        return;
    // Square modules, no quiet zone, `size` − 8 wide and centred.
    const int side = params_.size - 8;
    const QRect target((params_.size - side) / 2, (params_.size - side) / 2, side, side);
    // The code and the border band by band: the square's whole repaint (a new code, the
    // border's new colour) then stays on this thread rather than waking Qt's painting pool.
    const QRegion exposed = event->region();
    const QList<QRect> codeBands = PaintBands::of(exposed.intersected(target));
    if (!codeBands.isEmpty()) {
        const QImage picture = codePicture();
        for (const QRect& band : codeBands) {
            p.setClipRect(band);
            p.drawImage(target.topLeft(), picture);
        }
    }
    const RectangularProgressPainter border = progressPainter();
    const QRegion square = exposed.intersected(QRect(0, 0, params_.size, params_.size));
    // A tick's repaint, the stretch the border gave up, lies beside what is left of it: the
    // outline, the costliest part of the repaint, is made only where it shows.
    const QList<QRect> reach = border.reach(params_.size);
    if (std::none_of(reach.begin(), reach.end(), [&](const QRect& area) { return square.intersects(area); }))
        return;
    const QPainterPath outline = border.outline(params_.size);
    // Short bands only across the top and bottom edges, where the round corners and the round
    // end give many spans a line: between them the two sides give a few.
    for (const QRect& band : PaintBands::ofFrame(square, QRect(0, 0, params_.size, params_.size))) {
        p.setClipRect(band);
        border.fill(p, outline);
    }
}

} // namespace zentavo

#include "moc_qr_code_pairing_widget.cpp"
