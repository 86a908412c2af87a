#include "ui/onboarding/onboarding_dots.h"

#include "widgets/kit_palette.h"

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

QSize OnboardingDots::sizeHint() const
{
    int width = largeDot;
    for (OnboardingStep step : steps_)
        width += dotSize(step) + gap;
    return QSize(width, largeDot);
}

void OnboardingDots::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const QColor grey = KitPalette::color(KitPalette::white, 0.5);
    double x = 0;
    const auto dot = [&](int size, const QColor& colour) {
        p.setBrush(colour);
        p.drawEllipse(QRectF(x, (largeDot - size) / 2.0, size, size));
        x += size + gap;
    };
    for (OnboardingStep step : steps_)
        dot(dotSize(step), step == shown_ ? QColor(Qt::white) : grey);
    dot(largeDot, grey);
}

} // namespace zentavo
