#pragma once

#include "widgets/waiting/background_type.h"

class QWidget;

namespace zentavo {

// The frame of the pages a browser reaches from a link or a hand-off: a blue gradient, the
// dots picture at the top right and, by `background`, the family picture at the lower left,
// in the lower middle, over the whole page or not at all; the page's content on top.
namespace GetStartedBackgroundWrapper {

QWidget* wrapGetStartedBackground(QWidget* child, BackgroundType background);

} // namespace GetStartedBackgroundWrapper

} // namespace zentavo
