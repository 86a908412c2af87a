#pragma once

#include <QString>

class QWidget;

namespace zentavo {

class AdvancedTooltip;

// The help icon of fields and rows: an information icon of 20 in the accent blue whose
// tooltip shows `message` for 3 seconds, on hover or on a tap.
AdvancedTooltip* makeHelpIcon(const QString& message, QWidget* parent);

} // namespace zentavo
