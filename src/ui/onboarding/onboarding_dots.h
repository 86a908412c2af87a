#pragma once

#include "model/onboarding_step.h"

#include <QList>
#include <QRectF>
#include <QWidget>

namespace zentavo {

// The wizard's progress: one dot per allowed step, 16 apart, and a large grey one after the
// last. Every dot is centred in a slot as wide as a large dot, so the dots sit at even steps
// whatever their sizes. The details, children and (with a child) activities steps get large dots; the shown
// step's dot is white, the others light grey.
class OnboardingDots : public QWidget {
    Q_OBJECT

public:
    static constexpr int gap = 16;
    static constexpr int largeDot = 12;
    static constexpr int smallDot = 7;

    explicit OnboardingDots(QWidget* parent = nullptr);

    void setSteps(QList<OnboardingStep> allowed, OnboardingStep shown, bool hasChildren);
    const QList<OnboardingStep>& steps() const { return steps_; }
    // The diameter of the step's dot.
    int dotSize(OnboardingStep step) const;
    // Where each dot is drawn, the closing grey dot last.
    QList<QRectF> dotRects() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<OnboardingStep> steps_;
    OnboardingStep shown_ = OnboardingStep::INTRO_DETAILS;
    bool hasChildren_ = false;
};

} // namespace zentavo
