#pragma once

#include <QString>

class QVBoxLayout;
class QWidget;

namespace zentavo::AlertFrame {

// Gives `dialog` the look of the small alert dialogs (white, corners of radius 16, inset
// 24/20/24/12) and puts `title` on top in bold 20 px. Returns the column for the rest.
QVBoxLayout* dress(QWidget* dialog, const QString& title, bool wrapTitle = true);

} // namespace zentavo::AlertFrame
