/*
 * Draws the wizard's progress from the state handed to setSteps. The size hint and the painting
 * both derive from that state, with one slot more than there are steps for the closing dot.
 */
#include "ui/onboarding/onboarding_dots.h"

#include "widgets/theme/kit_palette.h"

#include <QPainter>

namespace zentavo {

OnboardingDots::OnboardingDots(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("onboarding_dots"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void OnboardingDots::setSteps(QList<OnboardingStep> allowed, OnboardingStep shown, bool hasChildren)
{
    // The size policy is fixed, so a new number of steps needs updateGeometry to change the width
    // as well as a repaint.
    steps_ = std::move(allowed);
    shown_ = shown;
    hasChildren_ = hasChildren;
    updateGeometry();
    update();
}

int OnboardingDots::dotSize(OnboardingStep step) const
{
    const bool large = step == OnboardingStep::DETAILS || step == OnboardingStep::KIDS
        || (step == OnboardingStep::ACTIVITIES && hasChildren_);
    return large ? largeDot : smallDot;
}

QList<QRectF> OnboardingDots::dotRects() const
{
    QList<QRectF> rects;
    const auto place = [&rects](int size) {
        // The count of dots placed so far is the slot number. A small dot in third place starts at
        // 2 * 28 + 2.5 = 58.5.
        const double slot = double(rects.size()) * (largeDot + gap);
        const double inset = (largeDot - size) / 2.0;
        rects.append(QRectF(slot + inset, inset, size, size));
    };
    for (OnboardingStep step : steps_)
        place(dotSize(step));
    place(largeDot);
    return rects;
}

QSize OnboardingDots::sizeHint() const
{
    // Four steps make five dots: 5 * 12 + 4 * 16 = 124 wide.
    const auto dots = static_cast<int>(steps_.size()) + 1;
    return QSize(dots * largeDot + (dots - 1) * gap, largeDot);
}

void OnboardingDots::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const QColor grey = KitPalette::color(KitPalette::white, 0.5);
    const QList<QRectF> rects = dotRects();
    for (qsizetype i = 0; i < rects.size(); ++i) {
        // The bounds test comes first because the closing dot has no entry in steps_.
        p.setBrush(i < steps_.size() && steps_[i] == shown_ ? QColor(Qt::white) : grey);
        p.drawEllipse(rects[i]);
    }
}

} // namespace zentavo

#include "moc_onboarding_dots.cpp"
