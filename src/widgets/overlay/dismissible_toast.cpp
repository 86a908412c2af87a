/*
 * Shows a toast whose place and opacity are worked out from a drag, a shake and a fade. Each of
 * these changes its own numbers and then calls applyLook(), which turns them into geometry and
 * effects. dismiss() starts the fade, whose end calls removeNow(); that hides the toast, emits
 * removed() and has it deleted later.
 */
#include "widgets/overlay/dismissible_toast.h"
#include "widgets/theme/kit_text_style.h"

#include "widgets/text/plain_label.h"

#include <QFrame>
#include <QGraphicsDropShadowEffect>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QtMath>
#include <algorithm>
#include <cmath>

namespace zentavo {

namespace {
// Distances are in pixels. A toast dragged up by 100 is still a third visible, since 1 - 100 / 150
// is about 0.33.
constexpr double dismissDistance = 100;
constexpr double fadeDistance = 150;
constexpr double flingSpeed = 500; // pixels per second
constexpr int tapSlop = 4;
} // namespace

QColor DismissibleToast::accentColour(ToastType type)
{
    switch (type) {
    case ToastType::INFO:
        // The one accent with transparency, about 70 percent opaque (179 of 255), so the style
        // sheet needs the colour with its alpha.
        return QColor::fromRgba(qRgba(0x37, 0x41, 0x51, 179));
    case ToastType::SUCCESS:
        return QColor(0x19, 0xB2, 0x4A);
    case ToastType::WARNING:
        return QColor(0xF5, 0x8F, 0x00);
    case ToastType::ERROR:
        return QColor(0xF8, 0x29, 0x0D);
    }
    return Qt::black;
}

DismissibleToast::DismissibleToast(const QString& text, QWidget* body, ToastType type,
    std::function<void()> onTap, bool shake, QWidget* parent)
    : QWidget(parent)
    , text_(text)
    , type_(type)
    , onTap_(std::move(onTap))
    , opacity_(new QGraphicsOpacityEffect(this))
    , box_(new QFrame(this))
    , fadeOut_(
          this, 200,
          [this](double v) {
              fade_ = 1.0 - Easing::easeInOut(v);
              applyLook();
          },
          [this] { removeNow(); })
    , shake_(this, 400, [this](double v) {
        // The sine runs through two full swings of up to 8 pixels, to the right first. The end is
        // set to 0 outright because the computed sine need not be exactly zero there.
        shakeOffset_ = v >= 1.0 ? 0.0 : 8.0 * std::sin(4.0 * M_PI * Easing::easeInOut(v));
        applyLook();
    })
{
    setObjectName(QStringLiteral("toast"));
    const QColor accent = accentColour(type);
    box_->setObjectName(QStringLiteral("toast_box"));
    box_->setStyleSheet(
        QStringLiteral("#toast_box { background: white; border: 2px solid %1; border-radius: 12px; }")
            .arg(accent.name(QColor::HexArgb)));
    shadow_ = new QGraphicsDropShadowEffect(box_);
    shadow_->setBlurRadius(12);
    shadow_->setOffset(0, 3);
    shadow_->setColor(QColor(0, 0, 0, 40));
    box_->setGraphicsEffect(shadow_);
    auto* row = new QHBoxLayout(box_);
    row->setContentsMargins(16, 10, 16, 10);
    auto* label = new PlainLabel(text, box_);
    label->setObjectName(QStringLiteral("toast_text"));
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(KitTextStyle::boldFace(16, accent).css());
    row->addWidget(label, 1);
    if (body)
        row->addWidget(body);
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(box_);
    opacity_->setOpacity(1.0);
    setGraphicsEffect(opacity_);
    applyLook();
    if (shake)
        shake_.start();
}

double DismissibleToast::shownOpacity() const
{
    // Multiplied so that a fade goes on from where the drag left it: 0.5 from the drag and 0.5
    // from the fade show 0.25.
    return dragOpacity_ * fade_;
}

void DismissibleToast::place(const QRect& rect)
{
    home_ = rect;
    applyLook();
}

void DismissibleToast::applyLook()
{
    // Qt cannot draw one effect inside another: the shadow shows while the toast is opaque,
    // the fading only while it is not.
    const double opacity = shownOpacity();
    opacity_->setOpacity(opacity);
    opacity_->setEnabled(opacity < 1.0);
    shadow_->setEnabled(opacity >= 1.0);
    // Before place() has given a rectangle, as during construction, the geometry is left alone.
    if (home_.isValid())
        setGeometry(home_.translated(qRound(shakeOffset_), qRound(dragOffset_)));
}

void DismissibleToast::dismiss()
{
    if (dismissing_ || fadeOut_.isRunning() || removed_)
        return;
    dismissing_ = true;
    fadeOut_.start();
}

void DismissibleToast::removeNow()
{
    if (removed_)
        return;
    // The object lives on until the event loop deletes it, so this flag keeps removed() from being
    // emitted twice.
    removed_ = true;
    fadeOut_.stop();
    shake_.stop();
    hide();
    Q_EMIT removed();
    deleteLater();
}

void DismissibleToast::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    if (dismissing_)
        return;
    // Global coordinates, because the toast moves under the pointer and local ones would shift
    // with it.
    pressAt_ = event->globalPosition();
    lastAt_ = *pressAt_;
    lastTime_ = event->timestamp();
    velocity_ = 0;
    moved_ = false;
}

void DismissibleToast::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    if (dismissing_ || !pressAt_)
        return;
    const QPointF at = event->globalPosition();
    if ((at - *pressAt_).manhattanLength() > tapSlop)
        moved_ = true;
    const double dy = at.y() - lastAt_.y();
    const quint64 dt = event->timestamp() - lastTime_;
    // 8 pixels up in 10 ms give -800 pixels per second; equal timestamps give 0 instead of a
    // division by zero.
    velocity_ = dt > 0 ? dy * 1000.0 / static_cast<double>(dt) : 0;
    lastAt_ = at;
    lastTime_ = event->timestamp();
    // Steps down are not followed: 30 pixels up and then 10 down leave the offset at -30.
    if (dy < 0) {
        dragOffset_ += dy;
        dragOpacity_ = 1.0 - std::min(std::abs(dragOffset_) / fadeDistance, 1.0);
        applyLook();
    }
}

void DismissibleToast::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    if (dismissing_ || !pressAt_)
        return;
    pressAt_.reset();
    if (!moved_) {
        if (onTap_) {
            onTap_();
            dismiss();
        }
        return;
    }
    // Upward values are negative, hence the signs. The speed is that of the last move, so a short,
    // quick flick is enough.
    if (-dragOffset_ > dismissDistance || -velocity_ > flingSpeed) {
        dismiss();
        return;
    }
    dragOffset_ = 0;
    dragOpacity_ = 1;
    applyLook();
}

} // namespace zentavo

#include "moc_dismissible_toast.cpp"
