#pragma once

#include <functional>

class QWidget;

namespace zentavo {

// The wizard's pages with nothing to fill in.
namespace OnboardingInfoPages {

// What the program does: six illustrated lines, alternating left and right.
QWidget* introDetailsView();
// The introduction to the children step.
QWidget* introKidsView();
// What other families say; a tap on the picture calls `openTestimonials`.
QWidget* testimonialsView(std::function<void()> openTestimonials);
// The program beside other products, one row per compared point.
QWidget* compareProductsView();

} // namespace OnboardingInfoPages

} // namespace zentavo
